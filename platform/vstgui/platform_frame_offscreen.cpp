// The frame's platform part without a window: the frame is drawn into a PARGB
// bitmap, redraws happen on idle, and the mouse position is whatever the last
// injected event said.
#include <cmath>
#include <memory>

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
    dirty_ = size;
  }

  void invalidRect(const CRect& rect) override { dirty_.unite(rect); }

  void idle() override {
    if (dirty_.isEmpty() || bitmap_ == nullptr) return;
    const CRect area = dirty_;
    dirty_ = CRect();
    Gdiplus::Graphics graphics(bitmap_.get());
    GdiplusDrawContext context(&graphics);
    frame_.drawRect(&context, area);
  }

  bool getCurrentMousePosition(CPoint& where) const override {
    if (!has_mouse_position_) return false;
    where = mouse_position_;
    return true;
  }
  void setCurrentMousePosition(const CPoint& where) override {
    mouse_position_ = where;
    has_mouse_position_ = true;
  }

  Gdiplus::Bitmap* getOffscreenBitmap() override { return bitmap_.get(); }

 private:
  CFrame& frame_;
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  CRect dirty_;
  CPoint mouse_position_;
  bool has_mouse_position_ = false;
};

}  // namespace

std::unique_ptr<IPlatformFrame> MakePlatformFrame(CFrame& frame) {
  return std::make_unique<OffscreenPlatformFrame>(frame);
}

}  // namespace VSTGUI
