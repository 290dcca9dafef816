#include "vst3/hosting/hosting.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Steinberg {
namespace {

bool Is(const TUID a, const FUID& b) { return FUnknownPrivate::iidEqual(a, b.data); }

template <class I, class T>
tresult Answer(T* self, void** obj) {
  self->addRef();
  *obj = static_cast<I*>(self);
  return kResultOk;
}

}  // namespace

// ---- MemoryStream

MemoryStream::MemoryStream(const void* data, std::size_t size)
    : bytes_(static_cast<const uint8*>(data), static_cast<const uint8*>(data) + size) {}

tresult PLUGIN_API MemoryStream::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IBStream::iid)) return Answer<IBStream>(this, obj);
  if (Is(iid, ISizeableStream::iid)) return Answer<ISizeableStream>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead) *numBytesRead = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  int64 size = static_cast<int64>(bytes_.size());
  int64 available = position_ < size ? size - position_ : 0;
  int32 count = static_cast<int32>(std::min<int64>(available, numBytes));
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(count));
  position_ += count;
  if (numBytesRead) *numBytesRead = count;
  return kResultTrue;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten) *numBytesWritten = 0;
  if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
  std::size_t end = static_cast<std::size_t>(position_) + static_cast<std::size_t>(numBytes);
  try {
    if (end > bytes_.size()) bytes_.resize(end);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  if (numBytes > 0) std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(numBytes));
  position_ = static_cast<int64>(end);
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultTrue;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  switch (mode) {
    case kIBSeekSet: base = 0; break;
    case kIBSeekCur: base = position_; break;
    case kIBSeekEnd: base = static_cast<int64>(bytes_.size()); break;
    default: return kInvalidArgument;
  }
  int64 target = base + pos;
  if (target < 0) return kInvalidArgument;
  position_ = target;
  if (result) *result = position_;
  return kResultTrue;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos) {
  if (pos == nullptr) return kInvalidArgument;
  *pos = position_;
  return kResultTrue;
}

tresult PLUGIN_API MemoryStream::getStreamSize(int64& size) {
  size = static_cast<int64>(bytes_.size());
  return kResultTrue;
}

tresult PLUGIN_API MemoryStream::setStreamSize(int64 size) {
  if (size < 0) return kInvalidArgument;
  bytes_.resize(static_cast<std::size_t>(size));
  return kResultTrue;
}

namespace Vst {

// ---- ComponentHandler

tresult PLUGIN_API ComponentHandler::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IComponentHandler::iid)) return Answer<IComponentHandler>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

// ---- HostAttributeList

tresult PLUGIN_API HostAttributeList::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IAttributeList::iid)) return Answer<IAttributeList>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API HostAttributeList::setInt(AttrID id, int64 value) {
  if (id == nullptr) return kInvalidArgument;
  values_[id] = Value{Kind::kInt, value, 0, {}};
  return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getInt(AttrID id, int64& value) {
  if (id == nullptr) return kInvalidArgument;
  auto it = values_.find(id);
  if (it == values_.end() || it->second.kind != Kind::kInt) return kResultFalse;
  value = it->second.i;
  return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setFloat(AttrID id, double value) {
  if (id == nullptr) return kInvalidArgument;
  values_[id] = Value{Kind::kFloat, 0, value, {}};
  return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getFloat(AttrID id, double& value) {
  if (id == nullptr) return kInvalidArgument;
  auto it = values_.find(id);
  if (it == values_.end() || it->second.kind != Kind::kFloat) return kResultFalse;
  value = it->second.f;
  return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setString(AttrID id, const TChar* string) {
  if (id == nullptr) return kInvalidArgument;
  Value value{Kind::kString, 0, 0, {}};
  std::size_t length = 0;
  if (string != nullptr) {
    while (string[length] != 0) ++length;
  }
  value.bytes.resize((length + 1) * sizeof(TChar));
  if (length > 0) std::memcpy(value.bytes.data(), string, length * sizeof(TChar));
  values_[id] = std::move(value);
  return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes) {
  if (id == nullptr || string == nullptr) return kInvalidArgument;
  auto it = values_.find(id);
  if (it == values_.end() || it->second.kind != Kind::kString) return kResultFalse;
  std::size_t units = sizeInBytes / sizeof(TChar);
  if (units == 0) return kResultFalse;
  std::size_t length = it->second.bytes.size() / sizeof(TChar) - 1;
  std::size_t copy = std::min(units - 1, length);
  if (copy > 0) std::memcpy(string, it->second.bytes.data(), copy * sizeof(TChar));
  string[copy] = 0;
  return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes) {
  if (id == nullptr || (data == nullptr && sizeInBytes > 0)) return kInvalidArgument;
  Value value{Kind::kBinary, 0, 0, {}};
  if (sizeInBytes > 0) value.bytes.assign(static_cast<const uint8*>(data), static_cast<const uint8*>(data) + sizeInBytes);
  values_[id] = std::move(value);
  return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes) {
  sizeInBytes = 0;
  if (id == nullptr) return kInvalidArgument;
  auto it = values_.find(id);
  if (it == values_.end() || it->second.kind != Kind::kBinary) return kResultFalse;
  data = it->second.bytes.data();
  sizeInBytes = static_cast<uint32>(it->second.bytes.size());
  return kResultTrue;
}

// ---- HostMessage

HostMessage::HostMessage() : attributes_(new HostAttributeList) {}
HostMessage::~HostMessage() { attributes_->release(); }

tresult PLUGIN_API HostMessage::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IMessage::iid)) return Answer<IMessage>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

FIDString PLUGIN_API HostMessage::getMessageID() { return has_id_ ? id_.c_str() : nullptr; }

void PLUGIN_API HostMessage::setMessageID(FIDString id) {
  has_id_ = id != nullptr;
  id_ = id ? id : "";
}

IAttributeList* PLUGIN_API HostMessage::getAttributes() { return attributes_; }

// ---- HostApplication

HostApplication::HostApplication(const char* name) : name_(name ? name : "") {}

tresult PLUGIN_API HostApplication::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IHostApplication::iid)) return Answer<IHostApplication>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API HostApplication::getName(String128 name) {
  std::size_t i = 0;
  for (; i < 127 && i < name_.size(); ++i) name[i] = static_cast<TChar>(static_cast<unsigned char>(name_[i]));
  name[i] = 0;
  return kResultTrue;
}

tresult PLUGIN_API HostApplication::createInstance(TUID cid, TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (Is(cid, IMessage::iid) && Is(iid, IMessage::iid)) {
    *obj = static_cast<IMessage*>(new HostMessage);
    ++messages_made_;
    return kResultTrue;
  }
  if (Is(cid, IAttributeList::iid) && Is(iid, IAttributeList::iid)) {
    *obj = static_cast<IAttributeList*>(new HostAttributeList);
    return kResultTrue;
  }
  return kResultFalse;
}

// ---- ConnectionProxy

ConnectionProxy::ConnectionProxy(IConnectionPoint* source) : source_(source) {
  if (source_) source_->addRef();
}

ConnectionProxy::~ConnectionProxy() {
  if (destination_) destination_->release();
  if (source_) source_->release();
}

tresult PLUGIN_API ConnectionProxy::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IConnectionPoint::iid)) return Answer<IConnectionPoint>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API ConnectionProxy::connect(IConnectionPoint* other) {
  if (other == nullptr) return kInvalidArgument;
  if (destination_ != nullptr) return kResultFalse;
  destination_ = other;
  destination_->addRef();
  tresult result = source_->connect(this);
  if (result != kResultTrue) {
    destination_->release();
    destination_ = nullptr;
  }
  return result;
}

tresult PLUGIN_API ConnectionProxy::disconnect(IConnectionPoint* other) {
  if (other == nullptr) return kInvalidArgument;
  if (other != destination_) return kResultFalse;
  if (source_) source_->disconnect(this);
  destination_->release();
  destination_ = nullptr;
  return kResultTrue;
}

bool ConnectionProxy::disconnect() { return destination_ != nullptr && disconnect(destination_) == kResultTrue; }

tresult PLUGIN_API ConnectionProxy::notify(IMessage* message) {
  if (destination_ == nullptr) return kResultFalse;
  if (observer_) observer_(observer_user_, message);
  return destination_->notify(message);
}

// ---- ParameterValueQueue and ParameterChanges

tresult PLUGIN_API ParameterValueQueue::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IParamValueQueue::iid)) return Answer<IParamValueQueue>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= getPointCount()) return kResultFalse;
  sampleOffset = points_[static_cast<std::size_t>(index)].first;
  value = points_[static_cast<std::size_t>(index)].second;
  return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  // Points stay in offset order; a second point at an offset replaces the first.
  auto it = std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                             [](const std::pair<int32, ParamValue>& p, int32 o) { return p.first < o; });
  if (it != points_.end() && it->first == sampleOffset) {
    it->second = value;
  } else {
    it = points_.insert(it, {sampleOffset, value});
  }
  index = static_cast<int32>(it - points_.begin());
  return kResultTrue;
}

ParameterChanges::ParameterChanges(int32 capacity) {
  for (int32 i = 0; i < capacity; ++i) queues_.push_back(new ParameterValueQueue(kNoParamId));
}

ParameterChanges::~ParameterChanges() {
  for (ParameterValueQueue* queue : queues_) queue->release();
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Is(iid, FUnknown::iid) || Is(iid, IParameterChanges::iid)) return Answer<IParameterChanges>(this, obj);
  *obj = nullptr;
  return kNoInterface;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index) {
  if (index < 0 || index >= used_) return nullptr;
  return queues_[static_cast<std::size_t>(index)];
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index) {
  for (int32 i = 0; i < used_; ++i) {
    if (queues_[static_cast<std::size_t>(i)]->getParameterId() == id) {
      index = i;
      return queues_[static_cast<std::size_t>(i)];
    }
  }
  if (used_ == static_cast<int32>(queues_.size())) queues_.push_back(new ParameterValueQueue(id));
  ParameterValueQueue* queue = queues_[static_cast<std::size_t>(used_)];
  queue->clear(id);
  index = used_++;
  return queue;
}

}  // namespace Vst
}  // namespace Steinberg
