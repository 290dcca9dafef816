// A controller on the common base over the product's parameter set, with an
// editor type the tests can make, for everything that needs no chart.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controller/controller_traits.h"
#include "halvex/vst/controller_base.h"
#include "model/parameters.h"
#include "support/initialised_controller.h"
#include "vst3/editorview.h"

namespace controller_test {

class TestEditor : public Steinberg::Vst::EditorView {
 public:
  explicit TestEditor(Steinberg::Vst::EditController* controller) : EditorView(controller) {}
  void setParameter(Steinberg::Vst::ParamID tag, double value) { seen.emplace_back(tag, value); }
  std::vector<std::pair<Steinberg::Vst::ParamID, double>> seen;
};

class TestController
    : public halvex::vst::ControllerBase<TestController, orvanto::Parameters, TestEditor> {};

// A test controller initialised with a host context (support/initialised_controller.h).
using ControllerFixture = halvex::test::InitialisedControllerTest<TestController>;

}  // namespace controller_test
