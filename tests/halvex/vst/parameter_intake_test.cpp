#include "halvex/vst/parameter_intake.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "halvex/vst/realtime_processor_base.h"
#include "support/host_block.h"

namespace {

using halvex::vst::PendingValue;
using halvex::vst::SnapshotExchange;

struct State {
  float values[37];
  float& operator[](std::size_t i) { return values[i]; }
  const float& operator[](std::size_t i) const { return values[i]; }
};

struct TestParameters {
  static constexpr std::uint32_t kCount = 37;
};

struct Config {
  int sample_rate = 44100;
  State initial_state{};
};

class Intake : public halvex::vst::RealtimeProcessorBase<TestParameters, State, Config> {
 public:
  using RealtimeProcessorBase::RealtimeProcessorBase;
};

State Filled(float base) {
  State s;
  for (int i = 0; i < 37; ++i) s[i] = base + static_cast<float>(i);
  return s;
}

Config MakeConfig() {
  Config config;
  config.initial_state = Filled(0.5f);
  return config;
}

TEST(PendingValueTest, TakesEachStoredValueOnce) {
  PendingValue slot;
  float out = -1.0f;
  EXPECT_FALSE(slot.TryTake(out));
  EXPECT_EQ(out, -1.0f);
  slot.Store(0.25f);
  EXPECT_TRUE(slot.TryTake(out));
  EXPECT_EQ(out, 0.25f);
  EXPECT_FALSE(slot.TryTake(out));
  slot.Store(0.5f);
  slot.Store(0.75f);
  EXPECT_TRUE(slot.TryTake(out));
  EXPECT_EQ(out, 0.75f);
  EXPECT_FALSE(slot.TryTake(out));
}

TEST(PendingValueTest, ConcurrentTakersGetEachValueOnce) {
  PendingValue slot;
  constexpr int kValues = 2000;
  std::vector<float> taken[2];
  std::atomic<bool> done{false};
  std::thread takers[2];
  for (int k = 0; k < 2; ++k) {
    takers[k] = std::thread([&, k] {
      float v;
      while (!done.load()) {
        if (slot.TryTake(v)) taken[k].push_back(v);
      }
      if (slot.TryTake(v)) taken[k].push_back(v);
    });
  }
  for (int i = 0; i < kValues; ++i) slot.Store(static_cast<float>(i));
  done = true;
  for (auto& t : takers) t.join();
  std::set<float> seen;
  for (const auto& list : taken) {
    for (float v : list) EXPECT_TRUE(seen.insert(v).second) << "taken twice: " << v;
  }
}

TEST(SnapshotExchangeTest, ReadsGiveTheNewestRecordOnce) {
  SnapshotExchange<State> exchange;
  State out = Filled(-1.0f);
  EXPECT_FALSE(exchange.TryRead(out));
  EXPECT_EQ(out[0], -1.0f);
  exchange.Publish(Filled(1.0f));
  ASSERT_TRUE(exchange.TryRead(out));
  const State expected = Filled(1.0f);
  EXPECT_EQ(std::memcmp(&out, &expected, sizeof(State)), 0);
  EXPECT_FALSE(exchange.TryRead(out));
  for (int round = 0; round < 3; ++round) {  // two publishes: the second wins, whichever slot
    exchange.Publish(Filled(10.0f + round));
    exchange.Publish(Filled(20.0f + round));
    ASSERT_TRUE(exchange.TryRead(out));
    EXPECT_EQ(out[0], 20.0f + round);
    EXPECT_FALSE(exchange.TryRead(out));
  }
  EXPECT_EQ(exchange.state(), 0);
}

// Every interleaving of one writer and one reader, step by step through the
// four tables, up to a depth: the writer never takes the slot being read, a
// read takes an unread slot holding the newest complete record, no record is
// read twice, and state 6 (a newer record being written) gives nothing.
TEST(SnapshotExchangeTest, TablesKeepBothSidesApartInEveryInterleaving) {
  using E = SnapshotExchange<State>;
  struct Model {
    int state = 0;
    int writer = 0;  // 0 idle, 1 writing
    int write_slot = -1;
    int reader = 0;  // 0 idle, 1 reading
    int read_slot = -1;
    int version[2] = {0, 0};  // record held per slot
    int next_version = 1;
    int newest = 0;    // newest completely written record
    int last_read = 0;
  };
  int reached6 = 0;
  std::set<int> states;
  std::function<void(Model, int)> explore = [&](Model m, int depth) {
    states.insert(m.state);
    if (depth == 0) return;
    // Writer step.
    if (m.writer == 0) {
      Model n = m;
      const std::uint8_t e = E::kWriteBegin[n.state];
      const int slot = e >> 4;
      ASSERT_LT(slot, 2) << "write-begin in state " << n.state;
      ASSERT_FALSE(n.reader == 1 && n.read_slot == slot) << "writer takes the slot being read, state " << n.state;
      n.state = e & 15;
      n.writer = 1;
      n.write_slot = slot;
      n.version[slot] = -1;  // torn while written
      explore(n, depth - 1);
    } else {
      Model n = m;
      n.state = E::kWriteEnd[n.state] & 15;
      n.version[n.write_slot] = n.next_version;
      n.newest = n.next_version++;
      n.writer = 0;
      explore(n, depth - 1);
    }
    // Reader step.
    if (m.reader == 0) {
      Model n = m;
      const std::uint8_t e = E::kReadBegin[n.state];
      if (e >= 0x20) {
        if (n.state == 6) ++reached6;
        ASSERT_EQ(e & 15, n.state);
        // Nothing new unless a complete unread record exists that is not being overtaken.
        const bool unread_complete = n.newest > n.last_read && !(n.writer == 1);
        ASSERT_FALSE(unread_complete) << "a complete record was not offered in state " << n.state;
        explore(n, depth - 1);
      } else {
        const int slot = e >> 4;
        ASSERT_NE(n.version[slot], -1) << "read of a slot being written, state " << n.state;
        ASSERT_EQ(n.version[slot], n.newest) << "read of an older record, state " << n.state;
        ASSERT_GT(n.version[slot], n.last_read) << "record read twice, state " << n.state;
        n.last_read = n.version[slot];
        n.state = e & 15;
        n.reader = 1;
        n.read_slot = slot;
        explore(n, depth - 1);
      }
    } else {
      Model n = m;
      n.state = E::kReadEnd[n.state] & 15;
      n.reader = 0;
      explore(n, depth - 1);
    }
  };
  explore(Model{}, 12);
  EXPECT_GT(reached6, 0);
  EXPECT_EQ(states.size(), 13u);  // every reachable state visited
  EXPECT_EQ(states.count(5) + states.count(10) + states.count(15), 0u);
}

TEST(SnapshotExchangeTest, ConcurrentPublishAndReadNeverTear) {
  SnapshotExchange<State> exchange;
  std::atomic<bool> started{false}, done{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    State out;
    float last = -1;
    started = true;
    while (!done.load()) {
      if (exchange.TryRead(out)) {
        for (int i = 1; i < 37; ++i) ASSERT_EQ(out[i], out[0] + i);
        ASSERT_GT(out[0], last);
        last = out[0];
        ++reads;
      }
    }
  });
  while (!started.load()) std::this_thread::yield();
  // Keep publishing until the reader has met enough records mid-stream.
  for (int k = 0; k < 20000 || reads.load() < 100; ++k) exchange.Publish(Filled(static_cast<float>(k)));
  done = true;
  reader.join();
  EXPECT_GE(reads.load(), 100);
}

TEST(RealtimeProcessorBaseTest, StartsFromTheInitialStateWithNothingPending) {
  Intake intake(MakeConfig());
  for (int i = 0; i < 37; ++i) {
    EXPECT_EQ(intake.GetParameterValue(i), 0.5f + i);
    float v;
    EXPECT_FALSE(intake.GetPendingValues()[i].TryTake(v));
  }
  EXPECT_EQ(intake.GetSnapshotExchange().state(), 0);
}

TEST(RealtimeProcessorBaseTest, TakesTheLastPointOfEachQueue) {
  using namespace orvanto::test;
  Intake intake(MakeConfig());
  FakeChanges changes;
  changes.Add(37, {{0, 0.9}});
  changes.Add(0xFFFFFFFFu, {{0, 0.9}});
  changes.Add(36, {{100, 0.1}, {5, 0.2}, {0, 0.3}});
  changes.AddNull();
  changes.Add(4, {});
  changes.Add(2, {{0, 0.6}}, kResultFalse);
  changes.Add(7, {{0, 0.1}});
  changes.Add(7, {{10, 0.4}, {20, 0.45}});
  Vst::ProcessData data;
  data.inputParameterChanges = &changes;
  intake.ReceiveParameterChanges(data);

  EXPECT_EQ(intake.GetParameterValue(36), 0.3f);
  EXPECT_EQ(intake.GetParameterValue(7), 0.45f);
  for (int tag : {2, 4, 0, 35}) EXPECT_EQ(intake.GetParameterValue(tag), 0.5f + tag) << tag;
  float v;
  ASSERT_TRUE(intake.GetPendingValues()[36].TryTake(v));
  EXPECT_EQ(v, 0.3f);
  ASSERT_TRUE(intake.GetPendingValues()[7].TryTake(v));
  EXPECT_EQ(v, 0.45f);
  for (int tag : {0, 2, 4, 35}) EXPECT_FALSE(intake.GetPendingValues()[tag].TryTake(v)) << tag;

  data.inputParameterChanges = nullptr;  // only the snapshot read runs
  intake.ReceiveParameterChanges(data);
  EXPECT_EQ(intake.GetParameterValue(36), 0.3f);
}

TEST(RealtimeProcessorBaseTest, ALoadedStateFreesTheExchangeButChangesNoValue) {
  Intake intake(MakeConfig());
  intake.GetSnapshotExchange().Publish(Filled(100.0f));
  Steinberg::Vst::ProcessData data;
  intake.ReceiveParameterChanges(data);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(intake.GetParameterValue(i), 0.5f + i);
  State out;
  EXPECT_FALSE(intake.GetSnapshotExchange().TryRead(out));  // the block's read took it
  EXPECT_EQ(intake.GetSnapshotExchange().state(), 0);
}

}  // namespace
