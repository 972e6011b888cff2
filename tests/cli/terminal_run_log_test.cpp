/*
 * Tests TerminalRunLog, the RunLog that writes a run's lines to a stream, and RunExitStatus. Plain
 * output holds each file name until the next line, so a name taken back never appears. Terminal
 * output draws names on one rewritten progress line, fitted to the width with control characters
 * replaced. Aborts come from RequestAbort, from signals once StopOnInterrupt is installed, or from
 * a failed stream.
 */
#include "cli/terminal_run_log.h"
#include "instrumenter/run_exit_status.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <sstream>
#include <string>

namespace kv::cli {
namespace {

// What a run of three files writes, the second left unchanged.
void WriteRun(RunLog& log) {
  // B.pas is written and taken back, and D.pas shows only in its error line, so the outputs show
  // how each mode treats a removed name.
  log.AddLine(" Profiling:");
  log.AddLine("===========");
  log.AddFileName("Directory: /p");
  log.AddFileName("   --- A.pas");
  log.AddFileName("   --- B.pas");
  log.DeleteLast();
  log.AddFileName("   --- C.pas");
  log.AddLine("*** UCS 2 Big Endian not supported: D.pas");
  log.AddFileName("   --- E.pas");
  log.RunFinished();
}

TEST(TerminalRunLogTest, PlainOutputHasEveryLineThatStaysInTheLog) {
  std::ostringstream out;
  TerminalRunLog log(out, false, 80);
  log.AddLine(" Profiling:");
  // Lines go out as the run writes them.
  EXPECT_EQ(out.str(), " Profiling:\n");
  log.AddFileName("Directory: /p");
  log.AddLine("===========");
  EXPECT_EQ(out.str(), " Profiling:\nDirectory: /p\n===========\n");

  // The log lives in its own scope, so the last name, E.pas, is in the stream before the check,
  // while B.pas never is.
  std::ostringstream run;
  {
    TerminalRunLog runLog(run, false, 80);
    WriteRun(runLog);
  }
  EXPECT_EQ(run.str(),
            " Profiling:\n===========\nDirectory: /p\n   --- A.pas\n   --- C.pas\n"
            "*** UCS 2 Big Endian not supported: D.pas\n   --- E.pas\n");
}

TEST(TerminalRunLogTest, OnATerminalFileNamesShowOnOneProgressLine) {
  std::ostringstream out;
  TerminalRunLog log(out, true, 80);
  WriteRun(log);
  // On a terminal each name is drawn at once after a CR, ended with ESC [K, then wiped by CR ESC
  // [K, so B.pas leaves nothing behind. Other lines end in LF.
  EXPECT_EQ(out.str(),
            " Profiling:\n===========\n"
            "\rDirectory: /p\x1b[K\r\x1b[K"
            "\r   --- A.pas\x1b[K\r\x1b[K"
            "\r   --- B.pas\x1b[K\r\x1b[K"
            "\r   --- C.pas\x1b[K\r\x1b[K"
            "*** UCS 2 Big Endian not supported: D.pas\n"
            "\r   --- E.pas\x1b[K\r\x1b[K");
}

TEST(TerminalRunLogTest, ProgressLineFitsTheTerminalAndCarriesNoControlCharacters) {
  std::ostringstream out;
  TerminalRunLog log(out, true, 21);
  log.AddFileName("   --- /home/u/src/\xC3\x9C" "bersicht.pas");
  log.AddFileName("   --- evil\x1b]0;title\x07.pas");
  log.AddLine("*** File bad\nname.pas can not be opened");
  // At width 21 a name is cut from the left to 20 characters behind "...", the two bytes of Ü
  // counting as one. ESC, BEL and the line break inside the error line become "?".
  EXPECT_EQ(out.str(),
            "\r...src/\xC3\x9C" "bersicht.pas\x1b[K"  // 20 characters
            "\r\x1b[K\r...vil?]0;title?.pas\x1b[K"
            "\r\x1b[K*** File bad?name.pas can not be opened\n");
}

TEST(TerminalRunLogTest, AbortByTheUserOrByCtrlC) {
  std::ostringstream out;
  TerminalRunLog log(out, false, 80);
  EXPECT_FALSE(log.AbortRequested());
  log.RequestAbort();
  EXPECT_TRUE(log.AbortRequested());
  // Resetting the counters also clears the abort request.
  log.ResetCounters();
  EXPECT_FALSE(log.AbortRequested());

  // Every Ctrl-C, SIGTERM and SIGHUP only asks the run to stop between files.
  for (int signal : {SIGINT, SIGINT, SIGTERM, SIGHUP}) {
    TerminalRunLog::StopOnInterrupt();
    EXPECT_FALSE(log.AbortRequested());
    ASSERT_EQ(::raise(signal), 0);
    EXPECT_TRUE(log.AbortRequested()) << signal;
  }
  // A later SIGINT, without installing the handling again, still leaves the process running.
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_TRUE(log.AbortRequested());
  // SIGPIPE is ignored: a closed output stops the run instead.
  TerminalRunLog::StopOnInterrupt();
  ASSERT_EQ(::raise(SIGPIPE), 0);
  std::ostringstream closed;
  TerminalRunLog closedLog(closed, false, 80);
  EXPECT_FALSE(closedLog.AbortRequested());
  // A stream in a bad state counts as an abort request.
  closed.setstate(std::ios::badbit);
  EXPECT_TRUE(closedLog.AbortRequested());
  // Puts default signal handling back for the tests that follow.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
}

TEST(TerminalRunLogTest, ExitStatusFromTheRunsOutcome) {
  const struct {
    int errors, warnings;
    bool endedOnError;
    int status;
  } cases[] = {{0, 0, false, 0}, {0, 2, false, 1}, {1, 0, false, 2},
               {1, 1, false, 2}, {0, 0, true, 2},  {0, 1, true, 2}};
  for (const auto& c : cases) {
    std::ostringstream out;
    TerminalRunLog log(out, false, 80);
    for (int i = 0; i < c.errors; ++i) log.AddLine("*** Directory does not exist: /x");
    for (int i = 0; i < c.warnings; ++i) log.CountWarning();
    // No errors and no warnings give 0, warnings only give 1, and any "***" line or a run that
    // ended on an error gives 2.
    EXPECT_EQ(RunExitStatus(log, c.endedOnError), c.status)
        << c.errors << " " << c.warnings << " " << c.endedOnError;
  }
}

}  // namespace
}  // namespace kv::cli
