#pragma once
// Basic types of the VST 3 interface.

#include <cstdint>

#include "vst3/fplatform.h"

namespace Steinberg {

using int8 = char;
using uint8 = std::uint8_t;
using uchar = unsigned char;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TSize = int64;

using char8 = char;
using char16 = char16_t;
using TChar = char16;
using tchar = char16;

using TBool = uint8;
using TPtrInt = std::uintptr_t;

using CStringA = const char8*;
using CStringW = const char16*;
using CString = const char8*;
using FIDString = const char8*;

using UCoord = int32;
static const UCoord kMaxCoord = 0x7FFFFFFF;
static const UCoord kMinCoord = -0x7FFFFFFF;

static const int32 kMaxInt32 = 0x7FFFFFFF;
static const int32 kMinInt32 = -kMaxInt32 - 1;
static const uint32 kMaxInt32u = 0xFFFFFFFFu;

static const FIDString kPlatformStringWin = "WIN";
static const FIDString kPlatformStringMac = "MAC";
static const FIDString kPlatformStringIOS = "IOS";
static const FIDString kPlatformStringLinux = "Linux";
#if SMTG_OS_WINDOWS
static const FIDString kPlatformString = kPlatformStringWin;
#elif SMTG_OS_MACOS
static const FIDString kPlatformString = kPlatformStringMac;
#else
static const FIDString kPlatformString = kPlatformStringLinux;
#endif

}  // namespace Steinberg
