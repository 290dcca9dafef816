#pragma once
// FObject: the reference-counted base of this layer's classes, with class
// names for isA / isTypeOf.

#include <atomic>
#include <cstring>

#include "vst3/funknown.h"

namespace Steinberg {

inline bool classIDsEqual(FClassID a, FClassID b) {
  return a && b && std::strcmp(a, b) == 0;
}

class FObject : public FUnknown {
 public:
  enum ChangeMessage { kChanged, kWillChange, kWillDestroy, kDestroyed };

  FObject() = default;
  FObject(const FObject&) : FUnknown() {}
  FObject& operator=(const FObject&) { return *this; }

  tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // Change notification from a dependent object; nothing by default.
  virtual void PLUGIN_API update(FUnknown* changedUnknown, int32 message);

  virtual ~FObject() = default;

  virtual bool isEqualInstance(FUnknown* other) { return static_cast<FUnknown*>(this) == other; }
  virtual FClassID isA() const { return FObject::getFClassID(); }
  virtual bool isA(FClassID s) const { return isTypeOf(s, false); }
  virtual bool isTypeOf(FClassID s, bool /*askBaseClass*/ = true) const { return classIDsEqual(s, getFClassID()); }

  // Tells dependents of a change; this layer keeps no dependents.
  virtual void changed(int32 msg = kChanged);
  virtual void deferUpdate(int32 msg = kChanged);

  int32 getRefCount() const { return ref_count_.load(); }
  FUnknown* unknownCast() { return this; }

  static FClassID getFClassID() { return "FObject"; }

 private:
  std::atomic<int32> ref_count_{1};
};

// Class-name operations of a class derived from FObject.
#define OBJ_METHODS(ClassName, BaseClass)                                                     \
  static ::Steinberg::FClassID getFClassID() { return #ClassName; }                           \
  ::Steinberg::FClassID isA() const override { return ClassName::getFClassID(); }             \
  bool isA(::Steinberg::FClassID s) const override { return isTypeOf(s, false); }             \
  bool isTypeOf(::Steinberg::FClassID s, bool askBaseClass = true) const override {           \
    return ::Steinberg::classIDsEqual(s, ClassName::getFClassID()) ||                         \
           (askBaseClass && BaseClass::isTypeOf(s, true));                                    \
  }

// queryInterface of a class that adds interfaces to its FObject base:
//   DEFINE_INTERFACES DEF_INTERFACE(IFoo) DEF_INTERFACE(IBar) END_DEFINE_INTERFACES(Base)
#define DEFINE_INTERFACES                                                                         \
  ::Steinberg::tresult PLUGIN_API queryInterface(const ::Steinberg::TUID _iid, void** obj) override { \
    if (!obj || !_iid) return ::Steinberg::kInvalidArgument;
#define DEF_INTERFACE(InterfaceName) QUERY_INTERFACE(_iid, obj, InterfaceName::iid, InterfaceName)
#define END_DEFINE_INTERFACES(BaseClass) \
  return BaseClass::queryInterface(_iid, obj); \
  }

// addRef and release of a class with several FUnknown bases go to the base's count.
#define REFCOUNT_METHODS(BaseClass)                                                   \
  ::Steinberg::uint32 PLUGIN_API addRef() override { return BaseClass::addRef(); }   \
  ::Steinberg::uint32 PLUGIN_API release() override { return BaseClass::release(); }

#define DELEGATE_REFCOUNT(BaseClass) REFCOUNT_METHODS(BaseClass)

#define FUNKNOWN_METHODS(InterfaceName, BaseClass) \
  DEFINE_INTERFACES                                \
  DEF_INTERFACE(InterfaceName)                     \
  END_DEFINE_INTERFACES(BaseClass)                 \
  REFCOUNT_METHODS(BaseClass)

#define FUNKNOWN_METHODS2(InterfaceName1, InterfaceName2, BaseClass) \
  DEFINE_INTERFACES                                                  \
  DEF_INTERFACE(InterfaceName1)                                      \
  DEF_INTERFACE(InterfaceName2)                                      \
  END_DEFINE_INTERFACES(BaseClass)                                   \
  REFCOUNT_METHODS(BaseClass)

}  // namespace Steinberg
