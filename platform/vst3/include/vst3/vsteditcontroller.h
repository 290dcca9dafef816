#pragma once
// The edit-controller base: parameter container, the host's component
// handler, the connection point of ComponentBase and the editor-view hooks.

#include "vst3/ivsteditcontroller.h"
#include "vst3/vstcomponentbase.h"
#include "vst3/vstparameters.h"

namespace Steinberg {
namespace Vst {

class EditorView;

class EditController : public ComponentBase, public IEditController, public IEditController2 {
 public:
  EditController();
  ~EditController() override;

  // Parameter gestures go to the host's handler; without one they give kResultFalse.
  virtual tresult beginEdit(ParamID tag);
  virtual tresult performEdit(ParamID tag, ParamValue valueNormalized);
  virtual tresult endEdit(ParamID tag);
  // Group edits need the host's second handler interface, which this layer
  // does not ask for: kNotImplemented.
  virtual tresult startGroupEdit();
  virtual tresult finishGroupEdit();

  // Called by EditorView from its destructor, when it is attached to a host
  // window and when it is removed from it.
  virtual void editorDestroyed(EditorView* editor);
  virtual void editorAttached(EditorView* editor);
  virtual void editorRemoved(EditorView* editor);

  IComponentHandler* getComponentHandler() const { return componentHandler.get(); }
  Parameter* getParameterObject(ParamID tag) const { return parameters.getParameter(tag); }

  // IPluginBase
  tresult PLUGIN_API initialize(FUnknown* context) override;
  // Drops the parameters and the handler, then the host context and peer.
  tresult PLUGIN_API terminate() override;

  // IEditController
  tresult PLUGIN_API setComponentState(IBStream* state) override;
  tresult PLUGIN_API setState(IBStream* state) override;
  tresult PLUGIN_API getState(IBStream* state) override;
  int32 PLUGIN_API getParameterCount() override;
  tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
  tresult PLUGIN_API getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 string) override;
  tresult PLUGIN_API getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized) override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID tag, ParamValue valueNormalized) override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID tag, ParamValue plainValue) override;
  // The stored value, or 0 for an unknown tag.
  ParamValue PLUGIN_API getParamNormalized(ParamID tag) override;
  // Stores the value kept within [0, 1] (NaN gives 1); kResultFalse for an unknown tag.
  tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override;
  // Keeps one counted reference to the handler (null drops it).
  tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
  // No view of its own.
  IPlugView* PLUGIN_API createView(FIDString name) override;

  // IEditController2
  tresult PLUGIN_API setKnobMode(KnobMode mode) override;
  tresult PLUGIN_API openHelp(TBool onlyCheck) override;
  tresult PLUGIN_API openAboutBox(TBool onlyCheck) override;

  KnobMode getKnobMode() const { return knobMode_; }

  OBJ_METHODS(EditController, ComponentBase)
  tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override;
  REFCOUNT_METHODS(ComponentBase)

 protected:
  ParameterContainer parameters;
  IPtr<IComponentHandler> componentHandler;

 private:
  KnobMode knobMode_ = kCircularMode;
};

}  // namespace Vst
}  // namespace Steinberg
