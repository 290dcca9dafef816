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

struct FrameStatistics {
  std::uint32_t window = 0;         // our child window; 0 when there is none
  bool window_alive = false;        // false once the server destroyed it
  bool shared_memory = false;       // pixels go through MIT-SHM
  std::uint64_t redraws = 0;        // paint passes that drew or put something
  std::uint64_t put_requests = 0;   // image requests sent
  std::uint64_t put_pixels = 0;     // pixels sent in them
  std::uint64_t x_errors = 0;       // errors the server reported on our requests
  std::uint8_t last_error_code = 0;
};

// The statistics of an open X11 frame; false for any other frame.
bool GetFrameStatistics(const CFrame& frame, FrameStatistics* statistics);

}  // namespace X11
}  // namespace VSTGUI
