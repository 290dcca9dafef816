// The offline host's parts on their own: the command line, resampling, levels,
// band changes, the timer hook and the progress line.
#include <gtest/gtest.h>

#include <cmath>

#include "host_audio.h"
#include "host_options.h"
#include "host_progress.h"
#include "host_session.h"
#include "host_test_util.h"

namespace orvanto::host {
namespace {

using namespace orvanto::host::test;

Track TrackOf(const Sound& sound) {
  Track track;
  track.name = "test";
  track.rate = track.file_rate = sound.rate;
  track.file_channels = sound.channels;
  track.left = sound.channel(0);
  track.right = sound.channel(sound.channels > 1 ? 1 : 0);
  return track;
}

TEST(HostResample, KeepsPitchAndLengthInSeconds) {
  struct Case {
    int from, to;
  };
  for (const Case c : {Case{44100, 48000}, Case{96000, 48000}, Case{48000, 44100}, Case{22050, 96000}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Track track = TrackOf(Sine(c.from, 2, 1.5, 1000.0));
    std::string error;
    ASSERT_TRUE(Resample(track, c.to, error)) << error;
    EXPECT_EQ(track.rate, c.to);
    EXPECT_EQ(track.frames(), static_cast<std::size_t>(1.5 * c.to));
    EXPECT_NEAR(MeasuredHz(track.left, c.to), 1000.0, 0.05);
    EXPECT_NEAR(MeasuredHz(track.right, c.to), 1000.0, 0.05);
    // High quality: the level is kept inside the file.
    std::vector<float> middle(track.left.begin() + c.to / 4, track.left.end() - c.to / 4);
    EXPECT_NEAR(Peak(middle), 0.5, 0.001);
  }
}

TEST(HostResample, SameRateChangesNothing) {
  Track track = TrackOf(Noise(48000, 2, 0.1));
  const std::vector<float> before = track.left;
  std::string error;
  ASSERT_TRUE(Resample(track, 48000, error));
  EXPECT_EQ(track.left, before);
}

TEST(HostLevels, FullScaleSineAndSilence) {
  const Track sine = TrackOf(Sine(48000, 2, 1.0, 1000.0, 1.0));
  const Levels levels = MeasureLevels(sine.left, sine.right);
  EXPECT_NEAR(levels.peak_dbfs, 0.0, 0.01);
  EXPECT_NEAR(levels.rms_dbfs, -3.01, 0.01);
  const std::vector<float> silence(100, 0.0f);
  EXPECT_EQ(DecibelText(MeasureLevels(silence, silence).peak_dbfs), "-inf dBFS");
  EXPECT_EQ(DecibelText(-3.04), "-3.0 dBFS");
}

TEST(HostBandChanges, HalfTheLevelInOneBandOnly) {
  // Two tones in two bands; the second signal has the upper one at half level.
  const int rate = 48000;
  const Sound low = Sine(rate, 1, 2.0, 300.0), high = Sine(rate, 1, 2.0, 3000.0);
  std::vector<float> from(low.samples), to(low.samples);
  for (std::size_t i = 0; i < from.size(); ++i) {
    from[i] += high.samples[i];
    to[i] += 0.5f * high.samples[i];
  }
  const std::vector<float> edges = {100.0f, 1000.0f, 10000.0f, 20000.0f};
  const std::vector<double> change = BandChangesDb(from, from, to, to, rate, edges);
  ASSERT_EQ(change.size(), 3u);
  EXPECT_NEAR(change[0], 0.0, 0.01);
  EXPECT_NEAR(change[1], -6.02, 0.05);
  EXPECT_TRUE(std::isnan(change[2]));  // nothing there to change
}

TEST(HostTimer, TicksOncePerIntervalOfRenderedAudio) {
  int ticks = 0;
  BlockHook hook = EveryInterval(0.05, [&ticks] { ++ticks; });
  // 48 kHz: one tick every 2400 frames, whatever the block size.
  std::size_t done = 0;
  for (std::size_t block : {512u, 512u, 512u, 512u, 512u, 4800u, 100u}) {
    done += block;
    hook(BlockInfo{done, 100000, 48000});
  }
  EXPECT_EQ(ticks, static_cast<int>(done / 2400));
}

TEST(HostProgress, OnlyOnATerminalAndOnlyForLongRenders) {
  Progress quiet(false);
  EXPECT_EQ(quiet.Update(48000, 96000, 48000, 10.0), "");
  EXPECT_EQ(quiet.Finish(), "");

  Progress shown(true, 2.0);
  EXPECT_EQ(shown.Update(48000, 480000, 48000, 1.5), "");
  const std::string line = shown.Update(96000, 480000, 48000, 2.0);
  EXPECT_EQ(line, "\rrendering:  20%, 2.0 of 10.0 s, 1.0x real time");
  // Not again within a quarter second, but the last block always.
  EXPECT_EQ(shown.Update(100000, 480000, 48000, 2.1), "");
  const std::string last = shown.Update(480000, 480000, 48000, 2.2);
  EXPECT_EQ(last, "\rrendering: 100%, 10.0 of 10.0 s, 4.5x real time");
  EXPECT_EQ(shown.Finish(), "\r" + std::string(last.size() - 1, ' ') + "\r");
  EXPECT_EQ(shown.Finish(), "");
}

TEST(HostOptions, ValuesAreCheckedAndTracksCounted) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"a.wav", "--rate", "44100", "--set", "Output=Dry", "--set", "Intensity=75", "--raw"}, true, ""},
      {{"--rate", "44.1k"}, false, "--rate takes a whole number of Hz from 8000 to 384000, not \"44.1k\""},
      {{"--rate", "1000"}, false, "--rate takes"},
      {{"--block", "8"}, false, "--block takes"},
      {{"--seconds", "-1"}, false, "--seconds takes"},
      {{"--set"}, false, "--set needs a value"},
      {{"--frobnicate"}, false, "unknown option --frobnicate"},
      {{"--out", ""}, false, "--out needs a folder"},
      {std::vector<std::string>(33, "t.wav"), false, "at most 32 tracks, not 33"},
      {{"--", "--odd-name.wav"}, true, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> storage = {"orvanto-host"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    Options options;
    std::string error;
    SCOPED_TRACE(storage.size() > 1 ? storage[1] : "");
    EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.ok);
    EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    if (c.ok && c.args[0] == "a.wav") {
      EXPECT_EQ(options.rate, 44100);
      EXPECT_EQ(options.sets, (std::vector<std::string>{"Output=Dry", "Intensity=75"}));
      EXPECT_TRUE(options.raw);
      EXPECT_EQ(options.tracks, std::vector<std::string>{"a.wav"});
    }
  }
}

}  // namespace
}  // namespace orvanto::host
