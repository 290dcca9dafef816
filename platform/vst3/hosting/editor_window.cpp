#include "vst3/hosting/editor_window.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace Steinberg {
namespace Linux {

// The plug frame: resize requests go to the window, the run loop is the
// host's.
class EditorWindow::Frame : public HostObject<IPlugFrame> {
 public:
  explicit Frame(EditorWindow* window) : window_(window) {}
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (obj == nullptr) return kInvalidArgument;
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IPlugFrame::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IPlugFrame*>(this);
      return kResultOk;
    }
    if (window_ != nullptr && std::memcmp(iid, IRunLoop::iid, 16) == 0) {
      return window_->run_loop_->queryInterface(iid, obj);
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override {
    return window_ != nullptr ? window_->resizeView(view, size) : kResultFalse;
  }
  EditorWindow* window_;
};

std::unique_ptr<EditorWindow> EditorWindow::create(PollRunLoop* run_loop, std::string* error) {
  std::unique_ptr<EditorWindow> window(new EditorWindow);
  window->run_loop_ = run_loop;
  window->connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(window->connection_)) {
    if (error != nullptr) *error = "cannot connect to the X server (DISPLAY)";
    return nullptr;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(window->connection_)).data;
  window->window_ = xcb_generate_id(window->connection_);
  window->width_ = 100;
  window->height_ = 100;
  const std::uint32_t values[] = {screen->black_pixel};
  xcb_create_window(window->connection_, XCB_COPY_FROM_PARENT, window->window_, screen->root, 0, 0, 100, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
  const char title[] = "Orvanto";
  xcb_change_property(window->connection_, XCB_PROP_MODE_REPLACE, window->window_, XCB_ATOM_WM_NAME,
                      XCB_ATOM_STRING, 8, sizeof(title) - 1, title);
  xcb_map_window(window->connection_, window->window_);
  std::free(xcb_get_input_focus_reply(window->connection_, xcb_get_input_focus(window->connection_), nullptr));
  window->frame_ = new Frame(window.get());
  return window;
}

EditorWindow::~EditorWindow() {
  remove();
  if (frame_ != nullptr) {
    frame_->window_ = nullptr;
    frame_->release();
  }
  if (connection_ != nullptr) {
    if (window_ != 0) xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
  }
}

tresult EditorWindow::embed(IPlugView* view) {
  if (view == nullptr || view_.holds() || !window_) return kInvalidArgument;
  ViewRect size;
  if (view->getSize(&size) == kResultOk) resizeWindow(size.getWidth(), size.getHeight());
  void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
  return view_.attach(view, frame_, parent, kPlatformTypeX11EmbedWindowID);
}

tresult EditorWindow::remove() { return view_.remove(); }

void EditorWindow::destroyWindow() {
  if (window_ == 0) return;
  xcb_destroy_window(connection_, window_);
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  window_ = 0;
}

tresult EditorWindow::resizeView(IPlugView* view, ViewRect* size) {
  return PlugViewHost::answerResize(view, size, [this](int width, int height) { resizeWindow(width, height); });
}

void EditorWindow::resizeWindow(int width, int height) {
  if (window_ == 0 || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  const std::uint32_t values[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
  xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(connection_);
}

int EditorWindow::childWindowCount() {
  if (window_ == 0) return 0;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window_), nullptr);
  if (tree == nullptr) return 0;
  const int count = tree->children_len;
  std::free(tree);
  return count;
}

bool EditorWindow::capture(std::vector<std::uint32_t>* pixels) {
  if (window_ == 0 || pixels == nullptr) return false;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0, static_cast<std::uint16_t>(width_),
                    static_cast<std::uint16_t>(height_), ~0u),
      nullptr);
  if (image == nullptr) return false;
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  const bool ok = image->depth == 24 && static_cast<std::size_t>(xcb_get_image_data_length(image)) == count * 4;
  if (ok) {
    pixels->resize(count);
    std::memcpy(pixels->data(), xcb_get_image_data(image), count * 4);
    for (std::uint32_t& p : *pixels) p &= 0xffffff;
  }
  std::free(image);
  return ok;
}

}  // namespace Linux
}  // namespace Steinberg
