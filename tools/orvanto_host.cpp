// orvanto-host: an offline VST 3 host for the built module. Renders up to 32
// sound files (or a built-in multitrack) through it and writes the plain sum
// and the module's output, in step with each other; `--help` tells the rest.
// The editor is opened off screen as a host opens it, ticked every 50 ms of
// rendered audio, and written to editor.png as the tracks leave it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "halvex/vst/on_editor_timer.h"
#include "host_audio.h"
#include "host_editor.h"
#include "host_options.h"
#include "host_parameters.h"
#include "host_progress.h"
#include "host_session.h"
#include "vst3/hosting/console.h"
#include "vst3/iplugview.h"
#include "editor_window.h"

using namespace orvanto::host;

namespace {

constexpr int kDefaultRate = 48000;
// The editor's timer: how often a host asks for analysis frames.
constexpr double kTimerSeconds = 0.05;

void Warn(const std::string& text) { std::fprintf(stderr, "orvanto-host: warning: %s\n", text.c_str()); }

int Fail(const std::string& text, int status = 1) {
  std::fprintf(stderr, "orvanto-host: %s\n", text.c_str());
  return status;
}

std::string Format(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof(text), format, values...);
  return text;
}

std::string Hertz(double hz) { return hz >= 1000.0 ? Format("%.1f kHz", hz / 1000.0) : Format("%.0f Hz", hz); }

// The tracks as given, with what a user should know about each.
bool LoadTracks(const Options& options, std::vector<Track>& tracks) {
  if (options.tracks.empty()) {
    tracks = DefaultTracks(options.rate > 0 ? options.rate : kDefaultRate, options.seconds);
    return true;
  }
  for (std::size_t t = 0; t < options.tracks.size(); ++t) {
    Track track;
    std::vector<std::string> warnings;
    std::string error;
    if (!ReadTrack(options.tracks[t], track, warnings, error)) {
      Fail(error);
      return false;
    }
    for (const std::string& w : warnings) Warn("track " + std::to_string(t) + ": " + w);
    const NonFinite bad = FindNonFinite(track);
    if (bad.count > 0) {
      Warn(Format("track %zu: %s holds %zu non-finite samples (NaN or infinite), the first at %.3f s; they are taken "
                  "as silence",
                  t, track.name.c_str(), bad.count, static_cast<double>(bad.first) / track.rate));
    }
    tracks.push_back(std::move(track));
  }
  return true;
}

// The files' common rate, the highest when they differ.
int RenderRate(const Options& options, const std::vector<Track>& tracks) {
  if (options.rate > 0) return options.rate;
  int rate = 0;
  for (const Track& t : tracks) rate = std::max(rate, t.rate);
  return rate > 0 ? rate : kDefaultRate;
}

struct BandChange {
  bool known = false;
  double loudest_db = 0, quietest_db = 0;
  std::size_t loudest = 0, quietest = 0;
};

BandChange Extremes(const std::vector<double>& change) {
  BandChange extremes;
  for (std::size_t b = 0; b < change.size(); ++b) {
    const double db = change[b];
    if (std::isnan(db)) continue;
    if (!extremes.known || db > extremes.loudest_db) extremes.loudest_db = db, extremes.loudest = b;
    if (!extremes.known || db < extremes.quietest_db) extremes.quietest_db = db, extremes.quietest = b;
    extremes.known = true;
  }
  return extremes;
}

std::string BandText(const std::vector<float>& edges, std::size_t band, double db) {
  const double low = edges[band], high = edges[band + 1];
  return Format("%+.1f dB at %s", db, Hertz(std::sqrt(std::max(low, 1.0) * high)).c_str());
}

int ListParameters(const Options& options) {
  std::string error;
  std::unique_ptr<Session> session = Session::Load(options.module, error);
  if (!session) return Fail(error);
  const std::vector<ParameterEntry> entries = ReadParameters(session->controller());
  std::printf("parameters of %s (use --set NAME=VALUE):\n%s", session->className().c_str(),
              ParameterListing(entries).c_str());
  return session->Finish().instance ? 0 : 1;
}

// Everything one run holds. Members go in the reverse order of their
// declaration, so an early return closes (and removes) unwritten files, then
// tears the instance down and unloads the module.
struct Job {
  int rate = 0;
  std::vector<Track> tracks;
  std::vector<std::string> track_lines;
  std::size_t length = 0;
  std::unique_ptr<Session> session;
  OffscreenEditor editor;  // goes before the session
  std::string editor_path;
  std::string window_editor_path;
  std::vector<Setting> settings;
  std::vector<std::string> setting_texts;
  WavWriter input_file, output_file;
  RenderResult render;
  std::vector<Steinberg::uint8> component_state, controller_state;
  bool states_ok = false;
  std::unique_ptr<EditorWindowSession> window_editor;  // with --editor-window
};

// The output folder, the tracks at one rate, the module, the settings, and
// both output files opened: all that can fail before the render. 0 or the
// exit status.
int Load(const Options& options, Job& job) {
  // The output folder first, so that a wrong one is reported at once.
  std::error_code made;
  std::filesystem::create_directories(options.out, made);
  if (made || !std::filesystem::is_directory(options.out)) {
    return Fail("cannot make the output folder " + options.out + (made ? ": " + made.message() : ""));
  }
  if (!LoadTracks(options, job.tracks)) return 1;
  job.rate = RenderRate(options, job.tracks);
  for (std::size_t t = 0; t < job.tracks.size(); ++t) {
    Track& track = job.tracks[t];
    std::string line = Format("  track %-2zu %s: %d Hz, %d channel%s, %.2f s", t, track.name.c_str(), track.file_rate,
                              track.file_channels, track.file_channels == 1 ? "" : "s", track.seconds());
    if (track.rate != job.rate) {
      SilenceNonFinite(track);
      std::string error;
      if (!Resample(track, job.rate, error)) return Fail(error);
      line += Format(", resampled to %d Hz", job.rate);
    }
    job.track_lines.push_back(line);
    job.length = std::max(job.length, track.frames());
  }
  if (job.length == 0) return Fail("nothing to render: every track is empty");

  std::string error;
  job.session = Session::Load(options.module, error);
  if (!job.session) return Fail(error);
  Steinberg::Vst::IEditController& controller = job.session->controller();
  const std::vector<ParameterEntry> entries = ReadParameters(controller);
  for (const std::string& assignment : options.sets) {
    Setting setting;
    if (!ResolveSetting(controller, entries, assignment, setting, error)) return Fail(error, 2);
    job.settings.push_back(setting);
    for (const ParameterEntry& entry : entries) {
      if (entry.tag == setting.tag) {
        job.setting_texts.push_back(entry.title + " " + ShownValue(controller, entry, setting.normalized));
      }
    }
  }
  // Both files can be written before anything is rendered.
  if (!job.input_file.Open(options.out + "/input-mix.wav", job.rate, error) ||
      !job.output_file.Open(options.out + "/processed-mix.wav", job.rate, error)) {
    return Fail(error);
  }
  return 0;
}

// The render, with the hooks a host runs as the audio goes by (the
// controller's timer, the progress line), then the state round trip.
int RenderJob(const Options& options, Job& job) {
  Steinberg::Vst::IEditController& controller = job.session->controller();
  auto* timer = dynamic_cast<halvex::vst::IOnEditorTimer*>(&controller);
  // With a window the editor runs there on its own timer; else off screen,
  // ticked every 50 ms of audio.
  const bool in_window = !options.editor_window.empty();
  if (!in_window && !job.editor.Open(controller)) Warn("the module opened no editor");
  // The open editor's tick asks for frames itself, as in a host.
  const auto tick = [&job, timer] {
    if (job.editor.IsOpen()) {
      job.editor.editor->fireTimer();
    } else if (timer) {
      timer->onEditorTimer();
    }
  };
  std::vector<BlockHook> hooks;
  if (timer || job.editor.IsOpen()) hooks.push_back(EveryInterval(kTimerSeconds, tick));
  Progress progress(Steinberg::ErrorStreamIsTerminal());
  const auto wall_start = std::chrono::steady_clock::now();
  hooks.push_back([&](const BlockInfo& info) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const std::string line = progress.Update(info.done, info.total, info.rate, wall);
    if (!line.empty()) std::fputs(line.c_str(), stderr);
  });
  std::string error;
  if (in_window) {
    // The editor opens in its window as a host opens it, and its run loop
    // (on Windows the thread's messages) is served between blocks.
    job.window_editor = EditorWindowSession::open(&controller, &error);
    if (job.window_editor == nullptr) return Fail("--editor-window: " + error);
    EditorWindowSession* editor = job.window_editor.get();
    hooks.push_back([editor](const BlockInfo&) { editor->pump(); });
  }
  const bool rendered =
      Render(job.session->plug(), job.tracks, job.rate, options.block, job.settings, hooks, job.render, error);
  std::fputs(progress.Finish().c_str(), stderr);
  if (!rendered) return Fail(error);
  // The frames still queued.
  tick();
  if (job.editor.IsOpen()) {
    const std::string path = options.out + "/editor.png";
    if (!job.editor.SaveAndClose(path)) return Fail("cannot write " + path);
    job.editor_path = path;
  }
  if (job.window_editor != nullptr) {
    // A few ticks more: the editor asks for the last frames and shows them.
    job.window_editor->pumpFor(400);
    const bool saved = job.window_editor->savePng(options.editor_window, &error);
    job.window_editor.reset();
    if (!saved) return Fail("--editor-window: " + error);
    job.window_editor_path = options.editor_window;
  }

  // Save, restore, and check that the restored states save the same.
  std::vector<Steinberg::uint8> component_again, controller_again;
  auto& plug = job.session->plug();
  job.states_ok = plug.saveState(job.component_state, job.controller_state) &&
                  plug.loadState(job.component_state, job.controller_state) &&
                  plug.saveState(component_again, controller_again) && component_again == job.component_state &&
                  controller_again == job.controller_state;
  if (!options.raw) {
    const long latency = static_cast<long>(job.render.latency);
    job.render.left.erase(job.render.left.begin(), job.render.left.begin() + latency);
    job.render.right.erase(job.render.right.begin(), job.render.right.begin() + latency);
  }
  return 0;
}

// Writes both mixes, lets the module go and prints the summary.
int WriteJob(const Options& options, Job& job) {
  std::vector<float> mix_left, mix_right;
  MixTracks(job.tracks, mix_left, mix_right);
  std::vector<std::string> written;
  int status = 0;
  std::string error;
  for (auto [file, left, right] : {std::tuple{&job.input_file, &mix_left, &mix_right},
                                   std::tuple{&job.output_file, &job.render.left, &job.render.right}}) {
    if (file->WriteAndClose(*left, *right, error)) {
      written.push_back(file->path());
    } else {
      status = Fail(error);
    }
  }

  const MessageCounts counts = job.session->counts();
  const Session::Release release = job.session->Finish();
  const RenderResult& render = job.render;
  const double audio_seconds = static_cast<double>(job.length) / job.rate;
  const Levels in_levels = MeasureLevels(mix_left, mix_right);
  const Levels out_levels = MeasureLevels(render.left, render.right);
  std::printf("module: %s (%s, %s)\n", job.session->binaryPath().c_str(), job.session->className().c_str(),
              job.session->vendor().c_str());
  std::printf("tracks: %zu at %d Hz\n", job.tracks.size(), job.rate);
  for (const std::string& line : job.track_lines) std::printf("%s\n", line.c_str());
  std::string joined;
  for (const std::string& s : job.setting_texts) joined += (joined.empty() ? "" : ", ") + s;
  std::printf("settings: %s\n", joined.empty() ? "defaults" : joined.c_str());
  std::printf("latency: %u samples (%.1f ms), %s\n", render.latency, 1000.0 * render.latency / job.rate,
              options.raw ? "kept at the start of processed-mix.wav" : "trimmed; the tail rendered out");
  std::printf("cpu time per second of audio: %.1f ms (%.0fx real time)\n", 1000.0 * render.cpu_seconds / audio_seconds,
              render.wall_seconds > 0 ? audio_seconds / render.wall_seconds : 0.0);
  std::printf("input mix:     peak %s, RMS %s\n", DecibelText(in_levels.peak_dbfs).c_str(),
              DecibelText(in_levels.rms_dbfs).c_str());
  std::printf("processed mix: peak %s, RMS %s\n", DecibelText(out_levels.peak_dbfs).c_str(),
              DecibelText(out_levels.rms_dbfs).c_str());
  // The module's own bands, measured on the two files (after the module is
  // torn down: its chart worker plans transforms too).
  const BandChange change =
      Extremes(BandChangesDb(mix_left, mix_right, render.left, render.right, job.rate, counts.band_edges));
  if (change.known) {
    std::printf("band change, input to processed: loudest %s, quietest %s (%d bands)\n",
                BandText(counts.band_edges, change.loudest, change.loudest_db).c_str(),
                BandText(counts.band_edges, change.quietest, change.quietest_db).c_str(), counts.band_count);
  }
  std::printf("analysis frames received by the controller: %ld (%ld requests)\n", counts.frames, counts.requests);
  std::printf("states: processor %zu bytes, controller %zu bytes, restored %s\n", job.component_state.size(),
              job.controller_state.size(), job.states_ok ? "identically" : "DIFFERENTLY");
  std::printf("references released: %s\n", release.instance && release.host_left == 0 ? "all" : "NOT ALL");
  if (!job.editor_path.empty()) written.push_back(job.editor_path);
  if (!job.window_editor_path.empty()) written.push_back(job.window_editor_path);
  for (const std::string& path : written) std::printf("wrote: %s\n", path.c_str());
  if (!job.states_ok) status = 1;
  if (!release.instance) status = Fail("the module kept references to its processor or controller");
  if (release.host_left != 0) {
    status = Fail(Format("the module kept %u references to the host context", release.host_left));
  }
  return status;
}

int Run(const Options& options) {
  Job job;
  if (const int status = Load(options, job)) return status;
  if (const int status = RenderJob(options, job)) return status;
  return WriteJob(options, job);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
#ifdef ORVANTO_DEFAULT_BUNDLE
  options.module = ORVANTO_DEFAULT_BUNDLE;
#endif
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    Fail(error);
    std::fprintf(stderr, "(orvanto-host --help tells the options)\n");
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.module.empty()) return Fail("no module given (--module BUNDLE)", 2);
  if (options.list_params) return ListParameters(options);
  return Run(options);
}
