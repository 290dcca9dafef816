#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/module.h"
#include "support/allocation_counter.h"
#include "processor/class_ids.h"
#include "vst3/ivstaudioprocessor.h"
#include "vst3/ivstcomponent.h"
#include "vst3/ivsteditcontroller.h"
#include "vstgui/gdiplusglobals.h"

using namespace Steinberg;

namespace {

std::string Field(const char8* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(field, n);
}

bool AllZero(const char8* field, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    if (field[i] != 0) return false;
  }
  return true;
}

TEST(Factory, EachCallMakesANewFactoryWithOneReference) {
  CPluginFactory* a = orvanto::CreatePluginFactory();
  CPluginFactory* b = orvanto::CreatePluginFactory();
  ASSERT_NE(a, b);
  EXPECT_EQ(a->referenceCount(), 1u);
  EXPECT_EQ(b->referenceCount(), 1u);
  EXPECT_EQ(a->countClasses(), 2);
  EXPECT_EQ(b->countClasses(), 2);
  EXPECT_EQ(a->release(), 0u);
  EXPECT_EQ(b->release(), 0u);
}

TEST(Factory, AFailureWhileBuildingTheClassEntriesLeavesNothing) {
  if (!halvex::test::CanFailAllocations()) GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail";
  orvanto::CreatePluginFactory()->release();  // first-use statics
  // The runtime keeps what its first exception sets up (on Windows the
  // unwinder's sorted tables): one thrown before counting.
  try {
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  // Fail each allocation of the build in turn, until one build gets through.
  int failures = 0;
  for (std::int64_t successes = 0; successes < 10000; ++successes) {
    const std::int64_t live = halvex::test::LiveAllocations();
    CPluginFactory* factory = nullptr;
    halvex::test::FailNewAfter(successes);
    try {
      factory = orvanto::CreatePluginFactory();
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    halvex::test::FailNewAfter(-1);
    if (factory != nullptr) {
      EXPECT_EQ(factory->countClasses(), 2);
      factory->release();
      EXPECT_EQ(halvex::test::LiveAllocations(), live);
      break;
    }
    EXPECT_EQ(halvex::test::LiveAllocations(), live) << "after failing allocation " << successes;
  }
  EXPECT_GT(failures, 2);
}

TEST(Factory, InfoAndClassEntries) {
  CPluginFactory* factory = orvanto::CreatePluginFactory();
  PFactoryInfo info;
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_EQ(info.flags, 16);
  EXPECT_FALSE(Field(info.vendor, sizeof(info.vendor)).empty());

  struct Expected {
    const char* name;
    const char* category;
    uint32 flags;
    bool sub_categories_empty;
    FUID cid;
  };
  const Expected expected[] = {
      {"OrvantoDemo", "Audio Module Class", 1, false, orvanto::ProcessorClassId()},
      {"OrvantoDemoController", "Component Controller Class", 0, true, orvanto::ControllerClassId()},
  };
  for (int32 i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    PClassInfo2 entry;
    ASSERT_EQ(factory->getClassInfo2(i, &entry), kResultOk);
    EXPECT_EQ(Field(entry.name, sizeof(entry.name)), expected[i].name);
    EXPECT_EQ(Field(entry.category, sizeof(entry.category)), expected[i].category);
    EXPECT_EQ(entry.classFlags, expected[i].flags);
    EXPECT_EQ(entry.cardinality, 0x7FFFFFFF);
    EXPECT_TRUE(AllZero(entry.vendor, sizeof(entry.vendor)));
    EXPECT_EQ(AllZero(entry.subCategories, sizeof(entry.subCategories)), expected[i].sub_categories_empty);
    EXPECT_EQ(std::memcmp(entry.cid, expected[i].cid.data, 16), 0);
    EXPECT_FALSE(Field(entry.version, sizeof(entry.version)).empty());
    PClassInfoW wide;
    ASSERT_EQ(factory->getClassInfoUnicode(i, &wide), kResultOk);
    EXPECT_EQ(wide.name[0], static_cast<char16>('O'));
  }
  PClassInfo2 none;
  EXPECT_EQ(factory->getClassInfo2(2, &none), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo2(-1, &none), kInvalidArgument);
  factory->release();
}

TEST(Factory, ProcessorReportsTheControllerClassAndCreateChecksIds) {
  CPluginFactory* factory = orvanto::CreatePluginFactory();
  FUID processor_cid = orvanto::ProcessorClassId();
  void* object = nullptr;
  ASSERT_EQ(factory->createInstance(processor_cid.data, Vst::IComponent::iid.data, &object), kResultOk);
  auto* component = static_cast<Vst::IComponent*>(object);
  TUID controller_cid{};
  ASSERT_EQ(component->getControllerClassId(controller_cid), kResultOk);
  EXPECT_EQ(std::memcmp(controller_cid, orvanto::ControllerClassId().data, 16), 0);
  // The processor is not its own controller.
  void* controller = nullptr;
  EXPECT_NE(component->queryInterface(Vst::IEditController::iid.data, &controller), kResultOk);
  EXPECT_EQ(component->release(), 0u);

  object = nullptr;
  ASSERT_EQ(factory->createInstance(orvanto::ControllerClassId().data, Vst::IEditController::iid.data, &object),
            kResultOk);
  EXPECT_EQ(static_cast<Vst::IEditController*>(object)->release(), 0u);

  // Unknown class and unsupported interface give no object.
  object = reinterpret_cast<void*>(1);
  FUID unknown(1, 2, 3, 4);
  EXPECT_EQ(factory->createInstance(unknown.data, Vst::IComponent::iid.data, &object), kNoInterface);
  EXPECT_EQ(object, nullptr);
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->createInstance(orvanto::ControllerClassId().data, Vst::IComponent::iid.data, &object),
            kNoInterface);
  EXPECT_EQ(object, nullptr);
  factory->release();
}

TEST(Module, EntryAndExitAreCounted) {
  ASSERT_EQ(orvanto::ModuleEntryCount(), 0);
  EXPECT_FALSE(orvanto::LeaveModule());
  int before = VSTGUI::GDIPlusGlobals::useCount();
  EXPECT_TRUE(orvanto::EnterModule());
  EXPECT_TRUE(orvanto::EnterModule());
  EXPECT_EQ(VSTGUI::GDIPlusGlobals::useCount(), before + 1);
  EXPECT_TRUE(orvanto::LeaveModule());
  EXPECT_EQ(VSTGUI::GDIPlusGlobals::useCount(), before + 1);
  EXPECT_TRUE(orvanto::LeaveModule());
  EXPECT_EQ(VSTGUI::GDIPlusGlobals::useCount(), before);
  EXPECT_FALSE(orvanto::LeaveModule());
}

TEST(Module, Vst2EntryRefusesAHostWithoutVersion) {
  auto no_version = [](AEffect*, int32, int32, VstIntPtr, void*, float) -> VstIntPtr { return 0; };
  int before = VSTGUI::GDIPlusGlobals::useCount();
  EXPECT_EQ(orvanto::Vst2Main(no_version), nullptr);
  EXPECT_EQ(orvanto::Vst2Main(nullptr), nullptr);
  EXPECT_EQ(VSTGUI::GDIPlusGlobals::useCount(), before);
}

}  // namespace
