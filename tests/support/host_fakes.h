// Host-side fakes for the tests of controllers and components, beside the
// hosting library's objects: a component handler that records every call, a
// memory stream that can refuse or shorten reads and writes, a peer connection
// point that keeps the ids of the messages it is sent, and a host that makes
// no messages.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vst3/hosting/hosting.h"
#include "vst3/ivsteditcontroller.h"

namespace halvex::test {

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

// The hosting library's memory stream with failure modes: read or write call
// k (counted from 0) delivers `short_by` bytes fewer than asked, or answers
// kResultFalse. Counts the calls and the sizes of the reads asked for.
class ScriptedStream : public MemoryStream {
 public:
  ScriptedStream() = default;
  explicit ScriptedStream(const std::vector<uint8>& data) : MemoryStream(data.data(), data.size()) {}

  tresult PLUGIN_API read(void* buffer, int32 n, int32* done) override {
    const int call = reads++;
    requested_reads.push_back(n);
    if (call == fail_call_read) {
      if (done) *done = 0;
      return kResultFalse;
    }
    if (call == short_call_read && n > 0) n -= static_cast<int32>(std::min<std::size_t>(static_cast<std::size_t>(n), short_by));
    return MemoryStream::read(buffer, n, done);
  }
  tresult PLUGIN_API write(void* buffer, int32 n, int32* done) override {
    const int call = writes++;
    if (call == fail_call_write) {
      if (done) *done = 0;
      return kResultFalse;
    }
    if (call == short_call_write && n > 0) n -= static_cast<int32>(std::min<std::size_t>(static_cast<std::size_t>(n), short_by));
    return MemoryStream::write(buffer, n, done);
  }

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

}  // namespace halvex::test
