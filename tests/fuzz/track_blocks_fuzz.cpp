// Track blocks as another process in the host writes them into the shared
// segment's queue: any track, channel count, frame count, position and run,
// then host blocks at any project time. The output must stay finite.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/shared_track_queue.h"
#include "fuzz_input.h"
#include "fuzz_module.h"

using namespace Steinberg;

namespace {

constexpr int32 kBlock = 256;

struct Running {
  std::unique_ptr<Vst::PlugInstance> plug = halvex::fuzz::FuzzModule::Get().NewInstance();
  std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
  // Our own mapping of the module's segment, as a sender in the same host has.
  orvanto::OrvantoInterprocessManager::Shared* shared = *orvanto::GetShared();
  Running() {
    plug->activateBuses(true);
    plug->setup(48000, kBlock);
    plug->start();
    plug->setOutput(0, 0, left.data());
    plug->setOutput(0, 1, right.data());
  }
};

// Host times wrap like the host's own counter would; no signed overflow here.
std::int64_t Add(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

std::int64_t Position(halvex::fuzz::FuzzInput& in, std::int64_t now) {
  static constexpr std::int64_t kSpecial[] = {INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT64_MAX - 100, INT64_MAX};
  switch (in.pick(4)) {
    case 0: return kSpecial[in.pick(7)];
    case 1: return in.take<std::int64_t>();
    default: return Add(now, in.take<std::int16_t>());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Running running;
  halvex::fuzz::FuzzInput in(data, size);
  std::int64_t now = in.pick(2) == 0 ? 0 : in.take<std::int64_t>();
  for (int round = 0; round < 6 && !in.empty(); ++round) {
    for (int n = static_cast<int>(in.pick(8)); n > 0; --n) {
      orvanto::TrackBlock block{};
      block.track_index = in.pick(4) == 0 ? in.take<std::int32_t>() : static_cast<std::int32_t>(in.pick(33));
      block.channel_count = in.pick(4) == 0 ? in.take<std::int32_t>() : static_cast<std::int32_t>(in.pick(4));
      block.frame_count = in.pick(4) == 0 ? Position(in, 0) : static_cast<std::int64_t>(in.take<std::uint16_t>() % 1100);
      block.position = Position(in, now);
      block.position_offset = in.pick(4) == 0 ? Position(in, 0) : 0;
      block.run_id = in.pick(4);
      block.sequence = in.take<std::uint8_t>();
      const float a = in.sample(), b = in.sample();
      for (int i = 0; i < orvanto::TrackBlock::kSampleCapacity; ++i) block.samples[i] = (i & 1) ? a : b;
      running.shared->queue.bounded_push(block);
    }
    Vst::ProcessContext context{};
    context.sampleRate = 48000;
    context.projectTimeSamples = now;
    running.plug->process(kBlock, nullptr, &context);
    for (int32 i = 0; i < kBlock; ++i) {
      if (!std::isfinite(running.left[i]) || !std::isfinite(running.right[i])) std::abort();
    }
    now = in.pick(8) == 0 ? Position(in, now) : Add(now, kBlock);
  }
  return 0;
}
