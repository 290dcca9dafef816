// Host blocks as any host could send them: audio with NaN, infinities,
// denormals and huge values on any of the 33 inputs, parameter changes with
// any ids, offsets and values, any project time, an occasional new set-up.
// The output must stay finite.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_module.h"

using namespace Steinberg;

namespace {

constexpr int32 kMaxBlock = 512;
constexpr int kBuses = 33;

struct Running {
  std::unique_ptr<Vst::PlugInstance> plug = halvex::fuzz::FuzzModule::Get().NewInstance();
  std::vector<std::vector<float>> inputs = std::vector<std::vector<float>>(kBuses * 2, std::vector<float>(kMaxBlock));
  std::vector<float> left = std::vector<float>(kMaxBlock), right = std::vector<float>(kMaxBlock);
  Running() {
    plug->activateBuses(true);
    Setup(48000);
  }
  void Setup(double rate) {
    plug->stop();
    plug->setup(rate, kMaxBlock);
    plug->start();
    for (int bus = 0; bus < plug->inputBusCount(); ++bus) {
      for (int ch = 0; ch < plug->inputChannels(bus); ++ch) plug->setInput(bus, ch, inputs[bus * 2 + ch].data());
    }
    plug->setOutput(0, 0, left.data());
    plug->setOutput(0, 1, right.data());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Running running;
  halvex::fuzz::FuzzInput in(data, size);
  if (in.pick(64) == 0) {
    static constexpr double kRates[] = {44100, 48000, 96000, 22050, 8000, 800, 192000};
    running.Setup(kRates[in.pick(7)]);
  }
  Vst::ParameterChanges changes(64);
  for (int block = 0; block < 4 && !in.empty(); ++block) {
    const int32 samples = 1 + static_cast<int32>(in.take<std::uint16_t>() % kMaxBlock);
    // A few values repeated along each channel keeps inputs short.
    for (auto& channel : running.inputs) {
      const float a = in.sample(), b = in.sample();
      const int period = 1 + static_cast<int>(in.pick(64));
      for (int32 i = 0; i < samples; ++i) channel[i] = (i % period == 0) ? a : b;
    }
    changes.clear();
    for (int n = static_cast<int>(in.pick(6)); n > 0; --n) {
      int32 index = 0;
      Vst::IParamValueQueue* queue = changes.addParameterData(in.take<std::uint8_t>() % 48, index);
      if (queue == nullptr) break;
      for (int p = static_cast<int>(in.pick(5)); p > 0; --p) {
        int32 point = 0;
        const int32 offset = in.pick(8) == 0 ? in.take<int32>() : static_cast<int32>(in.take<std::uint16_t>() % kMaxBlock);
        const double value = in.pick(8) == 0 ? static_cast<double>(in.sample()) : in.take<std::uint8_t>() / 255.0;
        queue->addPoint(offset, value, point);
      }
    }
    Vst::ProcessContext context{};
    context.state = in.take<std::uint32_t>();
    context.sampleRate = 48000;
    context.projectTimeSamples = in.pick(4) == 0 ? in.take<std::int64_t>() : block * static_cast<std::int64_t>(samples);
    running.plug->process(samples, &changes, in.pick(4) == 0 ? nullptr : &context);
    for (int32 i = 0; i < samples; ++i) {
      if (!std::isfinite(running.left[i]) || !std::isfinite(running.right[i])) std::abort();
    }
  }
  return 0;
}
