// The built module, loaded once per fuzzing process through its exports, as
// a host loads it; instances made from its factory the way hosts make them.
#pragma once

#include <memory>

#include "vst3/hosting/hosting.h"
#include "vst3/hosting/module_loader.h"
#include "vst3/hosting/plug_instance.h"
#include "vst3/ivsteditcontroller.h"
#include "vst3/vst2/aeffect.h"

namespace halvex::fuzz {

class FuzzModule {
 public:
  // Loads the bundle on the first call; aborts when it cannot.
  static FuzzModule& Get();

  // A processor with its controller, initialized and connected, not set up.
  std::unique_ptr<Steinberg::Vst::PlugInstance> NewInstance();
  // The VST 2 entry.
  AEffect* NewVst2Effect(audioMasterCallback host);

 private:
  FuzzModule();
  std::unique_ptr<Steinberg::LoadedModule> module_;
  Steinberg::IPluginFactory* factory_ = nullptr;
  Steinberg::TUID processor_cid_{};
  Steinberg::Vst::HostApplication* host_ = nullptr;
  Steinberg::Vst::ComponentHandler handler_;
};

}  // namespace halvex::fuzz
