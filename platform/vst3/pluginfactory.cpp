#include "vst3/pluginfactory.h"

#include <cstring>

namespace Steinberg {
namespace {

void Narrow(char8* dst, const char16* src, std::size_t size) {
  std::size_t i = 0;
  for (; i + 1 < size && src[i] != 0; ++i) dst[i] = src[i] < 0x80 ? static_cast<char8>(src[i]) : '?';
  for (; i < size; ++i) dst[i] = 0;
}

}  // namespace

namespace {

// One factory per module: its host context's run loop serves every view. A
// plain counted pointer, released with the factory, never at module unload
// when the host's object may be gone.
Linux::IRunLoop*& ContextRunLoop() {
  static Linux::IRunLoop* run_loop = nullptr;
  return run_loop;
}

void SetContextRunLoop(Linux::IRunLoop* run_loop) {
  if (run_loop != nullptr) run_loop->addRef();
  if (ContextRunLoop() != nullptr) ContextRunLoop()->release();
  ContextRunLoop() = run_loop;
}

}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factory_info_(info) {}

CPluginFactory::~CPluginFactory() { SetContextRunLoop(nullptr); }

bool CPluginFactory::registerClass(const PClassInfo* info, CreateFunction create, void* context) {
  if (info == nullptr || create == nullptr) return false;
  PClassInfo2 info2(info->cid, info->cardinality, info->category, info->name, 0, "", "", "", "");
  return registerClass(&info2, create, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction create, void* context) {
  if (info == nullptr || create == nullptr) return false;
  Entry entry{*info, PClassInfoW(), create, context};
  entry.infoW.fromAscii(*info);
  classes_.push_back(entry);
  return true;
}

bool CPluginFactory::registerClass(const PClassInfoW* info, CreateFunction create, void* context) {
  if (info == nullptr || create == nullptr) return false;
  Entry entry{PClassInfo2(), *info, create, context};
  std::memcpy(entry.info2.cid, info->cid, sizeof(TUID));
  entry.info2.cardinality = info->cardinality;
  std::memcpy(entry.info2.category, info->category, sizeof(info->category));
  Narrow(entry.info2.name, info->name, PClassInfo::kNameSize);
  entry.info2.classFlags = info->classFlags;
  std::memcpy(entry.info2.subCategories, info->subCategories, sizeof(info->subCategories));
  Narrow(entry.info2.vendor, info->vendor, PClassInfo2::kVendorSize);
  Narrow(entry.info2.version, info->version, PClassInfo2::kVersionSize);
  Narrow(entry.info2.sdkVersion, info->sdkVersion, PClassInfo2::kVersionSize);
  classes_.push_back(entry);
  return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const {
  for (const Entry& entry : classes_) {
    if (FUnknownPrivate::iidEqual(entry.info2.cid, cid.data)) return true;
  }
  return false;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) ||
      FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid)) {
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() { return ++ref_count_; }

uint32 PLUGIN_API CPluginFactory::release() {
  uint32 left = --ref_count_;
  if (left == 0) delete this;
  return left;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  std::memcpy(info, &factory_info_, sizeof(PFactoryInfo));
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() { return static_cast<int32>(classes_.size()); }

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return kInvalidArgument;
  const PClassInfo2& source = classes_[static_cast<std::size_t>(index)].info2;
  std::memcpy(info->cid, source.cid, sizeof(TUID));
  info->cardinality = source.cardinality;
  std::memcpy(info->category, source.category, sizeof(info->category));
  std::memcpy(info->name, source.name, sizeof(info->name));
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return kInvalidArgument;
  std::memcpy(info, &classes_[static_cast<std::size_t>(index)].info2, sizeof(PClassInfo2));
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  if (info == nullptr || index < 0 || index >= countClasses()) return kInvalidArgument;
  std::memcpy(info, &classes_[static_cast<std::size_t>(index)].infoW, sizeof(PClassInfoW));
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr) return kInvalidArgument;
  for (const Entry& entry : classes_) {
    if (!FUnknownPrivate::iidEqual(entry.info2.cid, cid)) continue;
    FUnknown* instance = entry.create(entry.context);
    if (instance == nullptr) return kOutOfMemory;
    void* answer = nullptr;
    tresult result = instance->queryInterface(reinterpret_cast<const char8*>(iid), &answer);
    instance->release();
    if (result != kResultOk || answer == nullptr) {
      *obj = nullptr;
      return kNoInterface;
    }
    *obj = answer;
    return kResultOk;
  }
  return kNoInterface;
}

// No run loop is needed: the module starts no timers of the host's.
tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context) {
#if SMTG_OS_LINUX
  FUnknownPtr<Linux::IRunLoop> run_loop(context);
  SetContextRunLoop(run_loop.get());
  return run_loop ? kResultTrue : kResultFalse;
#else
  (void)context;
  return kNotImplemented;
#endif
}

IPtr<Linux::IRunLoop> CPluginFactory::hostRunLoop() { return ContextRunLoop(); }

}  // namespace Steinberg
