// The module's editor in a window of the offline host's own (on Linux on
// $DISPLAY, for instance under Xvfb): the controller's view embedded in a
// top-level window, driven as a host's user-interface loop drives it (our
// poll-loop run loop on Linux, the thread's messages on Windows), and its
// picture written as a PNG.
#pragma once

#include <memory>
#include <string>

#include "vst3/ivsteditcontroller.h"
#if defined(_WIN32)
#include "vst3/hosting/win32_editor_window.h"
#else
#include "vst3/hosting/editor_window.h"
#include "vst3/hosting/run_loop.h"
#endif

class EditorWindowSession {
 public:
  // Creates the controller's "editor" view and embeds it; null with a reason.
  static std::unique_ptr<EditorWindowSession> open(Steinberg::Vst::IEditController* controller, std::string* error);
  ~EditorWindowSession();

  // What is due on the loop now (timers, the view's events), no waiting.
  void pump();
  // The loop for this long, waiting as a host's loop does.
  void pumpFor(int milliseconds);
  // The window as the screen shows it, as an RGB PNG file.
  bool savePng(const std::string& path, std::string* error);

 private:
  EditorWindowSession() = default;

#if defined(_WIN32)
  std::unique_ptr<Steinberg::Win32::EditorWindow> window_;
#else
  Steinberg::Linux::PollRunLoop* loop_ = nullptr;
  std::unique_ptr<Steinberg::Linux::EditorWindow> window_;
#endif
  Steinberg::IPlugView* view_ = nullptr;
};
