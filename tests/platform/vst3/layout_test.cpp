// Binary layout of our VST 3 layer against the measured interface facts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "vst3/ibstream.h"
#include "vst3/ipluginbase.h"
#include "vst3/ivstaudioprocessor.h"
#include "vst3/ivstcomponent.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

#if defined(__x86_64__) || defined(_WIN64) || defined(__aarch64__)
#define HX_64BIT 1
#else
#define HX_64BIT 0
#endif

// Sizes both targets share.
static_assert(sizeof(TUID) == 16);
static_assert(sizeof(String128) == 256);
static_assert(sizeof(TBool) == 1 && sizeof(TChar) == 2);
static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, sdkVersion) == 568);
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, tempo) == 72 && offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, chord) == 88 && offsetof(ProcessContext, smpteOffsetSubframes) == 92);
static_assert(offsetof(ProcessContext, frameRate) == 96 && offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(sizeof(Event) == 48);

#if HX_64BIT
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, inputs) == 24 && offsetof(ProcessData, outputs) == 32);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, outputParameterChanges) == 48);
static_assert(offsetof(ProcessData, inputEvents) == 56 && offsetof(ProcessData, outputEvents) == 64);
static_assert(offsetof(ProcessData, processContext) == 72);
#else
static_assert(sizeof(ProcessData) == 48);
static_assert(offsetof(ProcessData, inputs) == 20 && offsetof(ProcessData, processContext) == 44);
#endif

namespace {

std::string Hex(const char* bytes) {
  std::string out;
  char buffer[3];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(buffer, sizeof(buffer), "%02x", static_cast<unsigned>(static_cast<unsigned char>(bytes[i])));
    out += buffer;
  }
  return out;
}

}  // namespace

TEST(Vst3Identifiers, PlatformByteOrder) {
#if COM_COMPATIBLE
  EXPECT_EQ(Hex(IAudioProcessor::iid), "993f0442dab73c45a569e79d9aaec33d");
  // FUnknown is COM's IUnknown.
  EXPECT_EQ(Hex(FUnknown::iid), "0000000000000000c000000000000046");
#else
  EXPECT_EQ(Hex(IAudioProcessor::iid), "42043f99b7da453ca569e79d9aaec33d");
  EXPECT_EQ(Hex(FUnknown::iid), "0000000000000000c000000000000046");
  EXPECT_EQ(Hex(IComponent::iid), "e831ff31f2d54301928ebbee25697802");
#endif
}

TEST(Vst3Identifiers, WordsTextAndRoundTrip) {
  const FUID id(0x7DAFF64A, 0x739DF76C, 0x8B9E8345, 0x6FA1D776);
  EXPECT_EQ(id.getLong1(), 0x7DAFF64Au);
  EXPECT_EQ(id.getLong2(), 0x739DF76Cu);
  EXPECT_EQ(id.getLong3(), 0x8B9E8345u);
  EXPECT_EQ(id.getLong4(), 0x6FA1D776u);
  FUID::String text;
  id.toString(text);
  EXPECT_STREQ(text, "7DAFF64A739DF76C8B9E83456FA1D776");
  FUID back;
  EXPECT_FALSE(back.isValid());
  ASSERT_TRUE(back.fromString(text));
  EXPECT_TRUE(back.isValid());
  EXPECT_EQ(back, id);
  EXPECT_FALSE(back.fromString("7DAFF64A739DF76C8B9E83456FA1D77"));
  EXPECT_FALSE(back.fromString("7DAFF64A739DF76C8B9E83456FA1D77G"));
  EXPECT_EQ(FUID::fromTUID(id.toTUID()), id);
}

TEST(Vst3ResultCodes, PlatformValues) {
#if COM_COMPATIBLE
  EXPECT_EQ(static_cast<uint32>(kNoInterface), 0x80004002u);
  EXPECT_EQ(static_cast<uint32>(kInvalidArgument), 0x80070057u);
#else
  const tresult expected[] = {-1, 0, 1, 2, 3, 4, 5, 6};
  const tresult actual[] = {kNoInterface,    kResultOk,      kResultFalse,    kInvalidArgument,
                            kNotImplemented, kInternalError, kNotInitialized, kOutOfMemory};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
#endif
  EXPECT_EQ(kResultTrue, kResultOk);
}

TEST(Vst3Constants, SpeakersAndFlags) {
  EXPECT_EQ(SpeakerArr::kStereo, 0x3u);
  EXPECT_EQ(SpeakerArr::kMono, 0x80000u);
  EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::kStereo), 2);
  EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::kMono), 1);
  EXPECT_EQ(SpeakerArr::getChannelCount(0x3F), 6);
  EXPECT_EQ(kInfiniteTail, 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<int32>(PClassInfo::kManyInstances), 0x7FFFFFFF);
  EXPECT_EQ(kDefaultFactoryFlags, 16);
  EXPECT_EQ(static_cast<int>(BusInfo::kDefaultActive), 1);
}

TEST(Vst3Records, ClassInfoTextsAreBoundedAndZeroFilled) {
  const FUID id(1, 2, 3, 4);
  const std::string long_name(80, 'x');
  PClassInfo2 info(id, PClassInfo::kManyInstances, kVstAudioEffectClass, long_name.c_str(), kDistributable, "Fx",
                   "", "1.0.0", "VST 3.7.14");
  EXPECT_EQ(std::memcmp(info.cid, id.data, 16), 0);
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_EQ(std::string(info.name, sizeof(info.name)), std::string(64, 'x'));  // fills the field, no terminator
  EXPECT_EQ(info.classFlags, 1u);
  EXPECT_STREQ(info.subCategories, "Fx");
  EXPECT_EQ(info.vendor[0], 0);
  for (std::size_t i = 6; i < sizeof(info.version); ++i) EXPECT_EQ(info.version[i], 0);

  PClassInfoW wide;
  wide.fromAscii(info);
  EXPECT_EQ(wide.name[62], u'x');
  EXPECT_EQ(wide.name[63], 0);  // widened texts always end
  EXPECT_EQ(wide.version[0], u'1');
  EXPECT_EQ(wide.classFlags, 1u);

  PFactoryInfo factory("vendor", "url", "mail", PFactoryInfo::kNoFlags);
  EXPECT_EQ(factory.flags, PFactoryInfo::kUnicode);
  EXPECT_STREQ(factory.email, "mail");
}
