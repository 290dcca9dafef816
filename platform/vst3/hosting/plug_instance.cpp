#include "vst3/hosting/plug_instance.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace {

template <class I>
I* Query(FUnknown* object) {
  if (object == nullptr) return nullptr;
  void* answer = nullptr;
  if (object->queryInterface(I::iid.data, &answer) != kResultOk) return nullptr;
  return static_cast<I*>(answer);
}

void Fail(std::string* error, const char* what) {
  if (error) *error = what;
}

}  // namespace

std::unique_ptr<PlugInstance> PlugInstance::create(IPluginFactory* factory, const TUID processor_cid,
                                                   FUnknown* host_context, IComponentHandler* handler,
                                                   std::string* error) {
  if (factory == nullptr) {
    Fail(error, "no factory");
    return nullptr;
  }
  std::unique_ptr<PlugInstance> self(new PlugInstance);
  void* object = nullptr;
  if (factory->createInstance(processor_cid, IComponent::iid.data, &object) != kResultOk || object == nullptr) {
    Fail(error, "the factory made no processor");
    return nullptr;
  }
  self->component_ = static_cast<IComponent*>(object);
  self->processor_ = Query<IAudioProcessor>(self->component_);
  if (self->processor_ == nullptr) {
    Fail(error, "the processor has no audio-processor interface");
    return nullptr;
  }
  if (self->component_->initialize(host_context) != kResultOk) {
    Fail(error, "the processor refused to initialize");
    return nullptr;
  }
  self->component_initialized_ = true;

  self->controller_ = Query<IEditController>(self->component_);
  if (self->controller_ == nullptr) {
    TUID controller_cid{};
    if (self->component_->getControllerClassId(controller_cid) != kResultTrue) {
      Fail(error, "the processor names no controller class");
      return nullptr;
    }
    object = nullptr;
    if (factory->createInstance(controller_cid, IEditController::iid.data, &object) != kResultOk ||
        object == nullptr) {
      Fail(error, "the factory made no controller");
      return nullptr;
    }
    self->controller_ = static_cast<IEditController*>(object);
    if (self->controller_->initialize(host_context) != kResultOk) {
      Fail(error, "the controller refused to initialize");
      return nullptr;
    }
    self->controller_initialized_ = true;
  }
  if (handler) self->controller_->setComponentHandler(handler);

  IConnectionPoint* component_point = Query<IConnectionPoint>(self->component_);
  IConnectionPoint* controller_point = Query<IConnectionPoint>(self->controller_);
  if (component_point && controller_point) {
    self->processor_side_ = new ConnectionProxy(component_point);
    self->controller_side_ = new ConnectionProxy(controller_point);
    bool connected = self->processor_side_->connect(controller_point) == kResultTrue &&
                     self->controller_side_->connect(component_point) == kResultTrue;
    if (!connected) Fail(error, "connecting processor and controller failed");
  }
  if (component_point) component_point->release();
  if (controller_point) controller_point->release();

  // Audio buses.
  for (BusDirection dir : {kInput, kOutput}) {
    int32 count = self->component_->getBusCount(kAudio, dir);
    for (int32 i = 0; i < count; ++i) {
      BusInfo info{};
      self->component_->getBusInfo(kAudio, dir, i, info);
      AudioBusBuffers buffers;
      buffers.numChannels = info.channelCount;
      if (dir == kInput) {
        self->inputs_.push_back(buffers);
        self->input_types_.push_back(info.busType);
        self->input_pointers_.emplace_back(static_cast<std::size_t>(info.channelCount), nullptr);
        self->input_given_.emplace_back(static_cast<std::size_t>(info.channelCount), nullptr);
      } else {
        self->outputs_.push_back(buffers);
        self->output_pointers_.emplace_back(static_cast<std::size_t>(info.channelCount), nullptr);
        self->output_given_.emplace_back(static_cast<std::size_t>(info.channelCount), nullptr);
      }
    }
  }
  if (!self->syncController()) Fail(error, "the controller did not take the processor's state");
  return self;
}

PlugInstance::~PlugInstance() { teardown(); }

void PlugInstance::setMessageObserver(ConnectionProxy::Observer observer, void* user) {
  if (processor_side_) processor_side_->setObserver(observer, user);
  if (controller_side_) controller_side_->setObserver(observer, user);
}

bool PlugInstance::teardown() {
  if (torn_down_) return true;
  torn_down_ = true;
  if (running_) stop();
  if (processor_side_) {
    processor_side_->disconnect();
    processor_side_->release();
    processor_side_ = nullptr;
  }
  if (controller_side_) {
    controller_side_->disconnect();
    controller_side_->release();
    controller_side_ = nullptr;
  }
  bool all_gone = true;
  bool single = controller_ != nullptr && static_cast<void*>(controller_) == static_cast<void*>(component_);
  if (controller_ && !single) {
    if (controller_initialized_) controller_->terminate();
    all_gone = controller_->release() == 0 && all_gone;
  } else if (controller_) {
    controller_->release();
  }
  controller_ = nullptr;
  if (processor_) processor_->release();
  processor_ = nullptr;
  if (component_) {
    if (component_initialized_) component_->terminate();
    all_gone = component_->release() == 0 && all_gone;
  }
  component_ = nullptr;
  return all_gone;
}

void PlugInstance::activateBuses(bool all_inputs) {
  for (int32 i = 0; i < inputBusCount(); ++i) {
    bool on = all_inputs || input_types_[static_cast<std::size_t>(i)] == kMain;
    component_->activateBus(kAudio, kInput, i, on);
  }
  for (int32 i = 0; i < outputBusCount(); ++i) component_->activateBus(kAudio, kOutput, i, true);
}

bool PlugInstance::setup(double sample_rate, int32 max_block, int32 process_mode) {
  if (max_block <= 0) return false;
  bool was_running = running_;
  if (was_running) stop();
  ProcessSetup setup{process_mode, kSample32, max_block, sample_rate};
  if (processor_->setupProcessing(setup) != kResultOk) return false;
  max_block_ = max_block;
  silence_.assign(static_cast<std::size_t>(max_block), 0.0f);
  std::size_t outputs = 0;
  for (const AudioBusBuffers& bus : outputs_) outputs += static_cast<std::size_t>(bus.numChannels);
  scratch_.assign(static_cast<std::size_t>(max_block) * std::max<std::size_t>(outputs, 1), 0.0f);
  if (was_running) return start();
  return true;
}

bool PlugInstance::start() {
  if (running_) return true;
  if (component_->setActive(true) != kResultOk) return false;
  processor_->setProcessing(true);
  running_ = true;
  return true;
}

void PlugInstance::stop() {
  if (!running_) return;
  processor_->setProcessing(false);
  component_->setActive(false);
  running_ = false;
}

void PlugInstance::setInput(int32 bus, int32 channel, float* samples) {
  input_given_[static_cast<std::size_t>(bus)][static_cast<std::size_t>(channel)] = samples;
}

void PlugInstance::setOutput(int32 bus, int32 channel, float* samples) {
  output_given_[static_cast<std::size_t>(bus)][static_cast<std::size_t>(channel)] = samples;
}

tresult PlugInstance::process(int32 num_samples, IParameterChanges* changes, ProcessContext* context) {
  if (num_samples < 0 || num_samples > max_block_) return kInvalidArgument;
  for (std::size_t b = 0; b < inputs_.size(); ++b) {
    uint64 silent = 0;
    for (std::size_t c = 0; c < input_given_[b].size(); ++c) {
      float* given = input_given_[b][c];
      input_pointers_[b][c] = given ? given : silence_.data();
      if (!given && c < 64) silent |= uint64(1) << c;
    }
    inputs_[b].silenceFlags = silent;
    inputs_[b].channelBuffers32 = input_pointers_[b].data();
  }
  std::size_t scratch_channel = 0;
  for (std::size_t b = 0; b < outputs_.size(); ++b) {
    for (std::size_t c = 0; c < output_given_[b].size(); ++c) {
      float* given = output_given_[b][c];
      output_pointers_[b][c] = given ? given : scratch_.data() + scratch_channel++ * static_cast<std::size_t>(max_block_);
    }
    outputs_[b].silenceFlags = 0;
    outputs_[b].channelBuffers32 = output_pointers_[b].data();
  }
  ProcessData data;
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample32;
  data.numSamples = num_samples;
  data.numInputs = inputBusCount();
  data.numOutputs = outputBusCount();
  data.inputs = inputs_.data();
  data.outputs = outputs_.data();
  data.inputParameterChanges = changes;
  data.processContext = context;
  return processor_->process(data);
}

bool PlugInstance::saveState(std::vector<uint8>& component_state, std::vector<uint8>& controller_state) {
  MemoryStream* first = new MemoryStream;
  MemoryStream* second = new MemoryStream;
  bool ok = component_->getState(first) == kResultOk && controller_->getState(second) == kResultOk;
  if (ok) {
    component_state = first->bytes();
    controller_state = second->bytes();
  }
  first->release();
  second->release();
  return ok;
}

bool PlugInstance::loadState(const std::vector<uint8>& component_state, const std::vector<uint8>& controller_state) {
  MemoryStream* first = new MemoryStream(component_state.data(), component_state.size());
  bool ok = component_->setState(first) == kResultOk;
  if (ok) {
    first->rewind();
    ok = controller_->setComponentState(first) == kResultOk;
  }
  first->release();
  if (ok) {
    MemoryStream* second = new MemoryStream(controller_state.data(), controller_state.size());
    ok = controller_->setState(second) == kResultOk;
    second->release();
  }
  return ok;
}

bool PlugInstance::syncController() {
  MemoryStream* stream = new MemoryStream;
  bool ok = component_->getState(stream) == kResultOk;
  if (ok) {
    stream->rewind();
    ok = controller_->setComponentState(stream) == kResultOk;
  }
  stream->release();
  return ok;
}

}  // namespace Vst
}  // namespace Steinberg
