#pragma once
// Lets the host find the parameter under a point of the editor view.

#include "vst3/funknown.h"
#include "vst3/vsttypes.h"

namespace Steinberg {
namespace Vst {

class IParameterFinder : public FUnknown {
 public:
  virtual tresult PLUGIN_API findParameter(int32 x_pos, int32 y_pos, ParamID& result_tag) = 0;

  static constexpr FUID iid{0x0F618302, 0x215D4587, 0xA512073C, 0x77B9D383};
};

}  // namespace Vst
}  // namespace Steinberg
