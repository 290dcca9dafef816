// Analysis frames of any bytes, as a "u0" message delivers them to the
// chart: queued, processed one at a time (statistics, curves, painting)
// and snapshotted, here on the caller's thread.
#include <cstring>
#include <vector>

#include "chart/chart_state.h"
#include "vstgui/gdiplusglobals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool entered = (VSTGUI::GDIPlusGlobals::enter(), true);
  (void)entered;
  static orvanto::ChartState::Options options = [] {
    orvanto::ChartState::Options o;
    o.start_worker = false;
    return o;
  }();
  static orvanto::ChartState chart(options);
  constexpr std::size_t kFrame = sizeof(orvanto::AnalysisFrame);
  // Short inputs fill the front of one frame; the rest of it stays zero.
  std::vector<std::uint8_t> frames((size + kFrame - 1) / kFrame * kFrame);
  if (!frames.empty()) std::memcpy(frames.data(), data, size);
  if (size > 0) chart.setHoveredTrack(static_cast<int>(data[0]) - 64);
  chart.pushFrames(frames.data(), frames.size() / kFrame);
  while (chart.processNextFrame()) {
  }
  orvanto::ChartSnapshot snapshot = chart.getSnapshot();
  (void)snapshot;
  return 0;
}
