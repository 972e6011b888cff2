/*
 * Checks SettingsStore, an INI file in a Zantrovel64 directory under XDG_CONFIG_HOME, or under
 * HOME/.config when that is unset or relative, with a [Zantrovel64] section and CR LF lines. Reads
 * fall back to each setting's default and see values another store has written. Writes change one
 * key, keep every other line, and make private directories on the first write. The fixture points
 * both variables into its temporary directory and restores them afterwards, so the user's own
 * settings are never touched.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "../common/temp_dir.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Points XDG_CONFIG_HOME and HOME into the test's directory and puts them back.
class SettingsStoreTest : public kv::testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Keep records a variable only when it is set. An unset one stays nullopt, so Restore unsets
    // it again.
    Keep("XDG_CONFIG_HOME", savedConfig_);
    Keep("HOME", savedHome_);
    setenv("XDG_CONFIG_HOME", PathOf("config").c_str(), 1);
    setenv("HOME", PathOf("home").c_str(), 1);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", savedConfig_);
    Restore("HOME", savedHome_);
    TempDirTest::TearDown();
  }
  std::string SettingsPath() const { return PathOf("config") + "/Zantrovel64/settings.ini"; }

 private:
  static void Keep(const char* name, std::optional<std::string>& saved) {
    if (const char* value = getenv(name)) saved = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& saved) {
    if (saved) setenv(name, saved->c_str(), 1);
    else unsetenv(name);
  }
  std::optional<std::string> savedConfig_, savedHome_;
};

TEST_F(SettingsStoreTest, PathFollowsTheConfigurationDirectory) {
  EXPECT_EQ(SettingsStore::DefaultPath(), SettingsPath());
  EXPECT_EQ(SettingsStore().Path(), SettingsPath());
  // A relative XDG_CONFIG_HOME is ignored as if unset, and the path falls back to HOME.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(SettingsStore::DefaultPath(), PathOf("home") + "/.config/Zantrovel64/settings.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsStore::DefaultPath(), PathOf("home") + "/.config/Zantrovel64/settings.ini");
}

TEST_F(SettingsStoreTest, NothingStoredReadsTheDefaultsAndCreatesNothing) {
  const SettingsStore store;
  EXPECT_EQ(store.Read(setting::kLanguage), "ENGLISH");
  EXPECT_EQ(store.Read(setting::kViewFont), "Lucida Console");
  EXPECT_EQ(store.Read(setting::kPath), "???");
  EXPECT_EQ(store.Read(setting::kGlobalExclusions), "");
  const struct {
    NumberSetting setting;
    int expected;
  } numbers[] = {{setting::kVersion, 3},    {setting::kAuto, 1},         {setting::kThreads, 0},
                 {setting::kInitialization, 1}, {setting::kLocal, 1},    {setting::kCallGraph, 1},
                 {setting::kBuildConfig, 1}, {setting::kViewTime, 1},    {setting::kHints, 1},
                 {setting::kLocalIndex, 0},  {setting::kViewWidth, 814}, {setting::kViewHeight, 523},
                 {setting::kCallWidth, 789}};
  for (const auto& n : numbers) EXPECT_EQ(store.Read(n.setting), n.expected) << n.setting.name;
  EXPECT_EQ(store.ReadInteger("VIEWLEFT", 120), 120);
  // Reading alone creates no directory and no file.
  EXPECT_FALSE(fs::exists(PathOf("config")));
}

TEST_F(SettingsStoreTest, FirstWriteCreatesAPrivateDirectoryAndTheFile) {
  SettingsStore store;
  ASSERT_EQ(store.Write(setting::kLanguage, "Deutsch"), 0);
  ASSERT_EQ(store.WriteFlag(setting::kThreads, true), 0);
  ASSERT_EQ(store.WriteFlag(setting::kLocal, false), 0);
  for (const std::string& dir : {PathOf("config"), PathOf("config") + "/Zantrovel64"}) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // Neither directory grants group or other bits: st_mode & 077 is 0.
    EXPECT_EQ(st.st_mode & 077, 0u) << dir;
  }
  EXPECT_EQ(FileBytes(SettingsPath()),
            "[Zantrovel64]\r\nLANGUAGE=Deutsch\r\nTHREADS=1\r\nLOCAL=0\r\n");
  EXPECT_EQ(store.Read(setting::kLanguage), "Deutsch");
  EXPECT_EQ(store.Read(setting::kThreads), 1);
  EXPECT_EQ(store.Read(setting::kLocal), 0);
}

TEST_F(SettingsStoreTest, ValuesReadBackExactly) {
  SettingsStore store;
  const char* texts[] = {"/home/u/My Projects/", " leading blank", "trailing tab\t",
                         "\"quoted\"", "'single'", "a=b;c", "\xC3\x9C" "bersicht"};
  for (const char* text : texts) {
    ASSERT_EQ(store.WriteString("PATH", text), 0) << text;
    // A fresh store reads from the file, so each value passes through the disk unchanged, with its
    // blanks, quotes, = and non-ASCII bytes.
    EXPECT_EQ(SettingsStore().ReadString("PATH", "???"), text);
  }
  // An empty value is stored and reads as the default.
  ASSERT_EQ(store.Write(setting::kPath, ""), 0);
  EXPECT_EQ(store.Read(setting::kPath), "???");
  // Negative numbers read back as written.
  ASSERT_EQ(store.Write(setting::kVersion, -7), 0);
  EXPECT_EQ(store.Read(setting::kVersion), -7);

  const std::string before = FileBytes(SettingsPath());
  // A value with a line break is refused with EINVAL and leaves the file byte for byte as it was.
  EXPECT_EQ(store.WriteString("PATH", "two\nlines"), EINVAL);
  EXPECT_EQ(FileBytes(SettingsPath()), before);
}

TEST_F(SettingsStoreTest, HandEditedFileReadsSafelyAndKeepsItsOtherLines) {
  fs::create_directories(PathOf("config") + "/Zantrovel64");
  PutFile(SettingsPath(),
          "; my settings\r\n[Other]\r\nVERSION=20\r\n[zantrovel64]\r\nversion=26\r\n"
          "AUTO=\r\nINITIALIZATION=yes\r\nMINIMAX=12abc\r\nMULTIDLL=99999999999\r\nLIBPATH=+1\r\n"
          "RTLIB = 2 \r\n");
  SettingsStore store;
  // The section name matches without regard to case, and the VERSION under [Other] is ignored.
  EXPECT_EQ(store.Read(setting::kVersion), 26);
  // Values that are empty, not whole numbers or out of int range read as 1 for AUTO and
  // INITIALIZATION and as 0 for MINIMAX and MULTIDLL. "+1" reads as 1, and blanks around key and
  // value are accepted.
  EXPECT_EQ(store.Read(setting::kAuto), 1);
  EXPECT_EQ(store.Read(setting::kInitialization), 1);
  EXPECT_EQ(store.Read(setting::kMinimax), 0);
  EXPECT_EQ(store.Read(setting::kMultiDll), 0);
  EXPECT_EQ(store.Read(setting::kLibPath), 1);
  EXPECT_EQ(store.Read(setting::kRtLib), 2);
  ASSERT_EQ(store.Write(setting::kVersion, 28), 0);
  // The write changes only the value on the version line. It keeps that line's lower-case key, the
  // comment, the other section and the lines that did not read as numbers.
  EXPECT_EQ(FileBytes(SettingsPath()),
            "; my settings\r\n[Other]\r\nVERSION=20\r\n[zantrovel64]\r\nversion=28\r\n"
            "AUTO=\r\nINITIALIZATION=yes\r\nMINIMAX=12abc\r\nMULTIDLL=99999999999\r\nLIBPATH=+1\r\n"
            "RTLIB = 2 \r\n");
}

TEST_F(SettingsStoreTest, AnotherWriterIsSeenAndNotOverwritten) {
  SettingsStore program;
  ASSERT_EQ(program.Write(setting::kLocalIndex, 0), 0);
  // The speed-index tool writes its figure while the program polls.
  SettingsStore tool;
  ASSERT_EQ(tool.Write(setting::kLocalIndex, 4711), 0);
  // The program's store sees the tool's value. Its own later write of another key keeps the tool's
  // value in the file.
  EXPECT_EQ(program.Read(setting::kLocalIndex), 4711);
  ASSERT_EQ(program.Write(setting::kVersion, 26), 0);
  EXPECT_EQ(SettingsStore().Read(setting::kLocalIndex), 4711);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenReportsItAndReadsDefaults) {
  PutFile(PathOf("config"), "a file where the directory should be");
  SettingsStore store;
  // No directory can be made where a file stands, so the write reports ENOTDIR, the file is
  // untouched and reads give the defaults.
  EXPECT_EQ(store.Write(setting::kLanguage, "Deutsch"), ENOTDIR);
  EXPECT_EQ(store.Read(setting::kLanguage), "ENGLISH");
  EXPECT_EQ(FileBytes(PathOf("config")), "a file where the directory should be");
}

}  // namespace
}  // namespace kv
