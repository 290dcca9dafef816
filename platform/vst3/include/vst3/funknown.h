#pragma once
// The reference-counted interface model: result codes, identifiers and FUnknown.

#include <atomic>
#include <cstring>

#include "vst3/ftypes.h"

namespace Steinberg {

using tresult = int32;

// Result codes keep each platform's own values: COM's on Windows, small
// numbers elsewhere. Compare against the names, never against numbers.
#if COM_COMPATIBLE
enum : tresult {
  kNoInterface = static_cast<tresult>(0x80004002L),
  kResultOk = static_cast<tresult>(0x00000000L),
  kResultTrue = kResultOk,
  kResultFalse = static_cast<tresult>(0x00000001L),
  kInvalidArgument = static_cast<tresult>(0x80070057L),
  kNotImplemented = static_cast<tresult>(0x80004001L),
  kInternalError = static_cast<tresult>(0x80004005L),
  kNotInitialized = static_cast<tresult>(0x8000FFFFL),
  kOutOfMemory = static_cast<tresult>(0x8007000EL),
};
#else
enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};
#endif

// 16 raw bytes as they travel through queryInterface and the factory.
using TUID = char[16];

namespace FUnknownPrivate {
inline bool iidEqual(const void* a, const void* b) { return std::memcmp(a, b, 16) == 0; }

// Lays out the four words of an identifier in the platform's byte order.
constexpr void MakeTuidBytes(char* out, uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
  auto byte = [](uint32 word, int shift) { return static_cast<char>(static_cast<uint8>(word >> shift)); };
#if COM_COMPATIBLE
  // COM order: l1 little-endian, then the two halves of l2 little-endian
  // (upper half first), then l3 and l4 big-endian.
  out[0] = byte(l1, 0);
  out[1] = byte(l1, 8);
  out[2] = byte(l1, 16);
  out[3] = byte(l1, 24);
  out[4] = byte(l2, 16);
  out[5] = byte(l2, 24);
  out[6] = byte(l2, 0);
  out[7] = byte(l2, 8);
#else
  out[0] = byte(l1, 24);
  out[1] = byte(l1, 16);
  out[2] = byte(l1, 8);
  out[3] = byte(l1, 0);
  out[4] = byte(l2, 24);
  out[5] = byte(l2, 16);
  out[6] = byte(l2, 8);
  out[7] = byte(l2, 0);
#endif
  out[8] = byte(l3, 24);
  out[9] = byte(l3, 16);
  out[10] = byte(l3, 8);
  out[11] = byte(l3, 0);
  out[12] = byte(l4, 24);
  out[13] = byte(l4, 16);
  out[14] = byte(l4, 8);
  out[15] = byte(l4, 0);
}
}  // namespace FUnknownPrivate

// A class or interface identifier. A plain value: ABI structs carry the raw
// TUID, never an FUID.
class FUID {
 public:
  constexpr FUID() : data{} {}
  constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) : data{} {
    FUnknownPrivate::MakeTuidBytes(data, l1, l2, l3, l4);
  }
  explicit FUID(const TUID uid) : data{} { std::memcpy(data, uid, 16); }

  static FUID fromTUID(const TUID uid) { return FUID(uid); }

  // True unless all 16 bytes are zero.
  bool isValid() const {
    for (char c : data) {
      if (c != 0) return true;
    }
    return false;
  }

  bool operator==(const FUID& other) const { return std::memcmp(data, other.data, 16) == 0; }
  bool operator!=(const FUID& other) const { return !(*this == other); }
  bool operator<(const FUID& other) const { return std::memcmp(data, other.data, 16) < 0; }

  // The raw bytes, usable wherever a TUID argument is expected.
  constexpr operator const char8*() const { return data; }
  const TUID& toTUID() const { return data; }
  void toTUID(TUID result) const { std::memcpy(result, data, 16); }

  uint32 getLong1() const;
  uint32 getLong2() const;
  uint32 getLong3() const;
  uint32 getLong4() const;
  void from4Int(uint32 l1, uint32 l2, uint32 l3, uint32 l4) { FUnknownPrivate::MakeTuidBytes(data, l1, l2, l3, l4); }
  void to4Int(uint32& l1, uint32& l2, uint32& l3, uint32& l4) const;

  // 32 upper-case hex digits of l1 l2 l3 l4 (the same text on every platform).
  using String = char8[33];
  void toString(char8* string) const;
  bool fromString(const char8* string);

  // Fills the identifier with random bytes.
  bool generate();

  TUID data;
};

// The root of all interfaces: no data, no virtual destructor.
class FUnknown {
 public:
  virtual tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) = 0;
  virtual uint32 PLUGIN_API addRef() = 0;
  virtual uint32 PLUGIN_API release() = 0;

  static constexpr FUID iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};
};

using FClassID = FIDString;

// Owning smart pointer for interfaces.
template <class I>
class IPtr {
 public:
  IPtr() = default;
  IPtr(I* ptr, bool add_ref = true) : ptr_(ptr) {
    if (ptr_ && add_ref) ptr_->addRef();
  }
  IPtr(const IPtr& other) : ptr_(other.ptr_) {
    if (ptr_) ptr_->addRef();
  }
  IPtr(IPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  template <class T>
  IPtr(const IPtr<T>& other) : ptr_(other.get()) {
    if (ptr_) ptr_->addRef();
  }
  ~IPtr() {
    if (ptr_) ptr_->release();
  }
  IPtr& operator=(I* ptr) {
    if (ptr != ptr_) {
      if (ptr) ptr->addRef();
      if (ptr_) ptr_->release();
      ptr_ = ptr;
    }
    return *this;
  }
  IPtr& operator=(const IPtr& other) { return *this = other.ptr_; }
  IPtr& operator=(IPtr&& other) noexcept {
    if (this != &other) {
      if (ptr_) ptr_->release();
      ptr_ = other.ptr_;
      other.ptr_ = nullptr;
    }
    return *this;
  }
  I* operator->() const { return ptr_; }
  I* get() const { return ptr_; }
  operator I*() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // Gives up ownership without releasing.
  I* take() {
    I* out = ptr_;
    ptr_ = nullptr;
    return out;
  }
  void reset(I* ptr = nullptr) { *this = ptr; }

 protected:
  I* ptr_ = nullptr;
};

// Takes over a reference that the caller already owns.
template <class I>
IPtr<I> owned(I* ptr) {
  return IPtr<I>(ptr, false);
}

// Asks an object for interface I; holds the reference queryInterface added.
template <class I>
class FUnknownPtr : public IPtr<I> {
 public:
  FUnknownPtr() = default;
  explicit FUnknownPtr(FUnknown* unknown) {
    if (unknown) {
      void* obj = nullptr;
      if (unknown->queryInterface(I::iid, &obj) == kResultOk) this->ptr_ = static_cast<I*>(obj);
    }
  }
  template <class T>
  explicit FUnknownPtr(const IPtr<T>& other) : FUnknownPtr(static_cast<FUnknown*>(other.get())) {}
};

// Reference counting for classes that implement interfaces directly.
#define DECLARE_FUNKNOWN_METHODS                                                  \
 public:                                                                          \
  ::Steinberg::tresult PLUGIN_API queryInterface(const ::Steinberg::TUID _iid, void** obj) override; \
  ::Steinberg::uint32 PLUGIN_API addRef() override;                               \
  ::Steinberg::uint32 PLUGIN_API release() override;                              \
                                                                                  \
 protected:                                                                       \
  std::atomic<::Steinberg::int32> funknown_ref_count_{1};                         \
                                                                                  \
 public:

#define IMPLEMENT_REFCOUNT(ClassName)                                                        \
  ::Steinberg::uint32 PLUGIN_API ClassName::addRef() {                                       \
    return static_cast<::Steinberg::uint32>(++funknown_ref_count_);                          \
  }                                                                                          \
  ::Steinberg::uint32 PLUGIN_API ClassName::release() {                                      \
    ::Steinberg::int32 count = --funknown_ref_count_;                                        \
    if (count == 0) {                                                                        \
      delete this;                                                                           \
      return 0;                                                                              \
    }                                                                                        \
    return static_cast<::Steinberg::uint32>(count);                                          \
  }

#define QUERY_INTERFACE(iid_arg, obj_arg, InterfaceIID, InterfaceName)               \
  if (::Steinberg::FUnknownPrivate::iidEqual(iid_arg, InterfaceIID)) {               \
    addRef();                                                                        \
    *(obj_arg) = static_cast<InterfaceName*>(this);                                  \
    return ::Steinberg::kResultOk;                                                   \
  }

// queryInterface for a class with one interface (and FUnknown).
#define IMPLEMENT_QUERYINTERFACE(ClassName, InterfaceName, ClassIID)                             \
  ::Steinberg::tresult PLUGIN_API ClassName::queryInterface(const ::Steinberg::TUID _iid, void** obj) { \
    QUERY_INTERFACE(_iid, obj, ::Steinberg::FUnknown::iid, InterfaceName)                         \
    QUERY_INTERFACE(_iid, obj, ClassIID, InterfaceName)                                           \
    *obj = nullptr;                                                                              \
    return ::Steinberg::kNoInterface;                                                            \
  }

#define IMPLEMENT_FUNKNOWN_METHODS(ClassName, InterfaceName, ClassIID) \
  IMPLEMENT_REFCOUNT(ClassName)                                        \
  IMPLEMENT_QUERYINTERFACE(ClassName, InterfaceName, ClassIID)

}  // namespace Steinberg
