#pragma once
// A VST 2 effect over a VST 3 processor and its controller: the record a
// VST 2 host gets from VSTPluginMain.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vst3/hosting/plug_instance.h"
#include "vst3/vst2/aeffect.h"

namespace Steinberg {
namespace Vst {

class Vst2Wrapper : public IComponentHandler {
 public:
  // Takes over the caller's factory reference (released before returning).
  // Null when the classes cannot be made or set up.
  static Vst2Wrapper* create(IPluginFactory* factory, const TUID processor_cid, int32 vst2_id,
                             audioMasterCallback audio_master);

  AEffect* getAeffect() { return &effect_; }
  static Vst2Wrapper* fromEffect(AEffect* effect);

  // Runs once after effClose has destroyed the effect (the module leaves
  // what its entry entered).
  void setCloseHook(void (*hook)()) { close_hook_ = hook; }

  // IComponentHandler, for the controller.
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API beginEdit(ParamID id) override;
  tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override;
  tresult PLUGIN_API endEdit(ParamID id) override;
  tresult PLUGIN_API restartComponent(int32 flags) override;

  VstIntPtr dispatch(int32 opcode, int32 index, VstIntPtr value, void* ptr, float opt);
  void processReplacing(float** inputs, float** outputs, int32 frames);
  void setParameter(int32 index, float value);
  float getParameter(int32 index);

  int32 parameterCount() const { return static_cast<int32>(parameters_.size()); }

 private:
  Vst2Wrapper(audioMasterCallback audio_master);
  virtual ~Vst2Wrapper();
  bool init(IPluginFactory* factory, const TUID processor_cid, int32 vst2_id);
  bool setupProcessing();
  void setActive(bool active);
  void setProcessing(bool processing);
  int32 indexOf(ParamID id) const;
  void queueChange(ParamID id, ParamValue value);
  void fillContext(int32 frames);
  VstIntPtr getChunk(void** data);
  VstIntPtr setChunk(const void* data, VstIntPtr size);

  class HostContext;

  AEffect effect_{};
  audioMasterCallback audio_master_;
  HostContext* host_context_ = nullptr;
  std::unique_ptr<PlugInstance> plug_;
  void (*close_hook_)() = nullptr;

  struct Parameter {
    ParamID id;
    int32 flags;
  };
  std::vector<Parameter> parameters_;
  ParamID bypass_id_ = kNoParamId;

  std::string effect_name_;
  std::string vendor_;
  double sample_rate_ = 44100.0;
  int32 block_size_ = 1024;
  bool active_ = false;
  bool processing_ = false;
  int64 sample_position_ = 0;
  ProcessContext context_{};

  // Changes from setParameter and the controller, handed to the next block.
  std::mutex pending_mutex_;
  std::vector<std::pair<ParamID, ParamValue>> pending_;
  std::vector<std::pair<ParamID, ParamValue>> taken_;
  ParameterChanges* changes_ = nullptr;

  std::vector<uint8> chunk_;
};

}  // namespace Vst
}  // namespace Steinberg
