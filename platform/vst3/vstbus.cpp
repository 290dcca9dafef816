#include "vst3/vstbus.h"

#include "vst3/ustring.h"

namespace Steinberg {
namespace Vst {

Bus::Bus(const std::u16string& name_text, BusType bus_type, int32 bus_flags)
    : name(name_text), busType(bus_type), flags(bus_flags) {}

bool Bus::getInfo(BusInfo& info) {
  CopyToString16(name, info.name, 128);
  info.busType = busType;
  info.flags = static_cast<uint32>(flags);
  return true;
}

AudioBus::AudioBus(const std::u16string& name_text, BusType bus_type, int32 bus_flags, SpeakerArrangement arr)
    : Bus(name_text, bus_type, bus_flags), speakerArr(arr) {}

bool AudioBus::getInfo(BusInfo& info) {
  info.channelCount = SpeakerArr::getChannelCount(speakerArr);
  return Bus::getInfo(info);
}

EventBus::EventBus(const std::u16string& name_text, BusType bus_type, int32 bus_flags, int32 channels)
    : Bus(name_text, bus_type, bus_flags), channelCount(channels) {}

bool EventBus::getInfo(BusInfo& info) {
  info.channelCount = channelCount;
  return Bus::getInfo(info);
}

}  // namespace Vst
}  // namespace Steinberg
