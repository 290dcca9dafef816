// VSTGUI stand-in: what an X11 frame reports of its window, for tests and
// measurements.
#pragma once

#include <cstdint>

#include "vstgui/cframe.h"

namespace VSTGUI {
namespace X11 {

// Whether frames opened from now on may put their pixels through MIT-SHM
// when the server offers it (the default); else every put is a plain
// request. For measurements and tests of both ways.
void SetSharedMemoryAllowed(bool allowed);

// With a shared segment, a dirty part of fewer pixels than this still goes as
// a plain request: below it the round trip a shared put needs costs more
// than the bytes (measured with bench/vstgui/x11_frame_bench).
inline constexpr std::uint64_t kSharedMemoryMinimumPixels = 80000;
// The smallest part that frames opened from now on put through the shared
// segment; kSharedMemoryMinimumPixels unless changed (0: every part), for
// measurements and tests of both ways.
void SetSharedMemoryMinimumPixels(std::uint64_t pixels);

struct FrameStatistics {
  std::uint32_t window = 0;         // our child window; 0 when there is none
  bool window_alive = false;        // false once the server destroyed it
  bool shared_memory = false;       // pixels go through MIT-SHM
  std::uint64_t redraws = 0;        // paint passes that drew or put something
  std::uint64_t put_requests = 0;   // image requests sent
  std::uint64_t shared_put_requests = 0;  // of which through MIT-SHM
  std::uint64_t put_pixels = 0;     // pixels sent in them
  std::uint64_t x_errors = 0;       // errors the server reported on our requests
  std::uint8_t last_error_code = 0;
};

// The statistics of an open X11 frame; false for any other frame.
bool GetFrameStatistics(const CFrame& frame, FrameStatistics* statistics);

}  // namespace X11
}  // namespace VSTGUI
