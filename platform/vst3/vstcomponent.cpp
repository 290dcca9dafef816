#include "vst3/vstcomponent.h"

#include "vst3/ustring.h"

namespace Steinberg {
namespace Vst {
namespace {

std::u16string Narrow(const std::wstring& name) { return U16FromWide(name); }
std::u16string Narrow(const TChar* name) { return name ? std::u16string(name) : std::u16string(); }

}  // namespace

Component::Component() = default;

AudioBus* Component::addAudioInput(const std::wstring& name, SpeakerArrangement arr, BusType bus_type,
                                   int32 flags) {
  auto* bus = new AudioBus(Narrow(name), bus_type, flags, arr);
  audioInputs.push_back(owned<Bus>(bus));
  return bus;
}

AudioBus* Component::addAudioOutput(const std::wstring& name, SpeakerArrangement arr, BusType bus_type,
                                    int32 flags) {
  auto* bus = new AudioBus(Narrow(name), bus_type, flags, arr);
  audioOutputs.push_back(owned<Bus>(bus));
  return bus;
}

AudioBus* Component::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType bus_type, int32 flags) {
  auto* bus = new AudioBus(Narrow(name), bus_type, flags, arr);
  audioInputs.push_back(owned<Bus>(bus));
  return bus;
}

AudioBus* Component::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType bus_type, int32 flags) {
  auto* bus = new AudioBus(Narrow(name), bus_type, flags, arr);
  audioOutputs.push_back(owned<Bus>(bus));
  return bus;
}

EventBus* Component::addEventInput(const TChar* name, int32 channels, BusType bus_type, int32 flags) {
  auto* bus = new EventBus(Narrow(name), bus_type, flags, channels);
  eventInputs.push_back(owned<Bus>(bus));
  return bus;
}

AudioBus* Component::getAudioInput(int32 index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= audioInputs.size()) return nullptr;
  return static_cast<AudioBus*>(audioInputs[static_cast<std::size_t>(index)].get());
}

AudioBus* Component::getAudioOutput(int32 index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= audioOutputs.size()) return nullptr;
  return static_cast<AudioBus*>(audioOutputs[static_cast<std::size_t>(index)].get());
}

BusList* Component::getBusList(MediaType type, BusDirection dir) {
  if (type == kAudio) {
    if (dir == kInput) return &audioInputs;
    if (dir == kOutput) return &audioOutputs;
  } else if (type == kEvent) {
    if (dir == kInput) return &eventInputs;
    if (dir == kOutput) return &eventOutputs;
  }
  return nullptr;
}

tresult Component::removeAudioBusses() {
  audioInputs.clear();
  audioOutputs.clear();
  return kResultOk;
}

tresult Component::removeAllBusses() {
  removeAudioBusses();
  eventInputs.clear();
  eventOutputs.clear();
  return kResultOk;
}

tresult PLUGIN_API Component::initialize(FUnknown* context) { return ComponentBase::initialize(context); }

tresult PLUGIN_API Component::terminate() {
  removeAllBusses();
  return ComponentBase::terminate();
}

tresult PLUGIN_API Component::getControllerClassId(TUID classID) {
  if (!classID || !controllerClass.isValid()) return kResultFalse;
  controllerClass.toTUID(classID);
  return kResultOk;
}

tresult PLUGIN_API Component::setIoMode(IoMode) { return kNotImplemented; }

int32 PLUGIN_API Component::getBusCount(MediaType type, BusDirection dir) {
  BusList* list = getBusList(type, dir);
  return list ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API Component::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) {
  if (index < 0) return kInvalidArgument;
  BusList* list = getBusList(type, dir);
  if (!list || static_cast<std::size_t>(index) >= list->size()) return kInvalidArgument;
  Bus* bus = (*list)[static_cast<std::size_t>(index)].get();
  info.mediaType = type;
  info.direction = dir;
  return bus->getInfo(info) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Component::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult PLUGIN_API Component::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
  BusList* list = getBusList(type, dir);
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return kResultFalse;
  (*list)[static_cast<std::size_t>(index)]->setActive(state);
  return kResultOk;
}

tresult PLUGIN_API Component::setActive(TBool) { return kResultOk; }

tresult PLUGIN_API Component::setState(IBStream*) { return kNotImplemented; }

tresult PLUGIN_API Component::getState(IBStream*) { return kNotImplemented; }

}  // namespace Vst
}  // namespace Steinberg
