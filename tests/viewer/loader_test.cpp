/*
 * Checks the result loader. The tests cover the code each malformed or missing input yields, the
 * status text that names file, line and field, the refusal of non-regular files and overlong
 * lines, the record limit, saturating totals, navigation over missing runs, warnings shown once,
 * and FieldCursor's strict integer parsing. Each case in LoaderCodesTest clears dir_ and writes
 * its own prog.tx2 header, prog.txt data and prog.tx3 map, then loads into a fresh RunModel, so no
 * case sees another's files. A data line holds run, unit, class, method, a percentage, calls,
 * eight time fields, a second percentage, a routine number, and then the caller and callee lists,
 * each a count followed by three numbers per entry.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <random>

#include "viewer/field_cursor.h"
#include "viewer/result_loader.h"
#include "viewer/viewer_session.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using testing::DataFile;
using testing::LoadFirst;
using testing::Names;
using testing::PrepareModel;
using testing::RecordingNotifier;

// Run 1 at 1000 MHz with both flags in their current form; the clock rate is field 2, as the error
// texts below show.
const std::string kHeader = "1;1000;MINMAXON;CALLGRON;;\r\n";
// The smallest valid line: routine 7, which prog.tx3 maps, and empty caller and callee lists.
const std::string kGood =
    "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;7;0;0;\r\n";

struct CodeCase {
  const char* what;
  std::string tx2;  // empty: no .tx2 file
  std::string txt;  // empty: no .txt file
  // Whether to write the prog.tx3 map file.
  bool tx3;
  // The code expected both from LoadFirst and in model.dateianzeige.
  int code;
};

class LoaderCodesTest : public testing::TempDirTest {};

TEST_F(LoaderCodesTest, EveryResultCode) {
  // A caller list with count 17 and seventeen well-formed entries, one more than the limit of 16,
  // so only the count can fail it.
  const std::string folded17 = [] {
    std::string l = "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;7;17;";
    for (int i = 0; i < 17; ++i) l += "1;1;1;";
    return l + "0;\r\n";
  }();
  // Some cases still load. A missing requested run or a clock rate of 0 gives kLoadOk, a line of
  // only 10 characters ends the data without an error, and bytes that are not UTF-8 in the names
  // are accepted.
  const CodeCase cases[] = {
      {"loads", kHeader, kGood, true, kLoadOk},
      {"no .tx2", "", kGood, true, kLoadHeaderLocked},
      {".tx2 of 9 bytes", "1;1000;MI", kGood, true, kLoadEmpty},
      {"header line under 8 characters", "1;10\r\n" + kHeader, kGood, true, kLoadEmpty},
      {"requested run missing", "2;1000;MINMAXON;CALLGRON;;\r\n", kGood, true, kLoadOk},
      {"no .tx3", kHeader, kGood, false, kLoadFileError},
      {"min/max flag MINMAX", "1;1000;MINMAX;CALLGRON;;\r\n", kGood, true, kLoadOldVersion},
      {"header ends after field 3", "1;1000;MINMAXON\r\n", kGood, true, kLoadOldVersion},
      {"call-graph flag unknown", "1;1000;MINMAXON;CALLGR;;\r\n", kGood, true, kLoadOldVersion},
      {"clock rate 0", "1;0;MINMAXON;CALLGRON;;x\r\n", kGood, true, kLoadOk},
      {"clock rate negative", "1;-5;MINMAXON;CALLGRON;;x\r\n", kGood, true, kLoadFileError},
      {"clock rate not a number", "1;fast;MINMAXON;CALLGRON;;\r\n", kGood, true, kLoadFileError},
      {".tx2 without .txt", kHeader, "", true, kLoadFileError},
      {"line of 24 characters", kHeader, "1;U;C;M;1;1;1;1;1;;;;;;;\r\n", true, kLoadFileError},
      {"line of 10 characters ends the data", kHeader, "1;U;C;M;1;\r\n" + kGood, true, kLoadOk},
      {"13 separators", kHeader, "1;Unit;Class;Method;5.00;1;1;1;1;1;1;1;1;1\r\n", true,
       kLoadFileError},
      {"no call-graph part", kHeader, "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;\r\n", true,
       kLoadOldVersion},
      {"calls not a number", kHeader, "1;U;C;M;50.00;x;10;20;30;40;50;60;70;80;50.00;7;0;0;\r\n",
       true, kLoadFileError},
      {"time beyond 64 bits", kHeader,
       "1;U;C;M;50.00;2;10;20;30;99999999999999999999;50;60;70;80;50.00;7;0;0;\r\n", true,
       kLoadFileError},
      {"percentage not a number", kHeader, "1;U;C;M;5O.00;2;10;20;30;40;50;60;70;80;50.00;7;0;0;\r\n",
       true, kLoadFileError},
      {"17 callers", kHeader, folded17, true, kLoadFileError},
      {"caller list cut short", kHeader, "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;7;2;1;1;1;\r\n",
       true, kLoadFileError},
      {"routine number beyond the map", kHeader,
       "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;70000;0;0;\r\n", true, kLoadFileError},
      {"negative routine number", kHeader,
       "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;-3;0;0;\r\n", true, kLoadFileError},
      {"run field not a number", kHeader, "x;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;7;0;0;\r\n",
       true, kLoadFileError},
      {"bytes that are not UTF-8", kHeader,
       "1;U\xff\xfe;C\x80;M\xc3;50.00;2;10;20;30;40;50;60;70;80;50.00;7;0;0;\r\n", true, kLoadOk},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Recreating the directory removes the previous case's files, so a missing file really is
    // missing.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (!c.tx2.empty()) PutFile(PathOf("prog.tx2"), c.tx2);
    if (!c.txt.empty()) PutFile(PathOf("prog.txt"), c.txt);
    if (c.tx3) PutFile(PathOf("prog.tx3"), "7,u.pas;1\r\n");
    RunModel model;
    RecordingNotifier notifier;
    EXPECT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), c.code);
    EXPECT_EQ(model.dateianzeige, c.code);
    // After any failure, minPass and maxPass are both 1, and the last progress text is the status
    // text.
    if (c.code != kLoadOk) {
      EXPECT_EQ(model.minPass, 1);
      EXPECT_EQ(model.maxPass, 1);
      EXPECT_EQ(notifier.progress.back(), model.statusText);
    }
  }
}

TEST_F(LoaderCodesTest, PanelTextsOfFailures) {
  PutFile(PathOf("prog.tx2"), kHeader);
  PutFile(PathOf("prog.txt"), kGood);
  RunModel model;
  RecordingNotifier notifier;
  // Without prog.tx3 the load fails, and the status text names the missing file.
  EXPECT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadFileError);
  EXPECT_EQ(model.statusText, " Error, file prog.tx3 is missing");

  PutFile(PathOf("prog.tx3"), "7,u.pas;1\r\n");
  PutFile(PathOf("prog.txt"), "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;-3;0;0;\r\n");
  EXPECT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadFileError);
  EXPECT_EQ(model.statusText, " Error in prog.txt, line 1, field 16: negative routine number");
  // The message window gets its own wording, separate from the status text.
  EXPECT_EQ(notifier.messages.back(), "Negative procedure number");

  PutFile(PathOf("prog.tx2"), "1;1000;MINMAX;CALLGRON;;\r\n");
  // The old MINMAX flag in the header is reported as a file from an older version, not as a format
  // error.
  EXPECT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadOldVersion);
  EXPECT_EQ(model.statusText, " Error, result file from version < 13.0");
}

// A failed load names the file, the line and the field at fault.
TEST_F(LoaderCodesTest, FailuresNameFileLineAndField) {
  struct Case {
    const char* what;
    std::string tx2, txt, status;
  };
  const std::string second = "1;U;C;N;50.00;2;10;20;30;40;50;60;70;80;50.00;8;0;0;\r\n";
  const Case cases[] = {
      {"calls", kHeader, kGood + "1;U;C;N;50.00;x;10;20;30;40;50;60;70;80;50.00;8;0;0;\r\n",
       " Error in prog.txt, line 2, field 6: not a call count or no ';' after it"},
      {"a time", kHeader, "1;U;C;M;50.00;2;10;20;30;4x0;50;60;70;80;50.00;7;0;0;\r\n",
       " Error in prog.txt, line 1, field 10: not a time or no ';' after it"},
      {"percentage", kHeader, kGood + second + "1;U;C;O;5,00;2;10;20;30;40;50;60;70;80;50.00;9;0;0;\r\n",
       " Error in prog.txt, line 3, field 5: not a percentage or no ';' after it"},
      {"caller list", kHeader, "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;7;2;1;1;1;\r\n",
       " Error in prog.txt, line 1, field 21: not a well-formed caller or callee list (a count of at "
       "most 16, then three numbers per entry)"},
      {"too few fields", kHeader, "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80\r\n",
       " Error in prog.txt, line 1: fewer than 15 fields"},
      {"run field", kHeader, "x;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;7;0;0;\r\n",
       " Error in prog.txt, line 1, field 1: not a run number"},
      {"header run", kHeader + "two;1000;MINMAXON;CALLGRON;;\r\n", kGood,
       " Error in prog.tx2, line 2, field 1: not a run number"},
      {"clock rate", "1;fast;MINMAXON;CALLGRON;;\r\n", kGood,
       " Error in prog.tx2, line 1, field 2: not a clock rate in MHz"},
      {"no .txt", kHeader, "", " Error, file prog.txt is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    PutFile(PathOf("prog.tx2"), c.tx2);
    if (!c.txt.empty()) PutFile(PathOf("prog.txt"), c.txt);
    PutFile(PathOf("prog.tx3"), "7,u.pas;1\r\n");
    RunModel model;
    RecordingNotifier notifier;
    int run = c.what == std::string("header run") ? 2 : 1;
    PrepareModel(model, PathOf("prog.txt"));
    EXPECT_EQ(LoadRun(model, notifier, run, false, true, false), kLoadFileError);
    EXPECT_EQ(model.statusText, c.status);
  }
}

// Only regular files are read (a FIFO would block the load, a device never
// ends), and no line may be longer than the format can hold.
TEST_F(LoaderCodesTest, OnlyRegularFilesAndBoundedLines) {
  // The unit field alone is 2^20 + 1 bytes, so this line exceeds the 1048576-byte limit.
  const std::string longLine = "1;" + std::string((std::size_t{1} << 20) + 1, 'U') + ";C;M;50.00;2;1;1;1;1;1;1;1;1;50.00;7;0;0;\r\n";
  struct Case {
    const char* what;
    const char* file;
    std::function<void(const std::string&)> make;
    std::string status;
  };
  const Case cases[] = {
      {"FIFO as .txt", "prog.txt", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       " Error, prog.txt is not a regular file"},
      {"FIFO as .tx2", "prog.tx2", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       " Error, prog.tx2 is not a regular file"},
      {"/dev/zero as .txt", "prog.txt",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       " Error, prog.txt is not a regular file"},
      {"/dev/zero as .tx2", "prog.tx2",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       " Error, prog.tx2 is not a regular file"},
      {"line beyond a megabyte", "prog.txt",
       [&](const std::string& p) { PutFile(p, kGood + longLine); },
       " Error in prog.txt, line 2: longer than 1048576 bytes"},
      {"header line beyond a megabyte", "prog.tx2",
       [&](const std::string& p) { PutFile(p, kHeader + "2;1000;MINMAXON;CALLGRON;;" + std::string(1 << 20, 'c')); },
       " Error in prog.tx2, line 2: longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Writes the other of the two files normally, so only the file under test is odd.
    for (const char* name : {"prog.tx2", "prog.txt"}) {
      if (std::string(name) == c.file) continue;
      PutFile(PathOf(name), name == std::string("prog.tx2") ? kHeader : kGood);
    }
    PutFile(PathOf("prog.tx3"), "7,u.pas;1\r\n");
    // make creates the FIFO, the device link or the oversized file at that path.
    c.make(PathOf(c.file));
    RunModel model;
    RecordingNotifier notifier;
    EXPECT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadFileError);
    EXPECT_EQ(model.statusText, c.status);
  }
  // A .nev that cannot be read costs only the never-called rows.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  PutFile(PathOf("prog.tx2"), kHeader);
  PutFile(PathOf("prog.txt"), kGood);
  PutFile(PathOf("prog.tx3"), "7,u.pas;1\r\n");
  // prog.nev is optional. When it is not a regular file the load still succeeds, with no
  // never-called rows and a message explaining why.
  ASSERT_EQ(::mkfifo(PathOf("prog.nev").c_str(), 0600), 0);
  RunModel model;
  RecordingNotifier notifier;
  EXPECT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadOk);
  EXPECT_EQ(model.emptyrows, 0);
  EXPECT_EQ(notifier.messages.back(), "Error, prog.nev is not a regular file: the never-called methods are not shown");
}

TEST_F(LoaderCodesTest, MoreMethodsThanRecordsIsAnError) {
  PutFile(PathOf("prog.tx2"), kHeader);
  PutFile(PathOf("prog.tx3"), "1,u.pas;1\r\n");
  std::string lines;
  // Writes one line more than kMaxMethodRecords allows.
  for (int i = 1; i <= kMaxMethodRecords + 1; ++i) {
    lines += "1;U;---;M" + std::to_string(i) + ";0.00;1;0;1;0;1;0;1;0;1;0.00;" +
             std::to_string(i % 65000) + ";0;0;\r\n";
  }
  PutFile(PathOf("prog.txt"), lines);
  RunModel model;
  RecordingNotifier notifier;
  EXPECT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadFileError);
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0],
            "The result file holds more methods than the viewer can load (65501)");
}

TEST_F(LoaderCodesTest, HugeTotalsArePinnedNotWrapped) {
  PutFile(PathOf("prog.tx2"), kHeader);
  PutFile(PathOf("prog.tx3"), "1,u.pas;1\r\n");
  // Each method's time is 9e18. Their sum of 1.8e19 is above INT64_MAX (about 9.22e18), so rtsumme
  // stops at INT64_MAX instead of wrapping to a negative value.
  const std::string huge = "9000000000000000000";
  PutFile(PathOf("prog.txt"),
          "1;U;C;A;50.00;1;0;" + huge + ";0;" + huge + ";0;" + huge + ";0;" + huge + ";50.00;1;0;0;\r\n"
          "1;U;C;B;50.00;1;0;" + huge + ";0;" + huge + ";0;" + huge + ";0;" + huge + ";50.00;2;0;0;\r\n");
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadOk);
  EXPECT_EQ(model.rtsumme, INT64_MAX);
  ASSERT_EQ(model.units.RowCount(), 2);
  // Both methods belong to unit U, and its row still shows 100.00 with the pinned total.
  EXPECT_EQ(model.units.rows[1][5], "100.00");
}

// Two lines of the wait pseudo-method: the later one in the file is the wait
// time, though the name order puts it first.
TEST_F(LoaderCodesTest, LaterWaitLineCounts) {
  PutFile(PathOf("prog.tx2"), kHeader);
  PutFile(PathOf("prog.tx3"), "1,u.pas;1\r\n");
  // Both wait lines carry routine 65501. Only the later one's 300 becomes the wait time, and the
  // earlier one's 700 is counted as run time: 5000 + 700 = 5700.
  PutFile(PathOf("prog.txt"),
          "1;Mevlor;Waiting;Functions;0.00;1;0;700;0;700;0;700;0;700;0.00;65501;0;0;\r\n"
          "1;U;C;A;50.00;1;0;5000;0;5000;0;5000;0;5000;50.00;1;0;0;\r\n"
          "1;Mevlor;Waiting;Fun;0.00;1;0;300;0;300;0;300;0;300;0.00;65501;0;0;\r\n");
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, PathOf("prog.txt")), kLoadOk);
  EXPECT_EQ(model.waitTime, 300);
  EXPECT_EQ(model.rtsumme, 5700);
}

TEST_F(LoaderCodesTest, RunWithoutClockRateShowsCycles) {
  // Run 1 has a clock rate of 0, and run 2 has 1000 MHz.
  PutFile(PathOf("prog.tx2"), "1;0;MINMAXON;CALLGRON;;\r\n2;1000;MINMAXON;CALLGRON;;\r\n");
  PutFile(PathOf("prog.tx3"), "7,u.pas;1\r\n");
  PutFile(PathOf("prog.txt"), kGood + "2;U;C;M;50.00;2;10;20;30;4000;50;60;70;80;50.00;7;0;0;\r\n");
  ViewerSession viewer;
  RecordingNotifier notifier;
  viewer.SetNotifier(notifier);
  testing::PrepareModel(viewer.model, PathOf("prog.txt"));
  ASSERT_EQ(viewer.LadeDetails({}), kLoadOk);
  // With no clock rate the fields are shown as plain numbers, 40 for the sum and 20 for the
  // average, and one message is raised.
  EXPECT_EQ(viewer.model.CellText(1, ColRTSum), "40");
  EXPECT_EQ(viewer.model.CellText(1, ColAvgRT), "20");  // the file's average
  ASSERT_EQ(notifier.messages.size(), 1u);
  // The next run has its clock rate: times again, as asked.
  ASSERT_EQ(viewer.DoNext(), kLoadOk);
  // 4000 cycles at 1000 MHz are 4 µs, shown again in time units.
  EXPECT_EQ(viewer.model.CellText(1, ColRTSum), "4.000 \xC2\xB5s");
}

TEST(FieldCursorTest, NextIntIsStrict) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  // NextInt needs the separator directly after the digits. It accepts a leading '-' but not '+' or
  // a blank, covers the full int64 range, and returns nullopt on overflow.
  const Case cases[] = {
      {"0;", 0},
      {"-12;", -12},
      {"9223372036854775807;", INT64_MAX},
      {"-9223372036854775808;", INT64_MIN},
      {"9223372036854775808;", std::nullopt},
      {"99999999999999999999999;", std::nullopt},
      {"12", std::nullopt},  // no separator after it
      {";", std::nullopt},
      {"-;", std::nullopt},
      {"+1;", std::nullopt},
      {"1x;", std::nullopt},
      {" 1;", std::nullopt},
  };
  for (const Case& c : cases) {
    FieldCursor cursor(c.text, ';');
    EXPECT_EQ(cursor.NextInt(), c.value) << c.text;
  }
}

// Short numbers are read eight bytes at a time: every length, digit and next
// byte must read as the plain parse of the field does.
TEST(FieldCursorTest, NextIntReadsShortNumbersLikeThePlainParse) {
  // A fixed seed keeps the random cases the same on every run.
  std::mt19937 rng(3);
  // The byte placed right after the digits; every choice other than ';' makes the field invalid.
  const std::string after = ";:/a\x80\r 0";
  for (int length = 1; length <= 9; ++length) {
    for (int round = 0; round < 200; ++round) {
      std::string text;
      for (int d = 0; d < length; ++d) text += static_cast<char>('0' + rng() % 10);
      text += after[rng() % after.size()];
      // The tail gives find a ';' even when the byte after the digits is not one, and it keeps
      // more bytes behind the digits.
      text += "99999999;";
      // When the byte after the digits is not ';', field holds the digits plus that byte, and
      // ParseInt64 refuses it.
      const std::string_view field = std::string_view(text).substr(0, text.find(';'));
      FieldCursor cursor(text, ';');
      EXPECT_EQ(cursor.NextInt(), ParseInt64(field)) << text;
      // Rest is checked only after a successful read; the cursor must then stand just past the
      // field and its separator.
      if (ParseInt64(field)) {
        EXPECT_EQ(cursor.Rest(), std::string_view(text).substr(field.size() + 1)) << text;
      }
    }
  }
}

// Leading zeros do not count towards the 19 digits that always fit; numbers
// that wrap 64 bits are refused, not wrapped.
TEST(FieldCursorTest, NextIntLimitsBySignificantDigits) {
  // Significant digits are counted after the leading zeros are skipped. The 19-digit
  // 9999999999999999999 is still above INT64_MAX, so it is refused.
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"0000000000000000000000000012;", 12},
      {"-00000000000000000000009223372036854775808;", INT64_MIN},
      {"00000000000000000000009223372036854775808;", std::nullopt},
      {"18446744073709551616;", std::nullopt},  // 2^64: wraps to 0 in 64 bits
      {"18446744073709551617;", std::nullopt},
      {"9999999999999999999;", std::nullopt},
      {"-0000;", 0},
  };
  for (const auto& [text, value] : cases) {
    FieldCursor cursor(text, ';');
    EXPECT_EQ(cursor.NextInt(), value) << text;
  }
}

TEST(LoaderTest, LoadsTheDemoRun) {
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  ASSERT_EQ(model.N, 6);
  // Name order: unit, then class ("---" before letters), then method.
  EXPECT_EQ(Names(model, 1, 6),
            (std::vector<std::string>{"Calc.TCalc.Add", "Calc.TCalc.Mul", "Main.TMain.Run",
                                      "Mevlor.Waiting.Functions", "Util.---.Helper",
                                      "Util.TList.Grow"}));
  // The wait time is kept apart from rtsumme: 10.5 ms of run time and 4 ms of waiting.
  EXPECT_EQ(model.rtsumme, 10500000);  // the wait time is taken out
  EXPECT_EQ(model.waitTime, 4000000);
  EXPECT_TRUE(model.callGraphData);
  EXPECT_TRUE(model.minMaxData);
  EXPECT_EQ(model.RunKommentar, "demo run");
  EXPECT_EQ(model.CPUArt, "  CPU: 1000 MHz /");
  EXPECT_EQ(model.zeitverbrauch,
            "  CPU: 1000 MHz / Total RT: 10.500 ms  ( + Wait time: 4.000 ms )");
  EXPECT_EQ(model.MaxUnit, 6);
  EXPECT_EQ(model.messlaufstr, "1");

  const TMessDaten& add = model.Record(1);
  // 3,000,000 / 10,500,000 × 100 gives 28.571, shown as 28.57.
  EXPECT_EQ(model.CellText(1, ColPercent), "28.57");
  EXPECT_EQ(model.CellText(1, ColCalls), "10");
  // Add's 3 ms over 10 calls gives 300 µs per call.
  EXPECT_EQ(model.CellText(1, ColAvgRT), "300.000 \xC2\xB5s");
  EXPECT_EQ(model.CellText(1, ColRTSumChild), "5.000 ms");
  EXPECT_EQ(add.WertCompRT, 3000000);
  EXPECT_EQ(add.WertCompRTCh, 5000000);
  EXPECT_DOUBLE_EQ(add.NamePosition(), 1);
  EXPECT_FALSE(add.StartProc);
  EXPECT_TRUE(model.Record(3).StartProc);
  // Helper is marked recursive because record 5, Helper itself, is among its callers.
  EXPECT_TRUE(model.Record(5).RekAufruf);

  // Call-graph entries now hold record numbers: Run calls Add, then Mul.
  const TMessDaten& run = model.Record(3);
  ASSERT_EQ(run.anzcalling, 2);
  EXPECT_EQ(model.Callees(run)[0].nr, 1);
  EXPECT_EQ(model.Callees(run)[1].nr, 2);
  EXPECT_EQ(model.Callees(run)[1].calls, 4);
  const TMessDaten& helper = model.Record(5);
  ASSERT_EQ(helper.anzcalled, 2);
  EXPECT_EQ(model.Callers(helper)[0].nr, 1);
  EXPECT_EQ(model.Callers(helper)[1].nr, 5);
  // ProcIndexMap maps routine numbers to record numbers; the wait routine lands on record 4.
  EXPECT_EQ(model.ProcIndexMap[kWaitProc], 4);

  // Never-called methods behind the loaded ones, in name order.
  EXPECT_EQ(model.emptyrows, 2);
  EXPECT_TRUE(model.neverCalledAvailable);
  EXPECT_EQ(Names(model, 7, 8),
            (std::vector<std::string>{"Main.---.Unused", "Util.TList.Shrink"}));

  EXPECT_EQ(notifier.progress.front(), " Loading");
  EXPECT_EQ(notifier.progress.back(), model.zeitverbrauch);
  EXPECT_TRUE(notifier.messages.empty());
}

TEST(LoaderTest, AverageIsTheExactQuotientOutsideCycleMode) {
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("runs/prog.txt"), 5), kLoadOk);
  // Run 5: 10000 cycles in 5 calls at 2000 MHz; the file says 2000 per call.
  ASSERT_EQ(model.N, 2);
  EXPECT_EQ(model.Record(2).Text(ColMethod), "Five");
  // 10000 cycles over 5 calls is 2000 cycles, and at 2000 MHz that is one microsecond.
  EXPECT_EQ(model.CellText(2, ColAvgRT), "1.000 \xC2\xB5s");

  RunModel cycles;
  ASSERT_EQ(LoadFirst(cycles, notifier, DataFile("demo/prog.txt"), 1, true), kLoadOk);
  // In cycle mode the average is a cycle count with thousands separators.
  EXPECT_EQ(cycles.CellText(1, ColAvgRT), "300,000");
  EXPECT_EQ(cycles.zeitverbrauch,
            "  CPU: 1000 MHz / Total RT: 10,500,000 CPU-cycles  ( + Wait time: 4,000,000 "
            "CPU-cycles )");
}

TEST(LoaderTest, RunNavigationOverGaps) {
  struct Step {
    int requested;
    bool backwards;
    int loaded;
    const char* method;  // the run's own method; "Always" has run number 0
  };
  // Steps run in order on one model. Asking for 3 goes forward to 5 or back to 2, 4 goes back to
  // 2, 5 loads as itself, and 0 moves up to the first run, 1.
  const Step steps[] = {
      {1, false, 1, "One"}, {3, false, 5, "Five"}, {3, true, 2, "Two"},
      {4, true, 2, "Two"},  {5, true, 5, "Five"},  {0, true, 1, "One"},
  };
  RunModel model;
  RecordingNotifier notifier;
  testing::PrepareModel(model, DataFile("runs/prog.txt"));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.requested);
    int run = s.requested;
    // run is passed by reference and is set to the run actually loaded.
    ASSERT_EQ(LoadRun(model, notifier, run, false, false, s.backwards), kLoadOk);
    EXPECT_EQ(run, s.loaded);
    EXPECT_EQ(model.maxPass, 5);
    EXPECT_EQ(model.minPass, 1);
    ASSERT_EQ(model.N, 2);
    EXPECT_EQ(Names(model, 1, 2),
              (std::vector<std::string>{"U.---.Always", std::string("U.---.") + s.method}));
    EXPECT_FALSE(model.Record(1).StartProc);  // run 0: its mark is not kept
    EXPECT_TRUE(model.Record(2).StartProc);
  }
  int beyond = 6;
  // A run beyond maxPass gives kLoadEmpty instead of clamping.
  EXPECT_EQ(LoadRun(model, notifier, beyond, false, false, false), kLoadEmpty);
}

TEST_F(LoaderCodesTest, WarningsOncePerViewerStartAndOnlyForTheirRun) {
  RunModel model;
  RecordingNotifier notifier;
  const std::string dir = dir_.string();
  // The marks before the run numbers of runs 1 and 3 set Threads and MischMasch for those runs
  // only; run 2 has neither.
  PutFile(dir + "/p.tx2",
                                "+-1;1000;MINMAXOFF;CALLGROFF;;\r\n2;1000;MINMAXOFF;CALLGROFF;;\r\n"
                                "-+3;1000;MINMAXOFF;CALLGROFF;;\r\n");
  PutFile(dir + "/p.tx3", "1,u.pas;1\r\n");
  PutFile(dir + "/p.txt", "+0;U;---;M;0.00;1;0;10;0;10;0;10;0;10;0.00;1;0;0;\r\n");
  testing::PrepareModel(model, dir + "/p.txt");
  int run = 1;
  ASSERT_EQ(LoadRun(model, notifier, run, false, true, false), kLoadOk);
  EXPECT_TRUE(model.Threads);
  EXPECT_TRUE(model.MischMasch);
  EXPECT_EQ(notifier.messages.size(), 1u);
  // The first viewer start raises one message and one time-stamp warning.
  EXPECT_EQ(notifier.timeStampWarnings, 1);
  // Run 2 has neither mark, although the line of run 1 comes first.
  run = 2;
  ASSERT_EQ(LoadRun(model, notifier, run, false, false, false), kLoadOk);
  EXPECT_FALSE(model.Threads);
  EXPECT_FALSE(model.MischMasch);
  // Run 3 has both, but navigation shows each warning once per viewer start.
  run = 3;
  ASSERT_EQ(LoadRun(model, notifier, run, false, false, false), kLoadOk);
  EXPECT_TRUE(model.Threads);
  EXPECT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.timeStampWarnings, 1);
  // A new viewer start warns again; TSWARN 0 silences the time-stamp window.
  model.settings.tsWarn = false;
  // The messages count grows to 2 while timeStampWarnings stays at 1.
  ASSERT_EQ(LoadRun(model, notifier, run, false, true, false), kLoadOk);
  EXPECT_EQ(notifier.messages.size(), 2u);
  EXPECT_EQ(notifier.timeStampWarnings, 1);
}

}  // namespace
}  // namespace kv
