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

// A component handler that accepts everything.
class AcceptingHandler : public Steinberg::Vst::IComponentHandler {
 public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
};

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
  AcceptingHandler handler_;
};

}  // namespace halvex::fuzz
