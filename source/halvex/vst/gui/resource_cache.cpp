#include "halvex/vst/gui/resource_cache.h"

#include <windows.h>

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "halvex/hidden.h"
#include "halvex/vst/gui/embedded_files.h"

namespace halvex::vst {
namespace {

// Owns the movable memory and the stream on it, and gives them back in the
// order the system expects (stream first) on every way out.
class MemoryStream {
 public:
  MemoryStream() = default;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  ~MemoryStream() {
    if (stream_ != nullptr) stream_->Release();
    if (memory_ != nullptr) GlobalFree(memory_);
  }

  HGLOBAL memory_ = nullptr;
  IStream* stream_ = nullptr;
};

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> LoadImageFromMemory(const void* data, std::size_t count) {
  if (data == nullptr || count == 0) return nullptr;

  MemoryStream memory;
  memory.memory_ = GlobalAlloc(GMEM_MOVEABLE, count);
  void* locked = memory.memory_ != nullptr ? GlobalLock(memory.memory_) : nullptr;
  if (locked == nullptr) {
    if (memory.memory_ != nullptr) GlobalUnlock(memory.memory_);
    throw std::runtime_error(HX_TEXT("image memory could not be locked"));
  }
  std::memcpy(locked, data, count);
  GlobalUnlock(memory.memory_);

  if (CreateStreamOnHGlobal(memory.memory_, FALSE, &memory.stream_) != S_OK) {
    memory.stream_ = nullptr;
    throw std::runtime_error(HX_TEXT("image stream could not be created"));
  }

  std::unique_ptr<Gdiplus::Bitmap> bitmap;
  Gdiplus::Status status = Gdiplus::OutOfMemory;
  {
    Gdiplus::Image image(memory.stream_);
    const INT width = static_cast<INT>(image.GetWidth());
    const INT height = static_cast<INT>(image.GetHeight());
    bitmap.reset(hx_gdiplus::NewObject<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB));
    // GetLastStatus clears the status, so it is read once.
    if (bitmap != nullptr) status = bitmap->GetLastStatus();
    if (status == Gdiplus::Ok) {
      Gdiplus::Graphics graphics(bitmap.get());
      graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
      graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
      graphics.DrawImage(&image, 0, 0, width, height);
    }
  }

  if (bitmap == nullptr) throw std::runtime_error(HX_TEXT("image bitmap could not be allocated"));
  if (status != Gdiplus::Ok) {
    throw std::runtime_error(HX_TEXT("image bytes could not be turned into a bitmap"));
  }
  return bitmap;
}

ResourceCache::ResourceCache(const EmbeddedFiles* files)
    : files_(files), loader_([files](const std::string& name) {
        return files != nullptr ? files->getBytes(name) : std::vector<std::uint8_t>();
      }) {}

ResourceCache::ResourceCache(Loader loader) : loader_(std::move(loader)) {}

std::shared_ptr<const std::vector<std::uint8_t>> ResourceCache::fontBytes(const std::string& name) const {
  if (files_ != nullptr) {
    const std::vector<std::uint8_t>& own = files_->at(name);
    if (own.empty()) return nullptr;
    // The table's own entry: it lives as long as the table, which outlives
    // every family (no copy, nothing to free).
    return std::shared_ptr<const std::vector<std::uint8_t>>(std::shared_ptr<void>(), &own);
  }
  if (!loader_) return nullptr;
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(loader_(name));
  if (bytes->empty()) return nullptr;
  return bytes;
}

std::shared_ptr<Gdiplus::FontFamily> ResourceCache::getFontFamily(const std::string& name) {
  const auto found = fonts_.find(name);
  if (found != fonts_.end()) return found->second.family;

  std::shared_ptr<const std::vector<std::uint8_t>> bytes = fontBytes(name);
  FontCacheEntry& entry = fonts_[name];
  if (bytes == nullptr) return nullptr;

  auto collection = std::make_shared<Gdiplus::PrivateFontCollection>();
  if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<INT>::max())) return nullptr;
  if (collection->AddMemoryFont(bytes->data(), static_cast<INT>(bytes->size())) != Gdiplus::Ok) return nullptr;

  auto family = std::make_shared<Gdiplus::FontFamily>();
  INT found_count = 0;
  if (collection->GetFamilies(1, family.get(), &found_count) != Gdiplus::Ok || found_count < 1) return nullptr;

  // The family handed out co-owns its collection and the bytes its fonts
  // read: callers may keep it beyond the cache. The holder drops the family,
  // then the collection, then the bytes.
  auto holder = std::make_shared<FontCacheEntry>(FontCacheEntry{bytes, collection, std::move(family)});
  entry.bytes = std::move(bytes);
  entry.collection = std::move(collection);
  entry.family = std::shared_ptr<Gdiplus::FontFamily>(holder, holder->family.get());
  return entry.family;
}

std::shared_ptr<Gdiplus::Bitmap> ResourceCache::getImage(const std::string& name) {
  const auto found = images_.find(name);
  if (found != images_.end()) return found->second;

  std::shared_ptr<Gdiplus::Bitmap> image;
  {
    const std::vector<std::uint8_t> bytes = loader_ ? loader_(name) : std::vector<std::uint8_t>();
    if (!bytes.empty()) image = LoadImageFromMemory(bytes.data(), bytes.size());
  }
  if (image == nullptr) {
    if (fallback_image_ == nullptr) {
      const std::vector<std::uint8_t> bytes =
          loader_ ? loader_(HX_TEXT("white.png")) : std::vector<std::uint8_t>();
      fallback_image_ = LoadImageFromMemory(bytes.data(), bytes.size());
    }
    image = fallback_image_;
  }
  images_[name] = image;
  return image;
}

}  // namespace halvex::vst
