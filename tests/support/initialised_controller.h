// A test fixture holding an edit controller initialised with a host context.
// At the end the controller is terminated and its last reference must be the
// test's, so every test also checks that nothing kept the controller.
#pragma once

#include <gtest/gtest.h>

#include "vst3/hosting/hosting.h"

namespace halvex::test {

template <class Controller>
class InitialisedControllerTest : public ::testing::Test {
 protected:
  // The controller under test; a fixture hides this to build it otherwise.
  virtual Controller* MakeController() { return new Controller; }

  void SetUp() override {
    controller_ = MakeController();
    host_ = new Steinberg::Vst::HostApplication;
    ASSERT_EQ(controller_->initialize(host_), Steinberg::kResultOk);
  }
  void TearDown() override {
    controller_->terminate();
    EXPECT_EQ(controller_->release(), 0u);
    host_->release();
  }

  Controller* controller_ = nullptr;
  Steinberg::Vst::HostApplication* host_ = nullptr;
};

}  // namespace halvex::test
