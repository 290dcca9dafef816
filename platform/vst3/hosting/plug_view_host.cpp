#include "vst3/hosting/plug_view_host.h"

namespace Steinberg {

tresult PlugViewHost::attach(IPlugView* view, IPlugFrame* frame, void* parent, FIDString type) {
  if (view == nullptr || view_ != nullptr) return kInvalidArgument;
  if (view->isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
  view->setFrame(frame);
  const tresult result = view->attached(parent, type);
  if (result != kResultTrue) {
    view->setFrame(nullptr);
    return result;
  }
  view->addRef();
  view_ = view;
  return result;
}

tresult PlugViewHost::remove() {
  if (view_ == nullptr) return kResultFalse;
  IPlugView* view = view_;
  view_ = nullptr;
  view->setFrame(nullptr);
  const tresult result = view->removed();
  view->release();
  return result;
}

}  // namespace Steinberg
