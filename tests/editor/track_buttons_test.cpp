// The track hit areas as one button group: every click case, with the
// controller's and the host's calls in one log.
#include "editor_test_support.h"
#include "halvex/vst/gui/hx_rect.h"

using namespace editor_test;

namespace {

using Switches = std::vector<double>;

Switches AllOn() { return Switches(32, 1.0); }
Switches Only(std::initializer_list<int> on) {
  Switches s(32, 0.0);
  for (int t : on) s[static_cast<std::size_t>(t)] = 1.0;
  return s;
}

class TrackButtonTest : public EditorFixture {
 protected:
  void setSwitches(const Switches& s) {
    for (int t = 0; t < 32; ++t) controller_->setParamNormalized(static_cast<ParamID>(5 + t), s[static_cast<std::size_t>(t)]);
    log_.clear();
  }
  Switches switches() {
    Switches s;
    for (int t = 0; t < 32; ++t) s.push_back(controller_->getParamNormalized(static_cast<ParamID>(5 + t)));
    return s;
  }
  void click(int track, std::int32_t buttons) {
    VSTGUI::CPoint where(3, 4);
    find<halvex::vst::HXRect>("track_mouse_rect" + std::to_string(track))->onMouseDown(where, buttons);
  }
};

TEST_F(TrackButtonTest, LeftClickTogglesOnlyWithoutShiftOrControl) {
  using namespace VSTGUI;
  struct Case {
    double before;
    std::int32_t buttons;
    double after;  // -1: no edit at all
  };
  for (const Case& c : {Case{1.0, kLButton, 0.0}, Case{0.0, kLButton, 1.0}, Case{0.5, kLButton, 0.0},
                        Case{0.49, kLButton, 1.0}, Case{1.0, kLButton | kDoubleClick, 0.0},
                        Case{1.0, kLButton | kAlt, 0.0}, Case{0.0, kLButton | kApple | kButton4 | kButton5, 1.0},
                        Case{1.0, kLButton | kShift, -1}, Case{1.0, kLButton | kControl, -1},
                        Case{1.0, kMButton, -1}, Case{1.0, kLButton | kRButton, -1}, Case{1.0, 0, -1},
                        Case{1.0, kRButton | kShift, -1}, Case{1.0, kDoubleClick, -1}}) {
    Switches s = AllOn();
    s[9] = c.before;
    setSwitches(s);
    click(9, c.buttons);
    SCOPED_TRACE(testing::Message() << c.before << " buttons " << c.buttons);
    if (c.after < 0) {
      EXPECT_TRUE(log_.empty());
      EXPECT_EQ(switches(), s);
    } else {
      EXPECT_EQ(log_, Edit(14, c.after));
      s[9] = c.after;
      EXPECT_EQ(switches(), s);
    }
  }
}

TEST_F(TrackButtonTest, RightClickSolosOrTurnsEveryTrackBackOn) {
  struct Case {
    Switches before;
    Switches after;
  };
  for (const Case& c : {Case{AllOn(), Only({3})}, Case{Only({3}), AllOn()}, Case{Only({3, 7}), Only({3})},
                        Case{Only({5}), Only({3})}, Case{Only({}), Only({3})}}) {
    setSwitches(c.before);
    click(3, VSTGUI::kRButton | VSTGUI::kDoubleClick);
    EXPECT_EQ(switches(), c.after);
    // Every track gets one whole edit, in track order, changed or not.
    Log expected;
    for (int t = 0; t < 32; ++t) {
      const Log edit = Edit(5 + t, c.after[static_cast<std::size_t>(t)]);
      expected.insert(expected.end(), edit.begin(), edit.end());
    }
    EXPECT_EQ(log_, expected);
  }
}

}  // namespace
