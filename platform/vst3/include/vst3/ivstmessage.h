#pragma once
// Messages between processor and controller, and their connection points.

#include "vst3/ivstattributes.h"

namespace Steinberg {
namespace Vst {

class IMessage : public FUnknown {
 public:
  virtual FIDString PLUGIN_API getMessageID() = 0;
  virtual void PLUGIN_API setMessageID(FIDString id) = 0;
  // No reference is added: the list lives as long as the message.
  virtual IAttributeList* PLUGIN_API getAttributes() = 0;

  static constexpr FUID iid{0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613};
};

class IConnectionPoint : public FUnknown {
 public:
  virtual tresult PLUGIN_API connect(IConnectionPoint* other) = 0;
  virtual tresult PLUGIN_API disconnect(IConnectionPoint* other) = 0;
  virtual tresult PLUGIN_API notify(IMessage* message) = 0;

  static constexpr FUID iid{0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1};
};

// Compares a message id with a text; a null id matches nothing.
inline bool MessageIdIs(FIDString id, const char* text) {
  return id != nullptr && text != nullptr && std::strcmp(id, text) == 0;
}

}  // namespace Vst
}  // namespace Steinberg
