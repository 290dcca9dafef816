// Host-side fakes for the controller tests: a component handler that records
// every call, a stream that can refuse or shorten reads and writes, and a
// peer connection point that keeps the messages it is sent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vst3/hosting/hosting.h"
#include "vst3/ivsteditcontroller.h"

namespace controller_test {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct HandlerCall {
  enum Kind { kBegin, kPerform, kEnd, kRestart } kind;
  ParamID tag = 0;
  double value = 0.0;
  int32 flags = 0;
  bool operator==(const HandlerCall&) const = default;
};

class RecordingHandler : public HostObject<IComponentHandler> {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IComponentHandler::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IComponentHandler*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API beginEdit(ParamID id) override { return record({HandlerCall::kBegin, id, 0.0, 0}); }
  tresult PLUGIN_API performEdit(ParamID id, ParamValue v) override {
    return record({HandlerCall::kPerform, id, v, 0});
  }
  tresult PLUGIN_API endEdit(ParamID id) override { return record({HandlerCall::kEnd, id, 0.0, 0}); }
  tresult PLUGIN_API restartComponent(int32 flags) override {
    return record({HandlerCall::kRestart, 0, 0.0, flags});
  }

  std::vector<HandlerCall> calls;
  tresult answer = kResultOk;

 private:
  tresult record(const HandlerCall& c) {
    calls.push_back(c);
    return answer;
  }
};

// A stream over fixed bytes (reads) or a growing buffer (writes), with
// failure modes: a read or write call k (counted from 0) that delivers only
// `short_by` bytes fewer, or answers kResultFalse.
class ScriptedStream : public HostObject<IBStream> {
 public:
  ScriptedStream() = default;
  explicit ScriptedStream(std::vector<uint8> data) : bytes(std::move(data)) {}

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IBStream::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IBStream*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API read(void* buffer, int32 n, int32* done) override {
    const int call = reads++;
    requested_reads.push_back(n);
    if (done) *done = 0;
    if (call == fail_call_read) return kResultFalse;
    if (n < 0) return kInvalidArgument;
    std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), bytes.size() - position);
    if (call == short_call_read && count > 0) count -= std::min<std::size_t>(count, short_by);
    std::memcpy(buffer, bytes.data() + position, count);
    position += count;
    if (done) *done = static_cast<int32>(count);
    return kResultOk;
  }
  tresult PLUGIN_API write(void* buffer, int32 n, int32* done) override {
    const int call = writes++;
    if (done) *done = 0;
    if (call == fail_call_write) return kResultFalse;
    std::size_t count = static_cast<std::size_t>(n);
    if (call == short_call_write) count -= std::min<std::size_t>(count, short_by);
    const auto* p = static_cast<const uint8*>(buffer);
    bytes.insert(bytes.end(), p, p + count);
    if (done) *done = static_cast<int32>(count);
    return kResultOk;
  }
  tresult PLUGIN_API seek(int64 pos, int32, int64* result) override {
    position = static_cast<std::size_t>(pos);
    if (result) *result = pos;
    return kResultOk;
  }
  tresult PLUGIN_API tell(int64* pos) override {
    if (pos) *pos = static_cast<int64>(position);
    return kResultOk;
  }

  std::vector<uint8> bytes;
  std::size_t position = 0;
  int reads = 0;
  int writes = 0;
  std::vector<int32> requested_reads;
  int fail_call_read = -1;
  int short_call_read = -1;
  int fail_call_write = -1;
  int short_call_write = -1;
  std::size_t short_by = 1;
};

// The bytes of a state stream: little-endian count, then the text.
inline std::vector<uint8> StateBytes(const std::string& text, int32 count) {
  std::vector<uint8> out;
  out.reserve(4 + text.size());
  const auto c = static_cast<uint32>(count);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8>(c >> (8 * i)));
  for (char ch : text) out.push_back(static_cast<uint8>(ch));
  return out;
}
inline std::vector<uint8> StateBytes(const std::string& text) {
  return StateBytes(text, static_cast<int32>(text.size()));
}

// The JSON text of a state stream (after the 4-byte count).
inline std::string StateText(const std::vector<uint8>& bytes) {
  return bytes.size() < 4 ? std::string() : std::string(bytes.begin() + 4, bytes.end());
}

// A connection point that keeps copies of the ids of the messages it gets.
class RecordingPeer : public HostObject<IConnectionPoint> {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IConnectionPoint::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IConnectionPoint*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API notify(IMessage* message) override {
    const char* id = message ? message->getMessageID() : nullptr;
    ids.push_back(id ? id : "<null>");
    return kResultOk;
  }
  std::vector<std::string> ids;
};

// A host application that can be told to make no messages.
class RefusingHost : public HostObject<IHostApplication> {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IHostApplication::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IHostApplication*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API getName(String128 name) override {
    name[0] = 0;
    return kResultOk;
  }
  tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override {
    *obj = nullptr;
    return kResultFalse;
  }
};

}  // namespace controller_test
