// The names the editor registers its widgets under: the keys of the built-in
// layout. Held hidden in the module and decoded on each use.
#pragma once

#include <string>

namespace orvanto::names {

// The prefix followed by the decimal index, without leading zeros.
std::string IndexedName(const std::string& prefix, int index);

std::string Background();
std::string TitleFrame();
std::string TitleLabel();
std::string SeparateLine1();
std::string OrvantoChart();

std::string CompensationKnob();
std::string CompensationTickLabel();  // prefix, 0 to 3
std::string CompensationLabel();
std::string OutputModeKnob();
std::string OutputModeTickLabel();    // prefix, 0 to 3
std::string OutputModeLabel();
std::string RatioKnob();
std::string RatioTickLabel();         // prefix, 0 to 2
std::string RatioLabel();
std::string SpeedKnob();
std::string SpeedTickLabel();         // prefix, 0 to 2
std::string SpeedLabel();

// The track column header; also the prefix of the 32 track numbers.
std::string TrackLabel();
std::string ShareLabel();
std::string InterferenceLabel();
std::string SoloLabel();

// Prefixes of the four rectangle families, 0 to 31.
std::string TrackMouseRect();
std::string ShareRect();
std::string InterferenceRect();
std::string SoloRect();

std::string TotalInterferenceWetLabel();
std::string TotalInterferenceWetValueLabel();
std::string TotalInterferenceDryLabel();
std::string TotalInterferenceDryValueLabel();

std::string ActiveShareLabel();
std::string ActiveShareValueLabel();
std::string ActiveInterferenceWetLabel();
std::string ActiveInterferenceWetValueLabel();
std::string ActiveInterferenceDryLabel();
std::string ActiveInterferenceDryValueLabel();

// The resource entry of the built-in layout.
std::string LayoutEntry();

}  // namespace orvanto::names
