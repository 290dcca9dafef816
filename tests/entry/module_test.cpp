// The built module as hosts see it: loaded through its exports only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/shared_track_queue.h"
#include "processor/class_ids.h"
#include "vst3/hosting/module_loader.h"
#include "vst3/vst2/aeffect.h"

using namespace Steinberg;

namespace {

using BoolProc = bool (*)();
using MainProc = AEffect* (*)(audioMasterCallback);

// The time the host callback answers with; none while null.
VstTimeInfo* g_host_time = nullptr;

VstIntPtr Host(AEffect*, int32 opcode, int32, VstIntPtr, void*, float) {
  if (opcode == vst2::audioMasterGetTime) return reinterpret_cast<VstIntPtr>(g_host_time);
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = LoadedModule::load(ORVANTO_BUNDLE, &error);
    ASSERT_TRUE(module_) << error;
  }
  std::unique_ptr<LoadedModule> module_;
};

// The loader joins a bundle's parts with the platform's separator.
std::string WithPlatformSeparators(std::string path) {
#if defined(_WIN32)
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}

TEST_F(ModuleTest, BundleHoldsTheBinaryHostsLookFor) {
  EXPECT_EQ(WithPlatformSeparators(module_->binaryPath()), WithPlatformSeparators(ORVANTO_MODULE_BINARY));
  EXPECT_NE(module_->symbol("main"), nullptr);
  EXPECT_EQ(module_->symbol("main"), module_->symbol("VSTPluginMain"));
}

TEST_F(ModuleTest, FactoriesAreDistinctAndOwnedByTheCaller) {
  IPluginFactory* a = module_->createFactory();
  IPluginFactory* b = module_->createFactory();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->addRef(), 2u);
  EXPECT_EQ(a->release(), 1u);
  EXPECT_EQ(a->release(), 0u);
  EXPECT_EQ(b->release(), 0u);
}

TEST_F(ModuleTest, InitAndExitAreCountedOverTheLinuxEntry) {
  auto init = reinterpret_cast<BoolProc>(module_->symbol("InitDll"));
  auto exit = reinterpret_cast<BoolProc>(module_->symbol("ExitDll"));
  ASSERT_TRUE(init && exit);
  EXPECT_TRUE(init());
  EXPECT_TRUE(exit());
  EXPECT_TRUE(exit());   // the loader's ModuleEntry
  EXPECT_FALSE(exit());  // one exit too many
  EXPECT_TRUE(init());   // back to the loader's count
}

class Vst2Test : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    auto main_proc = reinterpret_cast<MainProc>(module_->symbol("VSTPluginMain"));
    ASSERT_NE(main_proc, nullptr);
    effect_ = main_proc(&Host);
    ASSERT_NE(effect_, nullptr);
  }
  void TearDown() override {
    if (effect_) {
      EXPECT_EQ(dispatch(vst2::effClose), 1);
    }
    g_host_time = nullptr;
  }
  VstIntPtr dispatch(int32 opcode, int32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  }
  std::vector<uint8> chunk() {
    void* data = nullptr;
    VstIntPtr size = dispatch(vst2::effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    return std::vector<uint8>(static_cast<uint8*>(data), static_cast<uint8*>(data) + size);
  }
  AEffect* effect_ = nullptr;
};

TEST_F(Vst2Test, RecordDescribesTheEffect) {
  EXPECT_EQ(effect_->magic, vst2::kEffectMagic);
  EXPECT_EQ(effect_->uniqueID, orvanto::Vst2UniqueId());
  EXPECT_EQ(effect_->numInputs, 2);
  EXPECT_EQ(effect_->numOutputs, 2);
  EXPECT_EQ(effect_->numParams, 36);  // every parameter but the bypass, which is the soft bypass
  EXPECT_TRUE(effect_->flags & vst2::effFlagsCanReplacing);
  EXPECT_TRUE(effect_->flags & vst2::effFlagsProgramChunks);
  EXPECT_EQ(dispatch(vst2::effGetVstVersion), 2400);
  EXPECT_EQ(dispatch(vst2::effGetPlugCategory), 1);
  EXPECT_EQ(dispatch(vst2::effCanDo, 0, 0, const_cast<char*>("bypass")), 1);
  char name[64] = {};
  dispatch(vst2::effGetEffectName, 0, 0, name);
  EXPECT_STREQ(name, "OrvantoDemo");
  for (int32 i = 0; i < effect_->numParams; ++i) {
    char text[64] = {};
    EXPECT_EQ(dispatch(vst2::effGetParamName, i, 0, text), 1);
    EXPECT_GT(std::strlen(text), 0u) << i;
  }
}

TEST_F(Vst2Test, ProcessesAfterResume) {
  dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
  dispatch(vst2::effSetBlockSize, 0, 256);
  dispatch(vst2::effMainsChanged, 0, 1);
  std::vector<float> in_l(512), in_r(512), out_l(512, 7.0f), out_r(512, 7.0f);
  for (std::size_t i = 0; i < in_l.size(); ++i) in_l[i] = in_r[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
  float* in[2] = {in_l.data(), in_r.data()};
  float* out[2] = {out_l.data(), out_r.data()};
  for (int block = 0; block < 8; ++block) effect_->processReplacing(effect_, in, out, 512);  // twice the block size
  for (std::size_t i = 0; i < out_l.size(); ++i) {
    ASSERT_TRUE(std::isfinite(out_l[i]) && std::isfinite(out_r[i])) << i;
    ASSERT_NE(out_l[i], 7.0f) << i;
  }
  dispatch(vst2::effMainsChanged, 0, 0);
}

TEST_F(Vst2Test, ChunkRoundTripAndRefusedChunks) {
  std::vector<uint8> original = chunk();
  ASSERT_GE(original.size(), 16u);
  int64 sizes[2];
  std::memcpy(sizes, original.data(), 16);
  EXPECT_EQ(static_cast<std::size_t>(16 + sizes[0] + sizes[1]), original.size());

  float before = effect_->getParameter(effect_, 0);
  float changed = before < 0.5f ? 0.9f : 0.1f;
  effect_->setParameter(effect_, 0, changed);
  EXPECT_NE(effect_->getParameter(effect_, 0), before);
  EXPECT_NE(chunk(), original);

  std::vector<uint8> copy = original;
  EXPECT_EQ(dispatch(vst2::effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()), 1);
  EXPECT_EQ(chunk(), original);
  EXPECT_FLOAT_EQ(effect_->getParameter(effect_, 0), before);

  // Sizes that run past the chunk are refused, not read.
  std::vector<uint8> bad = original;
  int64 huge = static_cast<int64>(original.size());
  std::memcpy(bad.data(), &huge, 8);
  EXPECT_EQ(dispatch(vst2::effSetChunk, 0, static_cast<VstIntPtr>(bad.size()), bad.data()), 0);
  EXPECT_EQ(dispatch(vst2::effSetChunk, 0, 8, bad.data()), 0);
  EXPECT_EQ(chunk(), original);
}

// The shared queue the module's processor gathers from: the same segment,
// opened by this test's own copy of the engine.
class Vst2TimeTest : public Vst2Test {
 protected:
  void SetUp() override {
    Vst2Test::SetUp();
    Drain();
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(vst2::effSetBlockSize, 0, 256);
    dispatch(vst2::effMainsChanged, 0, 1);
  }
  void TearDown() override {
    Drain();
    Vst2Test::TearDown();
  }
  static orvanto::OrvantoInterprocessManager::TrackBlockQueue& queue() { return (*orvanto::GetShared())->queue; }
  static void Drain() {
    orvanto::TrackBlock block;
    while (queue().pop(block)) {
    }
  }
  static std::size_t Queued() {
    std::vector<orvanto::TrackBlock> held;
    orvanto::TrackBlock block;
    while (queue().pop(block)) held.push_back(block);
    for (const auto& b : held) queue().push(b);
    return held.size();
  }
  // 256 frames of track 0 at project time `time`, in a run of its own.
  static void Send(int64 time, std::uint64_t run) {
    orvanto::TrackBlock block{};
    block.track_index = 0;
    block.channel_count = 1;
    block.frame_count = 256;
    block.position = time;
    block.run_id = run;
    block.sequence = run;
    ASSERT_TRUE(queue().push(block));
  }
  void Process(int32 frames) {
    std::vector<float> in_l(frames), in_r(frames), out_l(frames), out_r(frames);
    float* in[2] = {in_l.data(), in_r.data()};
    float* out[2] = {out_l.data(), out_r.data()};
    effect_->processReplacing(effect_, in, out, frames);
  }
};

TEST_F(Vst2TimeTest, EachPieceOfALongHostBlockGetsItsOwnTime) {
  VstTimeInfo time{};
  time.samplePos = 10000.0;
  time.sampleRate = 48000.0;
  time.flags = vst2::kVstTransportPlaying;
  g_host_time = &time;
  // One block per piece of a 1,024-frame host block cut at the set-up's 256:
  // each is taken only by the piece whose time it starts at.
  for (int piece = 0; piece < 4; ++piece) Send(10000 + 256 * piece, static_cast<std::uint64_t>(piece + 1));
  Process(1024);
  EXPECT_EQ(Queued(), 0u);
}

TEST_F(Vst2TimeTest, UnusableHostPositionsCountAsAbsent) {
  // The record's own count (from 0, advanced by every block) stands in.
  int64 own = 0;
  const double cases[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e19, 9.3e18};
  for (const double position : cases) {
    VstTimeInfo time{};
    time.samplePos = position;
    time.sampleRate = 48000.0;
    g_host_time = &time;
    Send(own, 1);
    Process(256);
    own += 256;
    EXPECT_EQ(Queued(), 0u) << position;
    Drain();
  }
}

}  // namespace
