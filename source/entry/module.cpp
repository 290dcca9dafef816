#include "entry/module.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "entry/module_texts.h"
#include "processor/class_ids.h"
#include "vst3/ivstaudioprocessor.h"
#include "vst3/vst2/vst2wrapper.h"
#include "vstgui/gdiplusglobals.h"

namespace orvanto {

Steinberg::FUnknown* CreateProcessorInstance(void* context);
Steinberg::FUnknown* CreateControllerInstance(void* context);

namespace {

std::mutex entry_mutex;
int entry_count = 0;

void DeinitModuleHook() { DeinitModule(); }

}  // namespace

bool InitModule() {
  VSTGUI::GDIPlusGlobals::enter();
  return true;
}

bool DeinitModule() {
  VSTGUI::GDIPlusGlobals::exit();
  return true;
}

bool EnterModule() {
  std::lock_guard<std::mutex> lock(entry_mutex);
  if (++entry_count == 1) return InitModule();
  return true;
}

bool LeaveModule() {
  std::lock_guard<std::mutex> lock(entry_mutex);
  if (entry_count <= 0) return false;
  if (--entry_count == 0) return DeinitModule();
  return true;
}

int ModuleEntryCount() {
  std::lock_guard<std::mutex> lock(entry_mutex);
  return entry_count;
}

Steinberg::CPluginFactory* CreatePluginFactory() {
  using namespace Steinberg;
  std::string vendor = FactoryVendorText();
  std::string url = FactoryUrlText();
  std::string email = FactoryEmailText();
  PFactoryInfo info(vendor.c_str(), url.c_str(), email.c_str(), PFactoryInfo::kUnicode);
  // Released again if building the class entries throws.
  auto release = [](CPluginFactory* f) { f->release(); };
  std::unique_ptr<CPluginFactory, decltype(release)> factory(new CPluginFactory(info), release);

  std::string version = PluginVersionText();
  std::string sdk_version = SdkVersionText();
  std::string processor_name = PluginName();
  std::string controller_name = ControllerClassName();

  FUID processor_cid = ProcessorClassId();
  PClassInfo2 processor(processor_cid.data, PClassInfo::kManyInstances, AudioEffectCategory().c_str(),
                        processor_name.c_str(), Vst::kDistributable, ProcessorSubCategories().c_str(), "",
                        version.c_str(), sdk_version.c_str());
  factory->registerClass(&processor, &CreateProcessorInstance);

  FUID controller_cid = ControllerClassId();
  PClassInfo2 controller(controller_cid.data, PClassInfo::kManyInstances, ControllerCategory().c_str(),
                         controller_name.c_str(), 0, "", "", version.c_str(), sdk_version.c_str());
  factory->registerClass(&controller, &CreateControllerInstance);
  return factory.release();
}

AEffect* Vst2Main(audioMasterCallback audio_master) {
  if (audio_master == nullptr) return nullptr;
  if (audio_master(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  if (!InitModule()) return nullptr;
  Steinberg::FUID cid = ProcessorClassId();
  Steinberg::Vst::Vst2Wrapper* effect =
      Steinberg::Vst::Vst2Wrapper::create(CreatePluginFactory(), cid.data, Vst2UniqueId(), audio_master);
  if (effect == nullptr) {
    DeinitModule();
    return nullptr;
  }
  // What this entry entered is left when the host closes the effect.
  effect->setCloseHook(&DeinitModuleHook);
  return effect->getAeffect();
}

}  // namespace orvanto
