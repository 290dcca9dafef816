// The offline host as a user runs it: files at their own rates, outputs in
// step, parameters by name, and messages and exit codes that tell the truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "host_test_util.h"

namespace orvanto::host::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class HostRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("HALVEX_TEST_OUTPUT");
    dir_ = fs::path(root ? root : "test-output") / "host-run" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  fs::path file(const std::string& name) const { return dir_ / name; }
  fs::path out() const { return dir_ / "out"; }

  // Runs the host with the built module; stdout and stderr apart, never a terminal.
  RunResult Run(const std::vector<std::string>& args) {
    std::string command = Quoted(ORVANTO_HOST_BINARY) + " --module " + Quoted(ORVANTO_BUNDLE);
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " >" + Quoted(file("stdout.txt")) + " 2>" + Quoted(file("stderr.txt")) + " </dev/null; echo $? >" +
               Quoted(file("status.txt"));
    std::system(command.c_str());
    RunResult result;
    result.status = std::atoi(Slurp(file("status.txt")).c_str());
    result.out = Slurp(file("stdout.txt"));
    result.err = Slurp(file("stderr.txt"));
    return result;
  }

  std::string Write(const std::string& name, const Sound& sound, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    EXPECT_TRUE(WriteSound(file(name), sound, format));
    return file(name).string();
  }

  static long Latency(const std::string& out) {
    const std::size_t at = out.find("latency: ");
    return at == std::string::npos ? -1 : std::atol(out.c_str() + at + 9);
  }

  fs::path dir_;
};

#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << (text)
#define EXPECT_HAS_NOT(text, part) EXPECT_EQ((text).find(part), std::string::npos) << (text)

TEST_F(HostRunTest, FilesAtAnotherRateAreResampledNotPlayedFast) {
  const std::string sine = Write("sine44.wav", Sine(44100, 1, 1.5, 1000.0), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::string noise = Write("noise48.wav", Noise(48000, 2, 1.0, 3, 0.01));
  // Without --rate the highest of the files' rates; with it, that rate.
  for (const auto& [args, rate] : {std::pair{std::vector<std::string>{sine, noise}, 48000},
                                   std::pair{std::vector<std::string>{sine, "--rate", "96000"}, 96000}}) {
    SCOPED_TRACE(rate);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--out", out().string()});
    const RunResult run = Run(all);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_HAS(run.out, "sine44.wav: 44100 Hz, 1 channel, 1.50 s, resampled to " + std::to_string(rate) + " Hz");
    EXPECT_HAS_NOT(run.out, "noise48.wav: 48000 Hz, 2 channels, 1.00 s, resampled");
    for (const char* name : {"input-mix.wav", "processed-mix.wav"}) {
      const Sound sound = ReadSound(out() / name);
      EXPECT_EQ(sound.rate, rate) << name;
      EXPECT_EQ(sound.frames(), static_cast<std::size_t>(1.5 * rate)) << name;
      EXPECT_NEAR(MeasuredHz(sound.channel(0), rate), 1000.0, 0.5) << name;
    }
  }
}

TEST_F(HostRunTest, ProcessedMixIsInStepWithTheInputMixUnlessRaw) {
  const std::string noise = Write("noise.wav", Noise(48000, 2, 0.3));
  const RunResult run = Run({noise, "--out", out().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const long latency = Latency(run.out);
  ASSERT_GT(latency, 0);
  const Sound input = ReadSound(out() / "input-mix.wav");
  const Sound processed = ReadSound(out() / "processed-mix.wav");
  ASSERT_EQ(processed.frames(), input.frames());
  EXPECT_EQ(input.frames(), static_cast<std::size_t>(0.3 * 48000));
  EXPECT_EQ(PeakLag(input.channel(0), processed.channel(0), latency + 100), 0);
  EXPECT_EQ(PeakLag(input.channel(1), processed.channel(1), latency + 100), 0);
  // The tail is there: the last tenth is as loud as the rest.
  const std::vector<float> left = processed.channel(0);
  EXPECT_GT(Rms(std::vector<float>(left.end() - 1440, left.end())), 0.5 * Rms(left));

  const RunResult raw = Run({noise, "--raw", "--out", out().string()});
  ASSERT_EQ(raw.status, 0) << raw.err;
  EXPECT_HAS(raw.out, "kept at the start of processed-mix.wav");
  const Sound kept = ReadSound(out() / "processed-mix.wav");
  EXPECT_EQ(kept.frames(), input.frames() + static_cast<std::size_t>(latency));
  EXPECT_EQ(PeakLag(input.channel(0), kept.channel(0), latency + 100), latency);
}

TEST_F(HostRunTest, SettingsHoldFromTheFirstFrame) {
  // At 44.1 kHz the latency is a little shorter than the two engine blocks a
  // change takes to reach the output.
  const std::string noise = Write("noise.wav", Noise(44100, 2, 0.5));
  // One track switched off: nothing of it may come through, not even at the start.
  RunResult run = Run({noise, "--set", "track 0=Off", "--out", out().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_HAS(run.out, "settings: Track 0 0 %");
  const Sound off = ReadSound(out() / "processed-mix.wav");
  EXPECT_LT(Peak(off.samples), 1e-6);

  // The output modes, each heard: dry is the input again, the difference
  // between mix and dry is quiet for a single track.
  run = Run({noise, "--set", "Output=dry", "--set", "INTENSITY=75", "--out", out().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_HAS(run.out, "settings: Output Dry, Intensity 75 %");
  const Sound input = ReadSound(out() / "input-mix.wav");
  const Sound dry = ReadSound(out() / "processed-mix.wav");
  std::vector<float> residue(input.samples.size());
  for (std::size_t i = 0; i < residue.size(); ++i) residue[i] = dry.samples[i] - input.samples[i];
  EXPECT_LT(Rms(residue), 0.05 * Rms(input.samples));
  run = Run({noise, "--set", "Output=Difference", "--out", out().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(Rms(ReadSound(out() / "processed-mix.wav").samples), 0.1 * Rms(input.samples));
}

TEST_F(HostRunTest, UnknownNamesAndValuesListWhatIsValid) {
  const std::string noise = Write("noise.wav", Noise(48000, 2, 0.2));
  struct Case {
    std::string set;
    std::string message;
  };
  for (const Case& c : {Case{"Volume=3", "no parameter is called \"Volume\"; the parameters are:"},
                        Case{"Output=Wet-Dry", "Output takes Dry, Mix, Difference or Unmasked, not \"Wet-Dry\""},
                        Case{"Intensity=150", "Intensity takes 0 to 100 %, not \"150\""},
                        Case{"Speed", "--set takes NAME=VALUE, not \"Speed\""}}) {
    SCOPED_TRACE(c.set);
    const RunResult run = Run({noise, "--set", c.set, "--out", out().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_HAS(run.err, c.message);
    EXPECT_HAS_NOT(run.out, "wrote:");
    EXPECT_FALSE(fs::exists(out() / "processed-mix.wav"));
  }
  const RunResult run = Run({noise, "--set", "Volume=3", "--out", out().string()});
  EXPECT_HAS(run.err, "Track 0 to Track 31");
}

TEST_F(HostRunTest, ListParamsAndHelpExitZero) {
  RunResult run = Run({"--list-params"});
  EXPECT_EQ(run.status, 0);
  for (const char* line : {"  Bypass                 Off or On (default Off)\n",
                           "  Intensity              0 to 100 % (default 50 %)\n",
                           "  Compensation           Flat, 10 dB/dec, 15 dB/dec or Loudness (default 10 dB/dec)\n",
                           "  Speed                  1 to 30 x (default 3 x)\n",
                           "  Output                 Dry, Mix, Difference or Unmasked (default Mix)\n",
                           "  Track 0 to Track 31    0 to 1 % (default 1 %)\n"}) {
    EXPECT_HAS(run.out, line);
  }
  run = Run({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("usage: orvanto-host", 0), 0u);
  for (const char* option : {"--out", "--set", "--list-params", "--rate", "--raw", "--seconds", "--block", "--module"}) {
    EXPECT_HAS(run.out, option);
  }
  run = Run({"--rate"});
  EXPECT_EQ(run.status, 2);
  EXPECT_HAS(run.err, "--rate needs a value");
}

TEST_F(HostRunTest, AWrongOutputIsReportedBeforeTheRender) {
  const std::string noise = Write("noise.wav", Noise(48000, 2, 0.2));
  // A folder that cannot be made (a file stands in its way).
  std::ofstream(file("plain-file")) << "x";
  RunResult run = Run({noise, "--out", (file("plain-file") / "sub").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_HAS(run.err, "cannot make the output folder");
  EXPECT_EQ(run.out, "");
  // A folder where one of the files cannot be written.
  fs::create_directories(out() / "processed-mix.wav");
  run = Run({noise, "--out", out().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_HAS(run.err, "cannot write " + (out() / "processed-mix.wav").string());
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(out() / "input-mix.wav"));
  // A track that cannot be read.
  run = Run({file("missing.wav").string(), "--out", out().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_HAS(run.err, "cannot read " + file("missing.wav").string());
}

TEST_F(HostRunTest, OddFilesAreNamedInWarnings) {
  const std::string good = Write("good.wav", Noise(48000, 2, 0.3));
  const std::string empty = Write("empty.wav", Sound{48000, 2, {}});
  const std::string wide = Write("wide.wav", Noise(48000, 3, 0.3));
  // A header that claims more frames than the file holds.
  const std::string cut = Write("cut.wav", Noise(48000, 2, 0.3), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  fs::resize_file(cut, fs::file_size(cut) - 4000);
  const RunResult run = Run({good, empty, wide, cut, "--out", out().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_HAS(run.err, "warning: track 1: " + empty + " has no frames; its track stays silent");
  EXPECT_HAS(run.err, "warning: track 2: " + wide + " has 3 channels; channels 1 and 2 are used as left and right");
  EXPECT_HAS(run.err, "warning: track 3: " + cut + ": the header claims 14400 frames, the file holds 13400");
  EXPECT_HAS(run.out, "wrote: " + (out() / "processed-mix.wav").string());
}

TEST_F(HostRunTest, NonFiniteSamplesAreReportedAndHeardAsSilence) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::string other = Write("other.wav", Noise(48000, 2, 0.5, 11));
  // A mono file's samples are counted as the file holds them, not once for
  // each side it is heard on.
  for (int channels : {2, 1}) {
    SCOPED_TRACE(std::to_string(channels) + " channels");
    const std::string tag = std::to_string(channels);
    Sound bad = Noise(48000, channels, 0.5);
    Sound zeroed = bad;
    const struct {
      std::size_t frame;
      int channel;
      float value;
    } faults[] = {{4800, 1, nan}, {9600, 0, inf}, {14400, 1, -inf}};
    for (const auto& f : faults) {
      const int channel = std::min(f.channel, channels - 1);
      const std::size_t at = f.frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
      zeroed.samples[at] = 0.0f;
      bad.samples[at] = f.value;
    }
    const std::string zero_file = Write("zeroed" + tag + ".wav", zeroed);
    const fs::path reference_dir = dir_ / ("zeroed" + tag);
    RunResult run = Run({other, zero_file, "--out", reference_dir.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bad_file = Write("bad" + tag + ".wav", bad);
    const fs::path heard_dir = out() / tag;
    run = Run({other, bad_file, "--out", heard_dir.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_HAS(run.err, "warning: track 1: " + bad_file +
                            " holds 3 non-finite samples (NaN or infinite), the first at 0.100 s; they are taken as "
                            "silence");
    for (const char* name : {"input-mix.wav", "processed-mix.wav"}) {
      SCOPED_TRACE(name);
      const Sound heard = ReadSound(heard_dir / name);
      for (float x : heard.samples) ASSERT_TRUE(std::isfinite(x));
      const Sound reference = ReadSound(reference_dir / name);
      EXPECT_LE(Peak(heard.samples), Peak(reference.samples));
      EXPECT_EQ(heard.samples, reference.samples);
    }
  }
}

TEST_F(HostRunTest, SummaryTellsWhatAUserNeeds) {
  const RunResult run = Run({"--seconds", "1", "--out", out().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Nothing on the error stream, no progress line when it is not a terminal.
  EXPECT_EQ(run.err, "");
  for (const char* part : {"tracks: 6 at 48000 Hz\n", "settings: defaults\n", "latency: 3968 samples (82.7 ms)",
                           "cpu time per second of audio: ", "input mix:     peak ", "processed mix: peak ",
                           "band change, input to processed: loudest ", "references released: all\n"}) {
    EXPECT_HAS(run.out, part);
  }
  EXPECT_LE(std::count(run.out.begin(), run.out.end(), '\n'), 24);
}

}  // namespace
}  // namespace orvanto::host::test
