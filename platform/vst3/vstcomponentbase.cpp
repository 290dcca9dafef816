#include "vst3/vstcomponentbase.h"

#include <string>

#include "vst3/ustring.h"

namespace Steinberg {
namespace Vst {

ComponentBase::~ComponentBase() = default;

tresult PLUGIN_API ComponentBase::initialize(FUnknown* context) {
  if (initialized_ || hostContext) return kResultFalse;
  initialized_ = true;
  hostContext = context;
  return kResultOk;
}

tresult PLUGIN_API ComponentBase::terminate() {
  hostContext = nullptr;
  initialized_ = false;
  if (peerConnection) {
    // Forget the peer first: its disconnect may call back into us.
    IPtr<IConnectionPoint> peer = peerConnection;
    peerConnection = nullptr;
    peer->disconnect(this);
  }
  return kResultOk;
}

tresult PLUGIN_API ComponentBase::connect(IConnectionPoint* other) {
  if (!other) return kInvalidArgument;
  if (peerConnection) return kResultFalse;
  peerConnection = other;
  return kResultOk;
}

tresult PLUGIN_API ComponentBase::disconnect(IConnectionPoint* other) {
  if (peerConnection && other == peerConnection.get()) {
    peerConnection = nullptr;
    return kResultOk;
  }
  return kResultFalse;
}

tresult PLUGIN_API ComponentBase::notify(IMessage* message) {
  if (!message) return kInvalidArgument;
  if (MessageIdIs(message->getMessageID(), "TextMessage")) {
    IAttributeList* attributes = message->getAttributes();
    if (!attributes) return kResultFalse;
    TChar text[256] = {};
    if (attributes->getString("Text", text, sizeof(text)) == kResultOk) {
      text[255] = 0;
      std::string narrow = Utf8FromString16(text);
      return receiveText(narrow.c_str());
    }
  }
  return kResultFalse;
}

tresult ComponentBase::receiveText(const char8*) { return kResultOk; }

IMessage* ComponentBase::allocateMessage() const {
  FUnknownPtr<IHostApplication> host(hostContext.get());
  return Vst::allocateMessage(host.get());
}

tresult ComponentBase::sendMessage(IMessage* message) const {
  if (!message || !peerConnection) return kResultFalse;
  return peerConnection->notify(message);
}

tresult ComponentBase::sendTextMessage(const char8* text) const {
  IPtr<IMessage> message = owned(allocateMessage());
  if (!message) return kResultFalse;
  message->setMessageID("TextMessage");
  IAttributeList* attributes = message->getAttributes();
  if (!attributes) return kResultFalse;
  TChar wide[256];
  CopyUtf8ToString16(text, wide, 256);
  attributes->setString("Text", wide);
  return sendMessage(message);
}

}  // namespace Vst
}  // namespace Steinberg
