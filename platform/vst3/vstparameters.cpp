#include "vst3/vstparameters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vst3/ustring.h"

namespace Steinberg {
namespace Vst {
namespace {

void CopyText(const TChar* text, TChar* dst) {
  if (text) {
    strncpy16(dst, text, 128);
  } else {
    dst[0] = 0;
  }
}

ParamValue Clamp01(ParamValue v) {
  if (std::isnan(v) || v > 1.0) return 1.0;
  return v < 0.0 ? 0.0 : v;
}

// A 16-bit number text as ASCII, or empty when it holds anything else.
std::string AsciiNumber(const TChar* text) {
  std::string out;
  for (int32 i = 0; text && text[i] && i < 127; ++i) {
    if (text[i] > 0x7F) return {};
    out.push_back(static_cast<char>(text[i]));
  }
  return out;
}

bool ParseNumber(const TChar* text, ParamValue& out) {
  const std::string ascii = AsciiNumber(text);
  if (ascii.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(ascii.c_str(), &end);
  if (end == ascii.c_str()) return false;
  out = v;
  return true;
}

void FormatNumber(double v, int32 precision, String128 string) {
  char buffer[128];
  std::snprintf(buffer, sizeof(buffer), "%.*f", static_cast<int>(precision), v);
  CopyUtf8ToString16(buffer, string, 128);
}

}  // namespace

Parameter::Parameter() { std::memset(&info, 0, sizeof(info)); }

Parameter::Parameter(const ParameterInfo& parameter_info)
    : info(parameter_info), valueNormalized(parameter_info.defaultNormalizedValue) {}

Parameter::Parameter(const TChar* title, ParamID tag, const TChar* units, ParamValue defaultValueNormalized,
                     int32 stepCount, int32 flags, UnitID unitID, const TChar* shortTitle) {
  std::memset(&info, 0, sizeof(info));
  info.id = tag;
  CopyText(title, info.title);
  CopyText(shortTitle, info.shortTitle);
  CopyText(units, info.units);
  info.stepCount = stepCount;
  info.defaultNormalizedValue = defaultValueNormalized;
  info.unitId = unitID;
  info.flags = flags;
  valueNormalized = defaultValueNormalized;
}

Parameter::~Parameter() = default;

bool Parameter::setNormalized(ParamValue v) {
  v = Clamp01(v);
  if (v == valueNormalized) return false;
  valueNormalized = v;
  changed();
  return true;
}

void Parameter::toString(ParamValue normalized, String128 string) const {
  if (info.stepCount == 1) {
    CopyUtf8ToString16(normalized > 0.5 ? "On" : "Off", string, 128);
  } else if (info.stepCount > 1) {
    FormatNumber(std::floor(Clamp01(normalized) * info.stepCount + 0.5), 0, string);
  } else {
    FormatNumber(normalized, precision, string);
  }
}

bool Parameter::fromString(const TChar* string, ParamValue& normalized) const {
  return ParseNumber(string, normalized);
}

RangeParameter::RangeParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue min_plain,
                               ParamValue max_plain, ParamValue default_plain, int32 stepCount, int32 flags,
                               UnitID unitID, const TChar* shortTitle)
    : Parameter(title, tag, units, 0.0, stepCount, flags, unitID, shortTitle), minPlain(min_plain), maxPlain(max_plain) {
  info.defaultNormalizedValue = valueNormalized = toNormalized(default_plain);
}

ParamValue RangeParameter::toPlain(ParamValue normalized) const {
  if (info.stepCount > 0) {
    const double steps = std::floor(Clamp01(normalized) * info.stepCount + 0.5);
    return minPlain + steps * (maxPlain - minPlain) / info.stepCount;
  }
  return minPlain + normalized * (maxPlain - minPlain);
}

ParamValue RangeParameter::toNormalized(ParamValue plainValue) const {
  const double span = maxPlain - minPlain;
  if (span == 0.0) return 0.0;
  return Clamp01((plainValue - minPlain) / span);
}

void RangeParameter::toString(ParamValue normalized, String128 string) const {
  FormatNumber(toPlain(normalized), info.stepCount > 0 ? 0 : precision, string);
}

bool RangeParameter::fromString(const TChar* string, ParamValue& normalized) const {
  ParamValue plain = 0.0;
  if (!ParseNumber(string, plain)) return false;
  normalized = toNormalized(plain);
  return true;
}

StringListParameter::StringListParameter(const TChar* title, ParamID tag, const TChar* units, int32 flags,
                                         UnitID unitID, const TChar* shortTitle)
    : Parameter(title, tag, units, 0.0, -1, flags, unitID, shortTitle) {}

void StringListParameter::appendString(const TChar* string) {
  strings_.emplace_back(string ? string : u"");
  info.stepCount = static_cast<int32>(strings_.size()) - 1;
}

ParamValue StringListParameter::toPlain(ParamValue normalized) const {
  if (info.stepCount <= 0) return 0.0;
  return std::floor(Clamp01(normalized) * info.stepCount + 0.5);
}

ParamValue StringListParameter::toNormalized(ParamValue plainValue) const {
  if (info.stepCount <= 0) return 0.0;
  return Clamp01(plainValue / info.stepCount);
}

void StringListParameter::toString(ParamValue normalized, String128 string) const {
  const auto index = static_cast<std::size_t>(toPlain(normalized));
  if (index < strings_.size()) {
    CopyToString16(strings_[index], string, 128);
  } else {
    string[0] = 0;
  }
}

bool StringListParameter::fromString(const TChar* string, ParamValue& normalized) const {
  if (!string) return false;
  for (std::size_t i = 0; i < strings_.size(); ++i) {
    if (strings_[i] == string) {
      normalized = toNormalized(static_cast<ParamValue>(i));
      return true;
    }
  }
  return false;
}

ParameterContainer::ParameterContainer() = default;
ParameterContainer::~ParameterContainer() = default;

Parameter* ParameterContainer::addParameter(Parameter* p) {
  if (!p) return nullptr;
  params_.push_back(owned(p));
  index_of_tag_[p->getInfo().id] = params_.size() - 1;
  return p;
}

Parameter* ParameterContainer::addParameter(const TChar* title, const TChar* units, int32 stepCount,
                                            ParamValue defaultValueNormalized, int32 flags, ParamID tag,
                                            UnitID unitID, const TChar* shortTitle) {
  return addParameter(new Parameter(title, tag, units, defaultValueNormalized, stepCount, flags, unitID, shortTitle));
}

Parameter* ParameterContainer::addParameter(const ParameterInfo& parameter_info) {
  return addParameter(new Parameter(parameter_info));
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= params_.size()) return nullptr;
  return params_[static_cast<std::size_t>(index)].get();
}

Parameter* ParameterContainer::getParameter(ParamID tag) const {
  auto it = index_of_tag_.find(tag);
  return it == index_of_tag_.end() ? nullptr : params_[it->second].get();
}

void ParameterContainer::removeAll() {
  index_of_tag_.clear();
  params_.clear();
}

}  // namespace Vst
}  // namespace Steinberg
