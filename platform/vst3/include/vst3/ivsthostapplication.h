#pragma once
// The host's application context: its name and the objects it makes for us.

#include "vst3/ivstmessage.h"

namespace Steinberg {
namespace Vst {

class IHostApplication : public FUnknown {
 public:
  virtual tresult PLUGIN_API getName(String128 name) = 0;
  // cid = iid = IMessage::iid (or IAttributeList::iid) makes a new object.
  virtual tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) = 0;

  static constexpr FUID iid{0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5};
};

// A new message from the host (reference 1, owned by the caller), or null.
inline IMessage* allocateMessage(IHostApplication* host) {
  if (!host) return nullptr;
  TUID id;
  IMessage::iid.toTUID(id);
  void* obj = nullptr;
  if (host->createInstance(id, id, &obj) == kResultOk) return static_cast<IMessage*>(obj);
  return nullptr;
}

// Marker interfaces a wrapper's host context answers.
class IVst3ToVst2Wrapper : public FUnknown {
 public:
  static constexpr FUID iid{0x29633AEC, 0x1D1C47E2, 0xBB85B97B, 0xD36EAC61};
};

class IVst3ToAUWrapper : public FUnknown {
 public:
  static constexpr FUID iid{0xA3B8C6C5, 0xC0954688, 0xB0916F0B, 0xB697AA44};
};

class IVst3ToAAXWrapper : public FUnknown {
 public:
  static constexpr FUID iid{0x6D319DC6, 0x60C56242, 0xB32C951B, 0x93BEF4C6};
};

class IPlugInterfaceSupport : public FUnknown {
 public:
  virtual tresult PLUGIN_API isPlugInterfaceSupported(const TUID iid) = 0;

  static constexpr FUID iid{0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA};
};

}  // namespace Vst
}  // namespace Steinberg
