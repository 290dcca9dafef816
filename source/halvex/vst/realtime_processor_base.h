// What the processing thread knows of the parameters: the current values the
// engine reads, the pending slots the set-up code takes back, and the state
// snapshot exchange.
#pragma once

#include <cstdint>

#include "halvex/vst/parameter_intake.h"
#include "vst3/ivstaudioprocessor.h"
#include "vst3/ivstparameterchanges.h"

namespace halvex::vst {

// Parameters: the list (Parameters::kCount), State: its record of normalised
// values (indexable by tag), Config: a build record with `initial_state`.
template <typename Parameters, typename State, typename Config>
class RealtimeProcessorBase {
 public:
  static constexpr std::uint32_t kParameterCount = Parameters::kCount;

  explicit RealtimeProcessorBase(const Config& config) : config_(config) {
    for (std::uint32_t i = 0; i < kParameterCount; ++i) current_values_[i] = config.initial_state[i];
  }
  RealtimeProcessorBase(const RealtimeProcessorBase&) = delete;
  RealtimeProcessorBase& operator=(const RealtimeProcessorBase&) = delete;

  // First step of every processed block. The snapshot read only frees the
  // exchange for the next publish: a loaded state reaches the values at the
  // next engine build or with the next automation point.
  void ReceiveParameterChanges(Steinberg::Vst::ProcessData& data) noexcept {
    using namespace Steinberg;
    if (Vst::IParameterChanges* changes = data.inputParameterChanges) {
      const int32 count = changes->getParameterCount();
      for (int32 i = 0; i < count; ++i) {
        Vst::IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr) continue;
        const Vst::ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        if (!(id < kParameterCount && points > 0)) continue;
        int32 offset = 0;
        Vst::ParamValue value = 0;
        if (queue->getPoint(points - 1, offset, value) == kResultOk) {
          const float v = static_cast<float>(value);
          current_values_[id] = v;
          pending_values_[id].Store(v);
        }
      }
    }
    State dropped;
    ClearState(dropped);
    snapshot_exchange_.TryRead(dropped);
  }

  float GetParameterValue(std::int32_t tag) const noexcept { return current_values_[tag]; }
  PendingValue* GetPendingValues() noexcept { return pending_values_; }
  SnapshotExchange<State>& GetSnapshotExchange() noexcept { return snapshot_exchange_; }
  const Config& config() const noexcept { return config_; }

 protected:
  ~RealtimeProcessorBase() = default;

 private:
  static void ClearState(State& state) noexcept {
    for (std::uint32_t i = 0; i < kParameterCount; ++i) state[i] = 0.0f;
  }

  SnapshotExchange<State> snapshot_exchange_;
  PendingValue pending_values_[kParameterCount];
  float current_values_[kParameterCount];
  Config config_;
};

}  // namespace halvex::vst
