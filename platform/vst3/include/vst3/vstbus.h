#pragma once
// Buses of a component and the lists that hold them.

#include <string>
#include <vector>

#include "vst3/fobject.h"
#include "vst3/ivstcomponent.h"
#include "vst3/vstspeaker.h"

namespace Steinberg {
namespace Vst {

class Bus : public FObject {
 public:
  Bus(const std::u16string& name, BusType busType, int32 flags);

  TBool isActive() const { return active; }
  void setActive(TBool state) { active = state; }
  const std::u16string& getName() const { return name; }
  void setName(const std::u16string& new_name) { name = new_name; }
  BusType getBusType() const { return busType; }
  int32 getFlags() const { return flags; }
  void setFlags(int32 new_flags) { flags = new_flags; }

  // Fills name (cut to 127 units), bus type and flags.
  virtual bool getInfo(BusInfo& info);

  OBJ_METHODS(Bus, FObject)

 protected:
  std::u16string name;
  BusType busType;
  int32 flags;
  TBool active = false;
};

class AudioBus : public Bus {
 public:
  AudioBus(const std::u16string& name, BusType busType, int32 flags, SpeakerArrangement arr);

  SpeakerArrangement getArrangement() const { return speakerArr; }
  void setArrangement(SpeakerArrangement arr) { speakerArr = arr; }

  // Adds the channel count of the arrangement.
  bool getInfo(BusInfo& info) override;

  OBJ_METHODS(AudioBus, Bus)

 protected:
  SpeakerArrangement speakerArr;
};

class EventBus : public Bus {
 public:
  EventBus(const std::u16string& name, BusType busType, int32 flags, int32 channelCount);
  bool getInfo(BusInfo& info) override;

  OBJ_METHODS(EventBus, Bus)

 protected:
  int32 channelCount;
};

class BusList : public FObject, public std::vector<IPtr<Bus>> {
 public:
  BusList(MediaType media_type, BusDirection dir) : type(media_type), direction(dir) {}

  MediaType getType() const { return type; }
  BusDirection getDirection() const { return direction; }

  OBJ_METHODS(BusList, FObject)

 protected:
  MediaType type;
  BusDirection direction;
};

}  // namespace Vst
}  // namespace Steinberg
