#pragma once
// The plug-in factory: a list of class entries, each with its create function.

#include <atomic>
#include <vector>

#include "vst3/iplugview.h"
#include "vst3/ipluginbase.h"

namespace Steinberg {

class CPluginFactory : public IPluginFactory3 {
 public:
  // Makes a new object and returns one reference to the interface it chooses
  // (queried again for the requested interface, then released).
  using CreateFunction = FUnknown* (*)(void* context);

  // Starts with reference count 1 and no classes.
  explicit CPluginFactory(const PFactoryInfo& info);
  virtual ~CPluginFactory();

  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  bool registerClass(const PClassInfo* info, CreateFunction create, void* context = nullptr);
  bool registerClass(const PClassInfo2* info, CreateFunction create, void* context = nullptr);
  bool registerClass(const PClassInfoW* info, CreateFunction create, void* context = nullptr);
  bool isClassRegistered(const FUID& cid) const;

  // FUnknown
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // IPluginFactory
  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
  int32 PLUGIN_API countClasses() override;
  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
  tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;

  // IPluginFactory2
  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;

  // IPluginFactory3
  tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  // On Linux keeps the context's run loop for the module's views (true when
  // it has one); elsewhere not implemented.
  tresult PLUGIN_API setHostContext(FUnknown* context) override;

  // The run loop the host context of the module's factory offers; null for none.
  static IPtr<Linux::IRunLoop> hostRunLoop();

  uint32 referenceCount() const { return ref_count_.load(); }

 private:
  struct Entry {
    PClassInfo2 info2;
    PClassInfoW infoW;
    CreateFunction create;
    void* context;
  };

  std::atomic<uint32> ref_count_{1};
  PFactoryInfo factory_info_;
  std::vector<Entry> classes_;
};

}  // namespace Steinberg
