// The host context menu on a right click: the host's menu for the clicked
// parameter with the editor's two entries, and every way it is not offered.
#include <gtest/gtest.h>

#include <memory>

#include <windows.h>

#include "editor_test_support.h"
#include "support/executable_name.h"
#include "vstgui/cknob.h"

using namespace editor_test;

namespace {

std::string Title(const IContextMenuItem& item) { return Utf8FromString16(item.name); }

class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OverrideExecutableFileName("/usr/bin/some-host");
    controller_ = new TestController(&log_);
    editor_ = new TestEditor(controller_, &log_);
    ASSERT_TRUE(editor_->open(&window_));
    knob_ = new VSTGUI::CKnob(VSTGUI::CRect(0, 0, 100, 100), editor_, 4, nullptr, nullptr);
    editor_->addNamedView("knob", knob_);
  }
  void TearDown() override {
    controller_->setComponentHandler(nullptr);
    editor_->close();
    editor_->release();
    controller_->release();
    OverrideExecutableFileName(nullptr);
  }
  // A handler set on the controller; it outlives the controller's reference.
  TestHandler& useHandler(bool with_menus = true) {
    handlers_.push_back(std::make_unique<TestHandler>(&handler_log_, with_menus));
    controller_->setComponentHandler(handlers_.back().get());
    return *handlers_.back();
  }
  void moveMouse(double x, double y) {
    VSTGUI::CPoint where(x, y);
    editor_->frame()->onMouseMoved(where, 0);
  }

  std::vector<std::unique_ptr<TestHandler>> handlers_;
  std::vector<std::string> handler_log_;
  std::vector<std::string> log_;
  TestController* controller_ = nullptr;
  TestEditor* editor_ = nullptr;
  VSTGUI::CKnob* knob_ = nullptr;
  int window_ = 0;
};

}  // namespace

TEST_F(ContextMenuTest, RightClickOpensTheHostMenuWithTheTwoEntries) {
  TestHandler& handler = useHandler();
  const uint32 handler_references = handler.references;
  moveMouse(12.9, 7.2);

  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 1);
  ASSERT_EQ(handler.menu_ids, std::vector<int64>{4});
  EXPECT_EQ(handler.menu_views[0], static_cast<IPlugView*>(editor_));
  ASSERT_EQ(handler.menu.items.size(), 2u);
  EXPECT_EQ(handler.menu.items[0].tag, 1004);
  EXPECT_EQ(handler.menu.items[1].tag, 2004);
  EXPECT_EQ(handler.menu.items[0].flags, 0);
  EXPECT_EQ(handler.menu.items[1].flags, 0);
  EXPECT_EQ(Title(handler.menu.items[0]), halvex::vst::ResetEntryTitle());
  EXPECT_EQ(Title(handler.menu.items[1]), halvex::vst::ManualEntryTitle());
  for (IContextMenuTarget* target : handler.menu.targets) {
    EXPECT_EQ(target, static_cast<IContextMenuTarget*>(editor_));
  }
  EXPECT_EQ(handler.menu.popups, (std::vector<std::pair<int32, int32>>{{12, 7}}));
  // The menu and the handler's third interface were released again.
  EXPECT_EQ(handler.menu.references, 1u);
  EXPECT_EQ(handler.references, handler_references);
  EXPECT_TRUE(handler_log_.empty());

  // The chosen entry comes back to the editor's target.
  EXPECT_EQ(handler.menu.targets[0]->executeMenuItem(handler.menu.items[0].tag), kResultOk);
  EXPECT_EQ(handler_log_.front(), "begin 4");
}

TEST_F(ContextMenuTest, ARightClickThroughTheFrameReachesTheMenu) {
  TestHandler& handler = useHandler();
  VSTGUI::CPoint at(30, 40);
  const float before = knob_->getValue();
  EXPECT_EQ(editor_->frame()->onMouseDown(at, VSTGUI::kRButton | VSTGUI::kShift), VSTGUI::kMouseEventHandled);
  EXPECT_EQ(handler.menu.popups, (std::vector<std::pair<int32, int32>>{{30, 40}}));
  EXPECT_EQ(knob_->getValue(), before);
  EXPECT_TRUE(handler_log_.empty());  // the knob did not start a gesture
}

TEST_F(ContextMenuTest, OnlyARightClickOnAParameterControlGetsTheMenu) {
  TestHandler& handler = useHandler();
  moveMouse(5, 5);
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kLButton), 0);
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kLButton | VSTGUI::kShift), 0);
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kMButton), 0);
  EXPECT_TRUE(handler.menu_ids.empty());
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton | VSTGUI::kControl), 1);
  knob_->setTag(37);
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 0);
  knob_->setTag(-1);
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 0);
  EXPECT_EQ(handler.menu_ids.size(), 1u);
}

TEST_F(ContextMenuTest, TheRefusedHostIsMatchedWhateverTheCase) {
  TestHandler& handler = useHandler();
  for (const char* path : {"C:\\Program Files\\Image-Line\\ILBridge.exe", "/opt/x/ilbridge", "/X/ILBRIDGE64"}) {
    OverrideExecutableFileName(path);
    EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 0) << path;
  }
  EXPECT_TRUE(handler.menu_ids.empty());
  OverrideExecutableFileName("/opt/x/il-bridge");
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 1);
}

TEST_F(ContextMenuTest, NoHostSupportMeansNoMenuAndNoLeakedReference) {
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 0);  // no handler

  useHandler(/*with_menus=*/false);
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 0);

  TestHandler& no_menu = useHandler();
  no_menu.give_menu = false;
  const uint32 references = no_menu.references;
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 0);
  EXPECT_EQ(no_menu.menu_ids.size(), 1u);
  EXPECT_EQ(no_menu.references, references);
}

TEST_F(ContextMenuTest, WithoutAMouseLocationTheMenuIsMadeButNotShown) {
  TestHandler& handler = useHandler();
  // No mouse event has reached this frame yet.
  EXPECT_EQ(editor_->controlModifierClicked(knob_, VSTGUI::kRButton), 1);
  EXPECT_EQ(handler.menu.items.size(), 2u);
  EXPECT_TRUE(handler.menu.popups.empty());
}
