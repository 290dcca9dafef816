#include "win32/shared_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/interprocess/exceptions.hpp>
#include <string>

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

  static timespec Past() { return timespec{0, 0}; }
  static timespec Future() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec += 3600;
    return now;
  }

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

TEST_F(SharedMemoryTest, AFreshSegmentIsReopenedWithItsObjects) {
  {
    auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16, Past());
    *segment->find_or_construct<int>("value")() = 5;
  }
  auto again = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16, Past());
  const auto found = again->find<int>("value");
  ASSERT_NE(found.first, nullptr);
  EXPECT_EQ(*found.first, 5);
}

TEST_F(SharedMemoryTest, ASegmentOlderThanTheProcessIsReplaced) {
  {
    auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16, Past());
    *segment->find_or_construct<int>("value")() = 5;
  }
  auto again = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16, Future());
  EXPECT_EQ(again->find<int>("value").first, nullptr);
}

TEST_F(SharedMemoryTest, ThisProcessStartedBeforeItsSegments) {
  const timespec start = hx_win32::ProcessStartTime();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  EXPECT_LE(start.tv_sec, now.tv_sec);
  EXPECT_GT(start.tv_sec, now.tv_sec - 24 * 3600);  // this test process is young
  // A segment made now is not stale for this process.
  {
    auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
    *segment->find_or_construct<int>("value")() = 7;
  }
  auto again = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16);
  ASSERT_NE(again->find<int>("value").first, nullptr);
}

TEST_F(SharedMemoryTest, ASegmentOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a segment to another user";
  {
    auto segment = hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16, Past());
  }
  ASSERT_EQ(::chown(path().c_str(), 4321, 4321), 0);
  EXPECT_THROW(hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16, Past()), bip::interprocess_exception);
  EXPECT_THROW(hx_win32::OpenOrCreateManagedSegment(name_, 1 << 16, Future()), bip::interprocess_exception);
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
