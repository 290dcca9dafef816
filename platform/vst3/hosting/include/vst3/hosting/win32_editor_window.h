#pragma once
// A host's window for a plug-in's editor on Windows: a top-level window of
// the host's own class on the calling thread, the plug frame handed to the
// view (it follows the view's resize requests) and the view's life in it, in
// the order hosts use: getSize, isPlatformTypeSupported("HWND"), setFrame,
// attached; then setFrame(null), removed. The thread's messages are
// dispatched by pump and pumpFor, as a host's user-interface loop does. Input
// is synthesised with SendInput at the window's place on the screen, and the
// window's picture read back as its client area shows it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vst3/hosting/plug_view_host.h"
#include "vst3/iplugview.h"

namespace Steinberg {
namespace Win32 {

class EditorWindow {
 public:
  // A shown window at the screen's top-left corner; null with a reason.
  static std::unique_ptr<EditorWindow> create(std::string* error);
  ~EditorWindow();

  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Sizes the window to the view and attaches it; the attach's result.
  tresult embed(IPlugView* view);
  // Takes the view out (setFrame(null), removed) and returns removed's result.
  tresult remove();
  // Destroys the host's window while the view may still be in it.
  void destroyWindow();

  void* windowHandle() const { return window_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The child windows of the host's window (the view's).
  int childWindowCount() const;
  // The file of the module whose instance the first child window was made
  // with (a plug-in's window class belongs to its DLL); "" for none.
  std::string childModuleFile() const;

  // Dispatches what is queued, without waiting.
  void pump();
  // Dispatches the thread's messages for this long, waiting between them.
  void pumpFor(int milliseconds);

  // Real input at a point of the client area: the pointer moves there; a
  // click presses and releases button 1 (left), 2 (middle) or 3 (right),
  // with Shift and Control held when asked; the wheel turns by notches.
  bool moveTo(int x, int y);
  bool click(int x, int y, int button, bool shift = false, bool control = false);
  bool wheel(int x, int y, int notches);

  // The client area's pixels as the window shows them (0x00RRGGBB a pixel,
  // rows top to bottom): through PrintWindow when print is set (the window
  // paints itself into a bitmap), else a BitBlt from the window's context.
  bool capture(std::vector<std::uint32_t>* pixels, bool print = false);
  // The capture as a PNG file (GDI+'s encoder).
  bool savePng(const std::string& path, std::string* error, bool print = false);

 private:
  class Frame;
  EditorWindow() = default;
  tresult resizeView(IPlugView* view, ViewRect* size);
  void resizeWindow(int width, int height);
  bool screenPoint(int x, int y, long* screen_x, long* screen_y) const;

  void* window_ = nullptr;  // HWND
  int width_ = 0;
  int height_ = 0;
  std::uintptr_t gdiplus_token_ = 0;
  Frame* frame_ = nullptr;
  PlugViewHost view_;  // the embedded view, counted
};

}  // namespace Win32
}  // namespace Steinberg
