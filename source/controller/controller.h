// The plug-in's edit controller: the common controller with the chart state
// that turns the processor's analysis frames into the editor's chart.
#pragma once

#include "chart/chart_state.h"
#include "controller/controller_traits.h"
#include "halvex/vst/controller_base.h"
#include "halvex/vst/gui/editor_base.h"
#include "model/parameters.h"
#include "vst3/editorview.h"

namespace orvanto {

// The open editors: every editor the controller makes derives from it.
using EditorBaseType = halvex::vst::EditorBase<Parameters>;

class Controller;

// Makes the product's editor for the controller. Defined by the editor
// library: the controller reaches the editor only through this and through
// the framework's editor list.
Steinberg::IPlugView* CreateEditorView(Controller& controller);

class Controller : public halvex::vst::ControllerBase<Controller, Parameters, EditorBaseType> {
 public:
  Controller();
  // Tests hold the worker back or watch each frame through the options.
  explicit Controller(ChartState::Options options);
  // The chart worker is joined before anything else goes.
  ~Controller() override;

  // Defined by the module entry.
  static Steinberg::FUnknown* createInstance(void* context);

  // The view type "editor" gives a new editor; any other name, or none, no view.
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

  // "u0" frames go to the chart queue; every other id to the common controller.
  Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

  ChartState& chartState() { return chart_state_; }

 private:
  ChartState chart_state_;
};

}  // namespace orvanto
