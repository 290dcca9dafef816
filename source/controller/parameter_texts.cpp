#include "controller/parameter_texts.h"

#include <cmath>

#include "halvex/hidden.h"
#include "halvex/numeric.h"
#include "halvex/vst/controller_base.h"

namespace orvanto {
namespace {

constexpr std::int32_t kCanAutomate = 1;
constexpr std::int32_t kIsBypass = 1 << 16;

// Four words of a four-step list, chosen by the step index of the value.
std::string StepWord(float value, const std::string (&words)[4]) {
  return words[halvex::StepIndexFromNormalized(value) & 3];
}

}  // namespace

std::string ParamTitle0() { return HX_TEXT("Bypass"); }
std::string ParamTitle1() { return HX_TEXT("Intensity"); }
std::string ParamTitle2() { return HX_TEXT("Compensation"); }
std::string ParamTitle3() { return HX_TEXT("Speed"); }
std::string ParamTitle4() { return HX_TEXT("Output"); }
std::string TrackParamTitle(int k) { return HX_TEXT("Track ") + TrackIndexText(k); }
std::string ParamUnitsA() { return HX_TEXT("%"); }
std::string ParamUnits3() { return HX_TEXT("x"); }
std::int32_t BypassParamFlags() { return kCanAutomate | kIsBypass; }

std::string ParamText0(float value) {
  return halvex::ToggleFromNormalized(value) == 1 ? HX_TEXT("On") : HX_TEXT("Off");
}

std::string ParamText1(float value) {
  const float percent = value * 100.0f;
  return halvex::vst::FormatValueText(HX_TEXT("%.0f").c_str(), static_cast<double>(percent));
}

std::string ParamText2(float value) {
  const std::string words[4] = {HX_TEXT("Flat"), HX_TEXT("10 dB/dec"), HX_TEXT("15 dB/dec"), HX_TEXT("Loudness")};
  return StepWord(value, words);
}

std::string ParamText3(float value) {
  const double lo = std::log(1.0);
  const float plain = static_cast<float>(
      std::exp(lo + (static_cast<double>(static_cast<float>(std::log(30.0))) - lo) * static_cast<double>(Clamp01(value))));
  return halvex::vst::FormatValueText(HX_TEXT("%.3g").c_str(), static_cast<double>(plain));
}

std::string ParamText4(float value) {
  const std::string words[4] = {HX_TEXT("Dry"), HX_TEXT("Mix"), HX_TEXT("Difference"), HX_TEXT("Unmasked")};
  return StepWord(value, words);
}

std::string TrackParamText(float value) {
  return halvex::vst::FormatValueText(HX_TEXT("%.0f").c_str(), static_cast<double>(Clamp01(value)));
}

std::string ParameterTitle(ParameterTag tag) {
  switch (tag) {
    case kBypass: return ParamTitle0();
    case kIntensity: return ParamTitle1();
    case kCompensation: return ParamTitle2();
    case kSpeed: return ParamTitle3();
    case kOutputMode: return ParamTitle4();
    default: return TrackParamTitle(static_cast<int>(tag - kTrackSwitch0));
  }
}

std::string ParameterUnits(ParameterTag tag) {
  switch (tag) {
    case kBypass:
    case kCompensation:
    case kOutputMode: return EmptyText();
    case kSpeed: return ParamUnits3();
    default: return ParamUnitsA();
  }
}

std::int32_t ParameterStepCount(ParameterTag tag) {
  switch (tag) {
    case kBypass: return 1;
    case kCompensation:
    case kOutputMode: return 3;
    default: return 0;
  }
}

std::int32_t ParameterFlags(ParameterTag tag) { return tag == kBypass ? BypassParamFlags() : kCanAutomate; }

std::string ParameterValueText(ParameterTag tag, float value) {
  switch (tag) {
    case kBypass: return ParamText0(value);
    case kIntensity: return ParamText1(value);
    case kCompensation: return ParamText2(value);
    case kSpeed: return ParamText3(value);
    case kOutputMode: return ParamText4(value);
    default: return TrackParamText(value);
  }
}

std::string EditorViewTypeName() { return HX_TEXT("editor"); }

std::string ControllerWriterText() { return HX_TEXT("controller"); }

}  // namespace orvanto
