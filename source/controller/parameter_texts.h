// The controller's display texts of the 37 parameters: titles, units and the
// value texts the host shows. All are hidden texts, decoded on every call, and
// plain ASCII: the host copy takes each byte as one character.
#pragma once

#include <cstdint>
#include <string>

#include "model/parameters.h"

namespace orvanto {

std::string ParamTitle0();
std::string ParamTitle1();
std::string ParamTitle2();
std::string ParamTitle3();
std::string ParamTitle4();
// The shared track title prefix followed by the decimal index, k = 0..31.
std::string TrackParamTitle(int k);
std::string ParamUnitsA();  // intensity and the track switches
std::string ParamUnits3();  // speed
std::int32_t BypassParamFlags();

std::string ParamText0(float value);
std::string ParamText1(float value);
std::string ParamText2(float value);
std::string ParamText3(float value);
std::string ParamText4(float value);
std::string TrackParamText(float value);

// By tag, for tags 0..36 (the registration table).
std::string ParameterTitle(ParameterTag tag);
std::string ParameterUnits(ParameterTag tag);
std::int32_t ParameterStepCount(ParameterTag tag);
std::int32_t ParameterFlags(ParameterTag tag);
std::string ParameterValueText(ParameterTag tag, float value);
// The inverse of the value texts, for hosts that let a user type a value: a
// value word (case-insensitive) or a plain number in the displayed units (the
// units text may follow), within the displayed range; track switches also
// take the bypass words. False for any other text; the value is then untouched.
bool ParameterValueFromText(ParameterTag tag, const std::string& text, double& normalized);

// The view type the controller makes an editor for.
std::string EditorViewTypeName();
// The controller's own value of the state's string member.
std::string ControllerWriterText();

}  // namespace orvanto
