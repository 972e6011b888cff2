/*
 * Tests how CalcQPCTime802 calibrates against the test clock: how a measured rate is rounded to a
 * nominal one, which timing corrections come out for given counter-read costs, and that the
 * runtime state it borrows is put back. The Calibration fixture sets the activation word to 0 and
 * points XDG_RUNTIME_DIR at a directory named after the process id, which TearDown removes with
 * its contents.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "calibration/calc_qpc_time.h"
#include "runtime/calibration_frame.h"
#include "tests/runtime/core_fixture.h"

namespace kv {
namespace {

class Calibration : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetActivationWord(0);
    // The kept clock rate goes to a directory of the test's own, not the user's.
    runtimeDir_ = std::filesystem::temp_directory_path() / ("kv_calibration_" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtimeDir_);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(runtimeDir_); }
  std::filesystem::path runtimeDir_;
};

// A difference of 49 rounds to the table entry and one of 50 does not: 2449 gives 2400 while 2450
// stays 2450, and 3549 and 3550 likewise.
TEST(NominalClock, FirstTableEntryWithinFiftyWins) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {2395, 2400}, {2000, 2000}, {3620, 3620}, {2449, 2400}, {2450, 2450},
      {80, 33},     {0, 33},      {3549, 3500}, {3550, 3550}, {1955, 1955}, {1949, 1900},
  };
  for (auto [measured, stored] : cases) EXPECT_EQ(NominalClockMhz(measured), stored) << measured;
}

TEST_F(Calibration, ZeroCostProbesGiveTheBaseCorrections) {
  CalcQPCTime802();
  EXPECT_EQ(gTiming.StopKorrEnter, -1);
  EXPECT_EQ(gTiming.StartKorrEnter, 4);
  EXPECT_EQ(gTiming.StopKorrExit, 30);
  EXPECT_EQ(gTiming.StartKorrExit, 0);
  EXPECT_EQ(gTiming.StopTimeKorr, -1);
  EXPECT_EQ(gTiming.ContinueTimeKorr, -1);
  EXPECT_EQ(gTiming.ThreadKorrEnter, -1);
  EXPECT_EQ(gTiming.ThreadKorrExit, -1);
}

TEST_F(Calibration, CounterReadCostsEnterTheCorrections) {
  // Every counter read now advances the test clock by 10, so StartKorrEnter grows from 4 to 14
  // while StopKorrEnter stays at -1.
  test_clock::SetStepPerRead(10);
  CalcQPCTime802();
  // The stop stamp is compared with a read just before it; the entry stamp
  // with a read just after it.
  EXPECT_EQ(gTiming.StopKorrEnter, -1);
  EXPECT_EQ(gTiming.StartKorrEnter, 14);
}

TEST_F(Calibration, ClockRateIsMeasuredAndRounded) {
  // 1001 tick reads of 2,392,607 cycles each: 2395 MHz measured.
  test_clock::SetCyclesPerMs(2'392'607);
  CalcQPCTime802();
  EXPECT_EQ(GetMHZ(), 2400);
  test_clock::SetCyclesPerMs(3'616'384);
  // 3,616,384 cycles times 1001 reads over 1000 is about 3,620,000, so 3620 MHz, which the
  // rounding keeps, as in the table test.
  CalcQPCTime802();
  EXPECT_EQ(GetMHZ(), 3620);
  // Set back to 1000 so the tests that follow do not measure with this rate.
  test_clock::SetCyclesPerMs(1000);
}

// Options set before the run survive it, and profiling is off again.
TEST_F(Calibration, FrameIsRestoredAfterwards) {
  gOptions.Threads = true;
  gOptions.ProfDate = 77;
  CalcQPCTime802();
  EXPECT_FALSE(ProfIstAktiv());
  EXPECT_TRUE(gOptions.Threads);
  EXPECT_FALSE(gTiming.DateMismatch);
  EXPECT_EQ(gTiming.HighestSlot, 0);
  EXPECT_EQ(gSlots[0].Depth, 0);
  EXPECT_EQ(gSlots[1].ThreadId, 0u);
  EXPECT_EQ(gRoutines[2].Calls, 0);
  EXPECT_GT(gRoutines[5].Calls, 0);
  EXPECT_EQ(gRoutines[9].Calls, 1);
}

}  // namespace
}  // namespace kv
