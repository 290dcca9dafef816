// A host block through the processor, a frame request, and a state round trip.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "processor/processor.h"
#include "support/host_block.h"
#include "vst3/hosting/hosting.h"

namespace {

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

using namespace Steinberg;
using namespace Steinberg::Vst;

struct Session {
  explicit Session(int32 block) : n(block), host(2, block) {
    processor = new orvanto::Processor;
    processor->initialize(nullptr);
    ProcessSetup setup{kRealtime, kSample32, block, 44100.0};
    processor->setupProcessing(setup);
    // The same steady signal on every channel buffer, output included.
    std::vector<float*> channels;
    for (int b = 0; b < orvanto::test::HostBlock::kInputs; ++b) {
      for (int c = 0; c < 2; ++c) channels.push_back(host.bus(b, c));
    }
    for (int c = 0; c < 2; ++c) channels.push_back(host.out(c));
    for (std::size_t k = 0; k < channels.size(); ++k) {
      for (int32 i = 0; i < block; ++i) {
        const std::size_t at = k * static_cast<std::size_t>(block) + static_cast<std::size_t>(i);
        channels[k][i] = static_cast<float>((at * 7919) % 2001) * 1e-4f - 0.1f;
      }
    }
  }
  ~Session() {
    processor->terminate();
    processor->release();
  }
  int32 n;
  orvanto::Processor* processor;
  orvanto::test::HostBlock host;
};

void BM_ProcessBlock(benchmark::State& state) {
  Session session(static_cast<int32>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(session.processor->process(session.host.data()));
    // Keep the analysis queue from filling: the editor asks every 50 ms.
    orvanto::AnalysisFrame frame;
    while (session.processor->realtimeProcessor()->PopAnalysisFrame(frame)) {
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProcessBlock)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The user-interface thread's cost of one "b2" with the engine's queue full
// (32 frames): each frame copied out, into its own "u0" message, and sent.
class DiscardingPeer : public HostObject<IConnectionPoint> {
 public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    if (obj) *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API notify(IMessage*) override {
    ++messages;
    return kResultOk;
  }
  int64 messages = 0;
};

void BM_FrameRequest(benchmark::State& state) {
  auto* host = new HostApplication;
  auto* peer = new DiscardingPeer;
  auto* processor = new orvanto::Processor;
  processor->initialize(host);
  processor->connect(peer);
  ProcessSetup setup{kRealtime, kSample32, 1024, 44100.0};
  processor->setupProcessing(setup);
  IPtr<IMessage> request = owned(allocateMessage(host));
  request->setMessageID("b2");
  orvanto::AnalysisFrame frame{};
  frame.track_count = 32;
  for (auto _ : state) {
    state.PauseTiming();
    while (processor->realtimeProcessor()->analysis_queue().push(frame)) {
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(processor->notify(request));
  }
  state.SetItemsProcessed(peer->messages);
  state.counters["frames_per_request"] = static_cast<double>(peer->messages) / static_cast<double>(state.iterations());
  request = nullptr;
  processor->terminate();
  processor->release();
  peer->release();
  host->release();
}
BENCHMARK(BM_FrameRequest)->Unit(benchmark::kMicrosecond);

void BM_StateRoundTrip(benchmark::State& state) {
  auto* processor = new orvanto::Processor;
  for (auto _ : state) {
    auto* stream = new MemoryStream;
    processor->getState(stream);
    stream->rewind();
    benchmark::DoNotOptimize(processor->setState(stream));
    stream->release();
  }
  processor->release();
}
BENCHMARK(BM_StateRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

// A processing set-up at a common rate and at the highest one accepted; the
// resident set's peak is reported as a counter.
void BM_Setup(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  auto* processor = new orvanto::Processor;
  processor->initialize(nullptr);
  for (auto _ : state) {
    ProcessSetup setup{kRealtime, kSample32, 1024, rate};
    if (processor->setupProcessing(setup) != kResultOk) state.SkipWithError("set-up refused");
  }
  state.counters["peak_rss_mb"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
  processor->terminate();
  processor->release();
}
BENCHMARK(BM_Setup)->Arg(48000)->Arg(768000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
