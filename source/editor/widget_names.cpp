#include "editor/widget_names.h"

#include <sstream>

#include "halvex/hidden.h"

namespace orvanto::names {

std::string IndexedName(const std::string& prefix, int index) {
  std::ostringstream stream;
  stream << prefix << index;
  return stream.str();
}

std::string Background() { return HX_TEXT("background"); }
std::string TitleFrame() { return HX_TEXT("title_frame"); }
std::string TitleLabel() { return HX_TEXT("title_label"); }
std::string SeparateLine1() { return HX_TEXT("separate_line1"); }
std::string OrvantoChart() { return HX_TEXT("orvanto_chart"); }
std::string CompensationKnob() { return HX_TEXT("compensation_knob"); }
std::string CompensationTickLabel() { return HX_TEXT("compensation_tick_label"); }
std::string CompensationLabel() { return HX_TEXT("compensation_label"); }
std::string OutputModeKnob() { return HX_TEXT("output_mode_knob"); }
std::string OutputModeTickLabel() { return HX_TEXT("output_mode_tick_label"); }
std::string OutputModeLabel() { return HX_TEXT("output_mode_label"); }
std::string RatioKnob() { return HX_TEXT("ratio_knob"); }
std::string RatioTickLabel() { return HX_TEXT("ratio_tick_label"); }
std::string RatioLabel() { return HX_TEXT("ratio_label"); }
std::string SpeedKnob() { return HX_TEXT("speed_knob"); }
std::string SpeedTickLabel() { return HX_TEXT("speed_tick_label"); }
std::string SpeedLabel() { return HX_TEXT("speed_label"); }
std::string TrackLabel() { return HX_TEXT("track_label"); }
std::string ShareLabel() { return HX_TEXT("share_label"); }
std::string InterferenceLabel() { return HX_TEXT("interference_label"); }
std::string SoloLabel() { return HX_TEXT("solo_label"); }
std::string TrackMouseRect() { return HX_TEXT("track_mouse_rect"); }
std::string ShareRect() { return HX_TEXT("share_rect"); }
std::string InterferenceRect() { return HX_TEXT("interference_rect"); }
std::string SoloRect() { return HX_TEXT("solo_rect"); }
std::string TotalInterferenceWetLabel() { return HX_TEXT("total_interference_wet_label"); }
std::string TotalInterferenceWetValueLabel() { return HX_TEXT("total_interference_wet_value_label"); }
std::string TotalInterferenceDryLabel() { return HX_TEXT("total_interference_dry_label"); }
std::string TotalInterferenceDryValueLabel() { return HX_TEXT("total_interference_dry_value_label"); }
std::string ActiveShareLabel() { return HX_TEXT("active_share_label"); }
std::string ActiveShareValueLabel() { return HX_TEXT("active_share_value_label"); }
std::string ActiveInterferenceWetLabel() { return HX_TEXT("active_interference_wet_label"); }
std::string ActiveInterferenceWetValueLabel() { return HX_TEXT("active_interference_wet_value_label"); }
std::string ActiveInterferenceDryLabel() { return HX_TEXT("active_interference_dry_label"); }
std::string ActiveInterferenceDryValueLabel() { return HX_TEXT("active_interference_dry_value_label"); }
std::string LayoutEntry() { return HX_TEXT("style.json"); }

}  // namespace orvanto::names
