/*
 * Tests a table of numbered routines read from lines of the form number,unit-class.method,
 * followed by a tail that starts at the first semicolon, with an optional leading + mark. Load
 * splits each line and sorts the entries by a padded uppercase key, while index keeps each entry's
 * line position; it returns the count or a negative error. SetActivating changes a mark by name,
 * ignoring case. Save writes the text back altering only the marks: each line keeps its own line
 * end, the file keeps its mode, and no extra file is left in the directory.
 */
#include "instrumenter/procedure_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/instrumenter/stream_test_support.h"

namespace kv {
namespace {

using Names = std::vector<std::string>;

class ProcedureTableTest : public testing_support::ScratchDirTest {};

// Mixed line ends, a mark, a routine without class, generic and nested names.
const std::string kList =
    "1,Mevlor-Application.Process/HandleMessages;/out/Mevlor.pas;357\r\n"
    "+12,Unit1-Proc;C:\\x\\unit1.pas;40\r\n"
    "3,unit1-TForm1.Button1Click;/src/unit1.pas;55\n"
    "4,Zeta-TNode<K, V>.Add;/src/zeta.pas;9\r\n"
    "5,Unit1-TForm1.FormCreate#2;/src/unit1.pas;70";

TEST_F(ProcedureTableTest, SplitsAndSortsByThePaddedKey) {
  const std::string path = Put("proflst.asc", kList);
  ProcedureTable table;
  ASSERT_EQ(table.Load(path), 5);
  struct Expected {
    const char* unit;
    const char* klass;
    const char* method;
    int number;
    bool activating;
    int index;
    const char* tail;
  };
  // Units compare before classes whatever their lengths: the key pads them.
  const Expected expected[] = {
      {"Mevlor", "Application", "Process/HandleMessages", 1, false, 0, ";/out/Mevlor.pas;357"},
      {"Unit1", "---", "Proc", 12, true, 1, ";C:\\x\\unit1.pas;40"},
      {"unit1", "TForm1", "Button1Click", 3, false, 2, ";/src/unit1.pas;55"},
      {"Unit1", "TForm1", "FormCreate#2", 5, false, 4, ";/src/unit1.pas;70"},
      {"Zeta", "TNode<K, V>", "Add", 4, false, 3, ";/src/zeta.pas;9"},
  };
  // Sorted by key. '-' sorts before 'T', so the classless Proc comes ahead of TForm1's routines,
  // and unit1 and Unit1 share one uppercase key prefix.
  for (int i = 0; i < 5; ++i) {
    const ProcedureTableEntry& e = table.At(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(e.unit, expected[i].unit);
    EXPECT_EQ(e.klass, expected[i].klass);
    EXPECT_EQ(e.method, expected[i].method);
    EXPECT_EQ(e.number, expected[i].number);
    EXPECT_EQ(e.activating, expected[i].activating);
    EXPECT_EQ(e.index, expected[i].index);
    EXPECT_EQ(e.tail, expected[i].tail);
  }
  // Unit and class are each padded to 40 characters: "UNIT1" plus 35 spaces, "---" plus 37, then
  // the method.
  EXPECT_EQ(table.At(1).key, std::string("UNIT1") + std::string(35, ' ') + "---" + std::string(37, ' ') + "PROC");
  // Nothing changed: the text comes back byte for byte.
  EXPECT_EQ(table.Text(), kList);
}

TEST_F(ProcedureTableTest, ChangedMarksOnlyTouchTheirLines) {
  const std::string path = Put("proflst.asc", kList);
  ::chmod(path.c_str(), 0640);
  ProcedureTable table;
  ASSERT_EQ(table.Load(path), 5);
  // Names match ignoring case; an empty class stands for "---".
  EXPECT_TRUE(table.SetActivating("UNIT1", "", "proc", false));
  EXPECT_TRUE(table.SetActivating("unit1", "tform1", "BUTTON1CLICK", true));
  EXPECT_TRUE(table.SetActivating("Zeta", "TNode<K, V>", "Add", true));
  EXPECT_FALSE(table.SetActivating("Unit1", "TForm1", "Missing", true));
  ASSERT_EQ(table.Save(path), 0);
  EXPECT_EQ(Contents(path),
            "1,Mevlor-Application.Process/HandleMessages;/out/Mevlor.pas;357\r\n"
            "12,Unit1-Proc;C:\\x\\unit1.pas;40\r\n"
            "+3,unit1-TForm1.Button1Click;/src/unit1.pas;55\n"
            "+4,Zeta-TNode<K, V>.Add;/src/zeta.pas;9\r\n"
            "5,Unit1-TForm1.FormCreate#2;/src/unit1.pas;70");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Saving kept the 0640 mode set before loading, and the listing shows no leftover file.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Listing(), Names{"proflst.asc"});
  // What was saved loads again with the same marks.
  ProcedureTable again;
  ASSERT_EQ(again.Load(path), 5);
  // By the sorted order above, At(1) is the classless Proc and At(2) is Button1Click.
  EXPECT_FALSE(again.At(1).activating);
  EXPECT_TRUE(again.At(2).activating);
}

TEST_F(ProcedureTableTest, BadFilesFailTheWholeLoad) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"line without semicolon", "2,Unit1-TA.B;/a.pas;1\r\n3,Unit1-TA.C\r\n"},
      {"empty line", "2,Unit1-TA.B;/a.pas;1\r\n\r\n3,Unit1-TA.C;/a.pas;2\r\n"},
      {"number not a number", "x2,Unit1-TA.B;/a.pas;1\r\n"},
      {"no comma", "2 Unit1-TA.B;/a.pas;1\r\n"},
      {"number out of range", "99999999999,Unit1-TA.B;/a.pas;1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Put("proflst.asc", c.text);
    ProcedureTable table;
    // Any bad line fails the load with -1 and leaves the table empty, whatever lines before it
    // parsed.
    EXPECT_EQ(table.Load(path), -1);
    EXPECT_EQ(table.Count(), 0);
    // Nothing loaded, nothing to write: the file stays as it is.
    EXPECT_EQ(table.Save(path), -EINVAL);
    EXPECT_EQ(Contents(path), c.text);
  }
  ProcedureTable table;
  // A file that cannot be opened gives the negated error number instead.
  EXPECT_EQ(table.Load(PathOf("missing.asc")), -ENOENT);
}

TEST_F(ProcedureTableTest, ReadOnlyListIsNotReplaced) {
  const std::string path = Put("proflst.asc", kList);
  ::chmod(path.c_str(), 0444);
  ProcedureTable table;
  ASSERT_EQ(table.Load(path), 5);
  table.SetActivating("Unit1", "TForm1", "FormCreate#2", true);
  // The read-only file stays as it was, with no temporary or backup file left beside it.
  EXPECT_EQ(table.Save(path), -EACCES);
  EXPECT_EQ(Contents(path), kList);
  EXPECT_EQ(Listing(), Names{"proflst.asc"});
}

TEST_F(ProcedureTableTest, LinesBeyondTheLimitAreKept) {
  std::string text;
  for (int n = 1; n <= ProcedureTable::kMaxEntries + 2; ++n)
    text += std::to_string(n) + ",U-TC.M" + std::to_string(n) + ";/u.pas;" + std::to_string(n) + "\r\n";
  const std::string path = Put("proflst.asc", text);
  ProcedureTable table;
  ASSERT_EQ(table.Load(path), ProcedureTable::kMaxEntries);
  table.SetActivating("U", "TC", "M1", true);
  ASSERT_EQ(table.Save(path), 0);
  EXPECT_EQ(Contents(path), "+" + text);
}

}  // namespace
}  // namespace kv
