#include "controller/parameter_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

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

bool SameWord(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// A whole finite number, optionally followed by the units text.
bool PlainNumber(const std::string& text, const std::string& units, double& number) {
  std::string digits = Trimmed(text);
  if (!units.empty() && digits.size() > units.size() &&
      SameWord(digits.substr(digits.size() - units.size()), units)) {
    digits = Trimmed(digits.substr(0, digits.size() - units.size()));
  }
  if (digits.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size() || !std::isfinite(value)) return false;
  number = value;
  return true;
}

// The step of a four-step list whose word is the text.
bool StepFromWord(const std::string& text, std::string (*words)(float), double& normalized) {
  for (int k = 0; k < 4; ++k) {
    const float value = static_cast<float>(k) / 3.0f;
    if (SameWord(text, words(value))) {
      normalized = static_cast<double>(value);
      return true;
    }
  }
  return false;
}

bool ToggleFromWord(const std::string& text, double& normalized) {
  for (const float value : {0.0f, 1.0f}) {
    if (SameWord(text, ParamText0(value))) {
      normalized = static_cast<double>(value);
      return true;
    }
  }
  return false;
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

bool ParameterValueFromText(ParameterTag tag, const std::string& given, double& normalized) {
  const std::string text = Trimmed(given);
  double number = 0.0;
  switch (tag) {
    case kBypass: return ToggleFromWord(text, normalized);
    case kCompensation: return StepFromWord(text, ParamText2, normalized);
    case kOutputMode: return StepFromWord(text, ParamText4, normalized);
    case kIntensity:
      if (!PlainNumber(text, ParamUnitsA(), number) || number < 0.0 || number > 100.0) return false;
      normalized = number / 100.0;
      return true;
    case kSpeed:
      // The inverse of exp(ln 30 x v), the display's own mapping.
      if (!PlainNumber(text, ParamUnits3(), number) || number < 1.0 || number > 30.0) return false;
      normalized = std::log(number) / static_cast<double>(static_cast<float>(std::log(30.0)));
      normalized = std::min(1.0, std::max(0.0, normalized));
      return true;
    default:
      if (tag < kTrackSwitch0 || tag >= kTrackSwitch0 + kTrackCount) return false;
      if (ToggleFromWord(text, normalized)) return true;
      if (!PlainNumber(text, ParamUnitsA(), number) || number < 0.0 || number > 1.0) return false;
      normalized = number;
      return true;
  }
}

std::string EditorViewTypeName() { return HX_TEXT("editor"); }

std::string ControllerWriterText() { return HX_TEXT("controller"); }

}  // namespace orvanto
