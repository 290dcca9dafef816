// The frame's platform part without a window: the frame is drawn into a PARGB
// bitmap, redraws happen on idle, and the mouse position is whatever the last
// injected event said.
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "gdiplus_api.h"
#include "vstgui/cframe.h"

namespace VSTGUI {
namespace {

class OffscreenPlatformFrame : public IPlatformFrame {
 public:
  explicit OffscreenPlatformFrame(CFrame& frame) : frame_(frame) {}

  bool open(void* /*parent*/, PlatformType /*type*/) override { return true; }
  void close() override {}

  void setSize(const CRect& size) override {
    const int width = static_cast<int>(std::ceil(size.getWidth()));
    const int height = static_cast<int>(std::ceil(size.getHeight()));
    if (bitmap_ != nullptr && static_cast<int>(bitmap_->GetWidth()) == width &&
        static_cast<int>(bitmap_->GetHeight()) == height) {
      return;
    }
    bitmap_.reset();
    if (width > 0 && height > 0) {
      bitmap_ = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    }
    dirty_.assign(1, size);
  }

  // Like a window's update region, the pending area is a few rectangles, not
  // their bounding box: a chart and a row of bars far below it are redrawn
  // without everything between them. Overlapping rectangles are merged, so
  // no pixel is drawn twice in one idle.
  void invalidRect(const CRect& rect) override {
    if (rect.isEmpty()) return;
    CRect merged = rect;
    for (std::size_t i = 0; i < dirty_.size();) {
      if (dirty_[i].rectOverlap(merged)) {
        merged.unite(dirty_[i]);
        dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
      } else {
        ++i;
      }
    }
    dirty_.push_back(merged);
    if (dirty_.size() > kMaxDirtyRects) {
      CRect all;
      for (const CRect& r : dirty_) all.unite(r);
      dirty_.assign(1, all);
    }
  }

  void idle() override {
    if (dirty_.empty() || bitmap_ == nullptr) return;
    const std::vector<CRect> areas = std::move(dirty_);
    dirty_.clear();
    Gdiplus::Graphics graphics(bitmap_.get());
    GdiplusDrawContext context(&graphics);
    for (const CRect& area : areas) frame_.drawRect(&context, area);
  }

  Gdiplus::Bitmap* getOffscreenBitmap() override { return bitmap_.get(); }

 private:
  CFrame& frame_;
  static constexpr std::size_t kMaxDirtyRects = 16;

  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  std::vector<CRect> dirty_;
};

}  // namespace

std::unique_ptr<IPlatformFrame> MakeOffscreenPlatformFrame(CFrame& frame) {
  return std::make_unique<OffscreenPlatformFrame>(frame);
}

#if !HX_VSTGUI_X11 && !HX_VSTGUI_WIN32
std::unique_ptr<IPlatformFrame> MakePlatformFrame(CFrame& frame, PlatformType /*type*/,
                                                  IPlatformFrameConfig* /*config*/) {
  return MakeOffscreenPlatformFrame(frame);
}
#endif

}  // namespace VSTGUI
