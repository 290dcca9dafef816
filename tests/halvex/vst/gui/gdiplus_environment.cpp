// GDI+ runs for the whole test program, entered as the module enters it.
#include <gtest/gtest.h>

#include "vstgui/gdiplusglobals.h"

namespace {

class GdiplusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { VSTGUI::GDIPlusGlobals::enter(); }
  void TearDown() override { VSTGUI::GDIPlusGlobals::exit(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace
