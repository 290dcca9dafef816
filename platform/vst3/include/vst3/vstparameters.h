#pragma once
// The edit controller's parameter objects and their container.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vst3/fobject.h"
#include "vst3/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {

// A parameter with range [0, 1]: its description and its normalised value.
class Parameter : public FObject {
 public:
  Parameter();
  explicit Parameter(const ParameterInfo& parameter_info);
  // Title and units are copied, cut to 127 units.
  Parameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue defaultValueNormalized = 0.0,
            int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
            const TChar* shortTitle = nullptr);
  ~Parameter() override;

  const ParameterInfo& getInfo() const { return info; }
  ParameterInfo& getInfo() { return info; }
  void setUnitID(UnitID id) { info.unitId = id; }
  UnitID getUnitID() const { return info.unitId; }
  void setPrecision(int32 value) { precision = value; }
  int32 getPrecision() const { return precision; }

  virtual ParamValue getNormalized() const { return valueNormalized; }
  // Keeps the stored value within [0, 1] (NaN gives 1); true when it changed.
  virtual bool setNormalized(ParamValue v);

  // The normalised value as a number with `precision` decimals (or, with a
  // step count, the step as an integer).
  virtual void toString(ParamValue normalized, String128 string) const;
  // Reads a number as the normalised value, unclamped; false when the text is no number.
  virtual bool fromString(const TChar* string, ParamValue& normalized) const;
  virtual ParamValue toPlain(ParamValue normalized) const { return normalized; }
  virtual ParamValue toNormalized(ParamValue plainValue) const { return plainValue; }

  OBJ_METHODS(Parameter, FObject)

 protected:
  ParameterInfo info;
  ParamValue valueNormalized = 0.0;
  int32 precision = 4;
};

// A parameter whose plain value runs from min to max (stepped when stepCount > 0).
class RangeParameter : public Parameter {
 public:
  RangeParameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue minPlain = 0.0,
                 ParamValue maxPlain = 1.0, ParamValue defaultValuePlain = 0.0, int32 stepCount = 0,
                 int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
                 const TChar* shortTitle = nullptr);

  ParamValue getMin() const { return minPlain; }
  ParamValue getMax() const { return maxPlain; }

  void toString(ParamValue normalized, String128 string) const override;
  bool fromString(const TChar* string, ParamValue& normalized) const override;
  ParamValue toPlain(ParamValue normalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;

  OBJ_METHODS(RangeParameter, Parameter)

 protected:
  ParamValue minPlain;
  ParamValue maxPlain;
};

// A parameter that chooses one of a list of texts; the step count follows the list.
class StringListParameter : public Parameter {
 public:
  StringListParameter(const TChar* title, ParamID tag, const TChar* units = nullptr,
                      int32 flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                      UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

  void appendString(const TChar* string);
  int32 countStrings() const { return static_cast<int32>(strings_.size()); }

  void toString(ParamValue normalized, String128 string) const override;
  bool fromString(const TChar* string, ParamValue& normalized) const override;
  ParamValue toPlain(ParamValue normalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;

  OBJ_METHODS(StringListParameter, Parameter)

 private:
  std::vector<std::u16string> strings_;
};

// The registered parameters in registration order, found by index or by tag.
class ParameterContainer {
 public:
  ParameterContainer();
  ~ParameterContainer();
  ParameterContainer(const ParameterContainer&) = delete;
  ParameterContainer& operator=(const ParameterContainer&) = delete;

  // Takes over the caller's reference; a later parameter with the same tag
  // shadows the earlier one for lookups by tag. Null is refused.
  Parameter* addParameter(Parameter* p);
  // Makes and registers a plain Parameter (title and units copied, cut to 127
  // units); its value starts at the default.
  Parameter* addParameter(const TChar* title, const TChar* units, int32 stepCount, ParamValue defaultValueNormalized,
                          int32 flags, ParamID tag, UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);
  Parameter* addParameter(const ParameterInfo& parameter_info);

  int32 getParameterCount() const { return static_cast<int32>(params_.size()); }
  Parameter* getParameterByIndex(int32 index) const;
  Parameter* getParameter(ParamID tag) const;
  void removeAll();

 private:
  std::vector<IPtr<Parameter>> params_;
  std::map<ParamID, std::size_t> index_of_tag_;
};

}  // namespace Vst
}  // namespace Steinberg
