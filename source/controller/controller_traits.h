// What the common controller needs to know of this product's parameter set.
#pragma once

#include "controller/parameter_texts.h"
#include "halvex/vst/controller_base.h"
#include "model/parameters.h"

namespace halvex::vst {

template <>
struct ControllerTraits<orvanto::Parameters> {
  static constexpr Steinberg::Vst::ParamID kCount = orvanto::kParameterCount;
  static std::string Title(Steinberg::Vst::ParamID tag) { return orvanto::ParameterTitle(tag); }
  static std::string Units(Steinberg::Vst::ParamID tag) { return orvanto::ParameterUnits(tag); }
  static Steinberg::int32 StepCount(Steinberg::Vst::ParamID tag) { return orvanto::ParameterStepCount(tag); }
  static Steinberg::int32 Flags(Steinberg::Vst::ParamID tag) { return orvanto::ParameterFlags(tag); }
  static float Default(Steinberg::Vst::ParamID tag) { return orvanto::DefaultOfParameter(tag); }
  static std::string ValueText(Steinberg::Vst::ParamID tag, float value) {
    return orvanto::ParameterValueText(tag, value);
  }
  static bool ValueFromText(Steinberg::Vst::ParamID tag, const std::string& text, double& normalized) {
    return orvanto::ParameterValueFromText(tag, text, normalized);
  }
  static std::string Key(Steinberg::Vst::ParamID tag) { return orvanto::KeyOfParameter(tag); }
  static std::string WriterText() { return orvanto::ControllerWriterText(); }
};

}  // namespace halvex::vst
