#include "win32/shared_memory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/interprocess/exceptions.hpp>
#include <fstream>
#include <string>
#include <vector>

#include "win32/process.h"

namespace {

namespace bip = boost::interprocess;

class SharedMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = "hx_win32_test_" + std::to_string(GetCurrentProcessId()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    hx_win32::RemoveManagedSegment(name_);
  }
  void TearDown() override { hx_win32::RemoveManagedSegment(name_); }

  std::string path() const { return "/dev/shm/" + name_; }

  std::string name_;
};

TEST_F(SharedMemoryTest, CreatedPrivateToTheUser) {
  auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
  ASSERT_NE(segment, nullptr);
  struct stat st {};
  ASSERT_EQ(::stat(path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_size, 1 << 16);
}

TEST_F(SharedMemoryTest, ASegmentThisProcessMapsIsReopenedWithItsObjects) {
  // Two modules of one process: the second finds the first one's objects.
  auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
  *segment->find_or_construct<int>("value")() = 5;
  auto again = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
  const auto found = again->find<int>("value");
  ASSERT_NE(found.first, nullptr);
  EXPECT_EQ(*found.first, 5);
}

TEST_F(SharedMemoryTest, ASegmentOfThisNameLeftByAnEndedProcessIsReplaced) {
  // The earlier process with this id: a child that creates the segment and
  // ends without removing it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
    *segment->find_or_construct<int>("value")() = 5;
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  struct stat st {};
  ASSERT_EQ(::stat(path().c_str(), &st), 0) << "the child left its segment";
  auto again = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
  EXPECT_EQ(again->find<int>("value").first, nullptr);
}

// Segments named after processes: one of a killed child goes at the next
// sweep, those of live processes never do.
class StaleSegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = "hx_win32_stale_test_" + std::to_string(GetCurrentProcessId()) + "_";
  }
  void TearDown() override {
    for (const pid_t pid : children_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    for (const pid_t pid : named_) hx_win32::RemoveManagedSegment(Name(pid));
  }
  std::string Name(pid_t pid) const { return prefix_ + std::to_string(pid); }
  bool Exists(pid_t pid) const {
    struct stat st {};
    return ::stat(("/dev/shm/" + Name(pid)).c_str(), &st) == 0;
  }
  // A child that creates the segment of its own id and then waits to be
  // killed; returns once the segment is there.
  pid_t StartCreator() {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      auto segment = hx_win32::OpenOrCreateManagedSegment(Name(::getpid()), 1 << 16);
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    children_.push_back(child);
    named_.push_back(child);
    return child;
  }
  void Kill(pid_t child) {
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    children_.erase(std::find(children_.begin(), children_.end(), child));
  }

  std::string prefix_;
  std::vector<pid_t> children_;
  std::vector<pid_t> named_;
};

TEST_F(StaleSegmentTest, AKilledCreatorsSegmentGoesAndLiveOnesStay) {
  const pid_t killed = StartCreator();
  const pid_t living = StartCreator();
  auto own = hx_win32::OpenOrCreateManagedSegment(Name(::getpid()), 1 << 16);
  named_.push_back(::getpid());
  Kill(killed);
  ASSERT_TRUE(Exists(killed)) << "a kill skips every destructor";

  EXPECT_EQ(hx_win32::RemoveStaleManagedSegments(prefix_), 1u);
  EXPECT_FALSE(Exists(killed));
  EXPECT_TRUE(Exists(living));
  EXPECT_TRUE(Exists(::getpid()));
  EXPECT_EQ(hx_win32::RemoveStaleManagedSegments(prefix_), 0u);
  EXPECT_TRUE(Exists(living));
}

TEST_F(StaleSegmentTest, AZombieCountsAsEndedAndOtherNamesAreLeftAlone) {
  const pid_t zombie = StartCreator();
  ASSERT_EQ(::kill(zombie, SIGKILL), 0);
  // Not reaped yet: the process table still lists it, as a zombie.
  for (int i = 0; i < 200 && std::ifstream("/proc/" + std::to_string(zombie) + "/stat").good(); ++i) {
    std::string stat_text;
    std::getline(std::ifstream("/proc/" + std::to_string(zombie) + "/stat"), stat_text);
    if (stat_text.find(") Z") != std::string::npos) break;
    ::usleep(10000);
  }
  // Names that only begin like ours, or carry more than digits, stay.
  const std::string others[] = {prefix_ + "12x", prefix_ + "+1", prefix_};
  for (const auto& other : others) {
    hx_win32::OpenOrCreateManagedSegment(other, 1 << 12);
  }
  EXPECT_EQ(hx_win32::RemoveStaleManagedSegments(prefix_), 1u);
  EXPECT_FALSE(Exists(zombie));
  for (const auto& other : others) {
    struct stat st {};
    EXPECT_EQ(::stat(("/dev/shm/" + other).c_str(), &st), 0) << other;
    hx_win32::RemoveManagedSegment(other);
  }
}

TEST_F(SharedMemoryTest, ASegmentOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a segment to another user";
  {
    auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
  }
  ASSERT_EQ(::chown(path().c_str(), 4321, 4321), 0);
  EXPECT_THROW(hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16), bip::interprocess_exception);
  struct stat st {};
  EXPECT_EQ(::stat(path().c_str(), &st), 0) << "the foreign segment must not be removed";
}

TEST_F(SharedMemoryTest, RemoveTakesTheNameAway) {
  { auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16); }
  EXPECT_TRUE(hx_win32::RemoveManagedSegment(name_));
  struct stat st {};
  EXPECT_NE(::stat(path().c_str(), &st), 0);
  EXPECT_FALSE(hx_win32::RemoveManagedSegment(name_));
}

}  // namespace
