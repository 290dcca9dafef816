#include "halvex/vst/gui/properties.h"

#include <stdexcept>

#include "halvex/hidden.h"
#include "halvex/vst/gui/number_conversion.h"

namespace halvex::vst {

// The typed accessors throw picojson's type-mismatch runtime_error, the
// containers' at() throws out_of_range; both before anything is stored.

double ReadJsonNumber(const picojson::value& value) { return SaturateToFloatRange(value.get<double>()); }

Gdiplus::Color ReadJsonColor(const picojson::value& value) {
  const picojson::array& elements = value.get<picojson::array>();
  // Blue first, as the components sit in memory.
  const auto b = static_cast<std::uint32_t>(TruncateToInt32(elements.at(3).get<double>())) & 255u;
  const auto g = static_cast<std::uint32_t>(TruncateToInt32(elements.at(2).get<double>())) & 255u;
  const auto r = static_cast<std::uint32_t>(TruncateToInt32(elements.at(1).get<double>())) & 255u;
  const auto a = static_cast<std::uint32_t>(TruncateToInt32(elements.at(0).get<double>())) & 255u;
  return Gdiplus::Color(static_cast<Gdiplus::ARGB>(a << 24 | r << 16 | g << 8 | b));
}

VSTGUI::CPoint ReadJsonPoint(const picojson::value& value) {
  const picojson::array& elements = value.get<picojson::array>();
  return VSTGUI::CPoint(ReadJsonNumber(elements.at(0)), ReadJsonNumber(elements.at(1)));
}

void IntProperty::setFromJson(const picojson::value& value) { set(TruncateToInt32(value.get<double>())); }

void DoubleProperty::setFromJson(const picojson::value& value) { set(ReadJsonNumber(value)); }

void StringProperty::setFromJson(const picojson::value& value) { set(value.get<std::string>()); }

void ColorProperty::setFromJson(const picojson::value& value) { set(ReadJsonColor(value)); }

void PointProperty::setFromJson(const picojson::value& value) { set(ReadJsonPoint(value)); }

void RectProperty::setFromJson(const picojson::value& value) {
  const picojson::array& elements = value.get<picojson::array>();
  set(VSTGUI::CRect(ReadJsonNumber(elements.at(0)), ReadJsonNumber(elements.at(1)), ReadJsonNumber(elements.at(2)),
                    ReadJsonNumber(elements.at(3))));
}

void AlignmentProperty::setFromJson(const picojson::value& value) {
  const std::string& text = value.get<std::string>();
  if (text == HX_TEXT("center")) {
    set(Gdiplus::StringAlignmentCenter);
  } else if (text == HX_TEXT("near")) {
    set(Gdiplus::StringAlignmentNear);
  } else if (text == HX_TEXT("far")) {
    set(Gdiplus::StringAlignmentFar);
  } else {
    throw std::logic_error(HX_TEXT("unknown alignment: ") + text);
  }
}

void PathPrimitiveProperty::setFromJson(const picojson::value& value) {
  const picojson::object& members = value.get<picojson::object>();
  PathPrimitive primitive = value_;
  const std::string& kind = members.at(HX_TEXT("type")).get<std::string>();
  if (kind == HX_TEXT("line")) {
    primitive.kind = PathPrimitive::kLine;
  } else if (kind == HX_TEXT("bezier")) {
    primitive.kind = PathPrimitive::kBezier;
  } else {
    throw std::logic_error(HX_TEXT("unknown path type: ") + kind);
  }
  ArrayProperty<PointProperty> points;
  points.setFromJson(members.at(HX_TEXT("points")));
  primitive.points = points.get();
  set(primitive);
}

}  // namespace halvex::vst
