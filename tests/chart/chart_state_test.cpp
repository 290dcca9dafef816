// The chart state's queue, worker thread and snapshot.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "chart/chart_state.h"
#include "frame_builder.h"

namespace orvanto {
namespace {

using test::EnergyForLevel;
using test::MakeFrame;

// Frames carry their number in a field the chart does not read.
std::vector<AnalysisFrame> NumberedFrames(int count, int first = 1) {
  auto proto = MakeFrame({900.0f, 1100.0f, 1300.0f});
  std::vector<AnalysisFrame> frames(static_cast<std::size_t>(count), *proto);
  for (int i = 0; i < count; ++i) frames[i].channel_count = first + i;
  return frames;
}

// Waits (without timing anything) until the condition holds or ~10 s pass.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 10000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

struct Recorder {
  std::mutex mutex;
  std::vector<int> numbers;
  void operator()(const AnalysisFrame& f) {
    std::lock_guard<std::mutex> lock(mutex);
    numbers.push_back(f.channel_count);
  }
  std::vector<int> take() {
    std::lock_guard<std::mutex> lock(mutex);
    return numbers;
  }
};

std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

TEST(ChartQueue, KeepsTheNewest32InArrivalOrder) {
  struct Case {
    const char* name;
    std::vector<int> pushes;  // frames per pushFrames call
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"33 single pushes", std::vector<int>(33, 1), Range(2, 33)},
      {"one push of 40", {40}, Range(9, 40)},
      {"32 exactly", {30, 2}, Range(1, 32)},
      {"a few", {3}, Range(1, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    ChartState chart(ChartState::Options{false, std::ref(recorder)});
    int next = 1;
    for (int n : c.pushes) {
      const std::vector<AnalysisFrame> frames = NumberedFrames(n, next);
      chart.pushFrames(frames.data(), frames.data() + frames.size());
      next += n;
    }
    EXPECT_EQ(chart.queuedFrames(), c.expected.size());
    while (chart.processNextFrame()) {
    }
    EXPECT_EQ(recorder.take(), c.expected);
    EXPECT_EQ(chart.queuedFrames(), 0u);
  }
}

TEST(ChartQueue, AcceptsUnalignedMessageBytes) {
  const std::vector<AnalysisFrame> frames = NumberedFrames(3);
  std::vector<unsigned char> bytes(1 + sizeof(AnalysisFrame) * frames.size());
  std::memcpy(bytes.data() + 1, frames.data(), sizeof(AnalysisFrame) * frames.size());
  Recorder recorder;
  ChartState chart(ChartState::Options{false, std::ref(recorder)});
  chart.pushFrames(bytes.data() + 1, frames.size());
  while (chart.processNextFrame()) {
  }
  EXPECT_EQ(recorder.take(), Range(1, 3));
}

TEST(ChartSnapshotTest, BeforeAnyFrameEverythingIsZero) {
  ChartState chart;
  const ChartSnapshot s = chart.getSnapshot();
  ASSERT_EQ(s.chart.width(), 570);
  ASSERT_EQ(s.chart.height(), 320);
  for (std::size_t i = 0; i < s.chart.pixelCount() * 4; ++i) ASSERT_EQ(s.chart.data()[i], 0.0f);
  for (int i = 0; i <= 32; ++i) {
    const TrackStats& r = i < 32 ? s.row(i) : s.summary;
    EXPECT_TRUE(r.points.empty() && r.previous_points.empty() && r.owners.empty());
    EXPECT_EQ(r.share, 0.0f);
    EXPECT_EQ(r.interference_wet, 0.0f);
    EXPECT_EQ(r.interference_dry, 0.0f);
  }
  EXPECT_EQ(s.total_interference_wet, 0.0f);
  EXPECT_EQ(s.total_interference_dry, 0.0f);
}

TEST(ChartWorker, ProcessesFramesBelowNormalPriorityWithDenormalsFlushed) {
  std::atomic<int> priority{99};
  std::atomic<bool> flushed{false};
  ChartState::Options options;
  options.before_frame = [&](const AnalysisFrame&) {
    priority = GetThreadPriority(GetCurrentThread());
    volatile float tiny = 1e-30f;
    volatile float product = tiny * 1e-10f;  // a denormal unless flushed
    flushed = product == 0.0f;
  };
  ChartState chart(options);
  const std::vector<AnalysisFrame> frames = NumberedFrames(5);
  chart.pushFrames(frames.data(), frames.data() + frames.size());
  ASSERT_TRUE(Eventually([&] { return chart.processedFrames() == 5; }));
  EXPECT_TRUE(chart.workerRunning());
  EXPECT_EQ(priority.load(), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_TRUE(flushed.load());
  EXPECT_EQ(chart.getSnapshot().row(0).points.size(), 2u);
}

TEST(ChartWorker, AnExceptionEndsTheWorkerButNotTheQueue) {
  std::atomic<int> seen{0};
  ChartState::Options options;
  options.before_frame = [&](const AnalysisFrame& f) {
    ++seen;
    if (f.channel_count == 2) throw std::runtime_error("bad frame");
  };
  ChartState chart(options);
  std::vector<AnalysisFrame> first = NumberedFrames(1);
  first[0].output_energy[0][0] = 1.0f;
  chart.pushFrames(first.data(), first.data() + 1);
  ASSERT_TRUE(Eventually([&] { return chart.processedFrames() == 1; }));
  const ChartSnapshot after_first = chart.getSnapshot();
  const std::vector<AnalysisFrame> more = NumberedFrames(40, 2);
  chart.pushFrames(more.data(), more.data() + 1);
  ASSERT_TRUE(Eventually([&] { return !chart.workerRunning(); }));
  chart.pushFrames(more.data() + 1, more.data() + more.size());
  EXPECT_EQ(chart.queuedFrames(), 32u);
  EXPECT_EQ(seen.load(), 2);
  const ChartSnapshot later = chart.getSnapshot();
  EXPECT_EQ(later.row(0).points, after_first.row(0).points);
  EXPECT_EQ(later.row(0).share, after_first.row(0).share);
  EXPECT_EQ(chart.processedFrames(), 1u);
}  // the destructor joins the finished thread

TEST(ChartWorker, StopsBeforeTheNextFrameWhenDestroyed) {
  std::atomic<int> started{0};
  {
    ChartState::Options options;
    options.before_frame = [&](const AnalysisFrame&) {
      ++started;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    ChartState chart(options);
    const std::vector<AnalysisFrame> frames = NumberedFrames(32);
    chart.pushFrames(frames.data(), frames.data() + frames.size());
    ASSERT_TRUE(Eventually([&] { return started.load() >= 1; }));
  }
  // The frame in hand is finished; the rest are dropped with the queue.
  EXPECT_LE(started.load(), 2);
}

// Frames from a message with impossible counts or rates reach the running
// worker: it skips them (no division by zero, no read outside the record)
// and goes on with the next good frame.
TEST(ChartWorker, SkipsUnusableFramesAndStaysAlive) {
  ChartState chart;
  std::vector<AnalysisFrame> frames = NumberedFrames(7);
  frames[0].block_length = 0;
  frames[1].sample_rate = 0;
  frames[2].track_count = 33;
  frames[3].band_count = 65;
  frames[4].block_length = frames[4].sample_rate + 1;  // q = 0
  frames[5].track_count = -2147483647 - 1;
  frames[6].output_energy[0][0] = 1.0f;  // the one good frame
  chart.pushFrames(frames.data(), frames.data() + frames.size());
  ASSERT_TRUE(Eventually([&] { return chart.queuedFrames() == 0 && chart.processedFrames() == 1; }));
  EXPECT_TRUE(chart.workerRunning());
  const ChartSnapshot s = chart.getSnapshot();
  EXPECT_EQ(s.row(0).points.size(), 2u);
  EXPECT_TRUE(s.row(0).previous_points.empty());  // no bad frame was taken for a first one
  EXPECT_NEAR(s.row(0).share, 0.5 / 48.0, 1e-7);
}

// The editor's thread takes snapshots and moves the hover while the message
// thread pushes frames and the worker renders them (run under TSan as well).
TEST(ChartWorker, PushesAndSnapshotsFromTwoThreads) {
  ChartState chart;
  auto proto = test::MakeLogFrame(24, 40.0f, 22000.0f);
  for (int t = 0; t < 32; ++t) {
    for (int b = 0; b < 24; ++b) proto->output_energy[t][b] = EnergyForLevel(-20.0 - 2.0 * t, 100.0);
  }
  std::atomic<bool> done{false};
  std::thread pusher([&] {
    std::vector<AnalysisFrame> frames(2, *proto);
    for (int i = 0; i < 60; ++i) {
      frames[i % 2].output_energy[0][0] *= 1.5f;
      chart.pushFrames(frames.data() + (i % 2), frames.data() + (i % 2) + 1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    done = true;
  });
  int snapshots = 0;
  while (!done.load()) {
    const ChartSnapshot s = chart.getSnapshot();
    chart.setHoveredTrack(snapshots % 33 - 1);
    ASSERT_EQ(s.chart.width(), 570);
    for (int t = 0; t < 32; ++t) {
      const std::size_t n = s.row(t).points.size();
      ASSERT_TRUE(n == 0 || n == 24u) << n;
    }
    ++snapshots;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  pusher.join();
  EXPECT_TRUE(Eventually([&] { return chart.queuedFrames() == 0 && chart.processedFrames() > 0; }));
  EXPECT_GT(snapshots, 0);
  EXPECT_TRUE(chart.workerRunning());
}

}  // namespace
}  // namespace orvanto
