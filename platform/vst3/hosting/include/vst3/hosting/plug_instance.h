#pragma once
// One processor with its controller, driven the way hosts drive them:
// created from a factory, initialized, connected through proxies, the
// controller synced from the processor's state, set up, processed, saved,
// restored and torn down in order.

#include <memory>
#include <string>
#include <vector>

#include "vst3/hosting/hosting.h"
#include "vst3/ipluginbase.h"
#include "vst3/ivstaudioprocessor.h"
#include "vst3/ivstcomponent.h"
#include "vst3/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {

class PlugInstance {
 public:
  // Creates and initializes both halves; null with a reason in *error on failure.
  // The factory is not taken over; the host context and handler must outlive the instance.
  static std::unique_ptr<PlugInstance> create(IPluginFactory* factory, const TUID processor_cid,
                                              FUnknown* host_context, IComponentHandler* handler,
                                              std::string* error);
  ~PlugInstance();

  PlugInstance(const PlugInstance&) = delete;
  PlugInstance& operator=(const PlugInstance&) = delete;

  IComponent* component() const { return component_; }
  IAudioProcessor* processor() const { return processor_; }
  IEditController* controller() const { return controller_; }

  // Bus counts and channel counts of the audio buses (from getBusInfo).
  int32 inputBusCount() const { return static_cast<int32>(inputs_.size()); }
  int32 outputBusCount() const { return static_cast<int32>(outputs_.size()); }
  int32 inputChannels(int32 bus) const { return inputs_[static_cast<std::size_t>(bus)].numChannels; }
  int32 outputChannels(int32 bus) const { return outputs_[static_cast<std::size_t>(bus)].numChannels; }
  BusType inputBusType(int32 bus) const { return input_types_[static_cast<std::size_t>(bus)]; }

  // Activates the main buses and, when all_inputs, the auxiliary inputs too.
  void activateBuses(bool all_inputs);
  bool setup(double sample_rate, int32 max_block, int32 process_mode = kRealtime);
  bool start();  // setActive(true), setProcessing(true)
  void stop();   // setProcessing(false), setActive(false)
  bool running() const { return running_; }

  // Channel pointers of each bus; a null pointer is replaced by a silent
  // channel (input) or a scratch channel (output).
  void setInput(int32 bus, int32 channel, float* samples);
  void setOutput(int32 bus, int32 channel, float* samples);
  // One block of at most max_block samples; parameter changes may be null.
  tresult process(int32 num_samples, IParameterChanges* changes, ProcessContext* context);

  // The processor's and the controller's state, as hosts save them.
  bool saveState(std::vector<uint8>& component_state, std::vector<uint8>& controller_state);
  // Processor first, then the controller from the same bytes, then its own.
  bool loadState(const std::vector<uint8>& component_state, const std::vector<uint8>& controller_state);
  // Copies the processor's current state into the controller.
  bool syncController();

  // Watches the messages both ways between processor and controller.
  void setMessageObserver(ConnectionProxy::Observer observer, void* user);

  // Stops, disconnects, terminates and releases both halves; true when the
  // last releases brought both objects to reference count 0.
  bool teardown();

 private:
  PlugInstance() = default;

  IComponent* component_ = nullptr;
  IAudioProcessor* processor_ = nullptr;
  IEditController* controller_ = nullptr;
  ConnectionProxy* processor_side_ = nullptr;   // the processor's peer
  ConnectionProxy* controller_side_ = nullptr;  // the controller's peer
  bool component_initialized_ = false;
  bool controller_initialized_ = false;
  bool running_ = false;
  bool torn_down_ = false;
  int32 max_block_ = 0;

  std::vector<AudioBusBuffers> inputs_;
  std::vector<AudioBusBuffers> outputs_;
  std::vector<BusType> input_types_;
  std::vector<std::vector<float*>> input_pointers_;
  std::vector<std::vector<float*>> output_pointers_;
  std::vector<std::vector<float*>> input_given_;
  std::vector<std::vector<float*>> output_given_;
  std::vector<float> silence_;
  std::vector<float> scratch_;
};

}  // namespace Vst
}  // namespace Steinberg
