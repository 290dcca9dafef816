// Named, typed widget attributes. A property holds one value, reads a new one
// from a style-sheet JSON value, and calls its change listeners, in the order
// they were added, only when the value really changes. Every reader builds the
// whole new value first and stores it once, so a reader that throws leaves
// the value and the listeners untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdiplus_api.h"
#include <picojson.h>

#include "vstgui/cpoint.h"
#include "vstgui/crect.h"

namespace halvex::vst {

// The interface the widgets' name maps point to. Properties are members of
// their widget and never destroyed through this type.
class Property {
 public:
  // Throws on a malformed value (picojson's type-mismatch runtime_error,
  // out_of_range for a short array or missing member, logic_error for an
  // unknown keyword); the value is then unchanged.
  virtual void setFromJson(const picojson::value& value) = 0;
  virtual void addListener(const std::function<void()>& listener) = 0;

 protected:
  ~Property() = default;
};

template <typename T>
struct SimpleEqualFunc {
  bool operator()(const T& a, const T& b) const { return a == b; }
};

struct ColorEqualFunc {
  bool operator()(const Gdiplus::Color& a, const Gdiplus::Color& b) const {
    return a.GetValue() == b.GetValue();
  }
};

template <typename T, typename EqualFunc = SimpleEqualFunc<T>>
class SimpleProperty : public Property {
 public:
  using value_type = T;

  SimpleProperty() : value_() {}
  explicit SimpleProperty(const T& initial) : value_(initial) {}

  void addListener(const std::function<void()>& listener) override { listeners_.push_back(listener); }

  // Stores and notifies only when the new value differs.
  void set(const T& value) {
    if (EqualFunc()(value_, value)) return;
    value_ = value;
    // By index: a listener may add another listener while we iterate.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
  }

  const T& get() const { return value_; }

 protected:
  ~SimpleProperty() = default;

  T value_;
  std::vector<std::function<void()>> listeners_;
};

template <typename T>
class SimplePropertyWithSet : public SimpleProperty<T, SimpleEqualFunc<T>> {
 public:
  using SimpleProperty<T, SimpleEqualFunc<T>>::SimpleProperty;

 protected:
  ~SimplePropertyWithSet() = default;
};

// A polyline (kind 0) or a chain of cubic Beziers (kind 1: a start point and
// three points per curve), in frame pixels.
struct PathPrimitive {
  static constexpr std::int32_t kLine = 0;
  static constexpr std::int32_t kBezier = 1;

  std::int32_t kind = kLine;
  std::vector<VSTGUI::CPoint> points;

  bool operator==(const PathPrimitive& other) const = default;
};

// A JSON number, truncated toward zero (saturating at the int range).
class IntProperty : public SimpleProperty<std::int32_t> {
 public:
  IntProperty() = default;
  void setFromJson(const picojson::value& value) override;
};

class DoubleProperty : public SimplePropertyWithSet<double> {
 public:
  DoubleProperty() : SimplePropertyWithSet<double>(0.0) {}
  void setFromJson(const picojson::value& value) override;
};

// UTF-8 bytes, as they stand in the JSON string.
class StringProperty : public SimplePropertyWithSet<std::string> {
 public:
  explicit StringProperty(const std::string& initial = std::string())
      : SimplePropertyWithSet<std::string>(initial) {}
  void setFromJson(const picojson::value& value) override;
};

// [A, R, G, B]: each element truncated toward zero, low eight bits kept;
// elements after the fourth are ignored.
class ColorProperty : public SimpleProperty<Gdiplus::Color, ColorEqualFunc> {
 public:
  explicit ColorProperty(const Gdiplus::Color& initial = Gdiplus::Color(static_cast<Gdiplus::ARGB>(0)))
      : SimpleProperty<Gdiplus::Color, ColorEqualFunc>(initial) {}
  void setFromJson(const picojson::value& value) override;
};

// [x, y]; further elements are ignored.
class PointProperty : public SimpleProperty<VSTGUI::CPoint> {
 public:
  PointProperty() = default;
  void setFromJson(const picojson::value& value) override;
};

// [left, top, right, bottom], not reordered; further elements are ignored.
class RectProperty : public SimpleProperty<VSTGUI::CRect> {
 public:
  RectProperty() = default;
  void setFromJson(const picojson::value& value) override;
};

// "near", "far" or the centre keyword, compared exactly.
class AlignmentProperty : public SimpleProperty<Gdiplus::StringAlignment> {
 public:
  AlignmentProperty() : SimpleProperty<Gdiplus::StringAlignment>(Gdiplus::StringAlignmentNear) {}
  void setFromJson(const picojson::value& value) override;
};

// {"type": "line" | "bezier", "points": [[x, y], ...]}; other members are
// ignored.
class PathPrimitiveProperty : public SimpleProperty<PathPrimitive> {
 public:
  PathPrimitiveProperty() = default;
  void setFromJson(const picojson::value& value) override;
};

// A list read element by element: each element goes into a fresh,
// zero-valued P (so a member an element omits is zero, not the old value),
// and the whole list is set once at the end. P needs a default constructor
// giving its zero value, value_type, setFromJson and get.
template <typename P>
class ArrayProperty : public SimpleProperty<std::vector<typename P::value_type>> {
 public:
  using element_type = typename P::value_type;

  ArrayProperty() = default;

  void setFromJson(const picojson::value& value) override {
    const picojson::array& elements = value.get<picojson::array>();
    std::vector<element_type> list;
    list.reserve(elements.size());
    for (const picojson::value& element : elements) {
      P reader;
      reader.setFromJson(element);
      list.push_back(reader.get());
    }
    this->set(list);
  }
};

// Readers shared by the kinds above and by other element kinds (the knob's
// tick marks read their colour this way).
// A number saturated at the float range (every float-valued kind reads so).
double ReadJsonNumber(const picojson::value& value);
Gdiplus::Color ReadJsonColor(const picojson::value& value);
VSTGUI::CPoint ReadJsonPoint(const picojson::value& value);

}  // namespace halvex::vst
