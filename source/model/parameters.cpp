#include "model/parameters.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "halvex/hidden.h"
#include "halvex/numeric.h"

namespace orvanto {

float Clamp01(float x) noexcept {
  const float y = (x >= 1.0f || std::isnan(x)) ? 1.0f : x;
  return y > 0.0f ? y : 0.0f;
}

float IntensityToFactor(float x) noexcept {
  return static_cast<float>(std::pow(4.0, static_cast<double>(Clamp01(x))));
}

float QuantizeStep4(float x) noexcept {
  return static_cast<float>(halvex::StepIndexFromNormalized(Clamp01(x))) / 3.0f;
}

float SpeedFromNormalized(float x) noexcept {
  const double lo = std::log(1.0);
  const double hi = std::log(30.0);
  return static_cast<float>(std::exp(lo + (hi - lo) * static_cast<double>(Clamp01(x))));
}

float DefaultOfBypass() { return static_cast<float>(halvex::ToggleFromNormalized(0.0f)); }

float DefaultOfIntensity() {
  const float quotient = static_cast<float>(std::log(2.0) / static_cast<double>(static_cast<float>(std::log(4.0))));
  return Clamp01(quotient);
}

float DefaultOfStepList() {
  return static_cast<float>(halvex::StepIndexFromNormalized(0.33333334f)) / 3.0f;
}

float DefaultOfSpeed() {
  const float a = static_cast<float>(std::log(3.0)) - static_cast<float>(std::log(1.0));
  const float d = static_cast<float>(std::log(30.0)) - static_cast<float>(std::log(1.0));
  return Clamp01(a / d);
}

float DefaultOfTrackSwitch() { return 1.0f; }

float DefaultOfParameter(ParameterTag tag) {
  switch (tag) {
    case kBypass: return DefaultOfBypass();
    case kIntensity: return DefaultOfIntensity();
    case kCompensation: return DefaultOfStepList();
    case kSpeed: return DefaultOfSpeed();
    case kOutputMode: return DefaultOfStepList();
    default: return tag < kParameterCount ? DefaultOfTrackSwitch() : 0.0f;
  }
}

float ZeroValue() { return 0.0f; }
std::string EmptyText() { return std::string(); }

std::string KeyOfBypass() { return HX_TEXT("bypass"); }
std::string KeyOfIntensity() { return HX_TEXT("intensity"); }
std::string KeyOfCompensation() { return HX_TEXT("compensation"); }
std::string KeyOfSpeed() { return HX_TEXT("speed"); }
std::string KeyOfOutputMode() { return HX_TEXT("output_mode"); }

std::string TrackIndexText(int k) {
  std::ostringstream out;
  out << k;
  return out.str();
}

std::string KeyOfTrackSwitch(int k) {
  std::string key = HX_TEXT("track");
  key += TrackIndexText(k);
  return key;
}

std::string KeyOfParameter(ParameterTag tag) {
  switch (tag) {
    case kBypass: return KeyOfBypass();
    case kIntensity: return KeyOfIntensity();
    case kCompensation: return KeyOfCompensation();
    case kSpeed: return KeyOfSpeed();
    case kOutputMode: return KeyOfOutputMode();
    default:
      if (tag < kParameterCount) return KeyOfTrackSwitch(static_cast<int>(tag - kTrackSwitch0));
      return std::string();
  }
}

std::string TrackIndexText0() { return TrackIndexText(0); }
std::string TrackIndexText1() { return TrackIndexText(1); }
std::string TrackIndexText2() { return TrackIndexText(2); }
std::string TrackIndexText3() { return TrackIndexText(3); }
std::string TrackIndexText4() { return TrackIndexText(4); }
std::string TrackIndexText5() { return TrackIndexText(5); }
std::string TrackIndexText6() { return TrackIndexText(6); }
std::string TrackIndexText7() { return TrackIndexText(7); }
std::string TrackIndexText8() { return TrackIndexText(8); }
std::string TrackIndexText9() { return TrackIndexText(9); }
std::string TrackIndexText10() { return TrackIndexText(10); }
std::string TrackIndexText11() { return TrackIndexText(11); }
std::string TrackIndexText12() { return TrackIndexText(12); }
std::string TrackIndexText13() { return TrackIndexText(13); }
std::string TrackIndexText14() { return TrackIndexText(14); }
std::string TrackIndexText15() { return TrackIndexText(15); }
std::string TrackIndexText16() { return TrackIndexText(16); }
std::string TrackIndexText17() { return TrackIndexText(17); }
std::string TrackIndexText18() { return TrackIndexText(18); }
std::string TrackIndexText19() { return TrackIndexText(19); }
std::string TrackIndexText20() { return TrackIndexText(20); }
std::string TrackIndexText21() { return TrackIndexText(21); }
std::string TrackIndexText22() { return TrackIndexText(22); }
std::string TrackIndexText23() { return TrackIndexText(23); }
std::string TrackIndexText24() { return TrackIndexText(24); }
std::string TrackIndexText25() { return TrackIndexText(25); }
std::string TrackIndexText26() { return TrackIndexText(26); }
std::string TrackIndexText27() { return TrackIndexText(27); }
std::string TrackIndexText28() { return TrackIndexText(28); }
std::string TrackIndexText29() { return TrackIndexText(29); }
std::string TrackIndexText30() { return TrackIndexText(30); }
std::string TrackIndexText31() { return TrackIndexText(31); }

std::string KeyOfTrackSwitch0() { return KeyOfTrackSwitch(0); }
std::string KeyOfTrackSwitch1() { return KeyOfTrackSwitch(1); }
std::string KeyOfTrackSwitch2() { return KeyOfTrackSwitch(2); }
std::string KeyOfTrackSwitch3() { return KeyOfTrackSwitch(3); }
std::string KeyOfTrackSwitch4() { return KeyOfTrackSwitch(4); }
std::string KeyOfTrackSwitch5() { return KeyOfTrackSwitch(5); }
std::string KeyOfTrackSwitch6() { return KeyOfTrackSwitch(6); }
std::string KeyOfTrackSwitch7() { return KeyOfTrackSwitch(7); }
std::string KeyOfTrackSwitch8() { return KeyOfTrackSwitch(8); }
std::string KeyOfTrackSwitch9() { return KeyOfTrackSwitch(9); }
std::string KeyOfTrackSwitch10() { return KeyOfTrackSwitch(10); }
std::string KeyOfTrackSwitch11() { return KeyOfTrackSwitch(11); }
std::string KeyOfTrackSwitch12() { return KeyOfTrackSwitch(12); }
std::string KeyOfTrackSwitch13() { return KeyOfTrackSwitch(13); }
std::string KeyOfTrackSwitch14() { return KeyOfTrackSwitch(14); }
std::string KeyOfTrackSwitch15() { return KeyOfTrackSwitch(15); }
std::string KeyOfTrackSwitch16() { return KeyOfTrackSwitch(16); }
std::string KeyOfTrackSwitch17() { return KeyOfTrackSwitch(17); }
std::string KeyOfTrackSwitch18() { return KeyOfTrackSwitch(18); }
std::string KeyOfTrackSwitch19() { return KeyOfTrackSwitch(19); }
std::string KeyOfTrackSwitch20() { return KeyOfTrackSwitch(20); }
std::string KeyOfTrackSwitch21() { return KeyOfTrackSwitch(21); }
std::string KeyOfTrackSwitch22() { return KeyOfTrackSwitch(22); }
std::string KeyOfTrackSwitch23() { return KeyOfTrackSwitch(23); }
std::string KeyOfTrackSwitch24() { return KeyOfTrackSwitch(24); }
std::string KeyOfTrackSwitch25() { return KeyOfTrackSwitch(25); }
std::string KeyOfTrackSwitch26() { return KeyOfTrackSwitch(26); }
std::string KeyOfTrackSwitch27() { return KeyOfTrackSwitch(27); }
std::string KeyOfTrackSwitch28() { return KeyOfTrackSwitch(28); }
std::string KeyOfTrackSwitch29() { return KeyOfTrackSwitch(29); }
std::string KeyOfTrackSwitch30() { return KeyOfTrackSwitch(30); }
std::string KeyOfTrackSwitch31() { return KeyOfTrackSwitch(31); }

ProcessorState::ProcessorState() noexcept {
  for (ParameterTag tag = 0; tag < kParameterCount; ++tag) values[tag] = DefaultOfParameter(tag);
}

void ClearProcessorState(ProcessorState& state) noexcept {
  std::memset(state.values, 0, sizeof(state.values));
}

}  // namespace orvanto
