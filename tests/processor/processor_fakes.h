// Host-side fakes for the processor tests: a peer that records what it is
// sent, a host whose message allocation can fail, and a stream whose reads
// and writes can come up short.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "vst3/hosting/hosting.h"
#include "vst3/ibstream.h"
#include "vst3/ivstmessage.h"

namespace processor_test {

using namespace Steinberg;

// What a message carried, copied while it was delivered.
struct Received {
  std::string id;  // "<null>" for a message without id
  std::map<std::string, int64> ints;
  std::map<std::string, std::vector<uint8>> binaries;
};

class RecordingPeer : public HostObject<Vst::IConnectionPoint> {
 public:
  // The attribute names to look for in each message.
  std::vector<std::string> int_names{"b0", "uk1"};
  std::vector<std::string> binary_names{"uk0"};
  std::vector<Received> received;

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IConnectionPoint::iid)) {
      addRef();
      *obj = static_cast<Vst::IConnectionPoint*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API connect(Vst::IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API disconnect(Vst::IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API notify(Vst::IMessage* message) override {
    Received r;
    const char* id = message->getMessageID();
    r.id = id ? id : "<null>";
    if (Vst::IAttributeList* attributes = message->getAttributes()) {
      for (const std::string& name : int_names) {
        int64 value = 0;
        if (attributes->getInt(name.c_str(), value) == kResultOk) r.ints[name] = value;
      }
      for (const std::string& name : binary_names) {
        const void* data = nullptr;
        uint32 size = 0;
        if (attributes->getBinary(name.c_str(), data, size) == kResultOk) {
          const auto* bytes = static_cast<const uint8*>(data);
          r.binaries[name].assign(bytes, bytes + size);
        }
      }
    }
    received.push_back(r);
    return kResultOk;
  }
};

// A message without attribute list, as a careless host may hand out.
class BareMessage : public HostObject<Vst::IMessage> {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IMessage::iid)) {
      addRef();
      *obj = static_cast<Vst::IMessage*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  FIDString PLUGIN_API getMessageID() override { return id_.c_str(); }
  void PLUGIN_API setMessageID(FIDString id) override { id_ = id ? id : ""; }
  Vst::IAttributeList* PLUGIN_API getAttributes() override { return nullptr; }

 private:
  std::string id_;
};

// Makes messages until told to fail; counts every request.
class FlakyHost : public Vst::HostApplication {
 public:
  bool fail = false;
  // Fails only request number fail_at (0-based) when >= 0.
  int fail_at = -1;
  // Hands out messages without attribute list.
  bool bare = false;
  int requests = 0;

  tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) override {
    const int request = requests++;
    if (fail || request == fail_at) {
      if (obj) *obj = nullptr;
      return kResultFalse;
    }
    if (bare && obj && FUnknownPrivate::iidEqual(cid, Vst::IMessage::iid)) {
      *obj = static_cast<Vst::IMessage*>(new BareMessage);
      return kResultOk;
    }
    return HostApplication::createInstance(cid, iid, obj);
  }
};

// An IBStream over a byte vector whose reads give at most max_read bytes
// each (the rest stays for later reads), whose writes accept at most
// write_budget bytes in all, and whose results can be forced.
class ScriptedStream : public HostObject<IBStream> {
 public:
  std::vector<uint8> bytes;
  std::size_t position = 0;
  int32 max_read = 0x7FFFFFFF;
  int64 write_budget = INT64_MAX;
  tresult read_result = kResultOk;
  tresult write_result = kResultOk;
  int reads = 0;
  int writes = 0;
  int64 largest_read_request = 0;

  ScriptedStream() = default;
  explicit ScriptedStream(std::vector<uint8> data) : bytes(std::move(data)) {}

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IBStream::iid)) {
      addRef();
      *obj = static_cast<IBStream*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override {
    ++reads;
    if (numBytes > largest_read_request) largest_read_request = numBytes;
    if (numBytesRead) *numBytesRead = 0;
    if (numBytes < 0) return kInvalidArgument;
    std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(numBytes), static_cast<std::size_t>(max_read));
    count = std::min(count, bytes.size() - std::min(position, bytes.size()));
    if (count > 0) std::memcpy(buffer, bytes.data() + position, count);
    position += count;
    if (numBytesRead) *numBytesRead = static_cast<int32>(count);
    return read_result;
  }
  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
    ++writes;
    if (numBytesWritten) *numBytesWritten = 0;
    if (numBytes < 0) return kInvalidArgument;
    const int64 count = std::min<int64>(numBytes, write_budget);
    write_budget -= count;
    const auto* in = static_cast<const uint8*>(buffer);
    bytes.insert(bytes.end(), in, in + count);
    if (numBytesWritten) *numBytesWritten = static_cast<int32>(count);
    return write_result;
  }
  tresult PLUGIN_API seek(int64, int32, int64*) override { return kNotImplemented; }
  tresult PLUGIN_API tell(int64* pos) override {
    if (pos) *pos = static_cast<int64>(position);
    return kResultOk;
  }
};

// A state stream: the little-endian length, then the text.
inline std::vector<uint8> StateBytes(const std::string& text, int64 length_field = -1) {
  const auto n = static_cast<uint32>(length_field < 0 ? static_cast<int64>(text.size()) : length_field);
  std::vector<uint8> out(4 + text.size());
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<uint8>(n >> (8 * i));
  if (!text.empty()) std::memcpy(out.data() + 4, text.data(), text.size());
  return out;
}

inline std::vector<uint8> LengthField(int32 n) {
  const auto u = static_cast<uint32>(n);
  return {static_cast<uint8>(u), static_cast<uint8>(u >> 8), static_cast<uint8>(u >> 16), static_cast<uint8>(u >> 24)};
}

}  // namespace processor_test
