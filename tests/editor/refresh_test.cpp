// The 50 ms refresh: row colours and bars, markers, position labels, totals,
// the hovered track's texts and what the chart view is handed.
#include <cmath>
#include <cstring>

#include "chart/channel_color.h"
#include "chart/chart_state.h"
#include "chart/orvanto_chart.h"
#include "editor_test_support.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"

using namespace editor_test;
using halvex::vst::HXRect;
using halvex::vst::HXText;

namespace {

std::string Indexed(const std::string& prefix, int i) { return prefix + std::to_string(i); }

Gdiplus::ARGB Argb(int a, int r, int g, int b) {
  return (static_cast<Gdiplus::ARGB>(a) << 24) | (static_cast<Gdiplus::ARGB>(r) << 16) |
         (static_cast<Gdiplus::ARGB>(g) << 8) | static_cast<Gdiplus::ARGB>(b);
}
Gdiplus::ARGB WithAlpha(const orvanto::ArgbBytes& c, int a) { return Argb(a, c.r, c.g, c.b); }
int Alpha(const Gdiplus::Color& c) { return c.GetA(); }

const char* const kHoveredTexts[] = {"active_share_label",
                                     "active_share_value_label",
                                     "active_interference_wet_label",
                                     "active_interference_wet_value_label",
                                     "active_interference_dry_label",
                                     "active_interference_dry_value_label"};

class RefreshTest : public EditorFixture {
 protected:
  HXRect* rect(const char* prefix, int t) { return find<HXRect>(Indexed(prefix, t)); }
  HXText* text(const std::string& name) { return find<HXText>(name); }
  halvex::vst::OrvantoChart* chart() { return find<halvex::vst::OrvantoChart>("orvanto_chart"); }
  void hover(int t) {
    VSTGUI::CPoint where(0, 0);
    rect("track_mouse_rect", t)->onMouseEntered(where, 0);
  }
  // Bars stand on a bottom edge, as the layout places them.
  void placeBars() {
    for (int t = 0; t < 32; ++t) {
      for (const char* prefix : {"share_rect", "interference_rect"}) {
        rect(prefix, t)->setRect(VSTGUI::CRect(10.0 + 20 * t, 400, 14.0 + 20 * t, 423));
      }
    }
  }
};

TEST_F(RefreshTest, BeforeAnyFrameEveryBarIsOnePixelAndEveryFigureZero) {
  placeBars();
  EXPECT_EQ(tick(), VSTGUI::kMessageNotified);
  EXPECT_EQ(log_, (Log{"frame request"}));  // the framework's work ran after the refresh
  for (int t = 0; t < 32; ++t) {
    const orvanto::ArgbBytes c = orvanto::ChannelColor(t);
    for (const char* prefix : {"share_rect", "interference_rect"}) {
      HXRect* bar = rect(prefix, t);
      EXPECT_DOUBLE_EQ(bar->rect().top, 422.0) << prefix << t;
      EXPECT_DOUBLE_EQ(bar->rect().bottom, 423.0);
      EXPECT_EQ(bar->beginColor().GetValue(), WithAlpha(c, 180));
      EXPECT_EQ(bar->endColor().GetValue(), WithAlpha(c, 125));  // 180 x 0.7 falls short of 126
    }
    EXPECT_EQ(text(Indexed("track_label", t))->color().GetValue(), WithAlpha(c, 180));
    EXPECT_EQ(rect("solo_rect", t)->beginColor().GetValue(), WithAlpha(c, 180));  // tracks on
    EXPECT_EQ(rect("solo_rect", t)->endColor().GetValue(), WithAlpha(c, 125));
  }
  EXPECT_EQ(text("total_interference_wet_value_label")->text(), "0.0%");
  EXPECT_EQ(text("total_interference_dry_value_label")->text(), "0.0%");
  for (const char* name : kHoveredTexts) EXPECT_EQ(text(name)->color().GetValue(), 0u) << name;
  for (const char* name : {"active_share_value_label", "active_interference_wet_value_label",
                           "active_interference_dry_value_label"}) {
    EXPECT_EQ(text(name)->text(), "0.0%") << name;
  }
  ASSERT_EQ(chart()->curves.size(), 32u);
  ASSERT_EQ(chart()->colours.size(), 32u);
  for (int t = 0; t < 32; ++t) {
    EXPECT_TRUE(chart()->curves[static_cast<std::size_t>(t)].empty());
    orvanto::ArgbBytes expected = orvanto::ChannelColor(t);
    expected.a = 100;
    EXPECT_EQ(chart()->colours[static_cast<std::size_t>(t)], expected);
  }
  EXPECT_EQ(chart()->layer.width(), orvanto::ChartState::kWidth);
  EXPECT_EQ(chart()->layer.height(), orvanto::ChartState::kHeight);
}

// A frame in which track t is loud in band t and quiet elsewhere.
orvanto::AnalysisFrame LiveFrame() {
  orvanto::AnalysisFrame a;
  std::memset(&a, 0, sizeof a);
  a.track_count = 32;
  a.channel_count = 2;
  a.sample_rate = 44100;
  a.block_length = 1792;
  a.compensation = a.output_mode = a.spectrum_select = 1.0f / 3.0f;
  a.speed = 3.0f;
  a.floor_db = -96.0f;
  a.band_count = 45;
  for (int i = 0; i <= 45; ++i) a.band_edges[i] = 22050.0f * static_cast<float>(i * i) / (45.0f * 45.0f);
  for (int t = 0; t < 32; ++t) {
    for (int b = 0; b < 45; ++b) {
      const float e = b == t + 5 ? 1.0f : 1e-4f;
      a.input_energy[t][b] = e;
      a.output_energy[t][b] = e;
      a.masked_energy[t][b] = e;
    }
  }
  return a;
}

TEST_F(RefreshTest, ATickShowsWhatTheChartWorkerPublished) {
  const orvanto::AnalysisFrame frame = LiveFrame();
  for (int i = 0; i < 3; ++i) {
    controller_->chartState().pushFrames(&frame, &frame + 1);
    ASSERT_TRUE(controller_->chartState().processNextFrame());
  }
  const orvanto::ChartSnapshot published = controller_->chartState().getSnapshot();
  ASSERT_FALSE(published.rows[0].points.empty());
  ASSERT_GT(published.rows[0].share, 0.0f);
  tick();
  ASSERT_EQ(chart()->curves.size(), 32u);
  for (int t = 0; t < 32; ++t) EXPECT_EQ(chart()->curves[static_cast<std::size_t>(t)], published.rows[static_cast<std::size_t>(t)].points);
  ASSERT_EQ(chart()->layer.width(), published.chart.width());
  EXPECT_EQ(std::memcmp(chart()->layer.data(), published.chart.data(),
                        published.chart.pixelCount() * 4 * sizeof(float)),
            0);
  EXPECT_LT(rect("share_rect", 0)->rect().top, rect("share_rect", 0)->rect().bottom - 1.0);
}

TEST_F(RefreshTest, TheHoveredTrackIsBrightAndTheOthersFaint) {
  hover(0);
  orvanto::ChartSnapshot snapshot;
  snapshot.rows[0].share = 0.123456f;
  snapshot.rows[0].interference_wet = 0.25f;
  snapshot.rows[0].interference_dry = 0.5f;
  snapshot.rows[0].points = {{2.0f, -10.0f}, {3.0f, -20.0f}};
  editor_->setParameter(orvanto::kOutputMode, 0.0);  // position 0: the wet texts are weak
  ASSERT_TRUE(editor_->refreshFrom(snapshot));

  EXPECT_EQ(orvanto::ChannelColor(0), (orvanto::ArgbBytes{255, 255, 101, 101}));
  EXPECT_EQ(text("track_label0")->color().GetValue(), Argb(220, 255, 151, 151));
  EXPECT_EQ(Alpha(rect("share_rect", 0)->endColor()), 154);
  EXPECT_EQ(rect("share_rect", 0)->beginColor().GetValue(), Argb(220, 255, 151, 151));
  for (int t = 1; t < 32; ++t) {
    EXPECT_EQ(text(Indexed("track_label", t))->color().GetValue(), WithAlpha(orvanto::ChannelColor(t), 128));
    EXPECT_EQ(Alpha(rect("interference_rect", t)->endColor()), 89);
  }
  EXPECT_EQ(text("active_share_label")->color().GetValue(), Argb(229, 255, 151, 151));
  EXPECT_EQ(text("active_share_value_label")->text(), "12.3%");
  EXPECT_EQ(text("active_interference_wet_label")->color().GetValue(), Argb(172, 255, 151, 151));
  EXPECT_EQ(text("active_interference_wet_value_label")->text(), "25.0%");
  EXPECT_EQ(text("active_interference_dry_value_label")->color().GetValue(), Argb(229, 255, 151, 151));
  EXPECT_EQ(text("active_interference_dry_value_label")->text(), "50.0%");
  EXPECT_EQ(chart()->colours[0].a, 128);
  for (int t = 1; t < 32; ++t) EXPECT_EQ(chart()->colours[static_cast<std::size_t>(t)].a, 32);
  EXPECT_EQ(chart()->curves[0], snapshot.rows[0].points);

  EXPECT_EQ(controller_->chartState().hoveredTrack(), 0);

  // Two areas hovered: the higher track wins.
  hover(7);
  ASSERT_TRUE(editor_->refreshFrom(snapshot));
  EXPECT_EQ(controller_->chartState().hoveredTrack(), 7);
  EXPECT_EQ(Alpha(text("track_label7")->color()), 220);
  EXPECT_EQ(Alpha(text("track_label0")->color()), 128);
  EXPECT_EQ(text("active_share_value_label")->text(), "0.0%");
}

TEST_F(RefreshTest, BarsScaleToTheLargestShareAndMarkersToTheSwitches) {
  placeBars();
  orvanto::ChartSnapshot snapshot;
  for (auto& row : snapshot.rows) {
    row.share = 0.5f;
    row.interference_wet = 0.25f;
  }
  snapshot.rows[3].interference_wet = 0.125f;
  snapshot.total_interference_wet = 0.123456f;
  snapshot.total_interference_dry = 1.0f;
  controller_->setParamNormalized(5 + 1, 0.0);
  controller_->setParamNormalized(5 + 2, 0.5);
  controller_->setParamNormalized(5 + 3, 1.0);
  ASSERT_TRUE(editor_->refreshFrom(snapshot));

  const double share_top = 423.0 - 6.0 / 0.501 - 1.0;
  EXPECT_NEAR(share_top, 410.02, 0.01);
  for (int t = 0; t < 32; ++t) {
    EXPECT_DOUBLE_EQ(rect("share_rect", t)->rect().top, share_top) << t;
    EXPECT_DOUBLE_EQ(rect("share_rect", t)->rect().left, 10.0 + 20 * t);
    EXPECT_DOUBLE_EQ(rect("share_rect", t)->rect().bottom, 423.0);
  }
  EXPECT_DOUBLE_EQ(rect("interference_rect", 0)->rect().top, 423.0 - 3.0 / 0.251 - 1.0);
  EXPECT_DOUBLE_EQ(rect("interference_rect", 3)->rect().top, 423.0 - 1.5 / 0.251 - 1.0);

  // Switch 0, 0.5 and 1, nobody hovered.
  EXPECT_EQ(Alpha(rect("solo_rect", 1)->beginColor()), 0);
  EXPECT_EQ(Alpha(rect("solo_rect", 1)->endColor()), 0);
  EXPECT_EQ(Alpha(rect("solo_rect", 2)->beginColor()), 90);
  EXPECT_EQ(Alpha(rect("solo_rect", 2)->endColor()), 62);
  EXPECT_EQ(Alpha(rect("solo_rect", 3)->beginColor()), 180);
  EXPECT_EQ(Alpha(rect("solo_rect", 3)->endColor()), 125);
  EXPECT_EQ(rect("solo_rect", 2)->beginColor().GetValue() & 0xffffffu,
            WithAlpha(orvanto::ChannelColor(2), 0));  // the colour stays the track's

  EXPECT_EQ(text("total_interference_wet_value_label")->text(), "12.3%");
  EXPECT_EQ(text("total_interference_dry_value_label")->text(), "100.0%");
}

TEST_F(RefreshTest, EachOutputModePositionDimsItsTotalAndTheCompensationLabelShowsItsPosition) {
  hover(0);
  const Gdiplus::ARGB bright = Argb(128, 255, 255, 255), dim = Argb(96, 255, 255, 255);
  const Gdiplus::ARGB strong = Argb(229, 255, 151, 151), weak = Argb(172, 255, 151, 151);
  struct Case {
    double value;
    Gdiplus::ARGB wet, dry, active_wet, active_dry;
    bool smoothing;
  };
  int position = 0;
  for (const Case& c : {Case{0.0, dim, bright, weak, strong, false}, Case{1.0 / 3.0, bright, dim, strong, weak, false},
                        Case{2.0 / 3.0, bright, bright, strong, strong, false},
                        Case{1.0, bright, bright, strong, strong, true}}) {
    editor_->setParameter(orvanto::kOutputMode, c.value);
    ASSERT_EQ(tick(), VSTGUI::kMessageNotified);
    SCOPED_TRACE(position);
    EXPECT_EQ(text("total_interference_wet_label")->color().GetValue(), c.wet);
    EXPECT_EQ(text("total_interference_wet_value_label")->color().GetValue(), c.wet);
    EXPECT_EQ(text("total_interference_dry_label")->color().GetValue(), c.dry);
    EXPECT_EQ(text("total_interference_dry_value_label")->color().GetValue(), c.dry);
    EXPECT_EQ(text("active_interference_wet_label")->color().GetValue(), c.active_wet);
    EXPECT_EQ(text("active_interference_wet_value_label")->color().GetValue(), c.active_wet);
    EXPECT_EQ(text("active_interference_dry_label")->color().GetValue(), c.active_dry);
    EXPECT_EQ(text("active_interference_dry_value_label")->color().GetValue(), c.active_dry);
    EXPECT_EQ(text("active_share_label")->color().GetValue(), strong);
    EXPECT_EQ(chart()->smoothing, c.smoothing);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(text(Indexed("output_mode_tick_label", i))->color().GetValue(),
                i == position ? Argb(140, 160, 255, 255) : Argb(120, 255, 255, 255));
    }
    ++position;
  }
  editor_->setParameter(orvanto::kCompensation, 2.0 / 3.0);
  tick();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(text(Indexed("compensation_tick_label", i))->color().GetValue(),
              i == 2 ? Argb(140, 160, 255, 255) : Argb(120, 255, 255, 255));
  }
}

TEST_F(RefreshTest, AFailingTickIsCaughtAndSkipsTheFrameworkWork) {
  tick();
  const Gdiplus::ARGB before = text("track_label0")->color().GetValue();
  hover(0);
  log_.clear();
  controller_->fail_reads = true;
  EXPECT_EQ(tick(), VSTGUI::kMessageUnknown);
  EXPECT_TRUE(log_.empty());  // no frame request on that tick
  EXPECT_EQ(text("track_label0")->color().GetValue(), before);
  controller_->fail_reads = false;
  EXPECT_EQ(tick(), VSTGUI::kMessageNotified);
  EXPECT_EQ(log_, (Log{"frame request"}));
  EXPECT_EQ(Alpha(text("track_label0")->color()), 220);
}

// An editor whose widget list the test may change.
class OpenEditor : public orvanto::Editor {
 public:
  using orvanto::Editor::Editor;
  void unregister(const std::string& name) { views_.erase(name); }
};

TEST_F(RefreshTest, WithoutTheProductControllerOrAnEssentialWidgetATickChangesNothing) {
  // A knob or the chart view missing: nothing, not even the rows.
  for (const char* missing : {"orvanto_chart", "compensation_knob", "output_mode_knob"}) {
    auto* editor = new OpenEditor(controller_);
    int window = 0;
    ASSERT_TRUE(editor->open(&window));
    auto* label = dynamic_cast<HXText*>(editor->findView("track_label0"));
    const Gdiplus::ARGB before = label->color().GetValue();
    editor->unregister(missing);
    VSTGUI::CPoint where(0, 0);
    dynamic_cast<HXRect*>(editor->findView("track_mouse_rect4"))->onMouseEntered(where, 0);
    EXPECT_FALSE(editor->refreshFrom(orvanto::ChartSnapshot{})) << missing;
    editor->notify(editor->getTimer(), VSTGUI::CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(label->color().GetValue(), before) << missing;
    EXPECT_EQ(controller_->chartState().hoveredTrack(), -1) << missing;  // the highlight stays
    editor->close();
    editor->release();
  }
  // A controller of another kind.
  auto* other = new Steinberg::Vst::EditController;
  auto* editor = new orvanto::Editor(other);
  int window = 0;
  ASSERT_TRUE(editor->open(&window));
  EXPECT_FALSE(editor->refreshFrom(orvanto::ChartSnapshot{}));
  auto* label = dynamic_cast<HXText*>(editor->findView("track_label0"));
  const Gdiplus::ARGB before = label->color().GetValue();
  editor->notify(editor->getTimer(), VSTGUI::CVSTGUITimer::kMsgTimer);
  EXPECT_EQ(label->color().GetValue(), before);
  // Its track buttons do nothing either.
  log_.clear();
  VSTGUI::CPoint where(0, 0);
  dynamic_cast<HXRect*>(editor->findView("track_mouse_rect0"))->onMouseDown(where, VSTGUI::kLButton);
  EXPECT_TRUE(log_.empty());
  editor->close();
  editor->release();
  other->release();
}

}  // namespace
