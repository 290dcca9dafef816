#pragma once
// Common base of processor and controller: host context, initialisation
// and the connection to the other side.

#include "vst3/fobject.h"
#include "vst3/ipluginbase.h"
#include "vst3/ivsthostapplication.h"
#include "vst3/ivstmessage.h"

namespace Steinberg {
namespace Vst {

class ComponentBase : public FObject, public IPluginBase, public IConnectionPoint {
 public:
  ComponentBase() = default;
  ~ComponentBase() override;

  FUnknown* getHostContext() const { return hostContext.get(); }
  IConnectionPoint* getPeer() const { return peerConnection.get(); }
  bool isInitialized() const { return initialized_; }

  // A new message from the host context's IHostApplication (the caller owns
  // the one reference), or null when there is no such host.
  IMessage* allocateMessage() const;
  // Hands a message to the peer; kResultFalse without peer or message.
  tresult sendMessage(IMessage* message) const;
  // Sends a "TextMessage" with the string attribute "Text".
  tresult sendTextMessage(const char8* text) const;
  // The receiving end of sendTextMessage.
  virtual tresult receiveText(const char8* text);

  // IPluginBase. A second initialize is refused (kResultFalse) until terminate,
  // with or without a context.
  tresult PLUGIN_API initialize(FUnknown* context) override;
  tresult PLUGIN_API terminate() override;

  // IConnectionPoint
  tresult PLUGIN_API connect(IConnectionPoint* other) override;
  tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
  tresult PLUGIN_API notify(IMessage* message) override;

  OBJ_METHODS(ComponentBase, FObject)
  DEFINE_INTERFACES
  DEF_INTERFACE(IPluginBase)
  DEF_INTERFACE(IConnectionPoint)
  END_DEFINE_INTERFACES(FObject)
  REFCOUNT_METHODS(FObject)

 protected:
  IPtr<FUnknown> hostContext;
  IPtr<IConnectionPoint> peerConnection;

 private:
  bool initialized_ = false;
};

}  // namespace Vst
}  // namespace Steinberg
