// The program's server as a GoogleTest environment (the server itself needs
// no GoogleTest, so benchmarks use it too).
#include <gtest/gtest.h>

#include <string>

#include "support/xvfb.h"

namespace halvex::test {
namespace {

class XvfbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(StartXvfb(&error)) << error;
  }
  void TearDown() override { StopXvfb(); }
};

}  // namespace

void UseXvfb() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
}

}  // namespace halvex::test
