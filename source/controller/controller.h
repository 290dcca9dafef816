// The plug-in's edit controller: the common controller with the chart state
// that turns the processor's analysis frames into the editor's chart.
#pragma once

#include "chart/chart_state.h"
#include "controller/controller_traits.h"
#include "halvex/vst/controller_base.h"
#include "model/parameters.h"
#include "vst3/editorview.h"

namespace orvanto {

// The editor views the controller keeps track of. No view of this type is
// made yet: createView answers no view until the product's editor exists.
class ControllerEditor : public Steinberg::Vst::EditorView {
 public:
  using EditorView::EditorView;
  virtual void setParameter(Steinberg::Vst::ParamID tag, double value) = 0;
};

class Controller : public halvex::vst::ControllerBase<Controller, Parameters, ControllerEditor> {
 public:
  Controller();
  // Tests hold the worker back or watch each frame through the options.
  explicit Controller(ChartState::Options options);
  // The chart worker is joined before anything else goes.
  ~Controller() override;

  // Defined by the module entry.
  static Steinberg::FUnknown* createInstance(void* context);

  // "u0" frames go to the chart queue; every other id to the common controller.
  Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

  ChartState& chartState() { return chart_state_; }

 private:
  ChartState chart_state_;
};

}  // namespace orvanto
