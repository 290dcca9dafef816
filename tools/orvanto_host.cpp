// orvanto-host: an offline VST 3 host for the built module.
//
//   orvanto-host [--module BUNDLE] [--out DIR] [--seconds S] [--rate HZ]
//                [--block N] [track.wav ...]
//
// Without tracks it renders a built-in multitrack default (tracks with
// overlapping spectra on the auxiliary buses). It writes input-mix.wav and
// processed-mix.wav to DIR and prints a short summary. The editor is opened
// off screen as a host opens it, ticked every 50 ms of rendered audio, and
// written to DIR/editor.png as the tracks leave it.
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/offscreen_editor.h"
#include "halvex/vst/on_editor_timer.h"
#include "vst3/hosting/hosting.h"
#include "vst3/hosting/module_loader.h"
#include "vst3/hosting/plug_instance.h"
#include "vst3/iplugview.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kMaxTracks = 32;
constexpr double kPi = 3.14159265358979323846;

struct Options {
  std::string module;
  std::string out = "orvanto-out";
  double seconds = 8.0;
  int rate = 48000;
  int block = 512;
  std::vector<std::string> tracks;
};

struct Track {
  std::vector<float> left, right;
};

int Usage() {
  std::fprintf(stderr,
               "usage: orvanto-host [--module BUNDLE] [--out DIR] [--seconds S] [--rate HZ] [--block N] "
               "[track.wav ...]\n");
  return 2;
}

// A few tracks whose spectra overlap: bass, kick, pad, lead and two noise beds.
std::vector<Track> DefaultTracks(int rate, double seconds) {
  std::size_t n = static_cast<std::size_t>(seconds * rate);
  std::vector<Track> tracks(6);
  for (Track& t : tracks) {
    t.left.assign(n, 0.0f);
    t.right.assign(n, 0.0f);
  }
  unsigned noise = 12345;
  auto white = [&noise]() {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int>(noise >> 9) - (1 << 22)) / static_cast<float>(1 << 22);
  };
  float low = 0, band = 0, hp_prev = 0, hp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double time = static_cast<double>(i) / rate;
    double beat = std::fmod(time, 0.5);
    // Bass: 55 Hz with harmonics.
    float bass = static_cast<float>(0.3 * std::sin(2 * kPi * 55 * time) + 0.15 * std::sin(2 * kPi * 110 * time) +
                                    0.08 * std::sin(2 * kPi * 165 * time));
    // Kick: a falling sine every half second.
    float kick = static_cast<float>(0.6 * std::exp(-beat * 18) * std::sin(2 * kPi * (50 + 90 * std::exp(-beat * 30)) * beat));
    // Pad: a chord around 200-800 Hz.
    float pad = static_cast<float>(0.12 * (std::sin(2 * kPi * 220 * time) + std::sin(2 * kPi * 277.2 * time) +
                                           std::sin(2 * kPi * 329.6 * time) + std::sin(2 * kPi * 440 * time)));
    // Lead: a vibrato tone around 880 Hz.
    float lead = static_cast<float>(0.2 * std::sin(2 * kPi * 880 * time + 3 * std::sin(2 * kPi * 5 * time)));
    // Noise beds: a band around 1-3 kHz and a bright hiss.
    float w = white();
    low += 0.25f * (w - low);
    band = low - band * 0.2f;
    hp = 0.9f * (hp + w - hp_prev);
    hp_prev = w;
    float values[6] = {bass, kick, pad, lead, 0.25f * band, 0.08f * hp};
    for (int t = 0; t < 6; ++t) {
      float pan = 0.5f + 0.12f * static_cast<float>(t - 2);
      tracks[static_cast<std::size_t>(t)].left[i] = values[t] * (1.0f - pan) * 1.4f;
      tracks[static_cast<std::size_t>(t)].right[i] = values[t] * pan * 1.4f;
    }
  }
  return tracks;
}

bool ReadTrack(const std::string& path, int rate, Track& track, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.samplerate != rate) std::fprintf(stderr, "note: %s is at %d Hz, rendered at %d Hz\n", path.c_str(), info.samplerate, rate);
  std::vector<float> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  track.left.resize(static_cast<std::size_t>(info.frames));
  track.right.resize(static_cast<std::size_t>(info.frames));
  for (sf_count_t i = 0; i < info.frames; ++i) {
    std::size_t base = static_cast<std::size_t>(i) * static_cast<std::size_t>(info.channels);
    track.left[static_cast<std::size_t>(i)] = frames[base];
    track.right[static_cast<std::size_t>(i)] = frames[base + (info.channels > 1 ? 1 : 0)];
  }
  return true;
}

bool WriteStereo(const std::string& path, int rate, const std::vector<float>& left, const std::vector<float>& right) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<float> frames(left.size() * 2);
  for (std::size_t i = 0; i < left.size(); ++i) {
    frames[2 * i] = left[i];
    frames[2 * i + 1] = right[i];
  }
  sf_count_t written = sf_writef_float(file, frames.data(), static_cast<sf_count_t>(left.size()));
  sf_close(file);
  return written == static_cast<sf_count_t>(left.size());
}

// Counts what flows between processor and controller.
struct MessageCounts {
  long requests = 0;   // "b2"
  long frame_messages = 0;  // "u0"
  long frames = 0;
  long latency_notes = 0;  // "b1"
};

void CountMessage(void* user, IMessage* message) {
  auto* counts = static_cast<MessageCounts*>(user);
  FIDString id = message ? message->getMessageID() : nullptr;
  if (MessageIdIs(id, "b2")) ++counts->requests;
  if (MessageIdIs(id, "b1")) ++counts->latency_notes;
  if (MessageIdIs(id, "u0")) {
    ++counts->frame_messages;
    const void* data = nullptr;
    uint32 size = 0;
    IAttributeList* attributes = message->getAttributes();
    int64 count = 0;
    if (attributes && attributes->getInt("uk1", count) == kResultTrue &&
        attributes->getBinary("uk0", data, size) == kResultTrue && count >= 0 &&
        static_cast<uint64>(count) * 33072u == size) {
      counts->frames += static_cast<long>(count);
    }
  }
}

// The component handler a host gives the controller.
class Handler : public IComponentHandler {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler::iid.data) || FUnknownPrivate::iidEqual(iid, FUnknown::iid.data)) {
      *obj = static_cast<IComponentHandler*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API beginEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API performEdit(ParamID, ParamValue) override { return kResultOk; }
  tresult PLUGIN_API endEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API restartComponent(int32 flags) override {
    restart_flags |= flags;
    return kResultOk;
  }
  int32 restart_flags = 0;
};

// The editor as a host opens it (the controller's createView, then attached
// to a parent), with no real window: the module's frame draws off screen.
struct OffscreenEditor {
  IPlugView* view = nullptr;
  orvanto::IOffscreenEditor* editor = nullptr;
  int parent = 0;  // stands for the host's window
};

bool OpenEditor(IEditController* controller, OffscreenEditor& open) {
  open.view = controller->createView(ViewType::kEditor);
  if (open.view == nullptr) return false;
  open.editor = dynamic_cast<orvanto::IOffscreenEditor*>(open.view);
  if (open.editor == nullptr || open.view->attached(&open.parent, kPlatformTypeX11EmbedWindowID) != kResultOk) {
    open.view->release();
    open = OffscreenEditor{};
    return false;
  }
  return true;
}

// Lets the chart worker take the last frames, ticks once more so the editor
// shows them, writes the picture, and closes the editor.
bool CloseEditor(OffscreenEditor& open, const std::string& png_path) {
  if (open.view == nullptr) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  open.editor->fireTimer();
  const bool saved = open.editor->savePicture(png_path.c_str());
  open.view->removed();
  open.view->release();
  open = OffscreenEditor{};
  return saved;
}

std::string FieldText(const char8* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(field, n);
}

double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

int Run(const Options& options) {
  std::string error;
  auto module = LoadedModule::load(options.module, &error);
  if (!module) {
    std::fprintf(stderr, "orvanto-host: %s\n", error.c_str());
    return 1;
  }
  IPluginFactory* factory = module->createFactory();
  if (factory == nullptr) {
    std::fprintf(stderr, "orvanto-host: the module gave no factory\n");
    return 1;
  }
  PFactoryInfo factory_info;
  factory->getFactoryInfo(&factory_info);
  TUID processor_cid{};
  std::string processor_name;
  bool found = false;
  for (int32 i = 0; i < factory->countClasses(); ++i) {
    PClassInfo info;
    if (factory->getClassInfo(i, &info) != kResultOk) continue;
    if (FieldText(info.category, sizeof(info.category)) == "Audio Module Class") {
      std::memcpy(processor_cid, info.cid, sizeof(TUID));
      processor_name = FieldText(info.name, sizeof(info.name));
      found = true;
      break;
    }
  }
  if (!found) {
    std::fprintf(stderr, "orvanto-host: no audio processor class in the factory\n");
    factory->release();
    return 1;
  }
  std::printf("module: %s\nvendor: %s\nclass: %s (%d classes)\n", module->binaryPath().c_str(),
              FieldText(factory_info.vendor, sizeof(factory_info.vendor)).c_str(), processor_name.c_str(),
              factory->countClasses());

  // Tracks.
  std::vector<Track> tracks;
  if (options.tracks.empty()) {
    tracks = DefaultTracks(options.rate, options.seconds);
    std::printf("tracks: built-in default, %zu tracks, %.1f s at %d Hz\n", tracks.size(), options.seconds, options.rate);
  } else {
    for (const std::string& path : options.tracks) {
      Track track;
      if (!ReadTrack(path, options.rate, track, error)) {
        std::fprintf(stderr, "orvanto-host: %s\n", error.c_str());
        factory->release();
        return 1;
      }
      tracks.push_back(std::move(track));
    }
    std::printf("tracks: %zu files\n", tracks.size());
  }
  std::size_t length = 0;
  for (const Track& t : tracks) length = std::max(length, t.left.size());
  for (Track& t : tracks) {
    t.left.resize(length, 0.0f);
    t.right.resize(length, 0.0f);
  }

  HostApplication* host = new HostApplication("orvanto-host");
  Handler handler;
  int status = 0;
  MessageCounts counts;
  {
    auto plug = PlugInstance::create(factory, processor_cid, static_cast<IHostApplication*>(host), &handler, &error);
    factory->release();
    if (!plug) {
      std::fprintf(stderr, "orvanto-host: %s\n", error.c_str());
      host->release();
      return 1;
    }
    if (!error.empty()) std::fprintf(stderr, "orvanto-host: warning: %s\n", error.c_str());
    plug->setMessageObserver(&CountMessage, &counts);
    plug->activateBuses(true);
    if (!plug->setup(options.rate, options.block) || !plug->start()) {
      std::fprintf(stderr, "orvanto-host: set-up refused\n");
      return 1;
    }
    uint32 latency = plug->processor()->getLatencySamples();
    auto* timer = dynamic_cast<halvex::vst::IOnEditorTimer*>(plug->controller());
    OffscreenEditor editor;
    const bool editor_open = OpenEditor(plug->controller(), editor);
    if (!editor_open) std::fprintf(stderr, "orvanto-host: warning: the module opened no editor\n");

    std::vector<float> in_left(length, 0.0f), in_right(length, 0.0f);
    for (const Track& t : tracks) {
      for (std::size_t i = 0; i < length; ++i) {
        in_left[i] += t.left[i];
        in_right[i] += t.right[i];
      }
    }
    // The output runs on for the module's latency so the tail is kept.
    std::size_t total = length + latency;
    std::vector<float> out_left(total, 0.0f), out_right(total, 0.0f);
    std::vector<std::vector<float>> block_in(2 * static_cast<std::size_t>(kMaxTracks),
                                             std::vector<float>(static_cast<std::size_t>(options.block)));
    ProcessContext context{};
    context.sampleRate = options.rate;
    context.tempo = 120;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;

    int timer_every = std::max(1, static_cast<int>(0.05 * options.rate / options.block));
    double cpu_start = CpuSeconds();
    auto wall_start = std::chrono::steady_clock::now();
    int blocks = 0;
    for (std::size_t pos = 0; pos < total; pos += static_cast<std::size_t>(options.block)) {
      int32 n = static_cast<int32>(std::min<std::size_t>(static_cast<std::size_t>(options.block), total - pos));
      std::size_t avail = pos < length ? std::min<std::size_t>(static_cast<std::size_t>(n), length - pos) : 0;
      for (int b = 1; b < plug->inputBusCount() && b <= kMaxTracks; ++b) {
        std::size_t t = static_cast<std::size_t>(b - 1);
        if (t >= tracks.size()) {
          for (int c = 0; c < plug->inputChannels(b); ++c) plug->setInput(b, c, nullptr);
          continue;
        }
        for (int c = 0; c < plug->inputChannels(b) && c < 2; ++c) {
          std::vector<float>& buffer = block_in[2 * t + static_cast<std::size_t>(c)];
          const std::vector<float>& source = c == 0 ? tracks[t].left : tracks[t].right;
          std::fill(buffer.begin(), buffer.end(), 0.0f);
          if (avail > 0) std::copy(source.begin() + static_cast<long>(pos), source.begin() + static_cast<long>(pos + avail), buffer.begin());
          plug->setInput(b, c, buffer.data());
        }
      }
      // The main input is not mixed; it carries the plain sum as a host would.
      plug->setInput(0, 0, pos < length ? in_left.data() + pos : nullptr);
      if (plug->inputChannels(0) > 1) plug->setInput(0, 1, pos < length ? in_right.data() + pos : nullptr);
      if (pos + static_cast<std::size_t>(n) > length) {
        plug->setInput(0, 0, nullptr);
        if (plug->inputChannels(0) > 1) plug->setInput(0, 1, nullptr);
      }
      plug->setOutput(0, 0, out_left.data() + pos);
      if (plug->outputChannels(0) > 1) plug->setOutput(0, 1, out_right.data() + pos);
      context.projectTimeSamples = static_cast<TSamples>(pos);
      context.continousTimeSamples = static_cast<TSamples>(pos);
      if (plug->process(n, nullptr, &context) != kResultOk) {
        std::fprintf(stderr, "orvanto-host: process failed at sample %zu\n", pos);
        status = 1;
        break;
      }
      ++blocks;
      // The open editor's tick asks for frames itself.
      if (blocks % timer_every == 0) {
        if (editor_open) {
          editor.editor->fireTimer();
        } else if (timer) {
          timer->onEditorTimer();
        }
      }
    }
    double cpu = CpuSeconds() - cpu_start;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    if (editor_open) {
      editor.editor->fireTimer();
    } else if (timer) {
      timer->onEditorTimer();
    }
    const std::string editor_path = options.out + "/editor.png";
    const bool editor_saved = editor_open && CloseEditor(editor, editor_path);
    if (editor_open && !editor_saved) status = 1;
    if (plug->outputChannels(0) == 1) out_right = out_left;

    // Save, restore, and check that the restored states save the same.
    std::vector<uint8> component_state, controller_state, component_again, controller_again;
    bool states_ok = plug->saveState(component_state, controller_state) &&
                     plug->loadState(component_state, controller_state) &&
                     plug->saveState(component_again, controller_again) && component_again == component_state &&
                     controller_again == controller_state;
    if (!states_ok) status = 1;

    std::string mix_path = options.out + "/input-mix.wav";
    std::string out_path = options.out + "/processed-mix.wav";
    if (!WriteStereo(mix_path, options.rate, in_left, in_right) ||
        !WriteStereo(out_path, options.rate, out_left, out_right)) {
      std::fprintf(stderr, "orvanto-host: cannot write to %s\n", options.out.c_str());
      status = 1;
    }
    double audio_seconds = static_cast<double>(total) / options.rate;
    double peak = 0;
    for (float v : out_left) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    for (float v : out_right) peak = std::max(peak, static_cast<double>(std::fabs(v)));

    bool released = plug->teardown();
    if (!released) status = 1;
    std::printf("latency: %u samples\n", latency);
    std::printf("blocks: %d of %d samples\n", blocks, options.block);
    std::printf("frame requests: %ld\n", counts.requests);
    std::printf("analysis frames received by the controller: %ld (in %ld messages)\n", counts.frames, counts.frame_messages);
    std::printf("cpu time per second of audio: %.2f ms (wall %.2f ms)\n", 1000.0 * cpu / audio_seconds,
                1000.0 * wall / audio_seconds);
    std::printf("output peak: %.3f\n", peak);
    std::printf("states: processor %zu bytes, controller %zu bytes, restored %s\n", component_state.size(),
                controller_state.size(), states_ok ? "identically" : "DIFFERENTLY");
    std::printf("references released: %s\n", released ? "all" : "NOT ALL");
    std::printf("wrote: %s, %s%s%s\n", mix_path.c_str(), out_path.c_str(), editor_saved ? ", " : "",
                editor_saved ? editor_path.c_str() : "");
  }
  uint32 host_left = host->release();
  if (host_left != 0) {
    std::fprintf(stderr, "orvanto-host: the module kept %u references to the host context\n", host_left);
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
#ifdef ORVANTO_DEFAULT_BUNDLE
  options.module = ORVANTO_DEFAULT_BUNDLE;
#endif
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "orvanto-host: %s needs a value\n", name);
        std::exit(Usage());
      }
      return argv[++i];
    };
    if (arg == "--module") {
      options.module = value("--module");
    } else if (arg == "--out") {
      options.out = value("--out");
    } else if (arg == "--seconds") {
      options.seconds = std::atof(value("--seconds"));
    } else if (arg == "--rate") {
      options.rate = std::atoi(value("--rate"));
    } else if (arg == "--block") {
      options.block = std::atoi(value("--block"));
    } else if (arg == "--help" || arg == "-h") {
      return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "orvanto-host: unknown option %s\n", arg.c_str());
      return Usage();
    } else {
      options.tracks.push_back(arg);
    }
  }
  if (options.module.empty()) {
    std::fprintf(stderr, "orvanto-host: no module given (--module)\n");
    return Usage();
  }
  if (options.tracks.size() > kMaxTracks) {
    std::fprintf(stderr, "orvanto-host: at most %d tracks\n", kMaxTracks);
    return 2;
  }
  if (options.seconds <= 0 || options.seconds > 3600 || options.rate < 8000 || options.rate > 384000 ||
      options.block < 16 || options.block > 8192) {
    std::fprintf(stderr, "orvanto-host: seconds, rate or block out of range\n");
    return 2;
  }
  std::error_code ignored;
  std::filesystem::create_directories(options.out, ignored);
  return Run(options);
}
