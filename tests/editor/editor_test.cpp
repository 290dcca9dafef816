// The editor as the controller makes it: the view type, the open-editor
// list, the 201 named widgets with their click callbacks, the knobs that
// follow the parameters, and the context-menu commands.
#include <algorithm>
#include <set>

#include "chart/orvanto_chart.h"
#include "editor_test_support.h"
#include "halvex/vst/gui/hx_line.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"

using namespace editor_test;

namespace {

std::string Indexed(const std::string& prefix, int i) { return prefix + std::to_string(i); }

// Every widget name, in creation order.
std::vector<std::string> WidgetNames() {
  std::vector<std::string> names = {"background", "title_frame", "title_label", "separate_line1", "orvanto_chart"};
  auto group = [&](const std::string& knob, const std::string& labels, int count, const std::string& caption) {
    names.push_back(knob);
    for (int i = 0; i < count; ++i) names.push_back(Indexed(labels, i));
    names.push_back(caption);
  };
  group("compensation_knob", "compensation_tick_label", 4, "compensation_label");
  group("output_mode_knob", "output_mode_tick_label", 4, "output_mode_label");
  group("ratio_knob", "ratio_tick_label", 3, "ratio_label");
  group("speed_knob", "speed_tick_label", 3, "speed_label");
  for (const char* header : {"track_label", "share_label", "interference_label", "solo_label"}) names.push_back(header);
  for (const char* prefix : {"track_label", "track_mouse_rect", "share_rect", "interference_rect", "solo_rect"}) {
    for (int t = 0; t < 32; ++t) names.push_back(Indexed(prefix, t));
  }
  for (const char* text :
       {"total_interference_wet_label", "total_interference_wet_value_label", "total_interference_dry_label",
        "total_interference_dry_value_label", "active_share_label", "active_share_value_label",
        "active_interference_wet_label", "active_interference_wet_value_label", "active_interference_dry_label",
        "active_interference_dry_value_label"}) {
    names.push_back(text);
  }
  return names;
}

using EditorTest = EditorFixture;

TEST_F(EditorTest, OnlyTheEditorViewTypeMakesAViewAndOpenEditorsHearEveryChange) {
  EXPECT_EQ(controller_->createView(nullptr), nullptr);
  EXPECT_EQ(controller_->createView("Editor"), nullptr);
  EXPECT_EQ(controller_->createView("editor2"), nullptr);
  EXPECT_EQ(controller_->createView(""), nullptr);
  EXPECT_EQ(editor_->getController(), controller_);

  // The attached editor is listed, as its base type, and follows the values.
  ASSERT_EQ(controller_->openEditors().size(), 1u);
  EXPECT_EQ(controller_->openEditors()[0], static_cast<orvanto::EditorBaseType*>(editor_));
  IPlugView* second_view = controller_->createView(ViewType::kEditor);
  auto* second = dynamic_cast<orvanto::Editor*>(second_view);
  ASSERT_NE(second, nullptr);
  EXPECT_NO_THROW(second->setParameter(orvanto::kIntensity, 0.9));  // not open: nothing to change
  EXPECT_EQ(second->findView("ratio_knob"), nullptr);
  int second_window = 0;
  ASSERT_EQ(second_view->attached(&second_window, kPlatformTypeX11EmbedWindowID), kResultOk);
  // Opening pushes the controller's values.
  EXPECT_FLOAT_EQ(dynamic_cast<halvex::vst::MyKnob*>(second->findView("ratio_knob"))->getValue(),
                  static_cast<float>(controller_->getParamNormalized(orvanto::kIntensity)));
  ASSERT_EQ(controller_->openEditors().size(), 2u);
  controller_->setParamNormalized(orvanto::kIntensity, 0.25);
  for (orvanto::Editor* e : {editor_, second}) {
    auto* knob = dynamic_cast<halvex::vst::MyKnob*>(e->findView("ratio_knob"));
    ASSERT_NE(knob, nullptr);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
  }
  second_view->removed();
  EXPECT_EQ(controller_->openEditors().size(), 1u);

  // Destroyed while still listed: it leaves the list.
  controller_->editorAttached(second);
  EXPECT_EQ(controller_->openEditors().size(), 2u);
  second_view->release();
  ASSERT_EQ(controller_->openEditors().size(), 1u);
  controller_->setParamNormalized(orvanto::kIntensity, 0.5);  // reaches only the live one
}

TEST_F(EditorTest, TheWidgetsAreNamedByTheLayoutKeysAndEachHitAreaEditsItsTrack) {
  const std::vector<std::string> expected = WidgetNames();
  ASSERT_EQ(expected.size(), 201u);
  std::set<std::string> registered;
  for (const auto& [name, view] : editor_->views()) {
    EXPECT_NE(view, nullptr) << name;
    registered.insert(name);
  }
  EXPECT_EQ(registered, std::set<std::string>(expected.begin(), expected.end()));
  EXPECT_EQ(editor_->frame()->getNbViews(), 201);

  int texts = 0, rects = 0, knobs = 0, lines = 0, charts = 0;
  for (const auto& [name, view] : editor_->views()) {
    texts += dynamic_cast<halvex::vst::HXText*>(view) != nullptr;
    rects += dynamic_cast<halvex::vst::HXRect*>(view) != nullptr;
    knobs += dynamic_cast<halvex::vst::MyKnob*>(view) != nullptr;
    lines += dynamic_cast<halvex::vst::HXLine*>(view) != nullptr;
    charts += dynamic_cast<halvex::vst::OrvantoChart*>(view) != nullptr;
  }
  EXPECT_EQ(texts, 65);
  EXPECT_EQ(rects, 129);
  EXPECT_EQ(knobs, 4);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(charts, 1);
  for (auto [name, tag, steps] : {std::tuple{"compensation_knob", 2, 3}, std::tuple{"output_mode_knob", 4, 3},
                                  std::tuple{"ratio_knob", 1, 0}, std::tuple{"speed_knob", 3, 0}}) {
    auto* knob = find<halvex::vst::MyKnob>(name);
    ASSERT_NE(knob, nullptr) << name;
    EXPECT_EQ(knob->getTag(), tag) << name;
    EXPECT_EQ(knob->getStepCount(), steps) << name;
  }

  // Hit area t toggles track t (on by default) and no other.
  for (int t = 0; t < 32; ++t) {
    auto* area = find<halvex::vst::HXRect>(Indexed("track_mouse_rect", t));
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->mouse_down_callback_) << t;
    log_.clear();
    VSTGUI::CPoint where(0, 0);
    EXPECT_EQ(area->onMouseDown(where, VSTGUI::kLButton), VSTGUI::kMouseEventHandled);
    EXPECT_EQ(log_, Edit(5 + t, 0.0)) << t;
  }
  // The other rectangles take no clicks of their own.
  EXPECT_FALSE(find<halvex::vst::HXRect>("share_rect0")->mouse_down_callback_);

  // An unknown name reads null and leaves one empty entry.
  EXPECT_EQ(editor_->findView("nope"), nullptr);
  EXPECT_EQ(editor_->views().size(), 202u);
  EXPECT_EQ(editor_->findView("nope"), nullptr);
  EXPECT_EQ(editor_->views().size(), 202u);
}

TEST_F(EditorTest, KnobsFollowTheirTagsAndStepToTheirPositions) {
  struct Case {
    int tag;
    double value;
    const char* knob;
    float expected;
  };
  for (const Case& c : {Case{2, 0.4, "compensation_knob", 1.f / 3.f}, Case{4, 0.9, "output_mode_knob", 1.f},
                        Case{4, 0.1, "output_mode_knob", 0.f}, Case{1, 0.4, "ratio_knob", 0.4f},
                        Case{3, 0.7, "speed_knob", 0.7f}}) {
    editor_->setParameter(c.tag, c.value);
    EXPECT_FLOAT_EQ(find<halvex::vst::MyKnob>(c.knob)->getValue(), c.expected) << c.tag << " " << c.value;
  }
  EXPECT_TRUE(log_.empty());  // nothing goes back to the controller

  std::vector<float> before;
  for (const char* name : {"compensation_knob", "output_mode_knob", "ratio_knob", "speed_knob"}) {
    before.push_back(find<halvex::vst::MyKnob>(name)->getValue());
  }
  for (int tag : {0, 5, 20, 36, 37, -1}) editor_->setParameter(tag, 0.99);
  std::vector<float> after;
  for (const char* name : {"compensation_knob", "output_mode_knob", "ratio_knob", "speed_knob"}) {
    after.push_back(find<halvex::vst::MyKnob>(name)->getValue());
  }
  EXPECT_EQ(before, after);

  // Closed: nothing to change, nothing raised.
  view_->removed();
  EXPECT_NO_THROW(editor_->setParameter(1, 0.2));
  EXPECT_EQ(editor_->findView("ratio_knob"), nullptr);
  ASSERT_EQ(view_->attached(&window_, kPlatformTypeX11EmbedWindowID), kResultOk);
}

// The editor with the manual opener counted instead of run.
class ManualCountingEditor : public orvanto::Editor {
 public:
  using orvanto::Editor::Editor;
  void openManual() override { ++manual_opened; }
  int manual_opened = 0;
};

TEST_F(EditorTest, ContextCommandsResetByTagAsOneWholeGesture) {
  view_->removed();
  view_->release();
  auto* counting = new ManualCountingEditor(controller_);
  view_ = counting;
  editor_ = counting;
  ASSERT_EQ(view_->attached(&window_, kPlatformTypeX11EmbedWindowID), kResultOk);
  log_.clear();

  EXPECT_EQ(editor_->executeMenuItem(1003), kResultOk);
  const double speed = static_cast<double>(orvanto::DefaultOfSpeed());
  EXPECT_FLOAT_EQ(static_cast<float>(speed), 0.3230075f);
  EXPECT_EQ(log_, Edit(3, speed));
  EXPECT_FLOAT_EQ(find<halvex::vst::MyKnob>("speed_knob")->getValue(), 0.3230075f);  // the knob moved at once

  struct Case {
    int command;
    int tag;
    double value;
  };
  for (const Case& c : {Case{1000, 0, 0.0}, Case{1001, 1, 0.5}, Case{1002, 2, 1.0 / 3.0}, Case{1004, 4, 1.0 / 3.0},
                        Case{1005, 5, 1.0}, Case{1036, 36, 1.0}, Case{1036, 36, 1.0}}) {
    log_.clear();
    EXPECT_EQ(editor_->executeMenuItem(c.command), kResultOk) << c.command;
    ASSERT_EQ(log_.size(), 4u) << c.command;
    EXPECT_EQ(log_[0], Begin(c.tag));
    EXPECT_EQ(log_[3], End(c.tag));
    EXPECT_NEAR(controller_->getParamNormalized(static_cast<ParamID>(c.tag)), c.value, 1e-7) << c.command;
  }
  log_.clear();
  for (int command : {1037, 0, 999, 3000, -1000, -1005, 1999}) {
    EXPECT_EQ(editor_->executeMenuItem(command), kResultFalse) << command;
  }
  EXPECT_EQ(counting->manual_opened, 0);
  // The manual, whatever the parameter part.
  EXPECT_EQ(editor_->executeMenuItem(2017), kResultFalse);
  EXPECT_EQ(editor_->executeMenuItem(2000), kResultFalse);
  EXPECT_EQ(counting->manual_opened, 2);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
