// The 50 ms refresh: the channel rows, the knobs' position labels, the totals,
// the hovered track's figures and the chart view, all from one snapshot of
// the chart state. Widgets are looked up by name on every tick.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "chart/channel_color.h"
#include "chart/chart_state.h"
#include "chart/orvanto_chart.h"
#include "controller/controller.h"
#include "editor/editor.h"
#include "editor/widget_names.h"
#include "halvex/numeric.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"

namespace orvanto {

namespace {

constexpr double kBarHeight = 12.0;
constexpr double kBarScaleOffset = 0.001;
constexpr std::uint8_t kRowAlpha = 180;
constexpr std::uint8_t kHoveredRowAlpha = 220;
constexpr std::uint8_t kOtherRowAlpha = 128;
constexpr std::uint8_t kCurveAlpha = 100;
constexpr std::uint8_t kHoveredCurveAlpha = 128;
constexpr std::uint8_t kOtherCurveAlpha = 32;

const Gdiplus::Color kBright(128, 255, 255, 255);
const Gdiplus::Color kDim(96, 255, 255, 255);
const Gdiplus::Color kSelectedTick(140, 160, 255, 255);
const Gdiplus::Color kOtherTick(120, 255, 255, 255);

Gdiplus::Color ToColor(const ArgbBytes& c) { return Gdiplus::Color(c.a, c.r, c.g, c.b); }

std::uint8_t Scaled(std::uint8_t byte, double factor) { return static_cast<std::uint8_t>(byte * factor); }

// Each colour byte raised by half, at most 255.
ArgbBytes Brightened(ArgbBytes c) {
  auto up = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(255, static_cast<int>(1.5 * v))); };
  c.r = up(c.r);
  c.g = up(c.g);
  c.b = up(c.b);
  return c;
}

// "12.3%" for 0.123456: one decimal, whatever the process's locale.
std::string Percent(float fraction) {
  std::array<char, 64> buffer{};
  const double value = fraction * 100.0f;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value,
                                    std::chars_format::fixed, 1);
  std::string text(buffer.data(), result.ptr);
  text += '%';
  return text;
}

template <class T>
T* Find(Editor& editor, const std::string& name) {
  return dynamic_cast<T*>(editor.findView(name));
}

// A bar grows up from its bottom: `value` of `scale` is 12 pixels, and the
// smallest bar is 1 pixel.
void SetBar(halvex::vst::HXRect& bar, float value, double scale, const ArgbBytes& colour) {
  VSTGUI::CRect rect = bar.rect();
  rect.top = rect.bottom - static_cast<double>(value * static_cast<float>(kBarHeight)) / (scale + kBarScaleOffset) - 1.0;
  bar.setRect(rect);
  bar.setBeginColor(ToColor(colour));
  ArgbBytes bottom = colour;
  bottom.a = Scaled(colour.a, 0.7);
  bar.setEndColor(ToColor(bottom));
}

void SetText(Editor& editor, const std::string& name, const Gdiplus::Color& colour) {
  if (auto* text = Find<halvex::vst::HXText>(editor, name)) text->setColor(colour);
}

void SetValueText(Editor& editor, const std::string& name, const Gdiplus::Color& colour, float fraction) {
  if (auto* text = Find<halvex::vst::HXText>(editor, name)) {
    text->setColor(colour);
    text->setText(Percent(fraction));
  }
}

}  // namespace

VSTGUI::CMessageResult Editor::notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) {
  try {
    if (message == VSTGUI::CVSTGUITimer::kMsgTimer) onTimer();
    return EditorBase<Parameters>::notify(sender, message);
  } catch (...) {
    return VSTGUI::kMessageUnknown;
  }
}

bool Editor::findEssentials(Essentials& found) {
  found.controller = dynamic_cast<Controller*>(getController());
  if (found.controller == nullptr) return false;
  found.chart = Find<halvex::vst::OrvantoChart>(*this, names::OrvantoChart());
  found.compensation = Find<halvex::vst::MyKnob>(*this, names::CompensationKnob());
  found.output_mode = Find<halvex::vst::MyKnob>(*this, names::OutputModeKnob());
  return found.chart != nullptr && found.compensation != nullptr && found.output_mode != nullptr;
}

void Editor::onTimer() {
  Essentials found;
  if (!findEssentials(found)) return;
  const ChartSnapshot snapshot = found.controller->chartState().getSnapshot();
  show(found, snapshot);
}

bool Editor::refreshFrom(const ChartSnapshot& snapshot) {
  Essentials found;
  if (!findEssentials(found)) return false;
  show(found, snapshot);
  return true;
}

void Editor::show(const Essentials& found, const ChartSnapshot& snapshot) {
  using halvex::vst::HXRect;
  using halvex::vst::HXText;

  int hovered = -1;
  const std::string hit_prefix = names::TrackMouseRect();
  for (int t = 0; t < kTrackCount; ++t) {
    auto* area = Find<HXRect>(*this, names::IndexedName(hit_prefix, t));
    if (area != nullptr && area->isHovered()) hovered = t;
  }
  found.controller->chartState().setHoveredTrack(hovered);

  std::array<float, kTrackCount> switches{};
  for (int t = 0; t < kTrackCount; ++t) {
    switches[static_cast<std::size_t>(t)] = Clamp01(static_cast<float>(
        found.controller->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(kTrackSwitch0 + t))));
  }

  double share_scale = 0.0;
  double interference_scale = 0.0;
  for (int t = 0; t < ChartSnapshot::rowCount(); ++t) {
    share_scale = std::max(share_scale, static_cast<double>(snapshot.row(t).share));
    interference_scale = std::max(interference_scale, static_cast<double>(snapshot.row(t).interference_wet));
  }

  const int compensation = halvex::StepIndexFromNormalized(found.compensation->getValue());
  const float output_value = found.output_mode->getValue();
  const float quantized = QuantizeStep4(output_value);
  const int output = halvex::StepIndexFromNormalized(output_value);

  const std::string label_prefix = names::TrackLabel();
  const std::string share_prefix = names::ShareRect();
  const std::string interference_prefix = names::InterferenceRect();
  const std::string solo_prefix = names::SoloRect();
  for (int t = 0; t < kTrackCount; ++t) {
    ArgbBytes row = ChannelColor(t);
    if (hovered < 0) {
      row.a = kRowAlpha;
    } else if (t == hovered) {
      row = Brightened(row);
      row.a = kHoveredRowAlpha;
    } else {
      row.a = kOtherRowAlpha;
    }
    const TrackStats& stats = snapshot.row(t);
    if (auto* label = Find<HXText>(*this, names::IndexedName(label_prefix, t))) label->setColor(ToColor(row));
    if (auto* bar = Find<HXRect>(*this, names::IndexedName(share_prefix, t))) {
      SetBar(*bar, stats.share, share_scale, row);
    }
    if (auto* bar = Find<HXRect>(*this, names::IndexedName(interference_prefix, t))) {
      SetBar(*bar, stats.interference_wet, interference_scale, row);
    }
    if (auto* marker = Find<HXRect>(*this, names::IndexedName(solo_prefix, t))) {
      const float on = switches[static_cast<std::size_t>(t)];
      ArgbBytes top = row;
      top.a = static_cast<std::uint8_t>(static_cast<float>(row.a) * on);
      ArgbBytes bottom = row;
      bottom.a = static_cast<std::uint8_t>(row.a * 0.7 * static_cast<double>(on));
      marker->setBeginColor(ToColor(top));
      marker->setEndColor(ToColor(bottom));
    }
  }

  const std::string compensation_prefix = names::CompensationTickLabel();
  for (int i = 0; i < 4; ++i) {
    SetText(*this, names::IndexedName(compensation_prefix, i), i == compensation ? kSelectedTick : kOtherTick);
  }
  const std::string output_prefix = names::OutputModeTickLabel();
  for (int i = 0; i < 4; ++i) {
    SetText(*this, names::IndexedName(output_prefix, i), i == output ? kSelectedTick : kOtherTick);
  }

  const Gdiplus::Color wet = output == 0 ? kDim : kBright;
  const Gdiplus::Color dry = output == 1 ? kDim : kBright;
  SetText(*this, names::TotalInterferenceWetLabel(), wet);
  SetValueText(*this, names::TotalInterferenceWetValueLabel(), wet, snapshot.total_interference_wet);
  SetValueText(*this, names::TotalInterferenceDryValueLabel(), dry, snapshot.total_interference_dry);
  SetText(*this, names::TotalInterferenceDryLabel(), dry);

  Gdiplus::Color strong(0, 0, 0, 0);
  Gdiplus::Color weak(0, 0, 0, 0);
  TrackStats none;
  const TrackStats& active = hovered >= 0 ? snapshot.row(hovered) : none;
  if (hovered >= 0) {
    const ArgbBytes base = Brightened(ChannelColor(hovered));
    strong = Gdiplus::Color(Scaled(255, 0.9), base.r, base.g, base.b);
    weak = Gdiplus::Color(Scaled(255, 0.9 * 0.75), base.r, base.g, base.b);
  }
  const Gdiplus::Color active_wet = output == 0 ? weak : strong;
  const Gdiplus::Color active_dry = output == 1 ? weak : strong;
  SetText(*this, names::ActiveShareLabel(), strong);
  SetValueText(*this, names::ActiveShareValueLabel(), strong, hovered >= 0 ? active.share : 0.0f);
  SetText(*this, names::ActiveInterferenceWetLabel(), active_wet);
  SetValueText(*this, names::ActiveInterferenceWetValueLabel(), active_wet,
               hovered >= 0 ? active.interference_wet : 0.0f);
  SetText(*this, names::ActiveInterferenceDryLabel(), active_dry);
  SetValueText(*this, names::ActiveInterferenceDryValueLabel(), active_dry,
               hovered >= 0 ? active.interference_dry : 0.0f);

  halvex::vst::OrvantoChart& chart = *found.chart;
  chart.smoothing = quantized >= 0.75f;
  chart.curves.clear();
  chart.colours.clear();
  for (int t = 0; t < ChartSnapshot::rowCount(); ++t) {
    chart.curves.push_back(snapshot.row(t).points);
    ArgbBytes colour = ChannelColor(t);
    colour.a = hovered < 0 ? kCurveAlpha : t == hovered ? kHoveredCurveAlpha : kOtherCurveAlpha;
    chart.colours.push_back(colour);
  }
  chart.layer = snapshot.chart;
  chart.invalid();
}

}  // namespace orvanto
