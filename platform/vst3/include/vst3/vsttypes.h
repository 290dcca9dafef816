#pragma once
// Types of the VST 3 audio interfaces.

#include "vst3/funknown.h"

namespace Steinberg {
namespace Vst {

using TChar = char16;
using String128 = TChar[128];
using CString = const char8*;

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using KnobMode = int32;

using ParamValue = double;
using ParamID = uint32;
using CtrlNumber = int16;
using TQuarterNotes = double;
using TSamples = int64;
using ColorSpec = uint32;

static const ParamID kNoParamId = 0xFFFFFFFFu;

using Sample32 = float;
using Sample64 = double;
using SampleRate = double;

using SpeakerArrangement = uint64;
using Speaker = uint64;

}  // namespace Vst
}  // namespace Steinberg
