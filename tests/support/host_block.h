// A host block for the module's processor and its engine: 33 stereo (or mono)
// input buses (the main bus and one per track), one output bus, optional
// parameter changes and process context. Shared by the engine, processor and
// controller tests and the benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vst3/ivstaudioprocessor.h"
#include "vst3/ivstparameterchanges.h"
#include "vst3/ivstprocesscontext.h"

namespace orvanto::test {

using namespace Steinberg;

class FakeQueue : public Vst::IParamValueQueue {
 public:
  FakeQueue(Vst::ParamID id, std::vector<std::pair<int32, double>> points, tresult point_result = kResultOk)
      : id_(id), points_(std::move(points)), point_result_(point_result) {}
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  Vst::ParamID PLUGIN_API getParameterId() override { return id_; }
  int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points_.size()); }
  tresult PLUGIN_API getPoint(int32 index, int32& offset, Vst::ParamValue& value) override {
    if (index < 0 || index >= getPointCount()) return kInvalidArgument;
    offset = points_[index].first;
    value = points_[index].second;
    return point_result_;
  }
  tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }

 private:
  Vst::ParamID id_;
  std::vector<std::pair<int32, double>> points_;
  tresult point_result_;
};

class FakeChanges : public Vst::IParameterChanges {
 public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues_.size()); }
  Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override {
    return index >= 0 && index < getParameterCount() ? queues_[index].get() : nullptr;
  }
  Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }

  void Add(Vst::ParamID id, std::vector<std::pair<int32, double>> points, tresult point_result = kResultOk) {
    queues_.push_back(std::make_unique<FakeQueue>(id, std::move(points), point_result));
  }
  void AddNull() { queues_.push_back(nullptr); }
  void Set(Vst::ParamID id, double value) { Add(id, {{0, value}}); }
  void Clear() { queues_.clear(); }

 private:
  std::vector<std::unique_ptr<FakeQueue>> queues_;
};

// Buffers for blocks of up to max_block samples.
class HostBlock {
 public:
  static constexpr int kInputs = 33;

  HostBlock(int channels, int max_block);

  // Input of track t (bus t + 1), channel c.
  float* track(int t, int c) { return in_samples_[(t + 1) * channels_ + c].data(); }
  float* bus(int b, int c) { return in_samples_[b * channels_ + c].data(); }
  float* out(int c) { return out_samples_[c].data(); }
  Vst::AudioBusBuffers& input(int b) { return inputs_[b]; }
  Vst::AudioBusBuffers& output() { return output_; }
  FakeChanges& changes() { return changes_; }
  Vst::ProcessData& data(int n) {
    data_.numSamples = n;
    return data_;
  }
  Vst::ProcessData& data() { return data(max_block_); }
  void SetProjectTime(int64 time) {
    context_.projectTimeSamples = time;
    data_.processContext = &context_;
  }
  void ClearProjectTime() { data_.processContext = nullptr; }
  void ClearInputs() {
    for (auto& v : in_samples_) std::fill(v.begin(), v.end(), 0.0f);
  }
  int channels() const { return channels_; }
  int max_block() const { return max_block_; }

 private:
  int channels_;
  int max_block_;
  std::vector<std::vector<float>> in_samples_;
  std::vector<std::vector<float>> out_samples_;
  std::vector<float*> in_pointers_;
  std::vector<float*> out_pointers_;
  std::vector<Vst::AudioBusBuffers> inputs_;
  Vst::AudioBusBuffers output_;
  FakeChanges changes_;
  Vst::ProcessContext context_{};
  Vst::ProcessData data_;
};

}  // namespace orvanto::test
