// The frame's platform part in a host's X11 window: our own child window in
// the host's, on our own xcb connection. The frame draws into a PARGB bitmap
// (in a MIT-SHM segment when the server offers one) and the dirty parts of it
// are put into the window, the large ones through the segment. The
// connection's descriptor and nothing else drives us: the host's run loop
// calls onEvent when it is readable.
//
// xcb rather than Xlib: errors arrive as events on our connection and a lost
// server is a flag, so nothing process-wide (Xlib's error and I/O-error
// handlers, whose defaults end the process) is touched in the host.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gdiplus.h>
#include "dirty_rects.h"
#include "vstgui/cframe.h"
#include "vstgui/x11frame.h"
#include "vstgui/x11runloop.h"

namespace VSTGUI {
namespace {

// Pointer buttons and state bits of the core protocol.
constexpr std::uint8_t kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 3, kWheelUp = 4, kWheelDown = 5;
constexpr std::uint16_t kShiftMask = 1 << 0, kControlMask = 1 << 2, kMod1Mask = 1 << 3;
constexpr std::uint16_t kButton1Mask = 1 << 8, kButton2Mask = 1 << 9, kButton3Mask = 1 << 10;
constexpr std::uint8_t kBadWindow = 3;
// Double clicks: the second press of the same button within this time and
// distance (the common desktop defaults).
constexpr std::uint32_t kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;
using dirty_rects::AddRect;
using dirty_rects::Clip;
using dirty_rects::PixelRect;
using dirty_rects::Union;

CButtonState Modifiers(std::uint16_t state) {
  int32 bits = 0;
  if (state & kShiftMask) bits |= kShift;
  if (state & kControlMask) bits |= kControl;
  if (state & kMod1Mask) bits |= kAlt;
  return bits;
}

int32 HeldButtons(std::uint16_t state) {
  int32 bits = 0;
  if (state & kButton1Mask) bits |= kLButton;
  if (state & kButton2Mask) bits |= kMButton;
  if (state & kButton3Mask) bits |= kRButton;
  return bits;
}

int32 ButtonBit(std::uint8_t button) {
  switch (button) {
    case kButtonLeft:
      return kLButton;
    case kButtonMiddle:
      return kMButton;
    case kButtonRight:
      return kRButton;
    default:
      return 0;
  }
}

bool g_shared_memory_allowed = true;
std::uint64_t g_shared_memory_minimum_pixels = X11::kSharedMemoryMinimumPixels;

class X11PlatformFrame : public IPlatformFrame, private X11::IEventHandler {
 public:
  X11PlatformFrame(CFrame& frame, X11::IRunLoop* run_loop, bool allow_shared_memory,
                   std::uint64_t shared_memory_minimum_pixels)
      : frame_(frame),
        run_loop_(run_loop),
        allow_shared_memory_(allow_shared_memory),
        shared_memory_minimum_pixels_(shared_memory_minimum_pixels) {
    run_loop_->remember();
  }

  ~X11PlatformFrame() override {
    shutdown();
    run_loop_->forget();
  }

  bool open(void* parent, PlatformType type) override {
    if (connection_ != nullptr) return false;
    if (type != PlatformType::kDefaultNative && type != PlatformType::kX11EmbedWindowID) return false;
    const auto parent_id = static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(parent));
    if (parent_id == 0) return false;
    if (!connect(parent_id) || !createWindow(parent_id) ||
        !run_loop_->registerEventHandler(xcb_get_file_descriptor(connection_), this)) {
      shutdown();
      return false;
    }
    registered_ = true;
    releasePixels();
    allocatePixels();
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    return true;
  }

  void close() override {
    shutdown();
    // The picture stays drawable off screen.
    if (bitmap_ == nullptr) allocatePixels();
  }

  // Unregisters, destroys the window and leaves the server.
  void shutdown() {
    if (registered_) {
      registered_ = false;
      run_loop_->unregisterEventHandler(this);
    }
    if (connection_ != nullptr) {
      releasePixels();
      // After the host destroyed its window ours went with it; a request on
      // it would only come back as an error.
      if (window_ != 0 && window_alive_) xcb_destroy_window(connection_, window_);
      if (gc_ != 0) xcb_free_gc(connection_, gc_);
      if (colormap_ != 0) xcb_free_colormap(connection_, colormap_);
      xcb_flush(connection_);
      xcb_disconnect(connection_);
      connection_ = nullptr;
    }
    window_ = 0;
    window_alive_ = false;
    gc_ = 0;
    colormap_ = 0;
    exposed_.clear();
    screen_ = nullptr;
    visual_ = 0;
    shm_checked_ = false;
  }

  void setSize(const CRect& size) override {
    const int width = static_cast<int>(std::ceil(size.getWidth()));
    const int height = static_cast<int>(std::ceil(size.getHeight()));
    if (width == width_ && height == height_) return;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    releasePixels();
    allocatePixels();
    dirty_.clear();
    AddRect(dirty_, {0, 0, width_, height_});
    if (connection_ != nullptr && window_alive_) {
      const std::uint32_t values[] = {static_cast<std::uint32_t>(std::max(width_, 1)),
                                      static_cast<std::uint32_t>(std::max(height_, 1))};
      xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
      xcb_flush(connection_);
    }
  }

  void invalidRect(const CRect& rect) override {
    AddRect(dirty_, Clip(dirty_rects::WholePixels(rect), width_, height_));
  }

  void idle() override {
    if (connection_ != nullptr) dispatchEvents(false);
    paint();
  }

  Gdiplus::Bitmap* getOffscreenBitmap() override { return bitmap_.get(); }

  void statistics(X11::FrameStatistics* out) const {
    *out = statistics_;
    out->window = window_;
    out->window_alive = window_alive_;
    out->shared_memory = shm_segment_ != 0;
  }

 private:
  bool connect(xcb_window_t parent_id) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return false;
    // The parent's root tells the screen.
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, parent_id), &error);
    if (error != nullptr) countError(error);
    std::free(error);
    if (geometry == nullptr) return false;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    for (auto it = xcb_setup_roots_iterator(setup); it.rem > 0; xcb_screen_next(&it)) {
      if (it.data->root == root) screen_ = it.data;
    }
    if (screen_ == nullptr) return false;
    return findVisual(setup);
  }

  // A 24-bit true-colour visual whose pixels are our bytes: 32 bits a pixel,
  // red, green, blue at bits 16, 8, 0, in this machine's byte order.
  bool findVisual(const xcb_setup_t* setup) {
    const bool little_endian = std::endian::native == std::endian::little;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != little_endian) return false;
    bool format_ok = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
      if (it.data->depth == 24 && it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32) format_ok = true;
    }
    if (!format_ok) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen_); d.rem > 0; xcb_depth_next(&d)) {
      if (d.data->depth != 24) continue;
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
        const xcb_visualtype_t* t = v.data;
        if (t->_class == XCB_VISUAL_CLASS_TRUE_COLOR && t->red_mask == 0xff0000 && t->green_mask == 0xff00 &&
            t->blue_mask == 0xff) {
          visual_ = t->visual_id;
          if (visual_ == screen_->root_visual) return true;  // the default is best
        }
      }
    }
    return visual_ != 0;
  }

  bool createWindow(xcb_window_t parent_id) {
    xcb_colormap_t colormap = screen_->default_colormap;
    if (visual_ != screen_->root_visual) {
      colormap_ = xcb_generate_id(connection_);
      xcb_create_colormap(connection_, XCB_COLORMAP_ALLOC_NONE, colormap_, screen_->root, visual_);
      colormap = colormap_;
    }
    window_ = xcb_generate_id(connection_);
    // Visual, colormap and border given, so that a parent of another depth
    // does not make the creation fail; no background, we paint it all.
    const std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
    const std::uint32_t values[] = {
        XCB_BACK_PIXMAP_NONE, 0,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
            XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
            XCB_EVENT_MASK_STRUCTURE_NOTIFY,
        colormap};
    const xcb_void_cookie_t cookie = xcb_create_window_checked(
        connection_, 24, window_, parent_id, 0, 0, static_cast<std::uint16_t>(std::max(width_, 1)),
        static_cast<std::uint16_t>(std::max(height_, 1)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, mask, values);
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
      countError(error);
      std::free(error);
      window_ = 0;
      return false;
    }
    window_alive_ = true;
    // Embedders that speak XEmbed read this: protocol version 0, mapped.
    const char name[] = "_XEMBED_INFO";
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof(name) - 1, name), nullptr)) {
      const std::uint32_t info[] = {0, 1};
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom->atom, atom->atom, 32, 2, info);
      std::free(atom);
    }
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t gc_values[] = {0};
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, gc_values);
    return true;
  }

  // The frame's pixels: a shared segment when the server offers MIT-SHM on
  // this connection, else our own memory; the bitmap draws straight into it.
  void allocatePixels() {
    bitmap_.reset();
    if (width_ <= 0 || height_ <= 0) return;
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(height_);
    std::uint8_t* pixels = nullptr;
    if (connection_ != nullptr && allow_shared_memory_ && sharedMemoryAvailable()) {
      const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      if (id >= 0) {
        void* address = shmat(id, nullptr, 0);
        if (address != reinterpret_cast<void*>(-1)) {
          const xcb_shm_seg_t segment = xcb_generate_id(connection_);
          xcb_generic_error_t* error =
              xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, id, 0));
          if (error == nullptr) {
            shm_segment_ = segment;
            shm_address_ = static_cast<std::uint8_t*>(address);
            pixels = shm_address_;
          } else {
            countError(error);
            std::free(error);
            shmdt(address);
          }
        }
        // Marked for removal now: it goes when both sides have detached,
        // also if the host process dies.
        shmctl(id, IPC_RMID, nullptr);
      }
    }
    if (pixels == nullptr) {
      heap_pixels_.assign(bytes, 0);
      pixels = heap_pixels_.data();
    } else {
      std::memset(pixels, 0, bytes);
    }
    pixels_ = pixels;
    bitmap_ = std::make_unique<Gdiplus::Bitmap>(width_, height_, static_cast<INT>(stride), PixelFormat32bppPARGB,
                                                pixels);
  }

  void releasePixels() {
    bitmap_.reset();
    pixels_ = nullptr;
    if (shm_segment_ != 0) {
      if (connection_ != nullptr) {
        xcb_shm_detach(connection_, shm_segment_);
        // The server must let go before the memory does.
        sync();
      }
      shmdt(shm_address_);
      shm_segment_ = 0;
      shm_address_ = nullptr;
    }
    heap_pixels_.clear();
    heap_pixels_.shrink_to_fit();
  }

  bool sharedMemoryAvailable() {
    if (shm_checked_) return shm_available_;
    shm_checked_ = true;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (extension == nullptr || !extension->present) return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr);
    shm_available_ = version != nullptr;
    std::free(version);
    return shm_available_;
  }

  void sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  // Draws what was invalidated and puts it, with what was exposed, into the
  // window.
  void paint() {
    if (bitmap_ == nullptr || (dirty_.empty() && exposed_.empty())) return;
    std::vector<PixelRect> draw;
    draw.swap(dirty_);
    if (!draw.empty()) {
      Gdiplus::Graphics graphics(bitmap_.get());
      GdiplusDrawContext context(&graphics);
      for (const PixelRect& r : draw) {
        frame_.drawRect(&context, CRect(r.x, r.y, r.right(), r.bottom()));
      }
    }
    ++statistics_.redraws;
    if (connection_ == nullptr || !window_alive_) {
      exposed_.clear();
      return;
    }
    for (const PixelRect& r : draw) AddRect(exposed_, r);
    std::vector<PixelRect> put;
    put.swap(exposed_);
    bool shared = false;
    for (const PixelRect& r : put) shared |= putRect(Clip(r, width_, height_));
    // Shared pixels are read by the server later: it must be done before
    // the frame draws into them again. Plain requests carry their own copy.
    if (shared) {
      sync();
    } else {
      xcb_flush(connection_);
    }
  }

  // True when the part went through the shared segment. A small part goes
  // as a plain request even then: the round trip that must follow a shared
  // put costs more than sending its bytes.
  bool putRect(const PixelRect& r) {
    if (r.empty()) return false;
    const std::uint64_t area = static_cast<std::uint64_t>(r.width) * static_cast<std::uint64_t>(r.height);
    ++statistics_.put_requests;
    statistics_.put_pixels += area;
    if (shm_segment_ != 0 && area >= shared_memory_minimum_pixels_) {
      ++statistics_.shared_put_requests;
      xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(width_),
                        static_cast<std::uint16_t>(height_), static_cast<std::uint16_t>(r.x),
                        static_cast<std::uint16_t>(r.y), static_cast<std::uint16_t>(r.width),
                        static_cast<std::uint16_t>(r.height), static_cast<std::int16_t>(r.x),
                        static_cast<std::int16_t>(r.y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shm_segment_, 0);
      return true;
    }
    // Strips of whole rows that fit one request.
    const std::size_t row_bytes = static_cast<std::size_t>(r.width) * 4;
    const std::size_t max_bytes = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4 - 64;
    const int rows_per_put = std::max(1, static_cast<int>(max_bytes / row_bytes));
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    const std::uint8_t* pixels = pixels_;
    for (int y = r.y; y < r.bottom(); y += rows_per_put) {
      const int rows = std::min(rows_per_put, r.bottom() - y);
      strip_.resize(row_bytes * static_cast<std::size_t>(rows));
      for (int i = 0; i < rows; ++i) {
        std::memcpy(strip_.data() + row_bytes * static_cast<std::size_t>(i),
                    pixels + stride * static_cast<std::size_t>(y + i) + static_cast<std::size_t>(r.x) * 4, row_bytes);
      }
      if (y != r.y) ++statistics_.put_requests;
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.width),
                    static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(y),
                    0, 24, static_cast<std::uint32_t>(strip_.size()), strip_.data());
    }
    return false;
  }

  void onEvent() override {
    // What we dispatch may close the frame, or even release it.
    frame_.remember();
    dispatchEvents(true);
    if (connection_ != nullptr) paint();
    frame_.forget();
  }

  void dispatchEvents(bool read) {
    while (connection_ != nullptr) {
      xcb_generic_event_t* event = read ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_);
      if (event == nullptr) break;
      handle(event);
      std::free(event);
    }
    if (connection_ != nullptr && xcb_connection_has_error(connection_)) {
      // The server is gone: stop listening, the descriptor would stay
      // readable for ever. The frame keeps drawing off screen.
      window_alive_ = false;
      if (registered_) {
        registered_ = false;
        run_loop_->unregisterEventHandler(this);
      }
    }
  }

  void handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
      case 0:
        countError(reinterpret_cast<const xcb_generic_error_t*>(event));
        break;
      case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        AddRect(exposed_, Clip({e->x, e->y, e->width, e->height}, width_, height_));
        break;
      }
      case XCB_BUTTON_PRESS:
        onButtonPress(reinterpret_cast<const xcb_button_press_event_t*>(event));
        break;
      case XCB_BUTTON_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_button_release_event_t*>(event);
        const int32 bit = ButtonBit(e->detail);
        if (bit == 0) break;  // wheel buttons act on press
        CPoint where(e->event_x, e->event_y);
        frame_.onMouseUp(where, CButtonState(bit | Modifiers(e->state)));
        break;
      }
      case XCB_MOTION_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        CPoint where(e->event_x, e->event_y);
        frame_.onMouseMoved(where, CButtonState(HeldButtons(e->state) | Modifiers(e->state)));
        break;
      }
      case XCB_ENTER_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        CPoint where(e->event_x, e->event_y);
        frame_.onMouseMoved(where, CButtonState(HeldButtons(e->state) | Modifiers(e->state)));
        break;
      }
      case XCB_LEAVE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        // A drag that leaves the window goes on (the press grabbed the
        // pointer); its release outside ends the hover with an ungrab leave.
        if (e->mode == XCB_NOTIFY_MODE_NORMAL && HeldButtons(e->state) != 0) break;
        CPoint where(e->event_x, e->event_y);
        frame_.onMouseExited(where, Modifiers(e->state));
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->window == window_) window_alive_ = false;
        break;
      }
      default:
        break;
    }
  }

  void onButtonPress(const xcb_button_press_event_t* e) {
    CPoint where(e->event_x, e->event_y);
    const CButtonState modifiers = Modifiers(e->state);
    if (e->detail == kWheelUp || e->detail == kWheelDown) {
      frame_.onWheel(where, e->detail == kWheelUp ? 1.f : -1.f, CButtonState(HeldButtons(e->state) | modifiers));
      return;
    }
    const int32 bit = ButtonBit(e->detail);
    if (bit == 0) return;
    int32 state = bit | modifiers;
    const bool near = std::abs(e->event_x - last_press_x_) <= kDoubleClickDistance &&
                      std::abs(e->event_y - last_press_y_) <= kDoubleClickDistance;
    // Server time wraps; the difference of unsigned times does not care.
    if (has_last_press_ && e->detail == last_press_button_ && near &&
        static_cast<std::uint32_t>(e->time - last_press_time_) <= kDoubleClickMs) {
      state |= kDoubleClick;
      has_last_press_ = false;  // a third press starts afresh
    } else {
      has_last_press_ = true;
      last_press_button_ = e->detail;
      last_press_time_ = e->time;
      last_press_x_ = e->event_x;
      last_press_y_ = e->event_y;
    }
    frame_.onMouseDown(where, CButtonState(state));
  }

  void countError(const xcb_generic_error_t* error) {
    ++statistics_.x_errors;
    statistics_.last_error_code = error->error_code;
    if (error->error_code == kBadWindow && error->resource_id == window_) window_alive_ = false;
  }

  CFrame& frame_;
  X11::IRunLoop* run_loop_;  // counted
  const bool allow_shared_memory_;
  const std::uint64_t shared_memory_minimum_pixels_;
  xcb_connection_t* connection_ = nullptr;
  const xcb_screen_t* screen_ = nullptr;
  xcb_visualid_t visual_ = 0;
  xcb_colormap_t colormap_ = 0;  // ours, when the visual is not the default
  xcb_window_t window_ = 0;
  bool window_alive_ = false;
  xcb_gcontext_t gc_ = 0;
  bool registered_ = false;
  bool shm_checked_ = false;
  bool shm_available_ = false;
  xcb_shm_seg_t shm_segment_ = 0;
  std::uint8_t* shm_address_ = nullptr;
  std::vector<std::uint8_t> heap_pixels_;
  std::uint8_t* pixels_ = nullptr;  // the segment's or the heap's
  std::vector<std::uint8_t> strip_;
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  int width_ = 0;
  int height_ = 0;
  std::vector<PixelRect> dirty_;    // to draw and put
  std::vector<PixelRect> exposed_;  // to put
  bool has_last_press_ = false;
  std::uint8_t last_press_button_ = 0;
  std::uint32_t last_press_time_ = 0;
  int last_press_x_ = 0;
  int last_press_y_ = 0;
  X11::FrameStatistics statistics_;
};

}  // namespace

std::unique_ptr<IPlatformFrame> MakePlatformFrame(CFrame& frame, PlatformType type, IPlatformFrameConfig* config) {
  auto* x11 = dynamic_cast<X11::FrameConfig*>(config);
  if (x11 == nullptr || x11->run_loop == nullptr ||
      (type != PlatformType::kDefaultNative && type != PlatformType::kX11EmbedWindowID)) {
    return MakeOffscreenPlatformFrame(frame);
  }
  return std::make_unique<X11PlatformFrame>(frame, x11->run_loop, g_shared_memory_allowed,
                                            g_shared_memory_minimum_pixels);
}

namespace X11 {

void SetSharedMemoryAllowed(bool allowed) { g_shared_memory_allowed = allowed; }

void SetSharedMemoryMinimumPixels(std::uint64_t pixels) { g_shared_memory_minimum_pixels = pixels; }

bool GetFrameStatistics(const CFrame& frame, FrameStatistics* statistics) {
  auto* x11 = dynamic_cast<X11PlatformFrame*>(frame.getPlatformFrame());
  if (x11 == nullptr || statistics == nullptr) return false;
  x11->statistics(statistics);
  return true;
}

}  // namespace X11
}  // namespace VSTGUI
