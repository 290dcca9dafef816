#include "fuzz_module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace halvex::fuzz {

FuzzModule& FuzzModule::Get() {
  static FuzzModule* module = new FuzzModule();  // lives as long as the process
  return *module;
}

FuzzModule::FuzzModule() {
  std::string error;
  module_ = LoadedModule::load(ORVANTO_BUNDLE, &error);
  if (module_) factory_ = module_->createFactory();
  if (factory_ == nullptr) {
    std::fprintf(stderr, "fuzz: cannot load %s: %s\n", ORVANTO_BUNDLE, error.c_str());
    std::abort();
  }
  for (int32 i = 0; i < factory_->countClasses(); ++i) {
    PClassInfo info;
    if (factory_->getClassInfo(i, &info) == kResultOk && std::strncmp(info.category, "Audio Module Class", sizeof info.category) == 0) {
      std::memcpy(processor_cid_, info.cid, sizeof(TUID));
    }
  }
  host_ = new Vst::HostApplication("orvanto-fuzz");
}

std::unique_ptr<Vst::PlugInstance> FuzzModule::NewInstance() {
  std::string error;
  auto plug = Vst::PlugInstance::create(factory_, processor_cid_, static_cast<Vst::IHostApplication*>(host_),
                                        &handler_, &error);
  if (!plug) {
    std::fprintf(stderr, "fuzz: no instance: %s\n", error.c_str());
    std::abort();
  }
  return plug;
}

AEffect* FuzzModule::NewVst2Effect(audioMasterCallback host) {
  using MainProc = AEffect* (*)(audioMasterCallback);
  auto main_proc = reinterpret_cast<MainProc>(module_->symbol("VSTPluginMain"));
  return main_proc != nullptr ? main_proc(host) : nullptr;
}

}  // namespace halvex::fuzz
