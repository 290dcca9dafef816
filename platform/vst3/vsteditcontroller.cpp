#include "vst3/vsteditcontroller.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

EditController::EditController() = default;

EditController::~EditController() = default;

tresult EditController::beginEdit(ParamID tag) {
  return componentHandler ? componentHandler->beginEdit(tag) : kResultFalse;
}

tresult EditController::performEdit(ParamID tag, ParamValue valueNormalized) {
  return componentHandler ? componentHandler->performEdit(tag, valueNormalized) : kResultFalse;
}

tresult EditController::endEdit(ParamID tag) {
  return componentHandler ? componentHandler->endEdit(tag) : kResultFalse;
}

tresult EditController::startGroupEdit() { return kNotImplemented; }

tresult EditController::finishGroupEdit() { return kNotImplemented; }

void EditController::editorDestroyed(EditorView*) {}

void EditController::editorAttached(EditorView*) {}

void EditController::editorRemoved(EditorView*) {}

tresult PLUGIN_API EditController::initialize(FUnknown* context) { return ComponentBase::initialize(context); }

tresult PLUGIN_API EditController::terminate() {
  parameters.removeAll();
  componentHandler = nullptr;
  return ComponentBase::terminate();
}

tresult PLUGIN_API EditController::setComponentState(IBStream*) { return kNotImplemented; }

tresult PLUGIN_API EditController::setState(IBStream*) { return kNotImplemented; }

tresult PLUGIN_API EditController::getState(IBStream*) { return kNotImplemented; }

int32 PLUGIN_API EditController::getParameterCount() { return parameters.getParameterCount(); }

tresult PLUGIN_API EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
  Parameter* p = parameters.getParameterByIndex(paramIndex);
  if (!p) return kResultFalse;
  info = p->getInfo();
  return kResultOk;
}

tresult PLUGIN_API EditController::getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                                         String128 string) {
  Parameter* p = parameters.getParameter(tag);
  if (!p || !string) return kResultFalse;
  p->toString(valueNormalized, string);
  return kResultOk;
}

tresult PLUGIN_API EditController::getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized) {
  Parameter* p = parameters.getParameter(tag);
  if (!p) return kResultFalse;
  return p->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue PLUGIN_API EditController::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized) {
  Parameter* p = parameters.getParameter(tag);
  return p ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API EditController::plainParamToNormalized(ParamID tag, ParamValue plainValue) {
  Parameter* p = parameters.getParameter(tag);
  return p ? p->toNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API EditController::getParamNormalized(ParamID tag) {
  Parameter* p = parameters.getParameter(tag);
  return p ? p->getNormalized() : 0.0;
}

tresult PLUGIN_API EditController::setParamNormalized(ParamID tag, ParamValue value) {
  Parameter* p = parameters.getParameter(tag);
  if (!p) return kResultFalse;
  p->setNormalized(value);
  return kResultOk;
}

tresult PLUGIN_API EditController::setComponentHandler(IComponentHandler* handler) {
  componentHandler = handler;
  return kResultOk;
}

IPlugView* PLUGIN_API EditController::createView(FIDString) { return nullptr; }

tresult PLUGIN_API EditController::setKnobMode(KnobMode mode) {
  knobMode_ = mode;
  return kResultOk;
}

tresult PLUGIN_API EditController::openHelp(TBool) { return kResultFalse; }

tresult PLUGIN_API EditController::openAboutBox(TBool) { return kResultFalse; }

tresult PLUGIN_API EditController::queryInterface(const TUID _iid, void** obj) {
  if (!obj) return kInvalidArgument;
  QUERY_INTERFACE(_iid, obj, IEditController::iid, IEditController)
  QUERY_INTERFACE(_iid, obj, IEditController2::iid, IEditController2)
  return ComponentBase::queryInterface(_iid, obj);
}

}  // namespace Vst
}  // namespace Steinberg
