// VSTGUI stand-in, Windows only: the frame in a host's HWND and the editor's
// timers on the user-interface thread. A frame opened with a configuration
// that carries a timer loop (X11::FrameConfig, whose run loop is the one
// MakeTimerLoop makes) gets a child window of its own in the host's window.
#pragma once

#include <cstdint>

#include "vstgui/cframe.h"
#include "vstgui/x11runloop.h"

namespace VSTGUI {
namespace Win32 {

// A loop whose timers are SetTimer timers of a message-only window: they fire
// while the thread that registered them dispatches its messages, as a host's
// user-interface thread does. It has no descriptors to watch. Counted: the
// caller owns the one reference it is made with.
X11::IRunLoop* MakeTimerLoop();

struct FrameStatistics {
  void* window = nullptr;           // our child window (an HWND); null when there is none
  bool window_alive = false;        // false once it was destroyed (with the host's window)
  std::uint64_t paints = 0;         // WM_PAINT passes that put pixels
  std::uint64_t painted_pixels = 0; // pixels blitted in them
  std::uint64_t drawn_pixels = 0;   // pixels the frame drew into its picture
};

// The statistics of a frame open in a window; false for any other frame.
bool GetFrameStatistics(const CFrame& frame, FrameStatistics* statistics);

// Windows and timer windows of this module alive now; its window class is
// registered while there is one.
int LiveWindowCount();

}  // namespace Win32
}  // namespace VSTGUI
