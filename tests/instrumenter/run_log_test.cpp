#include "instrumenter/run_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream_test_support.h"

namespace kv {
namespace {

using testing_support::MemoryRunLog;
using Lines = std::vector<std::string>;

TEST(RunLogTest, ErrorLinesCountWhereverTheyGo) {
  MemoryRunLog log;
  log.AddLine(" Profiling:");
  log.AddLine("*** Directory does not exist: /p/lib");
  log.AddFileName("*** File Unit1.pas can not be opened");
  log.AddLine("***no blank after the stars");
  log.CountWarning();
  // A warning with its own "*** " line is one event, counted once.
  log.AddLine("*** Declarations split into 2 lines can not be evaluated !");
  log.CountWarning(/*loggedAsError=*/true);
  EXPECT_EQ(log.ErrorCount(), 3);
  EXPECT_EQ(log.WarningCount(), 2);
  EXPECT_EQ(log.ProblemCount(), 4);
  log.ResetCounters();
  EXPECT_EQ(log.ErrorCount() + log.WarningCount() + log.ProblemCount(), 0);
}

TEST(RunLogTest, FileNamesLeftOutAreNeverReplacedByEarlierLinesWhenTakenBack) {
  MemoryRunLog log;
  log.AddLine("===========");
  log.AddFileName("   --- Unit1.pas");
  log.DeleteLast();  // unchanged after all
  EXPECT_EQ(log.lines, Lines({"==========="}));

  log.SetNoFilenames(true);
  log.AddFileName("Directory: /p");
  log.AddFileName("   --- Unit2.pas");
  // An error is never hidden.
  log.AddFileName("*** Error at renaming of Unit3.pas");
  log.AddFileName("   --- Unit4.pas");
  // The file over the number limit: its line, then its cleaning pass's line,
  // both taken back; with file names off neither went in.
  log.DeleteLast();
  log.AddFileName("   --- Unit4.pas");
  log.DeleteLast();
  log.AddLine("*** More than 65500 procedures, not all files have been instrumented !");
  EXPECT_EQ(log.lines, Lines({"===========", "*** Error at renaming of Unit3.pas",
                              "*** More than 65500 procedures, not all files have been "
                              "instrumented !"}));
  log.SetNoFilenames(false);
  log.AddFileName("   --- Extra.pas");
  EXPECT_EQ(log.lines.back(), "   --- Extra.pas");
  log.DeleteLast();
  log.DeleteLast();
  EXPECT_EQ(log.lines, Lines({"===========", "*** Error at renaming of Unit3.pas"}));
}

}  // namespace
}  // namespace kv
