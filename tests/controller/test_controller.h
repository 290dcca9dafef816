// A controller on the common base over the product's parameter set, with an
// editor type the tests can make, for everything that needs no chart.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controller/controller_traits.h"
#include "halvex/vst/controller_base.h"
#include "model/parameters.h"
#include "vst3/editorview.h"
#include "vst3/hosting/hosting.h"

namespace controller_test {

class TestEditor : public Steinberg::Vst::EditorView {
 public:
  explicit TestEditor(Steinberg::Vst::EditController* controller) : EditorView(controller) {}
  void setParameter(Steinberg::Vst::ParamID tag, double value) { seen.emplace_back(tag, value); }
  std::vector<std::pair<Steinberg::Vst::ParamID, double>> seen;
};

class TestController
    : public halvex::vst::ControllerBase<TestController, orvanto::Parameters, TestEditor> {};

// A test controller initialised with a host context; at the end it is
// terminated and its last reference must be the test's.
class ControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    controller_ = new TestController;
    host_ = new Steinberg::Vst::HostApplication;
    ASSERT_EQ(controller_->initialize(host_), Steinberg::kResultOk);
  }
  void TearDown() override {
    controller_->terminate();
    EXPECT_EQ(controller_->release(), 0u);
    host_->release();
  }
  TestController* controller_ = nullptr;
  Steinberg::Vst::HostApplication* host_ = nullptr;
};

}  // namespace controller_test
