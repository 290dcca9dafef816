#include "vst3/fobject.h"

namespace Steinberg {

tresult PLUGIN_API FObject::queryInterface(const TUID _iid, void** obj) {
  if (!obj || !_iid) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(_iid, FUnknown::iid)) {
    addRef();
    *obj = static_cast<FUnknown*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API FObject::addRef() { return static_cast<uint32>(++ref_count_); }

uint32 PLUGIN_API FObject::release() {
  int32 count = --ref_count_;
  if (count == 0) {
    // Keep the count at 1 while destroying, so a temporary reference taken
    // by the destructor cannot free the object again.
    ref_count_.store(1);
    delete this;
    return 0;
  }
  return static_cast<uint32>(count);
}

void PLUGIN_API FObject::update(FUnknown*, int32) {}

void FObject::changed(int32) {}

void FObject::deferUpdate(int32) {}

}  // namespace Steinberg
