// The frame's platform part in a host's HWND: our own child window in the
// host's. The frame draws through GDI+ into a PARGB bitmap whose pixels are a
// DIB section's. The editor's tick puts what was invalidated into the
// window's update region; WM_PAINT draws it into the picture and blits the
// update region's box into the window. The timers and the messages run on
// the host's user-interface thread, which dispatches them.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdiplus_api.h"
#include "dirty_rects.h"
#include "vstgui/cframe.h"
#include "vstgui/win32frame.h"
#include "vstgui/x11runloop.h"
#include "win32_window.h"
#include "win32/dib_section.h"

namespace VSTGUI {
namespace {

using dirty_rects::AddRect;
using dirty_rects::Clip;
using dirty_rects::PixelRect;
using dirty_rects::Union;

// The modifier keys of a mouse message (Alt is not in its key state).
int32 Modifiers(WPARAM key_state) {
  int32 bits = 0;
  if (key_state & MK_SHIFT) bits |= kShift;
  if (key_state & MK_CONTROL) bits |= kControl;
  if (GetKeyState(VK_MENU) < 0) bits |= kAlt;
  return bits;
}

int32 HeldButtons(WPARAM key_state) {
  int32 bits = 0;
  if (key_state & MK_LBUTTON) bits |= kLButton;
  if (key_state & MK_MBUTTON) bits |= kMButton;
  if (key_state & MK_RBUTTON) bits |= kRButton;
  return bits;
}

// The key state of a message that carries none (WM_MOUSELEAVE).
WPARAM CurrentKeyState() {
  WPARAM state = 0;
  if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
  return state;
}

CPoint ClientPoint(LPARAM lparam) { return CPoint(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); }

class Win32PlatformFrame : public IPlatformFrame, private Win32::WindowTarget {
 public:
  explicit Win32PlatformFrame(CFrame& frame) : frame_(frame) {}

  ~Win32PlatformFrame() override {
    destroyWindow();
    releasePixels();
  }

  bool open(void* parent, PlatformType type) override {
    if (window_ != nullptr) return false;
    if (type != PlatformType::kDefaultNative && type != PlatformType::kHWND) return false;
    HWND parent_window = static_cast<HWND>(parent);
    if (parent_window == nullptr || !IsWindow(parent_window)) return false;
    window_ = Win32::CreateModuleWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent_window, width_, height_, this);
    if (window_ == nullptr) return false;
    window_alive_ = true;
    if (pixels_ == nullptr) allocatePixels();
    dirty_.clear();
    AddRect(dirty_, {0, 0, width_, height_});
    InvalidateRect(window_, nullptr, FALSE);
    return true;
  }

  void close() override { destroyWindow(); }

  void setSize(const CRect& size) override {
    const int width = std::max(static_cast<int>(std::ceil(size.getWidth())), 0);
    const int height = std::max(static_cast<int>(std::ceil(size.getHeight())), 0);
    if (width == width_ && height == height_ && (pixels_ != nullptr || width == 0 || height == 0)) return;
    width_ = width;
    height_ = height;
    releasePixels();
    allocatePixels();
    dirty_.clear();
    AddRect(dirty_, {0, 0, width_, height_});
    if (window_alive_) {
      SetWindowPos(window_, nullptr, 0, 0, std::max(width_, 1), std::max(height_, 1),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(window_, nullptr, FALSE);
    }
  }

  void invalidRect(const CRect& rect) override {
    AddRect(dirty_, Clip(dirty_rects::WholePixels(rect), width_, height_));
  }

  // What was invalidated since the last tick is drawn and painted now, as
  // on Linux: a chart invalidated by every audio block is drawn once a tick,
  // not at every turn of the host's message loop.
  void idle() override {
    if (!window_alive_) {
      drawDirty();
      return;
    }
    for (const PixelRect& r : dirty_) {
      const RECT area = {r.x, r.y, r.right(), r.bottom()};
      InvalidateRect(window_, &area, FALSE);
    }
    UpdateWindow(window_);
  }

  Gdiplus::Bitmap* getOffscreenBitmap() override { return bitmap_.get(); }

  void statistics(Win32::FrameStatistics* out) const {
    *out = statistics_;
    out->window = window_;
    out->window_alive = window_alive_;
  }

 private:
  // The pixels are a top-down 32-bit DIB section, which GDI+ draws into as
  // PARGB and GDI blits from.
  void allocatePixels() {
    if (width_ <= 0 || height_ <= 0) return;
    void* bits = nullptr;
    HBITMAP section = hx_win32::CreateTopDownDibSection(width_, height_, &bits);
    if (section == nullptr) return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
      DeleteObject(section);
      return;
    }
    section_ = section;
    memory_dc_ = dc;
    previous_bitmap_ = SelectObject(memory_dc_, section_);
    pixels_ = bits;
    bitmap_.reset(hx_gdiplus::NewObject<Gdiplus::Bitmap>(width_, height_, width_ * 4, PixelFormat32bppPARGB,
                                                           static_cast<BYTE*>(pixels_)));
  }

  void releasePixels() {
    bitmap_.reset();
    if (memory_dc_ != nullptr) {
      SelectObject(memory_dc_, previous_bitmap_);
      DeleteDC(memory_dc_);
      memory_dc_ = nullptr;
    }
    if (section_ != nullptr) {
      DeleteObject(section_);
      section_ = nullptr;
    }
    pixels_ = nullptr;
  }

  void destroyWindow() {
    HWND window = window_;
    if (window == nullptr) return;
    if (GetCapture() == window) ReleaseCapture();
    // A window destroyed with the host's is gone already.
    if (window_alive_) {
      Win32::DestroyModuleWindow(window);
    } else {
      Win32::ReleaseClassIfUnused();
    }
    window_ = nullptr;
    window_alive_ = false;
    tracking_leave_ = false;
  }

  void drawDirty() {
    if (dirty_.empty() || bitmap_ == nullptr) return;
    std::vector<PixelRect> draw;
    draw.swap(dirty_);
    Gdiplus::Graphics graphics(bitmap_.get());
    GdiplusDrawContext context(&graphics);
    for (const PixelRect& r : draw) {
      frame_.drawRect(&context, CRect(r.x, r.y, r.right(), r.bottom()));
      statistics_.drawn_pixels += static_cast<std::uint64_t>(r.width) * static_cast<std::uint64_t>(r.height);
    }
  }

  void paint(HWND window) {
    PAINTSTRUCT paint = {};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) return;
    drawDirty();
    const PixelRect r = Clip({paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                              paint.rcPaint.bottom - paint.rcPaint.top},
                             width_, height_);
    if (!r.empty() && memory_dc_ != nullptr) {
      // GDI+ drew into the section's memory behind GDI's back.
      GdiFlush();
      BitBlt(dc, r.x, r.y, r.width, r.height, memory_dc_, r.x, r.y, SRCCOPY);
      ++statistics_.paints;
      statistics_.painted_pixels += static_cast<std::uint64_t>(r.width) * static_cast<std::uint64_t>(r.height);
    }
    EndPaint(window, &paint);
  }

  LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
      case WM_PAINT:
        paint(window);
        return 0;
      case WM_PRINTCLIENT:
        // PrintWindow and the like: the whole picture into their context.
        drawDirty();
        if (memory_dc_ != nullptr && wparam != 0) {
          GdiFlush();
          BitBlt(reinterpret_cast<HDC>(wparam), 0, 0, width_, height_, memory_dc_, 0, 0, SRCCOPY);
        }
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        return buttonDown(window, kLButton, message == WM_LBUTTONDBLCLK, wparam, lparam);
      case WM_MBUTTONDOWN:
      case WM_MBUTTONDBLCLK:
        return buttonDown(window, kMButton, message == WM_MBUTTONDBLCLK, wparam, lparam);
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
        return buttonDown(window, kRButton, message == WM_RBUTTONDBLCLK, wparam, lparam);
      case WM_LBUTTONUP:
        return buttonUp(window, kLButton, wparam, lparam);
      case WM_MBUTTONUP:
        return buttonUp(window, kMButton, wparam, lparam);
      case WM_RBUTTONUP:
        return buttonUp(window, kRButton, wparam, lparam);
      case WM_MOUSEMOVE: {
        if (!tracking_leave_) {
          TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
          tracking_leave_ = TrackMouseEvent(&track) != 0;
        }
        CPoint where = ClientPoint(lparam);
        dispatch([&] { frame_.onMouseMoved(where, CButtonState(HeldButtons(wparam) | Modifiers(wparam))); });
        return 0;
      }
      case WM_MOUSELEAVE: {
        tracking_leave_ = false;
        // A drag that leaves the window goes on (we hold the capture); its
        // release outside ends the hover.
        if (GetCapture() == window) return 0;
        CPoint where = mouse_position_;
        dispatch([&] { frame_.onMouseExited(where, CButtonState(Modifiers(CurrentKeyState()))); });
        return 0;
      }
      case WM_MOUSEWHEEL: {
        // The wheel's position is on the screen.
        POINT at = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ScreenToClient(window, &at);
        const WPARAM keys = GET_KEYSTATE_WPARAM(wparam);
        const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA;
        const CPoint where(at.x, at.y);
        dispatch([&] { frame_.onWheel(where, distance, CButtonState(HeldButtons(keys) | Modifiers(keys))); });
        return 0;
      }
      default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
  }

  LRESULT buttonDown(HWND window, int32 button, bool double_click, WPARAM wparam, LPARAM lparam) {
    // The presses and the wheel come to us from now on, also outside.
    SetCapture(window);
    if (GetFocus() != window) SetFocus(window);
    CPoint where = ClientPoint(lparam);
    const int32 state = button | Modifiers(wparam) | (double_click ? kDoubleClick : 0);
    dispatch([&] { frame_.onMouseDown(where, CButtonState(state)); });
    return 0;
  }

  LRESULT buttonUp(HWND window, int32 button, WPARAM wparam, LPARAM lparam) {
    CPoint where = ClientPoint(lparam);
    const bool last_button = HeldButtons(wparam) == 0;
    frame_.remember();
    frame_.onMouseUp(where, CButtonState(button | Modifiers(wparam)));
    if (last_button && window_alive_ && window_ == window) {
      if (GetCapture() == window) ReleaseCapture();
      RECT client = {};
      GetClientRect(window, &client);
      const POINT at = {static_cast<LONG>(where.x), static_cast<LONG>(where.y)};
      if (!PtInRect(&client, at)) frame_.onMouseExited(where, CButtonState(Modifiers(wparam)));
    }
    frame_.forget();
    return 0;
  }

  // What the frame does may close it, or release it: it is kept until done.
  template <class F>
  void dispatch(F&& f) {
    frame_.remember();
    f();
    frame_.forget();
  }

  void windowDestroyed(HWND window) override {
    if (window == window_) window_alive_ = false;
  }

  CFrame& frame_;
  HWND window_ = nullptr;
  bool window_alive_ = false;
  bool tracking_leave_ = false;
  HBITMAP section_ = nullptr;
  HDC memory_dc_ = nullptr;
  HGDIOBJ previous_bitmap_ = nullptr;
  void* pixels_ = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  int width_ = 0;
  int height_ = 0;
  std::vector<PixelRect> dirty_;
  Win32::FrameStatistics statistics_;
};

}  // namespace

std::unique_ptr<IPlatformFrame> MakePlatformFrame(CFrame& frame, PlatformType type, IPlatformFrameConfig* config) {
  // The editor hands its timer loop over when a host attached it to an HWND.
  auto* windows = dynamic_cast<X11::FrameConfig*>(config);
  if (windows == nullptr || windows->run_loop == nullptr ||
      (type != PlatformType::kDefaultNative && type != PlatformType::kHWND)) {
    return MakeOffscreenPlatformFrame(frame);
  }
  return std::make_unique<Win32PlatformFrame>(frame);
}

namespace Win32 {

bool GetFrameStatistics(const CFrame& frame, FrameStatistics* statistics) {
  auto* win32 = dynamic_cast<Win32PlatformFrame*>(frame.getPlatformFrame());
  if (win32 == nullptr || statistics == nullptr) return false;
  win32->statistics(statistics);
  return true;
}

}  // namespace Win32
}  // namespace VSTGUI
