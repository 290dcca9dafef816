// What the window tests of both platforms check of the module's editor in a
// host's window: the edits the host hears from clicks on a track column, and
// the window's pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vst3/ivsteditcontroller.h"

namespace orvanto::host::test {

constexpr int kEditorWidth = 800;
constexpr int kEditorHeight = 492;
constexpr int kTrack = 3;
constexpr Steinberg::Vst::ParamID kTrackTag = 5 + kTrack;
// Track i's column is centred at 118 + 15.75 i, from y 368 down.
constexpr int kColumnX = 165;  // track 3
constexpr int kColumnY = 450;

// The host's component handler: the user's edits as the host hears them.
class RecordingHandler : public Steinberg::Vst::IComponentHandler {
 public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override {
    return record("begin " + std::to_string(id));
  }
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override {
    return record("perform " + std::to_string(id) + " " + std::to_string(static_cast<int>(value)));
  }
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override {
    return record("end " + std::to_string(id));
  }
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
  std::vector<std::string> log;

 private:
  Steinberg::tresult record(const std::string& line) {
    log.push_back(line);
    return Steinberg::kResultOk;
  }
};

// A left click on track 3's column: one whole edit that switches it off.
inline void ExpectToggleEdits(const std::vector<std::string>& log) {
  const std::string tag = std::to_string(kTrackTag);
  EXPECT_EQ(log, (std::vector<std::string>{"begin " + tag, "perform " + tag + " 0", "end " + tag}));
}

// A right click on it: every track gets one whole edit, only track 3 stays on.
inline void ExpectSoloEdits(const std::vector<std::string>& log) {
  ASSERT_EQ(log.size(), 96u);
  for (int t = 0; t < 32; ++t) {
    const std::string id = std::to_string(5 + t);
    EXPECT_EQ(log[3 * t], "begin " + id);
    EXPECT_EQ(log[3 * t + 1], "perform " + id + (t == kTrack ? " 1" : " 0"));
    EXPECT_EQ(log[3 * t + 2], "end " + id);
  }
}

// How many pixels of a part of the window differ between two captures.
inline int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int left, int top,
                     int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kEditorWidth + x;
      if (a[i] != b[i]) ++count;
    }
  }
  return count;
}

// The distinct colours of a part of a capture, sampled every step pixels.
inline std::size_t DistinctColours(const std::vector<std::uint32_t>& pixels, int left, int top, int right,
                                   int bottom, int step) {
  std::vector<std::uint32_t> colours;
  for (int y = top; y < bottom; y += step) {
    for (int x = left; x < right; x += step) {
      const std::uint32_t c = pixels[static_cast<std::size_t>(y) * kEditorWidth + x];
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
  }
  return colours.size();
}

}  // namespace orvanto::host::test
