/*
 * Tests IniFile reading and writing against exact file text. Reads treat names regardless of case
 * and blanks, let the first section and first key win, strip matching quotes and skip comment
 * lines. Writes produce CR LF text, keep comments and spelling, and refuse names or values that
 * could not be read back. A failed save leaves memory as the file was, an unreadable file is never
 * replaced, and Reload sees another writer. TempDirTest provides PathOf, PutFile, FileBytes and
 * dir_.
 */
#include "common/ini_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"

namespace fs = std::filesystem;

namespace kv {
namespace {

using IniFileTest = testing::TempDirTest;

// Mixed line ends and a byte order mark on purpose: reading must not care.
const std::string kSample =
    "\xEF\xBB\xBF; leading comment\r\n"
    "orphan=before any section\r\n"
    "[Profiler]\n"
    "THREADS = 1\r\n"
    "\tMiniMax\t=\t0\t\r"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Mismatch=\"abc'\r\n"
    "OnlyQuote=\"\r\n"
    "Empty=\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "# hash comment=not a key\r\n"
    "  ; semi=not a key\r\n"
    "no equals sign\r\n"
    "=no key\r\n"
    "Eq=a=b\r\n"
    "\r\n"
    "[ profiler ]\r\n"
    "Late=hidden by the first section\r\n"
    "[Other] trailing text\r\n"
    "Utf=\xC3\xBC\r\n"
    "Number=12abc";

// From kSample: only matching quotes are stripped, so Mismatch keeps both and OnlyQuote keeps its
// single one. Eq splits at the first "=". The later "[ profiler ]" is hidden by the first, so Late
// reads the default. A key before any section cannot be reached, even with an empty section name.
// "[Other] trailing text" still opens Other.
TEST_F(IniFileTest, ReadsFollowPrivateProfileRules) {
  const std::string path = PathOf("profile.ini");
  PutFile(path, kSample);
  IniFile ini(path);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"PROFILER", "threads", "1"},
      {"profiler", "MINIMAX", "0"},
      {" Profiler ", " THREADS ", "1"},
      {"Profiler", "Quoted", "  spaced  "},
      {"Profiler", "Single", "x"},
      {"Profiler", "Mismatch", "\"abc'"},
      {"Profiler", "OnlyQuote", "\""},
      {"Profiler", "Empty", ""},
      {"Profiler", "DUP", "first"},
      {"Profiler", "Eq", "a=b"},
      {"Profiler", "# hash comment", "<def>"},
      {"Profiler", "; semi", "<def>"},
      {"Profiler", "no equals sign", "<def>"},
      {"Profiler", "", "<def>"},
      {"Profiler", "Late", "<def>"},
      {"", "orphan", "<def>"},
      {"Missing", "THREADS", "<def>"},
      {"Other", "utf", "\xC3\xBC"},
      {"Other", "Number", "12abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.expected);
    // KeyExists holds exactly when the read did not fall back to the default.
    EXPECT_EQ(ini.KeyExists(c.section, c.key), std::string(c.expected) != "<def>");
  }
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  EXPECT_FALSE(ini.SectionExists("Missing"));
  // Sections and keys are listed once each, in file order and first spelling, so "dup", comment
  // lines and lines without a key are absent.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Profiler", "Other"}));
  EXPECT_EQ(ini.ReadSection("profiler"),
            (std::vector<std::string>{"THREADS", "MiniMax", "Quoted", "Single", "Mismatch",
                                      "OnlyQuote", "Empty", "Dup", "Eq"}));
  EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST_F(IniFileTest, ReadIntegerTakesTheLeadingNumber) {
  struct Case {
    const char* value;  // nullptr: key missing
    long long expected;
  };
  // Blank or "" gives the default, while text with no leading number gives 0. Quotes are stripped
  // first, so "'-3'" gives -3. The sign must touch the digits ("- 5" gives 0), reading stops at
  // the first non-digit ("1 2" gives 1), and out-of-range values are clamped.
  const Case cases[] = {
      {nullptr, 77},
      {"", 77},
      {"\"\"", 77},
      {"12abc", 12},
      {"-5", -5},
      {"+7", 7},
      {"  42  ", 42},
      {"'-3'", -3},
      {"007", 7},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {"0x1F", 0},
      {"1 2", 1},
      {"9223372036854775807", LLONG_MAX},
      {"9223372036854775808", LLONG_MAX},
      {"99999999999999999999999", LLONG_MAX},
      {"-9223372036854775808", LLONG_MIN},
      {"-9223372036854775809", LLONG_MIN},
      {"-99999999999999999999999", LLONG_MIN},
  };
  const std::string path = PathOf("numbers.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    PutFile(path, c.value ? std::string("[S]\r\nN=") + c.value + "\r\n" : "[S]\r\n");
    // Section and key are asked for in lower case against "[S]" and "N" in the file.
    EXPECT_EQ(IniFile(path).ReadInteger("s", "n", 77), c.expected);
  }
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedOnlyByAWrite) {
  const std::string path = PathOf("new.ini");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("S", "k", -1), -1);
  EXPECT_TRUE(ini.ReadSections().empty());
  // Deleting from a missing file succeeds and still creates nothing; only the write creates the
  // file.
  EXPECT_EQ(ini.DeleteKey("S", "k"), 0);
  EXPECT_EQ(ini.EraseSection("S"), 0);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(ini.WriteString("S", "k", "v"), 0);
  EXPECT_EQ(FileBytes(path), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, WritesProduceExactFileText) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file yet
    std::function<int(IniFile&)> edit;
    const char* after;
  };
  // The results below show the rules. A replaced line is rewritten as key=value with its first
  // spelling, dropping blanks and the trailing "; x". A new key goes after the section's last
  // non-blank line, comments included, before its blank lines. A new section gets one blank line
  // before it unless the file already ends with one. A write to a duplicated section goes to the
  // first one. DeleteKey and EraseSection take every spelling, but EraseSection leaves the comment
  // above the first section.
  const std::vector<Case> cases = {
      {"create on first write", nullptr,
       [](IniFile& f) { return f.WriteInteger("PROFILER", "PROFDATE", -42); },
       "[PROFILER]\r\nPROFDATE=-42\r\n"},
      {"replace in place, comments and spelling kept", "; c\r\n[S]\r\n  Key = old ; x\r\nz=1\r\n",
       [](IniFile& f) { return f.WriteString("s", "KEY", "new"); },
       "; c\r\n[S]\r\nKey=new\r\nz=1\r\n"},
      {"new key before the section's trailing blank lines",
       "[A]\r\na=1\r\n; end of A\r\n\r\n\r\n[B]\r\nb=2\r\n",
       [](IniFile& f) { return f.WriteString("a", "c", "3"); },
       "[A]\r\na=1\r\n; end of A\r\nc=3\r\n\r\n\r\n[B]\r\nb=2\r\n"},
      {"new key in a section holding only blank lines", "[A]\r\n\r\n[B]\r\n",
       [](IniFile& f) { return f.WriteString("A", "c", "3"); }, "[A]\r\nc=3\r\n\r\n[B]\r\n"},
      {"new key in the last section, file without final break", "[A]\na=1",
       [](IniFile& f) { return f.WriteString("A", "c", "3"); }, "[A]\r\na=1\r\nc=3\r\n"},
      {"new section after a blank line added", "[A]\r\na=1\r\n",
       [](IniFile& f) { return f.WriteString("N", "k", "v"); },
       "[A]\r\na=1\r\n\r\n[N]\r\nk=v\r\n"},
      {"new section after an existing blank line", "[A]\r\na=1\r\n\r\n",
       [](IniFile& f) { return f.WriteString("N", "k", "v"); },
       "[A]\r\na=1\r\n\r\n[N]\r\nk=v\r\n"},
      {"byte order mark kept, CR-only file rewritten with CR LF",
       "\xEF\xBB\xBF[A]\ra=1\r; note\r",
       [](IniFile& f) { return f.WriteString("A", "a", "2"); },
       "\xEF\xBB\xBF[A]\r\na=2\r\n; note\r\n"},
      {"duplicate section: the first one is written", "[A]\r\nx=1\r\n[a]\r\ny=2\r\n",
       [](IniFile& f) { return f.WriteString("A", "y", "3"); },
       "[A]\r\nx=1\r\ny=3\r\n[a]\r\ny=2\r\n"},
      {"delete key: every spelling in the read section",
       "[A]\r\na=1\r\n; note\r\nb=2\r\nA=3\r\n[B]\r\na=9\r\n",
       [](IniFile& f) { return f.DeleteKey("A", "a"); }, "[A]\r\n; note\r\nb=2\r\n[B]\r\na=9\r\n"},
      {"erase section with its comments and every duplicate",
       "; top\r\n[A]\r\na=1\r\n; of A\r\n\r\n[B]\r\nb=2\r\n[ a ]\r\nx=1\r\n",
       [](IniFile& f) { return f.EraseSection("a"); }, "; top\r\n[B]\r\nb=2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf("edit.ini");
    fs::remove(path);
    // The file is removed first, so a null `before` means the edit starts with no file.
    if (c.before) PutFile(path, c.before);
    IniFile ini(path);
    ASSERT_EQ(c.edit(ini), 0);
    EXPECT_EQ(FileBytes(path), c.after);
    // What this object reads now is what a fresh reader of the file sees.
    IniFile fresh(path);
    // The two reads use different defaults, "<def>" and "?", so a key missing from this object
    // cannot match by accident.
    EXPECT_EQ(ini.ReadSections(), fresh.ReadSections());
    for (const std::string& section : fresh.ReadSections()) {
      EXPECT_EQ(ini.ReadSection(section), fresh.ReadSection(section));
      for (const std::string& key : fresh.ReadSection(section))
        EXPECT_EQ(ini.ReadString(section, key, "<def>"), fresh.ReadString(section, key, "?"));
    }
  }
}

TEST_F(IniFileTest, WritesThatCouldNotBeReadBackAreRefused) {
  const std::string path = PathOf("strict.ini");
  IniFile ini(path);
  // Each refused write returns EINVAL: line breaks anywhere, "]" or only blanks in a section, and
  // keys that are empty, hold "=" or start with ";", "#" or "[".
  EXPECT_EQ(ini.WriteString("S", "k", "two\r\n[Injected]"), EINVAL);
  EXPECT_EQ(ini.WriteString("S", "k", "cr\ronly"), EINVAL);
  EXPECT_EQ(ini.WriteString("S\n", "k", "v"), EINVAL);
  EXPECT_EQ(ini.WriteString("S]x", "k", "v"), EINVAL);
  EXPECT_EQ(ini.WriteString(" ", "k", "v"), EINVAL);
  EXPECT_EQ(ini.WriteString("S", "", "v"), EINVAL);
  EXPECT_EQ(ini.WriteString("S", "a=b", "v"), EINVAL);
  EXPECT_EQ(ini.WriteString("S", ";k", "v"), EINVAL);
  EXPECT_EQ(ini.WriteString("S", "#k", "v"), EINVAL);
  EXPECT_EQ(ini.WriteString("S", "[k", "v"), EINVAL);
  EXPECT_FALSE(fs::exists(path));
  // Blanks, quotes and '=' in values are fine.
  ASSERT_EQ(ini.WriteString("S", "k", "x = 'y'"), 0);
  EXPECT_EQ(IniFile(path).ReadString("S", "k", ""), "x = 'y'");
}

TEST_F(IniFileTest, FailedSaveLeavesMemoryAsTheFile) {
  const fs::path sub = dir_ / "gone";
  fs::create_directory(sub);
  const std::string path = (sub / "profile.ini").string();
  PutFile(path, "[A]\r\na=1\r\n");
  IniFile ini(path);
  fs::remove_all(sub);
  // With the directory gone, every kind of write returns ENOENT, and the reads after them still
  // give the file's old contents.
  EXPECT_EQ(ini.WriteString("A", "a", "2"), ENOENT);
  EXPECT_EQ(ini.WriteString("A", "b", "2"), ENOENT);
  EXPECT_EQ(ini.WriteString("B", "b", "2"), ENOENT);
  EXPECT_EQ(ini.DeleteKey("A", "a"), ENOENT);
  EXPECT_EQ(ini.EraseSection("A"), ENOENT);
  EXPECT_EQ(ini.ReadString("A", "a", ""), "1");
  EXPECT_EQ(ini.ReadSection("A"), std::vector<std::string>{"a"});
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"A"});
  // Once the directory is back, the next write holds only the successful change.
  fs::create_directory(sub);
  ASSERT_EQ(ini.WriteString("A", "c", "3"), 0);
  // Neither a=2 nor b=2 from the failed writes reaches the file.
  EXPECT_EQ(FileBytes(path), "[A]\r\na=1\r\nc=3\r\n");
}

TEST_F(IniFileTest, UnreadableFileIsNeverReplaced) {
  // A link to itself exists but cannot be read; a rename would replace it.
  const fs::path target = dir_ / "settings.ini";
  fs::create_symlink("settings.ini", target);
  IniFile ini(target.string());
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  // The self-link fails with ELOOP on each write, and the directory still holds only the link
  // afterwards.
  EXPECT_EQ(ini.WriteString("S", "k", "v"), ELOOP);
  EXPECT_EQ(ini.DeleteKey("S", "k"), ELOOP);
  EXPECT_EQ(ini.EraseSection("S"), ELOOP);
  EXPECT_TRUE(fs::is_symlink(target));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, ReloadSeesAnotherWriter) {
  const std::string path = PathOf("shared.ini");
  PutFile(path, "[S]\r\nk=1\r\n");
  IniFile mine(path);
  ASSERT_EQ(IniFile(path).WriteString("S", "k", "2"), 0);
  // Reads come from the copy loaded at construction until Reload reads the file again.
  EXPECT_EQ(mine.ReadString("S", "k", ""), "1");
  mine.Reload();
  EXPECT_EQ(mine.ReadString("S", "k", ""), "2");
}

}  // namespace
}  // namespace kv
