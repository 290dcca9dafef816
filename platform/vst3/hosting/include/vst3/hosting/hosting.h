#pragma once
// Host-side implementations of the VST 3 interfaces a host provides.

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "vst3/ibstream.h"
#include "vst3/ivsteditcontroller.h"
#include "vst3/ivsthostapplication.h"
#include "vst3/ivstmessage.h"
#include "vst3/ivstparameterchanges.h"

namespace Steinberg {

// Reference counting shared by the host objects; starts at 1.
template <class... Interfaces>
class HostObject : public Interfaces... {
 public:
  virtual ~HostObject() = default;
  uint32 PLUGIN_API addRef() override { return ++ref_count_; }
  uint32 PLUGIN_API release() override {
    uint32 left = --ref_count_;
    if (left == 0) delete this;
    return left;
  }
  uint32 referenceCount() const { return ref_count_.load(); }

 private:
  std::atomic<uint32> ref_count_{1};
};

// A growable little-endian byte stream, as hosts hand to getState/setState.
class MemoryStream : public HostObject<IBStream, ISizeableStream> {
 public:
  MemoryStream() = default;
  MemoryStream(const void* data, std::size_t size);

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override;
  tresult PLUGIN_API tell(int64* pos) override;
  tresult PLUGIN_API getStreamSize(int64& size) override;
  tresult PLUGIN_API setStreamSize(int64 size) override;

  const std::vector<uint8>& bytes() const { return bytes_; }
  void rewind() { position_ = 0; }

 private:
  std::vector<uint8> bytes_;
  int64 position_ = 0;
};

namespace Vst {

class HostAttributeList : public HostObject<IAttributeList> {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  tresult PLUGIN_API setInt(AttrID id, int64 value) override;
  tresult PLUGIN_API getInt(AttrID id, int64& value) override;
  tresult PLUGIN_API setFloat(AttrID id, double value) override;
  tresult PLUGIN_API getFloat(AttrID id, double& value) override;
  tresult PLUGIN_API setString(AttrID id, const TChar* string) override;
  tresult PLUGIN_API getString(AttrID id, TChar* string, uint32 sizeInBytes) override;
  tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
  tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override;

 private:
  enum class Kind { kInt, kFloat, kString, kBinary };
  struct Value {
    Kind kind;
    int64 i = 0;
    double f = 0;
    std::vector<uint8> bytes;  // strings as 16-bit units with their terminator
  };
  std::map<std::string, Value> values_;
};

class HostMessage : public HostObject<IMessage> {
 public:
  HostMessage();
  ~HostMessage() override;
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  FIDString PLUGIN_API getMessageID() override;
  void PLUGIN_API setMessageID(FIDString id) override;
  IAttributeList* PLUGIN_API getAttributes() override;

 private:
  std::string id_;
  bool has_id_ = false;
  HostAttributeList* attributes_;
};

// The component handler a host gives the controller: accepts every edit and
// keeps the restart flags asked for. Lives as long as the host's session, so
// it counts no references.
class ComponentHandler : public IComponentHandler {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API beginEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API performEdit(ParamID, ParamValue) override { return kResultOk; }
  tresult PLUGIN_API endEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API restartComponent(int32 flags) override {
    restart_flags |= flags;
    return kResultOk;
  }
  int32 restart_flags = 0;
};

// The application context: makes messages and attribute lists, counts the
// messages it made (the offline host reports them).
class HostApplication : public HostObject<IHostApplication> {
 public:
  explicit HostApplication(const char* name = "Halvex offline host");
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  tresult PLUGIN_API getName(String128 name) override;
  tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) override;
  int64 messagesMade() const { return messages_made_.load(); }

 private:
  std::string name_;
  std::atomic<int64> messages_made_{0};
};

// Sits between two connection points, as hosts do: each side's peer is the
// proxy, whose notify forwards to the other side.
class ConnectionProxy : public HostObject<IConnectionPoint> {
 public:
  explicit ConnectionProxy(IConnectionPoint* source);
  ~ConnectionProxy() override;
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  tresult PLUGIN_API connect(IConnectionPoint* other) override;
  tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
  tresult PLUGIN_API notify(IMessage* message) override;
  // Disconnects the source from this proxy.
  bool disconnect();
  // Sees every message before it is forwarded (hosts and tests count them).
  using Observer = void (*)(void* user, IMessage* message);
  void setObserver(Observer observer, void* user) {
    observer_ = observer;
    observer_user_ = user;
  }

 private:
  Observer observer_ = nullptr;
  void* observer_user_ = nullptr;
  IConnectionPoint* source_;
  IConnectionPoint* destination_ = nullptr;
};

class ParameterValueQueue : public HostObject<IParamValueQueue> {
 public:
  explicit ParameterValueQueue(ParamID id) : id_(id) {}
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  ParamID PLUGIN_API getParameterId() override { return id_; }
  int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points_.size()); }
  tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;
  void clear(ParamID id) {
    id_ = id;
    points_.clear();
  }

 private:
  ParamID id_;
  std::vector<std::pair<int32, ParamValue>> points_;
};

// Queues of one block; reserve them before processing so adding does not allocate.
class ParameterChanges : public HostObject<IParameterChanges> {
 public:
  explicit ParameterChanges(int32 capacity = 64);
  ~ParameterChanges() override;
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  int32 PLUGIN_API getParameterCount() override { return used_; }
  IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
  IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;
  void clear() { used_ = 0; }

 private:
  std::vector<ParameterValueQueue*> queues_;
  int32 used_ = 0;
};

}  // namespace Vst
}  // namespace Steinberg
