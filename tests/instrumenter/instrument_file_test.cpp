// InstrumentFile on files that must be left as they were: the number limit,
// read-only and unreadable files, a rejected encoding; and the file date kept
// with the date option.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/utf8_stream.h"
#include "instrumenter/file_instrumenter.h"
#include "stream_test_support.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing_support::MemoryRunLog;
using testing_support::ScratchDirTest;

const std::string kUnit =
    "unit three;\r\ninterface\r\nprocedure A;\r\nprocedure B;\r\nprocedure C;\r\n"
    "implementation\r\nprocedure A;\r\nbegin\r\nend;\r\nprocedure B;\r\nbegin\r\nend;\r\n"
    "procedure C;\r\nbegin\r\nend;\r\nend.\r\n";

class InstrumentFileTest : public ScratchDirTest {
 protected:
  int Instrument(const std::string& path) {
    run_.stamp = 2;
    run_.list = &list_;
    return InstrumentFile(path, false, options_, run_, log_);
  }
  static bool ReadOnly(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
  }

  InstrumentOptions options_;
  InstrumentRun run_;
  TUTF8Stream list_{"", 2};
  MemoryRunLog log_;
};

TEST_F(InstrumentFileTest, NumberLimitLeavesTheFileAndTheListAsTheyWere) {
  const std::string path = Put("three.pas", kUnit);
  run_.routineCounter = kMaxRoutineNumber - 1;  // room for two of the three
  run_.instrumentedCount = 7;
  EXPECT_EQ(Instrument(path), kFileNumberLimit);
  EXPECT_EQ(Contents(path), kUnit);
  EXPECT_EQ(list_.Content(), "");
  EXPECT_EQ(run_.routineCounter, kMaxRoutineNumber - 1);
  EXPECT_EQ(run_.instrumentedCount, 7);
  EXPECT_EQ(Listing(), std::vector<std::string>{"three.pas"});
}

TEST_F(InstrumentFileTest, LastNumbersFitExactly) {
  const std::string path = Put("three.pas", kUnit);
  run_.routineCounter = kMaxRoutineNumber - 2;
  EXPECT_EQ(Instrument(path), kFileDone);
  EXPECT_NE(list_.Content().find("65499,three-C;"), std::string::npos);
  EXPECT_EQ(run_.instrumentedCount, 3);
}

TEST_F(InstrumentFileTest, ReadOnlyFileIsSkippedUnlessAsked) {
  const std::string path = Put("three.pas", kUnit);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(Instrument(path), kFileWriteProtected);
  EXPECT_EQ(Contents(path), kUnit);

  options_.processWriteProtected = true;
  EXPECT_EQ(Instrument(path), kFileDone);
  EXPECT_NE(Contents(path).find("ProfEnter"), std::string::npos);
  EXPECT_TRUE(ReadOnly(path));
  EXPECT_EQ(Listing(), std::vector<std::string>{"three.pas"});
}

TEST_F(InstrumentFileTest, UnreadableFileIsReportedAndKept) {
  // A directory named like a unit cannot be opened as a file.
  const std::string dirPath = PathOf("folder.pas");
  fs::create_directory(dirPath);
  EXPECT_LT(Instrument(dirPath), 0);
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(log_.lines[0], "*** File " + dirPath + " can not be opened");

  // A file without read permission (root reads it all the same).
  const std::string path = Put("three.pas", kUnit);
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  if (::access(path.c_str(), R_OK) != 0) {
    EXPECT_LT(Instrument(path), 0);
    EXPECT_EQ(log_.lines.back(), "*** File " + path + " can not be opened");
  }
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(Contents(path), kUnit);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.pas", "three.pas"}));
}

// A FIFO named like a unit: refused at once (not waited on for a writer) and left in place.
TEST_F(InstrumentFileTest, AFifoIsRefusedWithoutWaiting) {
  const std::string path = PathOf("pipe.pas");
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  EXPECT_LT(Instrument(path), 0);
  EXPECT_EQ(log_.lines.back(), "*** File " + path + " can not be opened");
  EXPECT_EQ(Listing(), std::vector<std::string>{"pipe.pas"});
}

TEST_F(InstrumentFileTest, MissingFileIsReported) {
  EXPECT_LT(Instrument(PathOf("absent.pas")), 0);
  EXPECT_EQ(log_.ErrorCount(), 1);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(InstrumentFileTest, BigEndianFileIsRejectedUnchanged) {
  const std::string bytes = std::string("\xFE\xFF\0u\0n\0i\0t", 10);
  const std::string path = Put("be.pas", bytes);
  EXPECT_EQ(Instrument(path), kFileRejectedEncoding);
  EXPECT_EQ(Contents(path), bytes);
  EXPECT_EQ(Listing(), std::vector<std::string>{"be.pas"});
}

TEST_F(InstrumentFileTest, DateOptionMakesTheFileTwoSecondsNewer) {
  const std::string path = Put("three.pas", kUnit);
  const auto before = fs::last_write_time(path);
  options_.keepFileDates = true;
  ASSERT_EQ(Instrument(path), kFileDone);
  EXPECT_EQ(fs::last_write_time(path) - before, std::chrono::seconds(2));
  EXPECT_NE(Contents(path).find("{$IFDEF PROFILE} {TIME=1} {$ENDIF}"), std::string::npos);
  ASSERT_EQ(Instrument(path), kFileDone);
  EXPECT_EQ(fs::last_write_time(path) - before, std::chrono::seconds(4));
  EXPECT_NE(Contents(path).find("{$IFDEF PROFILE} {TIME=2} {$ENDIF}"), std::string::npos);
}

// The main program's uses clause is collected without comments and line
// breaks, the "in" paths as written, for the run to find files outside the
// search path.
TEST_F(InstrumentFileTest, MainProgramUsesClauseIsCollected) {
  const std::string path = Put("main.dpr",
                               "program main;\r\nuses\r\n  SysUtils, { strings }\r\n"
                               "  Helper in 'sub\\helper.pas'; // here\r\nbegin\r\nend.\r\n");
  run_.collectedUses = "Earlier";
  run_.stamp = 2;
  run_.list = &list_;
  ASSERT_EQ(InstrumentFile(path, true, options_, run_, log_), kFileDone);
  EXPECT_EQ(run_.collectedUses, "Earlier,SysUtils,Helper in 'sub\\helper.pas'");
}

}  // namespace
}  // namespace kv
