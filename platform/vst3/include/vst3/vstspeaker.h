#pragma once
// Speaker bits and arrangements.

#include "vst3/vsttypes.h"

namespace Steinberg {
namespace Vst {

const Speaker kSpeakerL = 1 << 0;
const Speaker kSpeakerR = 1 << 1;
const Speaker kSpeakerC = 1 << 2;
const Speaker kSpeakerLfe = 1 << 3;
const Speaker kSpeakerLs = 1 << 4;
const Speaker kSpeakerRs = 1 << 5;
const Speaker kSpeakerM = 1 << 19;

namespace SpeakerArr {
const SpeakerArrangement kEmpty = 0;
const SpeakerArrangement kMono = kSpeakerM;
const SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// Channel count of an arrangement: one channel per set bit.
inline int32 getChannelCount(SpeakerArrangement arr) {
  int32 count = 0;
  while (arr) {
    arr &= arr - 1;
    ++count;
  }
  return count;
}
}  // namespace SpeakerArr

}  // namespace Vst
}  // namespace Steinberg
