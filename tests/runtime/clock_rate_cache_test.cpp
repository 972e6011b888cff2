#include "runtime/clock_rate_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "../common/temp_dir.h"
#include "runtime/test_clock.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The full measurement as calibration does it: about a second of tick reads.
int gFullMeasurements = 0;
std::int64_t FullMeasurement() {
  ++gFullMeasurements;
  const std::int64_t start = test_clock::ReadTickMs();
  const std::int64_t c0 = test_clock::ReadCounter();
  while (test_clock::ReadTickMs() - start <= 1000) {
  }
  return (test_clock::ReadCounter() - c0) / 1000 / 1000;
}

class ClockRateCache : public kv::testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    gFullMeasurements = 0;
    test_clock::SetStepPerRead(0);
    path_ = PathOf("ZantrovelClockRate");
  }
  void TearDown() override {
    test_clock::SetCyclesPerMs(1000);
    TempDirTest::TearDown();
  }
  // The clock rate and how many milliseconds of the tick count it cost.
  std::pair<std::int64_t, std::int64_t> Measure(const std::string& identity) {
    const std::int64_t before = test_clock::ReadTickMs();
    const std::int64_t mhz = CachedClockMhz(FullMeasurement, path_, identity);
    return {mhz, test_clock::ReadTickMs() - before - 1};
  }
  std::string path_;
};

TEST_F(ClockRateCache, FirstStartMeasuresFullyLaterStartsTakeTwentyMilliseconds) {
  test_clock::SetCyclesPerMs(2'400'000);
  auto [first, firstMs] = Measure("boot-a | CPU X | tsc constant_tsc");
  EXPECT_EQ(first, 2402);  // 1001 ms of cycles over 1000 ms, as calibration reads it
  EXPECT_GE(firstMs, 1000);
  EXPECT_EQ(gFullMeasurements, 1);
  EXPECT_EQ(ReadCachedClockMhz(path_, "boot-a | CPU X | tsc constant_tsc"), 2402);

  auto [second, secondMs] = Measure("boot-a | CPU X | tsc constant_tsc");
  EXPECT_EQ(second, 2402);
  EXPECT_LE(secondMs, 25);
  EXPECT_EQ(gFullMeasurements, 1);
}

TEST_F(ClockRateCache, AnotherBootProcessorOrClockMeasuresAgain) {
  test_clock::SetCyclesPerMs(2'400'000);
  Measure("boot-a | CPU X | tsc");
  // Another boot or processor: the kept value is not theirs.
  Measure("boot-b | CPU X | tsc");
  EXPECT_EQ(gFullMeasurements, 2);
  EXPECT_EQ(ReadCachedClockMhz(path_, "boot-a | CPU X | tsc"), std::nullopt);
  // Within 1 % the kept value stands; beyond it the full measurement decides.
  test_clock::SetCyclesPerMs(2'420'000);
  EXPECT_EQ(Measure("boot-b | CPU X | tsc").first, 2402);
  EXPECT_EQ(gFullMeasurements, 2);
  test_clock::SetCyclesPerMs(2'440'000);
  EXPECT_EQ(Measure("boot-b | CPU X | tsc").first, 2442);
  EXPECT_EQ(gFullMeasurements, 3);
  EXPECT_EQ(ReadCachedClockMhz(path_, "boot-b | CPU X | tsc"), 2442);
}

TEST_F(ClockRateCache, BadOrMissingFilesAreMeasuredOver) {
  const std::string id = "boot | CPU | tsc";
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"no number", id + "\n"},
      {"not a number", id + "\nfast\n"},
      {"negative", id + "\n-5\n"},
      {"truncated identity", "boot | CP"},
  };
  for (const Case& c : cases) {
    PutFile(path_, c.content);
    EXPECT_EQ(ReadCachedClockMhz(path_, id), std::nullopt) << c.name;
  }
  // A link planted in its place is not followed.
  fs::remove(path_);
  PutFile(PathOf("elsewhere"), id + "\n3000\n");
  fs::create_symlink(PathOf("elsewhere"), path_);
  EXPECT_EQ(ReadCachedClockMhz(path_, id), std::nullopt);
  fs::remove(path_);
  // No identity (the system did not tell) or no directory: always measured, never kept.
  test_clock::SetCyclesPerMs(3'000'000);
  Measure("");
  Measure("");
  EXPECT_EQ(gFullMeasurements, 2);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_FALSE(WriteCachedClockMhz(PathOf("no/such/dir/file"), id, 3000));
  // The file is replaced whole and leaves no temporary file behind.
  EXPECT_TRUE(WriteCachedClockMhz(path_, id, 3000));
  EXPECT_TRUE(WriteCachedClockMhz(path_, id, 3100));
  EXPECT_EQ(FileBytes(path_), id + "\n3100\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST(ClockIdentity, NamesBootAndProcessor) {
  const std::string identity = ClockIdentity();
  if (!fs::exists("/proc/sys/kernel/random/boot_id")) GTEST_SKIP() << "no boot id";
  ASSERT_FALSE(identity.empty());
  EXPECT_EQ(identity.find('\n'), std::string::npos);
  EXPECT_NE(identity.find(" | "), std::string::npos);
  EXPECT_EQ(identity, ClockIdentity());
}

}  // namespace
}  // namespace kv
