#include "vst3/vst2/vst2wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace {

constexpr double kLargestSamplePosition = 4611686018427387904.0;  // 2^62

// UTF-8 of a 16-bit text, cut to fit max_bytes with its terminator.
void CopyText(char* dst, const TChar* src, std::size_t max_bytes) {
  std::string out;
  for (std::size_t i = 0; src[i] != 0 && i < 128; ++i) {
    uint32 c = src[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::size_t n = std::min(out.size(), max_bytes - 1);
  // Do not cut inside a multi-byte character.
  while (n > 0 && n < out.size() && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80) --n;
  std::memcpy(dst, out.data(), n);
  dst[n] = 0;
}

void CopyNarrow(char* dst, const std::string& src, std::size_t max_bytes) {
  std::size_t n = std::min(src.size(), max_bytes - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = 0;
}

std::string FieldText(const char8* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(field, n);
}

VstIntPtr Dispatcher(AEffect* effect, int32 opcode, int32 index, VstIntPtr value, void* ptr, float opt) {
  Vst2Wrapper* wrapper = Vst2Wrapper::fromEffect(effect);
  if (wrapper == nullptr) return 0;
  try {
    return wrapper->dispatch(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

void ProcessReplacing(AEffect* effect, float** inputs, float** outputs, int32 frames) {
  Vst2Wrapper* wrapper = Vst2Wrapper::fromEffect(effect);
  if (wrapper) wrapper->processReplacing(inputs, outputs, frames);
}

// The deprecated accumulating call: processed into scratch, then added.
void ProcessAccumulating(AEffect* effect, float** inputs, float** outputs, int32 frames) {
  Vst2Wrapper* wrapper = Vst2Wrapper::fromEffect(effect);
  if (wrapper == nullptr || frames <= 0) return;
  std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
  float* scratch[2] = {left.data(), right.data()};
  wrapper->processReplacing(inputs, scratch, frames);
  for (int32 c = 0; c < 2; ++c) {
    for (int32 i = 0; i < frames; ++i) outputs[c][i] += scratch[c][i];
  }
}

void SetParameter(AEffect* effect, int32 index, float value) {
  Vst2Wrapper* wrapper = Vst2Wrapper::fromEffect(effect);
  if (wrapper) wrapper->setParameter(index, value);
}

float GetParameter(AEffect* effect, int32 index) {
  Vst2Wrapper* wrapper = Vst2Wrapper::fromEffect(effect);
  return wrapper ? wrapper->getParameter(index) : 0.0f;
}

}  // namespace

// The host context the processor and controller see: an application that
// makes messages and says it is a VST 2 wrapper.
class Vst2Wrapper::HostContext : public HostApplication {
 public:
  HostContext() : HostApplication("VST 2 wrapper") {}
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (obj != nullptr && FUnknownPrivate::iidEqual(iid, IVst3ToVst2Wrapper::iid.data)) {
      addRef();
      *obj = static_cast<IHostApplication*>(this);
      return kResultOk;
    }
    return HostApplication::queryInterface(iid, obj);
  }
};

Vst2Wrapper::Vst2Wrapper(audioMasterCallback audio_master) : audio_master_(audio_master) {
  effect_.magic = vst2::kEffectMagic;
  effect_.dispatcher = &Dispatcher;
  effect_.process = &ProcessAccumulating;
  effect_.setParameter = &SetParameter;
  effect_.getParameter = &GetParameter;
  effect_.processReplacing = &ProcessReplacing;
  effect_.processDoubleReplacing = nullptr;
  effect_.object = this;
  effect_.numPrograms = 1;
  effect_.ioRatio = 1.0f;
  effect_.version = 1;
  host_context_ = new HostContext;
  changes_ = new ParameterChanges(64);
  pending_.reserve(256);
  taken_.reserve(256);
}

Vst2Wrapper::~Vst2Wrapper() {
  if (plug_) {
    setActive(false);
    plug_.reset();
  }
  changes_->release();
  host_context_->release();
}

Vst2Wrapper* Vst2Wrapper::fromEffect(AEffect* effect) {
  if (effect == nullptr || effect->magic != vst2::kEffectMagic) return nullptr;
  return static_cast<Vst2Wrapper*>(effect->object);
}

Vst2Wrapper* Vst2Wrapper::create(IPluginFactory* factory, const TUID processor_cid, int32 vst2_id,
                                 audioMasterCallback audio_master) {
  if (factory == nullptr) return nullptr;
  Vst2Wrapper* wrapper = nullptr;
  try {
    wrapper = new Vst2Wrapper(audio_master);
    if (!wrapper->init(factory, processor_cid, vst2_id)) {
      delete wrapper;
      wrapper = nullptr;
    }
  } catch (...) {
    delete wrapper;
    wrapper = nullptr;
  }
  factory->release();
  return wrapper;
}

bool Vst2Wrapper::init(IPluginFactory* factory, const TUID processor_cid, int32 vst2_id) {
  PFactoryInfo info;
  if (factory->getFactoryInfo(&info) == kResultOk) vendor_ = FieldText(info.vendor, sizeof(info.vendor));
  for (int32 i = 0; i < factory->countClasses(); ++i) {
    PClassInfo class_info;
    if (factory->getClassInfo(i, &class_info) == kResultOk && FUnknownPrivate::iidEqual(class_info.cid, processor_cid)) {
      effect_name_ = FieldText(class_info.name, sizeof(class_info.name));
    }
  }
  std::string error;
  plug_ = PlugInstance::create(factory, processor_cid, static_cast<IHostApplication*>(host_context_), this, &error);
  if (!plug_) return false;
  plug_->activateBuses(false);

  // The main buses are the record's audio; auxiliary inputs stay silent.
  int32 ins = 0, outs = 0;
  for (int32 b = 0; b < plug_->inputBusCount(); ++b) {
    if (plug_->inputBusType(b) == kMain) ins += plug_->inputChannels(b);
  }
  if (plug_->outputBusCount() > 0) outs = plug_->outputChannels(0);
  effect_.numInputs = ins;
  effect_.numOutputs = outs;
  effect_.uniqueID = vst2_id;
  effect_.flags = vst2::effFlagsCanReplacing | vst2::effFlagsProgramChunks;

  IEditController* controller = plug_->controller();
  for (int32 i = 0; i < controller->getParameterCount(); ++i) {
    ParameterInfo p{};
    if (controller->getParameterInfo(i, p) != kResultOk) continue;
    if (p.flags & ParameterInfo::kIsBypass) {
      bypass_id_ = p.id;
      continue;
    }
    if (p.flags & (ParameterInfo::kIsReadOnly | ParameterInfo::kIsProgramChange)) continue;
    parameters_.push_back({p.id, p.flags});
  }
  effect_.numParams = static_cast<int32>(parameters_.size());
  return setupProcessing();
}

bool Vst2Wrapper::setupProcessing() {
  bool was_active = active_;
  if (was_active) setActive(false);
  bool ok = plug_->setup(sample_rate_, block_size_);
  effect_.initialDelay = static_cast<int32>(plug_->processor()->getLatencySamples());
  if (was_active) setActive(true);
  return ok;
}

void Vst2Wrapper::setActive(bool active) {
  if (active == active_) return;
  if (active) {
    plug_->component()->setActive(true);
    active_ = true;
    setProcessing(true);
  } else {
    setProcessing(false);
    plug_->component()->setActive(false);
    active_ = false;
  }
}

void Vst2Wrapper::setProcessing(bool processing) {
  if (processing == processing_ || (processing && !active_)) return;
  plug_->processor()->setProcessing(processing);
  processing_ = processing;
}

int32 Vst2Wrapper::indexOf(ParamID id) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].id == id) return static_cast<int32>(i);
  }
  return -1;
}

void Vst2Wrapper::queueChange(ParamID id, ParamValue value) {
  std::lock_guard<std::mutex> lock(pending_mutex_);
  for (auto& change : pending_) {
    if (change.first == id) {
      change.second = value;
      return;
    }
  }
  pending_.emplace_back(id, value);
}

tresult PLUGIN_API Vst2Wrapper::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid.data) || FUnknownPrivate::iidEqual(iid, IComponentHandler::iid.data)) {
    *obj = static_cast<IComponentHandler*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API Vst2Wrapper::beginEdit(ParamID id) {
  int32 index = indexOf(id);
  if (index < 0) return kResultFalse;
  if (audio_master_) audio_master_(&effect_, vst2::audioMasterBeginEdit, index, 0, nullptr, 0.0f);
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::performEdit(ParamID id, ParamValue value) {
  queueChange(id, value);
  int32 index = indexOf(id);
  if (index >= 0 && audio_master_) {
    audio_master_(&effect_, vst2::audioMasterAutomate, index, 0, nullptr, static_cast<float>(value));
  }
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::endEdit(ParamID id) {
  int32 index = indexOf(id);
  if (index < 0) return kResultFalse;
  if (audio_master_) audio_master_(&effect_, vst2::audioMasterEndEdit, index, 0, nullptr, 0.0f);
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::restartComponent(int32 flags) {
  if (flags & kLatencyChanged) {
    // The processor rebuilds on a new activation; then the host learns the delay.
    bool was_active = active_;
    if (was_active) setActive(false);
    if (was_active) setActive(true);
    effect_.initialDelay = static_cast<int32>(plug_->processor()->getLatencySamples());
    if (audio_master_) audio_master_(&effect_, vst2::audioMasterIOChanged, 0, 0, nullptr, 0.0f);
  }
  if ((flags & (kParamValuesChanged | kParamTitlesChanged)) && audio_master_) {
    audio_master_(&effect_, vst2::audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
  }
  return kResultOk;
}

void Vst2Wrapper::setParameter(int32 index, float value) {
  if (index < 0 || index >= parameterCount()) return;
  ParamID id = parameters_[static_cast<std::size_t>(index)].id;
  ParamValue normalized = std::clamp(static_cast<ParamValue>(value), 0.0, 1.0);
  plug_->controller()->setParamNormalized(id, normalized);
  queueChange(id, normalized);
}

float Vst2Wrapper::getParameter(int32 index) {
  if (index < 0 || index >= parameterCount()) return 0.0f;
  return static_cast<float>(plug_->controller()->getParamNormalized(parameters_[static_cast<std::size_t>(index)].id));
}

void Vst2Wrapper::fillContext(int32 frames) {
  context_ = ProcessContext{};
  context_.sampleRate = sample_rate_;
  context_.tempo = 120.0;
  context_.timeSigNumerator = 4;
  context_.timeSigDenominator = 4;
  context_.projectTimeSamples = sample_position_;
  context_.continousTimeSamples = sample_position_;
  context_.state = ProcessContext::kContTimeValid | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
  VstIntPtr answer = audio_master_ ? audio_master_(&effect_, vst2::audioMasterGetTime, 0,
                                                   vst2::kVstPpqPosValid | vst2::kVstTempoValid |
                                                       vst2::kVstBarsValid | vst2::kVstTimeSigValid,
                                                   nullptr, 0.0f)
                                   : 0;
  const VstTimeInfo* time = reinterpret_cast<const VstTimeInfo*>(answer);
  if (time != nullptr) {
    // A position that is not a number or lies beyond what 64 bits hold (with
    // room for the pieces of the block) counts as absent: our own count stays.
    if (std::isfinite(time->samplePos) && std::fabs(time->samplePos) < kLargestSamplePosition) {
      context_.projectTimeSamples = static_cast<TSamples>(time->samplePos);
    }
    if (time->flags & vst2::kVstTransportPlaying) context_.state |= ProcessContext::kPlaying;
    if (time->flags & vst2::kVstTransportRecording) context_.state |= ProcessContext::kRecording;
    if (time->flags & vst2::kVstTransportCycleActive) context_.state |= ProcessContext::kCycleActive;
    if (time->flags & vst2::kVstTempoValid) context_.tempo = time->tempo;
    if (time->flags & vst2::kVstPpqPosValid) {
      context_.projectTimeMusic = time->ppqPos;
      context_.state |= ProcessContext::kProjectTimeMusicValid;
    }
    if (time->flags & vst2::kVstBarsValid) {
      context_.barPositionMusic = time->barStartPos;
      context_.state |= ProcessContext::kBarPositionValid;
    }
    if (time->flags & vst2::kVstTimeSigValid) {
      context_.timeSigNumerator = time->timeSigNumerator;
      context_.timeSigDenominator = time->timeSigDenominator;
    }
  }
  sample_position_ += frames;
}

void Vst2Wrapper::processReplacing(float** inputs, float** outputs, int32 frames) {
  if (frames <= 0 || outputs == nullptr) return;
  if (!processing_) {
    for (int32 c = 0; c < effect_.numOutputs; ++c) std::fill(outputs[c], outputs[c] + frames, 0.0f);
    return;
  }
  changes_->clear();
  {
    std::unique_lock<std::mutex> lock(pending_mutex_, std::try_to_lock);
    if (lock.owns_lock()) {
      taken_.swap(pending_);
      pending_.clear();
    }
  }
  for (const auto& change : taken_) {
    int32 queue_index = 0, point_index = 0;
    IParamValueQueue* queue = changes_->addParameterData(change.first, queue_index);
    if (queue) queue->addPoint(0, change.second, point_index);
  }
  taken_.clear();

  // Host blocks longer than the set-up are cut into pieces; the host's time
  // is that of the block's start, so each piece's time is advanced from it.
  fillContext(frames);
  const ProcessContext start = context_;
  int32 done = 0;
  while (done < frames) {
    int32 n = std::min(block_size_, frames - done);
    for (int32 c = 0; c < plug_->inputChannels(0) && c < effect_.numInputs; ++c) {
      plug_->setInput(0, c, inputs && inputs[c] ? inputs[c] + done : nullptr);
    }
    for (int32 c = 0; c < effect_.numOutputs; ++c) plug_->setOutput(0, c, outputs[c] + done);
    context_ = start;
    context_.projectTimeSamples += done;
    context_.continousTimeSamples += done;
    if ((context_.state & ProcessContext::kProjectTimeMusicValid) && context_.sampleRate > 0.0) {
      context_.projectTimeMusic += static_cast<double>(done) * context_.tempo / (60.0 * context_.sampleRate);
    }
    if (plug_->process(n, done == 0 ? changes_ : nullptr, &context_) != kResultOk) {
      for (int32 c = 0; c < effect_.numOutputs; ++c) std::fill(outputs[c] + done, outputs[c] + done + n, 0.0f);
    }
    done += n;
  }
}

VstIntPtr Vst2Wrapper::getChunk(void** data) {
  if (data == nullptr) return 0;
  std::vector<uint8> component, controller;
  if (!plug_->saveState(component, controller)) return 0;
  int64 sizes[2] = {static_cast<int64>(component.size()), static_cast<int64>(controller.size())};
  chunk_.resize(sizeof(sizes) + component.size() + controller.size());
  std::memcpy(chunk_.data(), sizes, sizeof(sizes));  // little-endian on every target
  std::copy(component.begin(), component.end(), chunk_.begin() + sizeof(sizes));
  std::copy(controller.begin(), controller.end(), chunk_.begin() + sizeof(sizes) + static_cast<long>(component.size()));
  *data = chunk_.data();
  return static_cast<VstIntPtr>(chunk_.size());
}

VstIntPtr Vst2Wrapper::setChunk(const void* data, VstIntPtr size) {
  if (data == nullptr || size < 16) return 0;
  int64 sizes[2];
  std::memcpy(sizes, data, sizeof(sizes));
  // Sizes that do not fit the chunk are refused rather than read past its end.
  int64 rest = static_cast<int64>(size) - 16;
  if (sizes[0] < 0 || sizes[1] < 0 || sizes[0] > rest || sizes[1] > rest - sizes[0]) return 0;
  const uint8* bytes = static_cast<const uint8*>(data) + 16;
  std::vector<uint8> component(bytes, bytes + sizes[0]);
  std::vector<uint8> controller(bytes + sizes[0], bytes + sizes[0] + sizes[1]);
  return plug_->loadState(component, controller) ? 1 : 0;
}

VstIntPtr Vst2Wrapper::dispatch(int32 opcode, int32 index, VstIntPtr value, void* ptr, float opt) {
  IEditController* controller = plug_->controller();
  auto parameter = [&](int32 i) -> const Parameter* {
    return i >= 0 && i < parameterCount() ? &parameters_[static_cast<std::size_t>(i)] : nullptr;
  };
  switch (opcode) {
    case vst2::effOpen:
      return 0;
    case vst2::effClose: {
      void (*hook)() = close_hook_;
      delete this;
      if (hook) hook();
      return 1;
    }
    case vst2::effGetProgram:
      return 0;
    case vst2::effGetProgramName:
    case vst2::effGetProgramNameIndexed:
      if (ptr) CopyNarrow(static_cast<char*>(ptr), "Default", 24);
      return ptr ? 1 : 0;
    case vst2::effGetParamLabel:
    case vst2::effGetParamDisplay:
    case vst2::effGetParamName: {
      const Parameter* p = parameter(index);
      if (p == nullptr || ptr == nullptr) return 0;
      if (opcode == vst2::effGetParamDisplay) {
        String128 text{};
        controller->getParamStringByValue(p->id, controller->getParamNormalized(p->id), text);
        CopyText(static_cast<char*>(ptr), text, 16);
      } else {
        ParameterInfo info{};
        for (int32 i = 0; i < controller->getParameterCount(); ++i) {
          if (controller->getParameterInfo(i, info) == kResultOk && info.id == p->id) break;
        }
        if (opcode == vst2::effGetParamName) {
          CopyText(static_cast<char*>(ptr), info.title, 32);
        } else {
          CopyText(static_cast<char*>(ptr), info.units, 9);
        }
      }
      return 1;
    }
    case vst2::effSetSampleRate:
      if (opt > 0.0f) {
        sample_rate_ = opt;
        setupProcessing();
      }
      return 0;
    case vst2::effSetBlockSize:
      if (value > 0) {
        block_size_ = static_cast<int32>(std::min<VstIntPtr>(value, 1 << 16));
        setupProcessing();
      }
      return 0;
    case vst2::effMainsChanged:
      setActive(value != 0);
      return 0;
    case vst2::effGetChunk:
      return getChunk(static_cast<void**>(ptr));
    case vst2::effSetChunk:
      return setChunk(ptr, value);
    case vst2::effCanBeAutomated: {
      const Parameter* p = parameter(index);
      return p && (p->flags & ParameterInfo::kCanAutomate) ? 1 : 0;
    }
    case vst2::effString2Parameter: {
      const Parameter* p = parameter(index);
      if (p == nullptr) return 0;
      if (ptr == nullptr) return 1;
      String128 text{};
      const char* source = static_cast<const char*>(ptr);
      for (int32 i = 0; i < 127 && source[i] != 0; ++i) text[i] = static_cast<TChar>(static_cast<unsigned char>(source[i]));
      ParamValue normalized = 0;
      if (controller->getParamValueByString(p->id, text, normalized) != kResultOk) return 0;
      setParameter(index, static_cast<float>(normalized));
      return 1;
    }
    case vst2::effGetPlugCategory:
      return 1;  // effect
    case vst2::effSetBypass:
      if (bypass_id_ == kNoParamId) return 0;
      controller->setParamNormalized(bypass_id_, value ? 1.0 : 0.0);
      queueChange(bypass_id_, value ? 1.0 : 0.0);
      return 1;
    case vst2::effGetEffectName:
      if (ptr) CopyNarrow(static_cast<char*>(ptr), effect_name_, 32);
      return ptr ? 1 : 0;
    case vst2::effGetVendorString:
      if (ptr) CopyNarrow(static_cast<char*>(ptr), vendor_, 64);
      return ptr ? 1 : 0;
    case vst2::effGetProductString:
      if (ptr) CopyNarrow(static_cast<char*>(ptr), effect_name_, 64);
      return ptr ? 1 : 0;
    case vst2::effGetVendorVersion:
      return 1;
    case vst2::effCanDo: {
      const char* text = static_cast<const char*>(ptr);
      if (text == nullptr) return 0;
      if (std::strcmp(text, "receiveVstTimeInfo") == 0) return 1;
      if (std::strcmp(text, "bypass") == 0) return bypass_id_ != kNoParamId ? 1 : 0;
      if (std::strcmp(text, "sendVstEvents") == 0 || std::strcmp(text, "receiveVstEvents") == 0 ||
          std::strcmp(text, "sendVstMidiEvent") == 0 || std::strcmp(text, "receiveVstMidiEvent") == 0) {
        return -1;
      }
      return 0;
    }
    case vst2::effGetTailSize: {
      uint32 tail = plug_->processor()->getTailSamples();
      return tail == 0 ? 1 : static_cast<VstIntPtr>(tail);
    }
    case vst2::effGetVstVersion:
      return 2400;
    case vst2::effStartProcess:
      setProcessing(true);
      return 0;
    case vst2::effStopProcess:
      setProcessing(false);
      return 0;
    default:
      return 0;
  }
}

}  // namespace Vst
}  // namespace Steinberg
