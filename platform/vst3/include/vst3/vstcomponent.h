#pragma once
// The component base of a processor: bus lists and the controller class.

#include <string>

#include "vst3/ivstcomponent.h"
#include "vst3/vstbus.h"
#include "vst3/vstcomponentbase.h"

namespace Steinberg {
namespace Vst {

class Component : public ComponentBase, public IComponent {
 public:
  Component();

  void setControllerClass(const FUID& cid) { controllerClass = cid; }
  void setControllerClass(const TUID cid) { controllerClass = FUID::fromTUID(cid); }
  const FUID& getControllerClass() const { return controllerClass; }

  // Wide names are narrowed to 16-bit units.
  AudioBus* addAudioInput(const std::wstring& name, SpeakerArrangement arr, BusType busType = kMain,
                          int32 flags = BusInfo::kDefaultActive);
  AudioBus* addAudioOutput(const std::wstring& name, SpeakerArrangement arr, BusType busType = kMain,
                           int32 flags = BusInfo::kDefaultActive);
  AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                          int32 flags = BusInfo::kDefaultActive);
  AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                           int32 flags = BusInfo::kDefaultActive);
  EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                          int32 flags = BusInfo::kDefaultActive);
  AudioBus* getAudioInput(int32 index) const;
  AudioBus* getAudioOutput(int32 index) const;

  BusList* getBusList(MediaType type, BusDirection dir);
  tresult removeAudioBusses();
  tresult removeAllBusses();

  // IPluginBase
  tresult PLUGIN_API initialize(FUnknown* context) override;
  tresult PLUGIN_API terminate() override;

  // IComponent
  tresult PLUGIN_API getControllerClassId(TUID classID) override;
  tresult PLUGIN_API setIoMode(IoMode mode) override;
  int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
  tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) override;
  tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  // A missing bus gives kResultFalse.
  tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
  tresult PLUGIN_API setActive(TBool state) override;
  tresult PLUGIN_API setState(IBStream* state) override;
  tresult PLUGIN_API getState(IBStream* state) override;

  OBJ_METHODS(Component, ComponentBase)
  DEFINE_INTERFACES
  DEF_INTERFACE(IComponent)
  END_DEFINE_INTERFACES(ComponentBase)
  REFCOUNT_METHODS(ComponentBase)

 protected:
  FUID controllerClass;
  BusList audioInputs{kAudio, kInput};
  BusList audioOutputs{kAudio, kOutput};
  BusList eventInputs{kEvent, kInput};
  BusList eventOutputs{kEvent, kOutput};
};

}  // namespace Vst
}  // namespace Steinberg
