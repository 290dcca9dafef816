// Placing the shared queue's TrackBlock records into the host block by
// project time, and the records that must be dropped or kept.
#include "engine/realtime_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine_test_util.h"

namespace orvanto {
namespace {

using namespace orvanto::test;

constexpr std::int64_t kP = 1000000;  // project time of the host block

class TrackBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override { DrainSharedQueue(); }
  void TearDown() override { DrainSharedQueue(); }

  static OrvantoInterprocessManager::TrackBlockQueue& queue() { return (*GetShared())->queue; }

  // A block of frames counting 1, 2, 3... (times the channel index + 1).
  static TrackBlock Block(int track, int channels, std::int64_t frames, std::int64_t eff, std::uint64_t run = 1,
                          std::uint64_t sequence = 0) {
    TrackBlock block{};
    block.track_index = track;
    block.channel_count = channels;
    block.frame_count = frames;
    block.position_offset = 500;
    block.position = kP + eff - block.position_offset;
    block.run_id = run;
    block.sequence = sequence;
    for (std::int64_t f = 0; f < frames && (f + 1) * channels <= 1024; ++f) {
      for (int c = 0; c < channels; ++c) block.samples[f * channels + c] = static_cast<float>((f + 1) * (c + 1));
    }
    return block;
  }

  std::vector<TrackBlock> Remaining() {
    std::vector<TrackBlock> out;
    TrackBlock block;
    while (queue().pop(block)) out.push_back(block);
    std::sort(out.begin(), out.end(), [](const TrackBlock& a, const TrackBlock& b) { return a.sequence < b.sequence; });
    return out;
  }

  void Process(int n, int channels = 2) {
    if (!processor_ || processor_->config().channels != channels) {
      processor_ = std::make_unique<RealtimeProcessor>(MakeConfig(44100, channels, 256));
      host_ = std::make_unique<HostBlock>(channels, 256);
    }
    host_->SetProjectTime(kP);
    ASSERT_EQ(processor_->Process(host_->data(n)), kResultOk);
  }

  std::unique_ptr<RealtimeProcessor> processor_;
  std::unique_ptr<HostBlock> host_;
};

TEST_F(TrackBlocksTest, PartlyEarlierBlockIsConsumedAndKeepsItsRest) {
  ASSERT_TRUE(queue().push(Block(3, 2, 100, -10)));
  Process(64);
  for (int s = 0; s < 64; ++s) {
    ASSERT_EQ(processor_->track_input(3, 0)[s], static_cast<float>(s + 11)) << s;
    ASSERT_EQ(processor_->track_input(3, 1)[s], static_cast<float>(2 * (s + 11))) << s;
  }
  const auto rest = Remaining();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].frame_count, 26);
  EXPECT_EQ(rest[0].position + rest[0].position_offset, kP + 64);
  EXPECT_EQ(rest[0].position_offset, 500);
  EXPECT_EQ(rest[0].samples[0], 75.0f);  // frame 74 moved to the front
  EXPECT_EQ(rest[0].samples[2 * 25], 100.0f);
}

TEST_F(TrackBlocksTest, ChannelCountConversions) {
  struct Case {
    int engine_channels;
    int block_channels;
    std::vector<float> expected;  // per engine channel, at frame 0 (value 1 * (c + 1))
  };
  const Case cases[] = {
      {2, 1, {static_cast<float>(std::sqrt(0.5)), static_cast<float>(std::sqrt(0.5))}},
      {1, 2, {1.5f}},
      {2, 3, {1.0f, 2.0f}},
      {1, 1, {1.0f}},
  };
  for (const Case& c : cases) {
    DrainSharedQueue();
    ASSERT_TRUE(queue().push(Block(0, c.block_channels, 10, 0)));
    Process(16, c.engine_channels);
    for (int j = 0; j < c.engine_channels; ++j) {
      EXPECT_FLOAT_EQ(processor_->track_input(0, j)[0], c.expected[j]) << c.block_channels << "->" << c.engine_channels;
    }
  }
}

TEST_F(TrackBlocksTest, BlocksAreAddedOnTopOfTheAuxiliaryInput) {
  Process(16);
  std::fill(host_->track(5, 0), host_->track(5, 0) + 16, 0.25f);
  host_->input(6).silenceFlags = 0b10;  // right channel absent: zeros under the block
  host_->track(5, 1)[0] = 9.0f;
  ASSERT_TRUE(queue().push(Block(5, 2, 4, 2)));
  Process(16);
  EXPECT_EQ(processor_->track_input(5, 0)[0], 0.25f);
  EXPECT_EQ(processor_->track_input(5, 0)[2], 1.25f);
  EXPECT_EQ(processor_->track_input(5, 1)[0], 0.0f);
  EXPECT_EQ(processor_->track_input(5, 1)[2], 2.0f);
}

TEST_F(TrackBlocksTest, BlocksOutsideTheHostBlockStayUnlessALaterOneIsConsumed) {
  ASSERT_TRUE(queue().push(Block(1, 1, 10, 200, 7, 3)));   // after the block
  ASSERT_TRUE(queue().push(Block(1, 1, 10, -50, 8, 1)));   // before, run 8 alone
  Process(64);
  auto rest = Remaining();
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].frame_count, 10);
  EXPECT_EQ(rest[0].position + rest[0].position_offset, kP - 50);
  EXPECT_EQ(rest[1].position + rest[1].position_offset, kP + 200);
  EXPECT_EQ(processor_->track_input(1, 0)[0], 0.0f);  // nothing placed
}

TEST_F(TrackBlocksTest, EarlierBlocksOfARunAreDroppedWhenALaterOneIsConsumed) {
  ASSERT_TRUE(queue().push(Block(1, 1, 10, -50, 8, 1)));  // wholly before
  ASSERT_TRUE(queue().push(Block(1, 1, 10, 5, 8, 2)));    // consumed whole
  ASSERT_TRUE(queue().push(Block(1, 1, 10, 300, 8, 3)));  // after
  Process(64);
  const auto rest = Remaining();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].sequence, 3u);
}

TEST_F(TrackBlocksTest, ABlockStartingBeforeThePreviousEndOfItsRunIsNotMixed) {
  ASSERT_TRUE(queue().push(Block(2, 2, 20, 0, 4, 1)));   // samples 0..19
  ASSERT_TRUE(queue().push(Block(2, 2, 20, 10, 4, 2)));  // overlaps: starts at 10 < 20
  Process(64);
  EXPECT_EQ(processor_->track_input(2, 0)[10], 11.0f);  // only the first block
  EXPECT_EQ(processor_->track_input(2, 0)[25], 0.0f);
  const auto rest = Remaining();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].sequence, 2u);
  EXPECT_EQ(rest[0].frame_count, 20);
}

TEST_F(TrackBlocksTest, BadRecordsAreDroppedWithoutReadingOutsideThem) {
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  std::vector<TrackBlock> bad = {
      Block(32, 1, 10, 0, 1, 1),  Block(-1, 1, 10, 0, 1, 2), Block(0, 0, 10, 0, 1, 3),
      Block(0, -2, 10, 0, 1, 4),  Block(0, 1, 1025, 0, 1, 5), Block(0, 2, 513, 0, 1, 6),
      Block(0, 3, big, 0, 1, 7),
  };
  for (const auto& block : bad) ASSERT_TRUE(queue().push(block));
  Process(64);
  EXPECT_TRUE(Remaining().empty());
  EXPECT_EQ(processor_->track_input(0, 0)[0], 0.0f);

  // Time fields near the 64-bit limits wrap; the window comes out empty.
  TrackBlock wrapping = Block(0, 1, 10, 0, 2, 8);
  wrapping.position = big;
  wrapping.position_offset = 1;
  ASSERT_TRUE(queue().push(wrapping));
  TrackBlock low = Block(0, 1, 10, 0, 3, 9);
  low.position = std::numeric_limits<std::int64_t>::min();
  low.position_offset = -1;
  ASSERT_TRUE(queue().push(low));
  Process(64);
  const auto rest = Remaining();
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].position, big);
  EXPECT_EQ(rest[1].frame_count, 10);
}

TEST_F(TrackBlocksTest, NonPositiveCountsAreDroppedBeforeAnyPositionArithmetic) {
  const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  // Each starts before the host block; a count near the most negative value
  // made the end wrap and the record cover the whole block.
  for (const std::int64_t count : {std::int64_t{0}, std::int64_t{-1}, lowest, lowest + 5, lowest + 1024}) {
    DrainSharedQueue();
    TrackBlock block = Block(2, 1, 0, -10, 1, 1);
    block.frame_count = count;
    std::fill(std::begin(block.samples), std::end(block.samples), 1.0f);
    ASSERT_TRUE(queue().push(block));
    Process(256);
    EXPECT_TRUE(Remaining().empty()) << count;
    EXPECT_EQ(*std::max_element(processor_->track_input(2, 0), processor_->track_input(2, 0) + 256), 0.0f) << count;
  }
}

TEST_F(TrackBlocksTest, ABlockEndingNearTheLargestTimeIsKeptUnchanged) {
  // eff near the largest value: eff + count would wrap below zero.
  TrackBlock block = Block(0, 1, 1024, 0, 1, 1);
  block.position_offset = 0;
  block.position = static_cast<std::int64_t>(static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - 10) + kP);
  ASSERT_TRUE(queue().push(block));
  Process(64);
  const auto rest = Remaining();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].frame_count, 1024);
  EXPECT_EQ(rest[0].position, block.position);
  EXPECT_EQ(*std::max_element(processor_->track_input(0, 0), processor_->track_input(0, 0) + 64), 0.0f);
}

TEST_F(TrackBlocksTest, LargestLegalRecordsArePlaced) {
  ASSERT_TRUE(queue().push(Block(0, 1, 1024, 0, 1, 1)));
  ASSERT_TRUE(queue().push(Block(1, 4, 256, 0, 2, 2)));
  Process(256);
  EXPECT_FLOAT_EQ(processor_->track_input(0, 0)[255], static_cast<float>(256.0 * std::sqrt(0.5)));
  EXPECT_EQ(processor_->track_input(1, 1)[255], 512.0f);
  const auto rest = Remaining();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].frame_count, 768);
  EXPECT_EQ(rest[0].samples[0], 257.0f);
}

TEST_F(TrackBlocksTest, WithoutProcessContextTheQueueIsUntouched) {
  ASSERT_TRUE(queue().push(Block(0, 1, 10, 0, 1, 1)));
  Process(16);
  DrainSharedQueue();
  ASSERT_TRUE(queue().push(Block(0, 1, 10, 0, 1, 1)));
  host_->ClearProjectTime();
  ASSERT_EQ(processor_->Process(host_->data(16)), kResultOk);
  EXPECT_EQ(processor_->track_input(0, 0)[0], 0.0f);
  const auto rest = Remaining();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].frame_count, 10);
}

TEST_F(TrackBlocksTest, SheddingKeeps3687Blocks) {
  for (const auto& [count, kept] : {std::pair{3690, 3687}, {3687, 3687}, {100, 100}}) {
    DrainSharedQueue();
    for (int i = 0; i < count; ++i) {
      // All after the host block, in one run each, pushed in scrambled order.
      const std::uint64_t sequence = static_cast<std::uint64_t>((i * 7919) % count);
      ASSERT_TRUE(queue().push(Block(0, 1, 1, 1000 + static_cast<std::int64_t>(sequence), sequence, sequence)));
    }
    Process(16);
    const auto rest = Remaining();
    ASSERT_EQ(static_cast<int>(rest.size()), kept) << count;
    EXPECT_EQ(rest.front().sequence, static_cast<std::uint64_t>(count - kept)) << count;
    EXPECT_EQ(rest.back().sequence, static_cast<std::uint64_t>(count - 1)) << count;
  }
}

TEST_F(TrackBlocksTest, SendersPushingDuringTheDrainCannotOverrunTheSlots) {
  Process(16);
  for (int i = 0; i < 4096; ++i) ASSERT_TRUE(queue().push(Block(0, 1, 1, 5000 + i, 1, i)));
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    std::uint64_t sequence = 10000;
    while (!stop.load()) queue().push(Block(0, 1, 1, 100000, 2, sequence++));
  });
  for (int k = 0; k < 20; ++k) Process(16);
  stop = true;
  sender.join();
  EXPECT_LE(Remaining().size(), 4096u);
}

}  // namespace
}  // namespace orvanto
