// The VST 2 record as any VST 2 host could drive it: rates and block sizes,
// chunks of any bytes, parameters at any index and value, long and short
// blocks with any host time (or none). The output must stay finite.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_module.h"

namespace {

VstTimeInfo g_time{};
bool g_has_time = false;

VstIntPtr Host(AEffect*, std::int32_t opcode, std::int32_t, VstIntPtr, void*, float) {
  if (opcode == vst2::audioMasterVersion) return 2400;
  if (opcode == vst2::audioMasterGetTime) return g_has_time ? reinterpret_cast<VstIntPtr>(&g_time) : 0;
  return 0;
}

constexpr int kMaxFrames = 2048;

struct Running {
  AEffect* effect = halvex::fuzz::FuzzModule::Get().NewVst2Effect(&Host);
  std::vector<float> in_l = std::vector<float>(kMaxFrames), in_r = std::vector<float>(kMaxFrames);
  std::vector<float> out_l = std::vector<float>(kMaxFrames), out_r = std::vector<float>(kMaxFrames);
  Running() {
    if (effect == nullptr) std::abort();
    Dispatch(vst2::effOpen);
    Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(vst2::effSetBlockSize, 0, 256);
    Dispatch(vst2::effMainsChanged, 0, 1);
  }
  VstIntPtr Dispatch(std::int32_t opcode, std::int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Running running;
  halvex::fuzz::FuzzInput in(data, size);
  for (int step = 0; step < 16 && !in.empty(); ++step) {
    switch (in.pick(8)) {
      case 0: {
        if (in.pick(8) != 0) break;  // a new set-up rebuilds the engine: now and then
        static constexpr float kRates[] = {44100, 48000, 96000, 22050, 0, -1, 1e12f, __builtin_nanf("")};
        running.Dispatch(vst2::effMainsChanged, 0, 0);
        running.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, kRates[in.pick(8)]);
        running.Dispatch(vst2::effSetBlockSize, 0, in.pick(4) == 0 ? in.take<std::int32_t>() : 1 + in.pick(255) * 4);
        running.Dispatch(vst2::effMainsChanged, 0, 1);
        break;
      }
      case 1: {
        std::vector<std::uint8_t> chunk = in.bytes(4096);
        running.Dispatch(vst2::effSetChunk, static_cast<std::int32_t>(in.pick(2)), static_cast<VstIntPtr>(chunk.size()),
                         chunk.data());
        break;
      }
      case 2: {
        void* chunk = nullptr;
        running.Dispatch(vst2::effGetChunk, static_cast<std::int32_t>(in.pick(2)), 0, &chunk);
        break;
      }
      case 3: {
        const std::int32_t index = in.pick(4) == 0 ? in.take<std::int32_t>() : static_cast<std::int32_t>(in.pick(40));
        running.effect->setParameter(running.effect, index, in.sample());
        running.effect->getParameter(running.effect, index);
        char text[256] = {};
        running.Dispatch(vst2::effGetParamDisplay, index, 0, text);
        break;
      }
      case 4: running.Dispatch(vst2::effSetBypass, 0, in.pick(2)); break;
      default: {
        g_has_time = in.pick(4) != 0;
        g_time = {};
        g_time.samplePos = in.pick(4) == 0 ? static_cast<double>(in.sample()) : in.take<std::uint16_t>() * 256.0;
        g_time.sampleRate = 48000;
        g_time.flags = in.take<std::int32_t>();
        const int frames = static_cast<int>(in.take<std::uint16_t>() % kMaxFrames);
        const float a = in.sample(), b = in.sample();
        for (int i = 0; i < frames; ++i) {
          running.in_l[i] = (i & 3) ? a : b;
          running.in_r[i] = (i & 1) ? b : a;
        }
        float* inputs[] = {running.in_l.data(), running.in_r.data()};
        float* outputs[] = {running.out_l.data(), running.out_r.data()};
        running.effect->processReplacing(running.effect, inputs, outputs, frames);
        for (int i = 0; i < frames; ++i) {
          if (!std::isfinite(running.out_l[i]) || !std::isfinite(running.out_r[i])) std::abort();
        }
        break;
      }
    }
  }
  return 0;
}
