// The module's 37 automatable parameters: tags, state keys, defaults and the
// mappings from a normalised value to what the processing and the editor use.
// Processor, engine and controller all take these facts from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvanto {

using ParameterTag = std::uint32_t;  // the VST 3 ParamID

enum ParameterTags : ParameterTag {
  kBypass = 0,
  kIntensity = 1,
  kCompensation = 2,
  kSpeed = 3,
  kOutputMode = 4,
  kTrackSwitch0 = 5,
  kTrackSwitch1 = 6,
  kTrackSwitch2 = 7,
  kTrackSwitch3 = 8,
  kTrackSwitch4 = 9,
  kTrackSwitch5 = 10,
  kTrackSwitch6 = 11,
  kTrackSwitch7 = 12,
  kTrackSwitch8 = 13,
  kTrackSwitch9 = 14,
  kTrackSwitch10 = 15,
  kTrackSwitch11 = 16,
  kTrackSwitch12 = 17,
  kTrackSwitch13 = 18,
  kTrackSwitch14 = 19,
  kTrackSwitch15 = 20,
  kTrackSwitch16 = 21,
  kTrackSwitch17 = 22,
  kTrackSwitch18 = 23,
  kTrackSwitch19 = 24,
  kTrackSwitch20 = 25,
  kTrackSwitch21 = 26,
  kTrackSwitch22 = 27,
  kTrackSwitch23 = 28,
  kTrackSwitch24 = 29,
  kTrackSwitch25 = 30,
  kTrackSwitch26 = 31,
  kTrackSwitch27 = 32,
  kTrackSwitch28 = 33,
  kTrackSwitch29 = 34,
  kTrackSwitch30 = 35,
  kTrackSwitch31 = 36,
};

inline constexpr ParameterTag kParameterCount = 37;
inline constexpr int kTrackCount = 32;

// NaN gives 1; anything at or below 0 (-0.0 included) gives +0.0.
float Clamp01(float x) noexcept;
// 4 to the power Clamp01(x): 1 to 4.
float IntensityToFactor(float x) noexcept;
// One of 0, 1/3, 2/3, 1: the step of a four-step list value.
float QuantizeStep4(float x) noexcept;
// exp(ln 1 + (ln 30 - ln 1) * Clamp01(x)): the speed's plain value, 1 to 30.
float SpeedFromNormalized(float x) noexcept;

float DefaultOfBypass();
float DefaultOfIntensity();
float DefaultOfStepList();  // compensation and output mode
float DefaultOfSpeed();
float DefaultOfTrackSwitch();
// Default of any tag 0..36 (0 for other tags).
float DefaultOfParameter(ParameterTag tag);

float ZeroValue();
std::string EmptyText();

// State keys; built anew on every call.
std::string KeyOfBypass();
std::string KeyOfIntensity();
std::string KeyOfCompensation();
std::string KeyOfSpeed();
std::string KeyOfOutputMode();
// Decimal text of k, no sign, no padding.
std::string TrackIndexText(int k);
// The shared track prefix followed by TrackIndexText(k), k = 0..31.
std::string KeyOfTrackSwitch(int k);
// Key of any tag 0..36 (empty for other tags).
std::string KeyOfParameter(ParameterTag tag);

std::string TrackIndexText0();
std::string TrackIndexText1();
std::string TrackIndexText2();
std::string TrackIndexText3();
std::string TrackIndexText4();
std::string TrackIndexText5();
std::string TrackIndexText6();
std::string TrackIndexText7();
std::string TrackIndexText8();
std::string TrackIndexText9();
std::string TrackIndexText10();
std::string TrackIndexText11();
std::string TrackIndexText12();
std::string TrackIndexText13();
std::string TrackIndexText14();
std::string TrackIndexText15();
std::string TrackIndexText16();
std::string TrackIndexText17();
std::string TrackIndexText18();
std::string TrackIndexText19();
std::string TrackIndexText20();
std::string TrackIndexText21();
std::string TrackIndexText22();
std::string TrackIndexText23();
std::string TrackIndexText24();
std::string TrackIndexText25();
std::string TrackIndexText26();
std::string TrackIndexText27();
std::string TrackIndexText28();
std::string TrackIndexText29();
std::string TrackIndexText30();
std::string TrackIndexText31();

std::string KeyOfTrackSwitch0();
std::string KeyOfTrackSwitch1();
std::string KeyOfTrackSwitch2();
std::string KeyOfTrackSwitch3();
std::string KeyOfTrackSwitch4();
std::string KeyOfTrackSwitch5();
std::string KeyOfTrackSwitch6();
std::string KeyOfTrackSwitch7();
std::string KeyOfTrackSwitch8();
std::string KeyOfTrackSwitch9();
std::string KeyOfTrackSwitch10();
std::string KeyOfTrackSwitch11();
std::string KeyOfTrackSwitch12();
std::string KeyOfTrackSwitch13();
std::string KeyOfTrackSwitch14();
std::string KeyOfTrackSwitch15();
std::string KeyOfTrackSwitch16();
std::string KeyOfTrackSwitch17();
std::string KeyOfTrackSwitch18();
std::string KeyOfTrackSwitch19();
std::string KeyOfTrackSwitch20();
std::string KeyOfTrackSwitch21();
std::string KeyOfTrackSwitch22();
std::string KeyOfTrackSwitch23();
std::string KeyOfTrackSwitch24();
std::string KeyOfTrackSwitch25();
std::string KeyOfTrackSwitch26();
std::string KeyOfTrackSwitch27();
std::string KeyOfTrackSwitch28();
std::string KeyOfTrackSwitch29();
std::string KeyOfTrackSwitch30();
std::string KeyOfTrackSwitch31();

// The normalised value of every parameter in tag order; never clamped. A fresh
// state holds the defaults.
struct ProcessorState {
  float values[kParameterCount];

  ProcessorState() noexcept;

  float& operator[](std::size_t tag) noexcept { return values[tag]; }
  const float& operator[](std::size_t tag) const noexcept { return values[tag]; }
};

static_assert(sizeof(ProcessorState) == 37 * sizeof(float));

// Zero-fills all 37 values.
void ClearProcessorState(ProcessorState& state) noexcept;

// The parameter list as one type, for the framework templates.
struct Parameters {
  using State = ProcessorState;
  static constexpr ParameterTag kCount = kParameterCount;
  static float Default(ParameterTag tag) { return DefaultOfParameter(tag); }
  static std::string Key(ParameterTag tag) { return KeyOfParameter(tag); }
};

}  // namespace orvanto
