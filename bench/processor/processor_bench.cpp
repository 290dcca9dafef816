// A host block through the processor, and a state round trip.
#include <benchmark/benchmark.h>

#include <vector>

#include "processor/processor.h"
#include "vst3/hosting/hosting.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct Session {
  explicit Session(int32 block) : n(block) {
    processor = new orvanto::Processor;
    processor->initialize(nullptr);
    ProcessSetup setup{kRealtime, kSample32, block, 44100.0};
    processor->setupProcessing(setup);
    storage.assign(static_cast<std::size_t>(34 * 2 * block), 0.0f);
    for (std::size_t i = 0; i < storage.size(); ++i) storage[i] = static_cast<float>((i * 7919) % 2001) * 1e-4f - 0.1f;
    pointers.resize(34 * 2);
    for (std::size_t i = 0; i < pointers.size(); ++i) pointers[i] = storage.data() + i * static_cast<std::size_t>(block);
    inputs.resize(33);
    for (int b = 0; b < 33; ++b) {
      inputs[static_cast<std::size_t>(b)].numChannels = 2;
      inputs[static_cast<std::size_t>(b)].channelBuffers32 = pointers.data() + 2 * b;
    }
    output.numChannels = 2;
    output.channelBuffers32 = pointers.data() + 66;
    data.numSamples = block;
    data.numInputs = 33;
    data.numOutputs = 1;
    data.inputs = inputs.data();
    data.outputs = &output;
  }
  ~Session() {
    processor->terminate();
    processor->release();
  }
  int32 n;
  orvanto::Processor* processor;
  std::vector<float> storage;
  std::vector<float*> pointers;
  std::vector<AudioBusBuffers> inputs;
  AudioBusBuffers output;
  ProcessData data;
};

void BM_ProcessBlock(benchmark::State& state) {
  Session session(static_cast<int32>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(session.processor->process(session.data));
    // Keep the analysis queue from filling: the editor asks every 50 ms.
    orvanto::AnalysisFrame frame;
    while (session.processor->realtimeProcessor()->PopAnalysisFrame(frame)) {
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProcessBlock)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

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

BENCHMARK_MAIN();
