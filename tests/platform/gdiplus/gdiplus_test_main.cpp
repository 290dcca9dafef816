// GDI+ is started once for the whole test binary.
#include <gdiplus.h>
#include <gtest/gtest.h>

#include "gdiplus_test_support.h"

// Starts GDI+ before the tests and shuts it down after them, with whichever token the shared
// function-local static holds by then.
ULONG_PTR& gdiplus_test::EnvironmentToken() {
  static ULONG_PTR token = 0;
  return token;
}

namespace {

class GdiplusEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus_test::EnvironmentToken(), &input, nullptr));
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(gdiplus_test::EnvironmentToken()); }
};

// Registered during static initialisation, so before RUN_ALL_TESTS; googletest owns and deletes
// the object.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace
