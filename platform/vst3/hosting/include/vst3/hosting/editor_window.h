#pragma once
// A host's window for a plug-in's editor on Linux: a top-level X11 window on
// its own xcb connection, the plug frame handed to the view (it answers the
// run loop and follows the view's resize requests) and the view's life in
// it, in the order hosts use: getSize, isPlatformTypeSupported, setFrame,
// attached; then setFrame(null), removed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vst3/hosting/run_loop.h"
#include "vst3/hosting/plug_view_host.h"
#include "vst3/iplugview.h"

struct xcb_connection_t;

namespace Steinberg {
namespace Linux {

class EditorWindow {
 public:
  // A window on the display of $DISPLAY; null with a reason on failure.
  static std::unique_ptr<EditorWindow> create(PollRunLoop* run_loop, std::string* error);
  ~EditorWindow();

  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Sizes the window to the view and attaches it; the attach's result.
  tresult embed(IPlugView* view);
  // Takes the view out (setFrame(null), removed) and returns removed's result.
  tresult remove();
  // Destroys the host's window while the view may still be in it.
  void destroyWindow();

  std::uint32_t windowId() const { return window_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The children the server lists under the window (ours and the view's).
  int childWindowCount();

  // The window's pixels as the screen shows them (0x00RRGGBB a pixel, rows
  // top to bottom); false when the server gives none.
  bool capture(std::vector<std::uint32_t>* pixels);

 private:
  class Frame;
  EditorWindow() = default;
  tresult resizeView(IPlugView* view, ViewRect* size);
  void resizeWindow(int width, int height);

  PollRunLoop* run_loop_ = nullptr;
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;
  int width_ = 0;
  int height_ = 0;
  Frame* frame_ = nullptr;
  PlugViewHost view_;  // the embedded view, counted
};

}  // namespace Linux
}  // namespace Steinberg
