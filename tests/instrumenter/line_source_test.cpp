/*
 * Tests a line reader and writer that works over a stack of levels: the unit file at level 0 and
 * included files above it, each level with its own reader, writer and counters. MemoryLineSource
 * drives it on in-memory files and installs a level finisher that records each finished level's
 * name and written bytes before closing the level. The tests read, peek, enter levels and call
 * AtEnd, which finishes exhausted levels on its way down. LineSourceFiles repeats this on real
 * files to check what FinishFile and destruction leave on disk.
 */
#include "instrumenter/line_source.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/instrumenter/stream_test_support.h"

namespace kv {
namespace {

using testing_support::MemoryRunLog;
using Names = std::vector<std::string>;

// A line source on files in memory whose finished include levels leave their
// written bytes behind, by name.
class MemoryLineSource {
 public:
  MemoryLineSource() {
    // Called when a level ends. It records the level's name and its writer's bytes before
    // CloseLevel ends the level that Current() names, and passes the keep flag on unchanged.
    source.SetLevelFinisher([this](LineSource& s, bool keep) {
      finished.push_back(s.Current().unitName);
      written[s.Current().unitName] = s.Current().files.Writer().Bytes();
      s.CloseLevel(keep);
    });
  }
  // The unit name comes from the path: "/src/u.pas" gives "u".
  void Start(const std::string& bytes) { source.StartFile(FilePair::InMemory("/src/u.pas", bytes)); }
  int Include(const std::string& name, const std::string& bytes) {
    // Returns EnterLevel's result, 0 on success. An include's unit name is the name passed in, so
    // here it is "a.inc" with its extension.
    return source.EnterLevel(FilePair::InMemory("/src/" + name, bytes), name);
  }
  // Reads level 0's writer only; lines written at an include level end up in written instead.
  std::string Output() { return source.At(0).files.Writer().Bytes(); }
  // Copies the rest, as a pass does for lines it does not change.
  void CopyToEnd() {
    std::string line;
    // AtEnd may finish exhausted include levels itself, so copying goes on in the including file.
    while (!source.AtEnd()) {
      source.ReadLine(line);
      source.WriteLine(line);
    }
  }

  // Declared before source, which is built from it; members are constructed in declaration order.
  MemoryRunLog log;
  LineSource source{log};
  std::vector<std::string> finished;
  std::map<std::string, std::string> written;
};

TEST(LineSource, PeekedLinesAreReadOnceAndCountedWhenRead) {
  MemoryLineSource m;
  m.Start("a\r\nb\r\n\r\nc\r\n\r\n");
  LineSource& s = m.source;
  EXPECT_EQ(s.Current().unitName, "u");
  EXPECT_EQ(s.Current().fileName, "/src/u.pas");
  std::string line;
  s.ReadLine(line);
  EXPECT_EQ(line, "a");
  EXPECT_EQ(s.Current().lineCounter, 1);
  // WriteText adds no line end, so together with the next WriteLine the first output line is "a!".
  s.WriteText("a");
  s.WriteLine("!");

  ASSERT_TRUE(s.PeekLine(line));
  EXPECT_EQ(line, "b");
  ASSERT_TRUE(s.PeekLine(line)) << "a second peek gives the same line, it does not skip one";
  EXPECT_EQ(line, "b");
  // Peeking, even twice, leaves the counter where the last ReadLine put it.
  EXPECT_EQ(s.Current().lineCounter, 1);
  s.ReadLine(line);
  EXPECT_EQ(line, "b");
  EXPECT_EQ(s.Current().lineCounter, 2);
  s.WriteLine(line);

  // An empty line read ahead is a line like any other.
  ASSERT_TRUE(s.PeekLine(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(s.AtEnd());
  s.ReadLine(line);
  EXPECT_EQ(line, "");
  s.WriteLine(line);
  s.ReadLine(line);
  EXPECT_EQ(line, "c");
  s.WriteLine(line);
  ASSERT_TRUE(s.PeekLine(line));
  // The peek consumed the last bytes, so the reader is at its end while a line is still pending.
  EXPECT_TRUE(s.Current().files.Reader().Eof());
  EXPECT_FALSE(s.AtEnd()) << "the last line, empty and read ahead, is still to come";
  s.ReadLine(line);
  s.WriteLine(line);
  EXPECT_EQ(s.Current().lineCounter, 5);
  EXPECT_TRUE(s.AtEnd());
  EXPECT_FALSE(s.PeekLine(line));
  EXPECT_EQ(m.Output(), "a!\r\nb\r\n\r\nc\r\n\r\n");
}

TEST(LineSource, IncludeLevelsAreReadToTheirEndAndFinishedOnTheWay) {
  MemoryLineSource m;
  m.Start("unit u;\r\n{$I a.inc}\r\nend.");
  LineSource& s = m.source;
  std::string line;
  s.ReadLine(line);
  s.WriteLine(line);
  s.ReadLine(line);
  s.WriteLine(line);
  ASSERT_EQ(m.Include("a.inc", "procedure P;\nbegin end;\n"), 0);
  EXPECT_EQ(s.CurrentLevel(), 1);
  EXPECT_EQ(s.Current().unitName, "a.inc");
  EXPECT_EQ(s.Current().fileName, "/src/a.inc");
  EXPECT_EQ(s.Current().lineCounter, 0);
  EXPECT_EQ(s.Current().timeCounter, 1);
  s.ReadLine(line);
  s.WriteLine(line);
  s.ReadLine(line);
  s.WriteLine(line);
  // Two more levels, both empty: one end test leaves all three.
  ASSERT_EQ(m.Include("b.inc", ""), 0);
  ASSERT_EQ(m.Include("c.inc", ""), 0);
  EXPECT_EQ(s.CurrentLevel(), 3);
  // One call finishes c.inc, b.inc and a.inc in turn, innermost first. It answers false because
  // "end." is still unread at level 0.
  EXPECT_FALSE(s.AtEnd());
  EXPECT_EQ(s.CurrentLevel(), 0);
  EXPECT_EQ(m.finished, (Names{"c.inc", "b.inc", "a.inc"}));
  EXPECT_EQ(s.Current().lineCounter, 2);
  m.CopyToEnd();
  EXPECT_EQ(s.Current().lineCounter, 3);
  // No break is added after the unended "end.", and a.inc keeps its LF ends: line ends follow what
  // was read.
  EXPECT_EQ(m.Output(), "unit u;\r\n{$I a.inc}\r\nend.");
  EXPECT_EQ(m.written["a.inc"], "procedure P;\nbegin end;\n");
  EXPECT_EQ(m.written["b.inc"], "");
}

TEST(LineSource, ALinePeekedBeforeAnIncludeStaysWithItsFile) {
  MemoryLineSource m;
  m.Start("{$I a.inc}\r\nnext\r\n");
  std::string line;
  m.source.ReadLine(line);
  m.source.WriteLine(line);
  ASSERT_TRUE(m.source.PeekLine(line));
  ASSERT_EQ(m.Include("a.inc", "inside\r\n"), 0);
  // The peeked "next" stays pending at level 0 and comes out only after a.inc ends, as the unit's
  // output shows.
  ASSERT_TRUE(m.source.PeekLine(line));
  EXPECT_EQ(line, "inside");
  m.CopyToEnd();
  EXPECT_EQ(m.written["a.inc"], "inside\r\n");
  EXPECT_EQ(m.Output(), "{$I a.inc}\r\nnext\r\n");
}

TEST(LineSource, AFinisherThatLeavesTheLevelOpenCannotStallTheEndTest) {
  MemoryRunLog log;
  LineSource s(log);
  int calls = 0;
  s.SetLevelFinisher([&calls](LineSource&, bool) { ++calls; });
  s.StartFile(FilePair::InMemory("/src/u.pas", "x"));
  ASSERT_EQ(s.EnterLevel(FilePair::InMemory("/src/a.inc", ""), "a.inc"), 0);
  // After the finisher returns, the source leaves the level itself, once, and stops at level 0,
  // where "x" remains.
  EXPECT_FALSE(s.AtEnd());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.CurrentLevel(), 0);
}

class LineSourceFiles : public testing_support::ScratchDirTest {
 protected:
  // Opens u.pas with a.inc included after its first line; one line of each
  // is read and written changed.
  void OpenBoth(LineSource& s) {
    FilePair unit, include;
    ASSERT_EQ(unit.Open(unit_, log_), 0);
    s.StartFile(std::move(unit));
    std::string line;
    s.ReadLine(line);
    s.WriteLine(line + " // changed");
    ASSERT_EQ(include.Open(include_, log_), 0);
    ASSERT_EQ(s.EnterLevel(std::move(include), "a.inc"), 0);
    s.ReadLine(line);
    s.WriteLine(line + " // changed");
  }

  void SetUp() override {
    ScratchDirTest::SetUp();
    unit_ = Put("u.pas", "{$I a.inc}\r\nx;\r\nend.");
    include_ = Put("a.inc", "begin\r\nend;\r\n");
  }

  MemoryRunLog log_;
  std::string unit_;
  std::string include_;
};

TEST_F(LineSourceFiles, AFileKeptBeforeItsEndKeepsItsUnreadLines) {
  LineSource s(log_);
  OpenBoth(s);
  // Keeping copies each file's unread rest after its changed line and leaves no backup behind.
  ASSERT_EQ(s.FinishFile(true), 0);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(Listing(), (Names{"a.inc", "u.pas"}));
  EXPECT_EQ(Contents(unit_), "{$I a.inc} // changed\r\nx;\r\nend.");
  EXPECT_EQ(Contents(include_), "begin // changed\r\nend;\r\n");
}

TEST_F(LineSourceFiles, FilesNotKeptOrLeftOpenAreRestored) {
  {
    LineSource s(log_);
    OpenBoth(s);
    EXPECT_EQ(s.FinishFile(false), 0);
  }
  EXPECT_EQ(Listing(), (Names{"a.inc", "u.pas"}));
  EXPECT_EQ(Contents(unit_), "{$I a.inc}\r\nx;\r\nend.");
  EXPECT_EQ(Contents(include_), "begin\r\nend;\r\n");
  {
    LineSource s(log_);
    OpenBoth(s);
  }
  // Destroying the source without FinishFile restored both files just as FinishFile(false) did.
  EXPECT_EQ(Listing(), (Names{"a.inc", "u.pas"}));
  EXPECT_EQ(Contents(unit_), "{$I a.inc}\r\nx;\r\nend.");
  EXPECT_EQ(Contents(include_), "begin\r\nend;\r\n");
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(LineSourceFiles, TheDefaultFinisherKeepsAnIncludeReadToItsEnd) {
  LineSource s(log_);
  OpenBoth(s);
  std::string line;
  s.ReadLine(line);
  s.WriteLine(line);
  // No finisher was set, so the default one kept a.inc during AtEnd; the still-open unit sits
  // under its backup name.
  EXPECT_FALSE(s.AtEnd());
  EXPECT_EQ(s.CurrentLevel(), 0);
  EXPECT_EQ(Listing(), (Names{"a.inc", "u.pas_SAV"}));
  EXPECT_EQ(Contents(include_), "begin // changed\r\nend;\r\n");
  ASSERT_EQ(s.FinishFile(true), 0);
  EXPECT_EQ(Listing(), (Names{"a.inc", "u.pas"}));
}

TEST_F(LineSourceFiles, IncludesDeeperThanThirtyLevelsAreRefusedUntouched) {
  LineSource s(log_);
  s.StartFile(FilePair::InMemory("/src/u.pas", "x"));
  for (int level = 1; level <= LineSource::kMaxLevel; ++level) {
    ASSERT_EQ(s.EnterLevel(FilePair::InMemory("/src/i.inc", "y"), "i.inc"), 0);
  }
  FilePair deeper;
  ASSERT_EQ(deeper.Open(include_, log_), 0);
  // Refused at full depth: the level count stays put, and a.inc keeps its text with no backup
  // left.
  EXPECT_EQ(s.EnterLevel(std::move(deeper), "a.inc"), LineSource::kNoFreeLevel);
  EXPECT_EQ(s.CurrentLevel(), LineSource::kMaxLevel);
  EXPECT_EQ(Listing(), (Names{"a.inc", "u.pas"}));
  EXPECT_EQ(Contents(include_), "begin\r\nend;\r\n");
}

}  // namespace
}  // namespace kv
