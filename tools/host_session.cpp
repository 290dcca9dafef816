#include "host_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "model/analysis_frame.h"
#include "halvex/vst/on_editor_timer.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace orvanto::host {
namespace {

constexpr int kMaxTracks = 32;

std::string FieldText(const char8* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(field, n);
}

void AddFrame(MessageCounts& counts, const AnalysisFrame& frame) {
  const int bands = std::clamp(frame.band_count, 0, AnalysisFrame::kMaxBands);
  if (bands == 0) return;
  if (counts.band_count != bands) {
    counts.band_count = bands;
    counts.band_edges.assign(frame.band_edges, frame.band_edges + bands + 1);
    counts.input_energy.assign(static_cast<std::size_t>(bands), 0.0);
    counts.output_energy.assign(static_cast<std::size_t>(bands), 0.0);
  }
  for (int t = 0; t < AnalysisFrame::kTracks; ++t) {
    for (int b = 0; b < bands; ++b) {
      counts.input_energy[static_cast<std::size_t>(b)] += static_cast<double>(frame.input_energy[t][b]);
      counts.output_energy[static_cast<std::size_t>(b)] += static_cast<double>(frame.output_energy[t][b]);
    }
  }
}

void CountMessage(void* user, IMessage* message) {
  auto* counts = static_cast<MessageCounts*>(user);
  FIDString id = message ? message->getMessageID() : nullptr;
  if (MessageIdIs(id, "b2")) ++counts->requests;
  if (MessageIdIs(id, "b1")) ++counts->latency_notes;
  if (!MessageIdIs(id, "u0")) return;
  ++counts->frame_messages;
  const void* data = nullptr;
  uint32 size = 0;
  IAttributeList* attributes = message->getAttributes();
  int64 count = 0;
  if (attributes && attributes->getInt("uk1", count) == kResultTrue &&
      attributes->getBinary("uk0", data, size) == kResultTrue && count >= 0 &&
      static_cast<uint64>(count) * sizeof(AnalysisFrame) == size) {
    counts->frames += static_cast<long>(count);
    for (int64 i = 0; i < count; ++i) {
      AnalysisFrame frame;
      std::memcpy(&frame, static_cast<const char*>(data) + i * static_cast<int64>(sizeof(AnalysisFrame)),
                  sizeof(AnalysisFrame));
      AddFrame(*counts, frame);
    }
  }
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

std::unique_ptr<Session> Session::Load(const std::string& module_path, std::string& error) {
  std::unique_ptr<Session> self(new Session);
  self->module_ = LoadedModule::load(module_path, &error);
  if (!self->module_) return nullptr;
  self->factory_.adopt(self->module_->createFactory());
  if (!self->factory_) {
    error = "the module gave no factory";
    return nullptr;
  }
  PFactoryInfo factory_info;
  if (self->factory_->getFactoryInfo(&factory_info) == kResultOk) {
    self->vendor_ = FieldText(factory_info.vendor, sizeof(factory_info.vendor));
  }
  TUID processor_cid{};
  bool found = false;
  self->class_count_ = self->factory_->countClasses();
  for (int32 i = 0; i < self->class_count_ && !found; ++i) {
    PClassInfo info;
    if (self->factory_->getClassInfo(i, &info) != kResultOk) continue;
    if (FieldText(info.category, sizeof(info.category)) == "Audio Module Class") {
      std::memcpy(processor_cid, info.cid, sizeof(TUID));
      self->class_name_ = FieldText(info.name, sizeof(info.name));
      found = true;
    }
  }
  if (!found) {
    error = "no audio processor class in the factory";
    return nullptr;
  }
  self->host_.adopt(new HostApplication("orvanto-host"));
  std::string problem;
  self->plug_ = PlugInstance::create(self->factory_.get(), processor_cid, static_cast<IHostApplication*>(self->host_.get()),
                                     &self->handler_, &problem);
  if (!self->plug_) {
    error = problem;
    return nullptr;
  }
  // A made instance with a problem (connection, controller sync) is not one
  // to render with.
  if (!problem.empty()) {
    error = problem;
    return nullptr;
  }
  self->plug_->setMessageObserver(&CountMessage, &self->counts_);
  self->plug_->activateBuses(true);
  return self;
}

Session::~Session() { plug_.reset(); }

Session::Release Session::Finish() {
  Release release;
  if (plug_) {
    release.instance = plug_->teardown();
    plug_.reset();
  }
  release.host_left = host_.reset();
  factory_.reset();
  return release;
}

BlockHook EveryInterval(double seconds, std::function<void()> tick) {
  std::size_t next = 0;
  return [seconds, tick = std::move(tick), next](const BlockInfo& info) mutable {
    const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(seconds * info.rate));
    if (next == 0) next = step;
    while (info.done >= next) {
      tick();
      next += step;
    }
  };
}

void MixTracks(const std::vector<Track>& tracks, std::vector<float>& left, std::vector<float>& right) {
  std::size_t length = 0;
  for (const Track& t : tracks) length = std::max(length, t.frames());
  left.assign(length, 0.0f);
  right.assign(length, 0.0f);
  for (const Track& t : tracks) {
    // What the module takes as silence counts as silence here too.
    for (std::size_t i = 0; i < t.frames(); ++i) {
      if (std::isfinite(t.left[i])) left[i] += t.left[i];
      if (std::isfinite(t.right[i])) right[i] += t.right[i];
    }
  }
}

bool Render(PlugInstance& plug, const std::vector<Track>& tracks, int rate, int block,
            const std::vector<Setting>& settings, const std::vector<BlockHook>& hooks, RenderResult& result,
            std::string& error) {
  if (!plug.setup(rate, block) || !plug.start()) {
    error = "the module refused to be set up at " + std::to_string(rate) + " Hz in blocks of " +
            std::to_string(block);
    return false;
  }
  for (const Setting& s : settings) plug.controller()->setParamNormalized(s.tag, s.normalized);
  ParameterChanges changes(static_cast<int32>(std::max<std::size_t>(settings.size(), 1)));
  for (const Setting& s : settings) {
    int32 index = 0;
    IParamValueQueue* queue = changes.addParameterData(s.tag, index);
    if (queue != nullptr) queue->addPoint(0, s.normalized, index);
  }

  result.latency = plug.processor()->getLatencySamples();
  const std::size_t preroll = result.latency;
  std::vector<float> sum_left, sum_right;
  MixTracks(tracks, sum_left, sum_right);
  const std::size_t length = sum_left.size();
  const std::size_t total = preroll + length + result.latency;
  std::vector<float> out_left(total, 0.0f), out_right(total, 0.0f);
  const std::size_t block_frames = static_cast<std::size_t>(block);
  std::vector<std::vector<float>> block_in(2 * kMaxTracks + 2, std::vector<float>(block_frames, 0.0f));

  ProcessContext context{};
  context.sampleRate = rate;
  context.tempo = 120;
  context.timeSigNumerator = 4;
  context.timeSigDenominator = 4;
  context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;

  // The part of a source (tracks or their sum) inside this block, in place.
  auto fill = [&](std::vector<float>& buffer, const std::vector<float>& source, std::size_t pos, std::size_t n) {
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t frame = pos + i;
      if (frame >= preroll && frame - preroll < source.size()) buffer[i] = source[frame - preroll];
    }
  };

  const double cpu_start = CpuSeconds();
  const auto wall_start = std::chrono::steady_clock::now();
  result.blocks = 0;
  bool ok = true;
  for (std::size_t pos = 0; pos < total; pos += block_frames) {
    const std::size_t n = std::min(block_frames, total - pos);
    for (int b = 1; b < plug.inputBusCount() && b <= kMaxTracks; ++b) {
      const std::size_t t = static_cast<std::size_t>(b - 1);
      for (int c = 0; c < plug.inputChannels(b); ++c) {
        if (t >= tracks.size() || c > 1) {
          plug.setInput(b, c, nullptr);
          continue;
        }
        std::vector<float>& buffer = block_in[2 * t + static_cast<std::size_t>(c)];
        fill(buffer, c == 0 ? tracks[t].left : tracks[t].right, pos, n);
        plug.setInput(b, c, buffer.data());
      }
    }
    for (int c = 0; c < plug.inputChannels(0) && c < 2; ++c) {
      std::vector<float>& buffer = block_in[2 * kMaxTracks + static_cast<std::size_t>(c)];
      fill(buffer, c == 0 ? sum_left : sum_right, pos, n);
      plug.setInput(0, c, buffer.data());
    }
    plug.setOutput(0, 0, out_left.data() + pos);
    if (plug.outputChannels(0) > 1) plug.setOutput(0, 1, out_right.data() + pos);
    context.projectTimeSamples = static_cast<TSamples>(pos);
    context.continousTimeSamples = static_cast<TSamples>(pos);
    if (plug.process(static_cast<int32>(n), pos == 0 ? &changes : nullptr, &context) != kResultOk) {
      error = "processing failed at frame " + std::to_string(pos);
      ok = false;
      break;
    }
    ++result.blocks;
    const BlockInfo info{pos + n, total, rate};
    for (const BlockHook& hook : hooks) hook(info);
  }
  result.cpu_seconds = CpuSeconds() - cpu_start;
  result.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  if (plug.outputChannels(0) == 1) out_right = out_left;
  // From the first frame of the tracks on.
  result.left.assign(out_left.begin() + static_cast<long>(preroll), out_left.end());
  result.right.assign(out_right.begin() + static_cast<long>(preroll), out_right.end());
  return ok;
}

}  // namespace orvanto::host
