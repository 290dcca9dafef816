#include "engine/shared_track_queue.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <memory>
#include <new>

#include "engine/realtime_processor.h"
#include "engine_test_util.h"

namespace orvanto {
namespace {

using Shared = OrvantoInterprocessManager::Shared;

struct SharedStorage {
  alignas(64) unsigned char bytes[sizeof(Shared)];
};

std::uint32_t Word(const Shared* shared, std::size_t offset) {
  std::uint32_t w;
  std::memcpy(&w, reinterpret_cast<const unsigned char*>(shared) + offset, 4);
  return w;
}

TrackBlock MakeBlock(std::uint64_t sequence) {
  TrackBlock block{};
  block.track_index = 3;
  block.channel_count = 2;
  block.frame_count = 7;
  block.run_id = 11;
  block.sequence = sequence;
  block.samples[0] = 0.25f;
  return block;
}

// The queue words sit where companion senders expect them: head at 0, tail
// at 64, the free list at 17,043,712, the zeroed reserved word at 17,043,720,
// records at +8 of 4,160-byte nodes from the first 64-aligned address >= 128.
TEST(SharedTrackQueueTest, LayoutOfShared) {
  auto storage = std::make_unique<SharedStorage>();
  std::memset(storage->bytes, 0xAB, sizeof(storage->bytes));
  Shared* shared = new (storage->bytes) Shared();
  const std::uint32_t head = Word(shared, 0);
  const std::uint32_t tail = Word(shared, 64);
  const std::uint32_t free_list = Word(shared, 17043712);
  EXPECT_EQ(head, tail);
  EXPECT_LT(head & 0xFFFF, 4097u);
  EXPECT_LT(free_list & 0xFFFF, 4097u);
  EXPECT_EQ(Word(shared, 17043720), 0u);
  EXPECT_EQ(Word(shared, 17043724), 0u);

  const std::uintptr_t base = (reinterpret_cast<std::uintptr_t>(shared) + 128 + 63) & ~std::uintptr_t{63};
  const TrackBlock block = MakeBlock(5);
  ASSERT_TRUE(shared->queue.push(block));
  EXPECT_EQ(Word(shared, 0), head);  // the head does not move on a push
  const std::uint32_t new_tail = Word(shared, 64);
  EXPECT_NE(new_tail, tail);
  EXPECT_NE(Word(shared, 17043712), free_list);  // a node left the free list
  // The new node is the one the old dummy's next points to; its record is at +8.
  const std::uint32_t node = new_tail & 0xFFFF;
  ASSERT_LT(node, 4097u);
  const auto* record = reinterpret_cast<const TrackBlock*>(base + node * 4160u + 8);
  EXPECT_EQ(std::memcmp(record, &block, sizeof(TrackBlock)), 0);
  std::uint32_t next;
  std::memcpy(&next, reinterpret_cast<const void*>(base + (head & 0xFFFF) * 4160u), 4);
  EXPECT_EQ(next & 0xFFFF, node);
  shared->~Shared();
}

TEST(SharedTrackQueueTest, HoldsExactly4096Blocks) {
  auto storage = std::make_unique<SharedStorage>();
  Shared* shared = new (storage->bytes) Shared();
  for (int i = 0; i < 4096; ++i) ASSERT_TRUE(shared->queue.push(MakeBlock(i))) << i;
  EXPECT_FALSE(shared->queue.push(MakeBlock(4096)));
  TrackBlock out;
  ASSERT_TRUE(shared->queue.pop(out));
  EXPECT_EQ(out.sequence, 0u);
  EXPECT_TRUE(shared->queue.push(MakeBlock(4097)));
  EXPECT_TRUE(shared->queue.is_lock_free());
  shared->~Shared();
}

TEST(SharedTrackQueueTest, SegmentNameIsPrefixAndDecimalProcessId) {
  EXPECT_EQ(MakeSegmentName("prefix", 4242), "prefix4242");
  EXPECT_EQ(MakeSegmentName("p", 0), "p0");
  const std::string prefix = SegmentNamePrefix();
  EXPECT_FALSE(prefix.empty());
  EXPECT_EQ(prefix.find('/'), std::string::npos);
  EXPECT_EQ(MakeSegmentName(), prefix + std::to_string(::getpid()));
}

TEST(SharedTrackQueueTest, ProcessorsShareOneQueueThatOutlivesThem) {
  using namespace orvanto::test;
  DrainSharedQueue();
  Shared* first = *GetShared();
  ASSERT_NE(first, nullptr);
  {
    RealtimeProcessor processor(MakeConfig(44100, 2, 256));
    EXPECT_EQ(*GetShared(), first);
    ASSERT_TRUE(first->queue.push(MakeBlock(1)));
  }
  {
    RealtimeProcessor again(MakeConfig(48000, 1, 128));
    EXPECT_EQ(*GetShared(), first);
    TrackBlock out;
    ASSERT_TRUE(first->queue.pop(out));
    EXPECT_EQ(out.sequence, 1u);
  }
#if !defined(_WIN32)
  // The segment is a private file of this user, named as above.
  struct stat st {};
  const std::string path = "/dev/shm/" + MakeSegmentName();
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(static_cast<std::size_t>(st.st_size), OrvantoInterprocessManager::kSegmentSize);
#endif
}

}  // namespace
}  // namespace orvanto

// The POSIX segment is a file that the module removes; the Windows mapping
// goes with its last handle.
#if !defined(_WIN32)
namespace orvanto {
namespace {

// Run as a child process by the test below: opens the segment and exits
// normally.
TEST(SharedSegmentChild, OpenAndExit) {
  if (std::getenv("HALVEX_SEGMENT_CHILD") == nullptr) GTEST_SKIP() << "run by SegmentIsRemovedAtExit";
  ASSERT_NE(*GetShared(), nullptr);
}

// Run as a child by the test below: opens the segment and waits to be killed.
TEST(SharedSegmentChild, OpenAndWait) {
  if (std::getenv("HALVEX_SEGMENT_CHILD") == nullptr) GTEST_SKIP() << "run by AKilledHostsSegmentIsClearedByTheNextCreation";
  ASSERT_NE(*GetShared(), nullptr);
  for (;;) ::pause();
}

// Starts this test binary as a child that runs one of the tests in this file.
pid_t SpawnChild(const char* test) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) return -1;
  std::string filter = std::string("--gtest_filter=") + test;
  char* argv[] = {self, filter.data(), nullptr};
  std::vector<std::string> env_strings = {"HALVEX_SEGMENT_CHILD=1"};
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  return ::posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()) == 0 ? child : -1;
}

std::string SegmentPath(pid_t pid) {
  return "/dev/shm/" + MakeSegmentName(SegmentNamePrefix(), static_cast<std::uint32_t>(pid));
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

TEST(SharedTrackQueueTest, SegmentIsRemovedAtExit) {
  const pid_t child = SpawnChild("SharedSegmentChild.OpenAndExit");
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string path = SegmentPath(child);
  EXPECT_FALSE(Exists(path)) << path << " left behind";
  ::unlink(path.c_str());
}

// A host killed with its segment open leaves it behind; the next process that
// creates its own clears it, and a segment of a live process stays.
TEST(SharedTrackQueueTest, AKilledHostsSegmentIsClearedByTheNextCreation) {
  const pid_t killed = SpawnChild("SharedSegmentChild.OpenAndWait");
  const pid_t living = SpawnChild("SharedSegmentChild.OpenAndWait");
  ASSERT_GT(killed, 0);
  ASSERT_GT(living, 0);
  for (int i = 0; i < 1000 && !(Exists(SegmentPath(killed)) && Exists(SegmentPath(living))); ++i) ::usleep(10000);
  ASSERT_TRUE(Exists(SegmentPath(killed)));
  ASSERT_TRUE(Exists(SegmentPath(living)));
  ::usleep(100000);  // past the segment's construction
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
  // A kill skips the removal at exit; any process creating its segment from
  // now on (other tests run side by side) may clear it, the next child must.

  const pid_t next = SpawnChild("SharedSegmentChild.OpenAndExit");
  ASSERT_GT(next, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(next, &status, 0), next);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(Exists(SegmentPath(killed)));
  EXPECT_TRUE(Exists(SegmentPath(living)));

  ::kill(living, SIGKILL);
  ::waitpid(living, nullptr, 0);
  ::unlink(SegmentPath(killed).c_str());
  ::unlink(SegmentPath(living).c_str());
}

}  // namespace
}  // namespace orvanto
#endif
