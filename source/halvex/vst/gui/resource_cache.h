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

  // Loads from the table; the table must outlive the cache and every family
  // it hands out (the built-in tables are process-wide), because fonts are
  // read from the table's own bytes where they lie.
  explicit ResourceCache(const EmbeddedFiles* files);
  // Loads through any function giving a file's bytes, empty when missing.
  explicit ResourceCache(Loader loader);
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // The first family of the font file, or empty when the file is missing or
  // not a font. GDI+ goes on reading the bytes a memory font was made from,
  // so the family keeps its collection and those bytes alive (for a loader,
  // its result; for a table, the table's own entry) and may be kept beyond
  // the cache's life.
  std::shared_ptr<Gdiplus::FontFamily> getFontFamily(const std::string& name);
  // The image as a PARGB bitmap; for a missing file the shared white
  // fallback image; empty when the fallback is missing too. Throws
  // std::runtime_error for bytes that are not an image (nothing is stored,
  // so the next call tries again).
  std::shared_ptr<Gdiplus::Bitmap> getImage(const std::string& name);

 private:
  // Members destroyed in reverse: the family, the collection, then the bytes
  // they read.
  struct FontCacheEntry {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::shared_ptr<Gdiplus::PrivateFontCollection> collection;
    std::shared_ptr<Gdiplus::FontFamily> family;
  };

  // A font file's bytes, shared for as long as its family lives; null when
  // missing.
  std::shared_ptr<const std::vector<std::uint8_t>> fontBytes(const std::string& name) const;

  // Destroyed in reverse: fonts_, fallback_image_, images_, loader_, files_.
  const EmbeddedFiles* files_ = nullptr;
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
