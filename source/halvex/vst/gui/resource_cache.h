// The editor's fonts and images, made from the resource files once per name
// per cache; a failed load is remembered like a successful one. One cache per
// open editor, on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gdiplus_api.h"

namespace halvex::vst {

class EmbeddedFiles;

class ResourceCache {
 public:
  using Loader = std::function<std::vector<std::uint8_t>(const std::string&)>;

  // Loads from the table's getBytes; the table must outlive the cache (the
  // built-in tables are process-wide).
  explicit ResourceCache(const EmbeddedFiles* files);
  // Loads through any function giving a file's bytes, empty when missing.
  explicit ResourceCache(Loader loader);
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // The first family of the font file, or empty when the file is missing or
  // not a font. The family keeps its font collection alive, so it may be
  // kept beyond the cache's life.
  std::shared_ptr<Gdiplus::FontFamily> getFontFamily(const std::string& name);
  // The image as a PARGB bitmap; for a missing file the shared white
  // fallback image; empty when the fallback is missing too. Throws
  // std::runtime_error for bytes that are not an image (nothing is stored,
  // so the next call tries again).
  std::shared_ptr<Gdiplus::Bitmap> getImage(const std::string& name);

 private:
  struct FontCacheEntry {
    std::shared_ptr<Gdiplus::PrivateFontCollection> collection;
    std::shared_ptr<Gdiplus::FontFamily> family;
  };

  // Destroyed in reverse: fonts_, fallback_image_, images_, loader_.
  Loader loader_;
  std::map<std::string, std::shared_ptr<Gdiplus::Bitmap>> images_;
  std::shared_ptr<Gdiplus::Bitmap> fallback_image_;
  std::map<std::string, FontCacheEntry> fonts_;
};

// Decodes an image file in memory into a new 32-bit premultiplied bitmap that
// no longer depends on the bytes. Null for no bytes; throws
// std::runtime_error when the bytes cannot be turned into a bitmap.
std::unique_ptr<Gdiplus::Bitmap> LoadImageFromMemory(const void* data, std::size_t count);

}  // namespace halvex::vst
