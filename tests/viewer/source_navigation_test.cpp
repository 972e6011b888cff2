// Source navigation: the .tx3 lookup, the request to a stand-in for the
// development environment's add-in, and the editor fallback.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/viewer/stand_in_ide.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/ide_navigation.h"
#include "viewer/source_editor.h"
#include "viewer/source_location.h"
#include "viewer/source_navigation.h"

namespace kv {
namespace {

using testing::DataFile;
using testing::StandInIde;
using testing::TempDirTest;

// An environment variable set (or removed) for one test.
class ScopedEnv {
 public:
  // Remembers the variable's current value before changing it; if the variable was not set, saved_
  // stays empty and the destructor unsets it again instead of setting it.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // The variable gets back the value it had when this object was made. For one name to end with
  // its first value, objects for the same name must end in reverse order of creation.
  // NavigationTest::TearDown resets its members in that order.
  ~ScopedEnv() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, not a copy, so the name must outlive the object; every use here
  // passes a string literal.
  const char* name_;
  std::optional<std::string> saved_;
};

// A private runtime directory (and TMP unset) for every test.
class NavigationTest : public TempDirTest {
 protected:
  // Each test gets its own XDG_RUNTIME_DIR under the temp directory, with mode 0700. TMP and
  // KORVANTIS_EDITOR are removed, so the exchange directory, the socket paths and the editor
  // choice depend only on what the test itself sets.
  void SetUp() override {
    TempDirTest::SetUp();
    runtimeDir_ = PathOf("run");
    std::filesystem::create_directory(runtimeDir_);
    ::chmod(runtimeDir_.c_str(), 0700);
    // The ScopedEnv members are built here, after TempDirTest::SetUp has made the directory, which
    // is why they are optionals rather than plain members.
    runtime_.emplace("XDG_RUNTIME_DIR", runtimeDir_);
    tmp_.emplace("TMP", std::nullopt);
    editor_.emplace("KORVANTIS_EDITOR", std::nullopt);
  }
  // Ends the variables in reverse order of SetUp, and before TempDirTest::TearDown removes the
  // directory they point into.
  void TearDown() override {
    editor_.reset();
    tmp_.reset();
    runtime_.reset();
    TempDirTest::TearDown();
  }

  // A script that writes its arguments, one per line, to `record`.
  std::string RecordingScript(const std::string& record) {
    // The script writes to record.part and renames it when done. WaitForRecord only checks that
    // `record` exists, so it never reads a half-written list.
    const std::string script = PathOf("record.sh");
    PutFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".part'\nmv '" +
                        record + ".part' '" + record + "'\n");
    ::chmod(script.c_str(), 0755);
    return script;
  }
  // The recorded arguments once the detached script has written them.
  static std::string WaitForRecord(const std::string& record) {
    // The editor is started detached and the test cannot wait for it, so this polls up to 500
    // times at 10 ms each, about five seconds, and then reads whatever is there.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return FileBytes(record);
  }

  std::string runtimeDir_;
  std::optional<ScopedEnv> runtime_, tmp_, editor_;
};

TEST_F(NavigationTest, Tx3SearchFollowsTheLineRules) {
  const struct {
    const char* name;
    const char* tx3;
    int routine;
    SourceLookupStatus status;
    const char* text;
  } cases[] = {
      {"found", "1,main.pas;10\r\n2,calc.pas;20\r\n2,other.pas;1\r\n", 2, SourceLookupStatus::found, "calc.pas;20"},
      {"semicolon in the path", "7,C:\\a;b\\u.pas;5\n", 7, SourceLookupStatus::found, "C:\\a;b\\u.pas;5"},
      {"absent", "1,main.pas;10\r\n2,calc.pas;20\r\n", 3, SourceLookupStatus::notFound, ""},
      {"line without comma ends the search", "1,main.pas;10\r\nbroken\r\n3,calc.pas;30\r\n", 3,
       SourceLookupStatus::notFound, ""},
      {"number that is no integer ends the search", "1,main.pas;10\r\nx1,a.pas;1\r\n3,calc.pas;30\r\n", 3,
       SourceLookupStatus::notFound, ""},
      {"no semicolon", "1,main.pas;10\r\n4,util.pas 40\r\n", 4, SourceLookupStatus::noSemicolon, ""},
      {"empty file", "", 1, SourceLookupStatus::notFound, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tx3 = PathOf("prog.tx3");
    PutFile(tx3, c.tx3);
    const SourceLookup found = FindNavigationText(tx3, c.routine);
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.navigationText, c.text);
    // A message is expected exactly when the status is not found, and it is printed if the check
    // fails.
    EXPECT_EQ(found.message.empty(), c.status == SourceLookupStatus::found) << found.message;
  }
  // Missing, and a FIFO that would block a plain open.
  EXPECT_EQ(FindNavigationText(PathOf("none.tx3"), 1).status, SourceLookupStatus::tx3Unreadable);
  // Opening a FIFO for reading would block until a writer appears. The lookup must reject it as
  // not a regular file and report tx3Unreadable instead of hanging.
  ASSERT_EQ(::mkfifo(PathOf("fifo.tx3").c_str(), 0600), 0);
  const SourceLookup fifo = FindNavigationText(PathOf("fifo.tx3"), 1);
  EXPECT_EQ(fifo.status, SourceLookupStatus::tx3Unreadable);
  EXPECT_NE(fifo.message.find("not a regular file"), std::string::npos) << fifo.message;
}

// The four demo files are copied side by side because the lookup reads the prog.tx3 that sits next
// to the loaded prog.txt. Removing it later makes the same lookup fail with a message naming the
// missing file.
TEST_F(NavigationTest, LookUpTakesTheLoadedMethodsRoutine) {
  for (const char* ext : {"txt", "tx2", "tx3", "nev"}) {
    std::filesystem::copy_file(DataFile(std::string("demo/prog.") + ext), PathOf(std::string("prog.") + ext));
  }
  RunModel model;
  testing::RecordingNotifier notifier;
  ASSERT_EQ(testing::LoadFirst(model, notifier, PathOf("prog.txt")), kLoadOk);

  // The loaded record for Calc.TCalc.Add supplies routine 2, and that routine's line in the .tx3
  // gives the navigation text.
  const SourceLookup add = LookUpSource(model, "Calc", "TCalc", "Add");
  EXPECT_EQ(add.status, SourceLookupStatus::found);
  EXPECT_EQ(add.routine, 2);
  EXPECT_EQ(add.navigationText, "calc.pas;20");
  // A method outside any class is looked up with "---" as its class.
  EXPECT_EQ(LookUpSource(model, "Util", "---", "Helper").navigationText, "util.pas;5");
  // Exact comparison: another case is another method.
  EXPECT_EQ(LookUpSource(model, "calc", "TCalc", "Add").status, SourceLookupStatus::methodNotLoaded);
  EXPECT_EQ(LookUpSource(model, "Calc", "TCalc", "Sub").status, SourceLookupStatus::methodNotLoaded);
  // The wait entry has a status of its own rather than a navigation text.
  EXPECT_EQ(LookUpSource(model, "Mevlor", "Waiting", "Functions").status, SourceLookupStatus::waitMethod);

  std::filesystem::remove(PathOf("prog.tx3"));
  const SourceLookup missing = LookUpSource(model, "Calc", "TCalc", "Add");
  EXPECT_EQ(missing.status, SourceLookupStatus::tx3Unreadable);
  EXPECT_NE(missing.message.find("prog.tx3 is missing"), std::string::npos) << missing.message;
}

TEST(NavigationText, SplitsFileAndLine) {
  const struct {
    const char* text;
    std::optional<std::string> file;
    int line;
  } cases[] = {
      {"calc.pas;20", "calc.pas", 20},
      {"C:\\Work\\a;b.pas; 7 ", "C:\\Work\\a;b.pas", 7},
      {"Mevlor-Waiting.Functions;     ", std::nullopt, 0},
      {"calc.pas;0", std::nullopt, 0},
      {"calc.pas;x", std::nullopt, 0},
      {";5", std::nullopt, 0},
      {"calc.pas", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<SourcePosition> position = SplitNavigationText(c.text);
    // An ASSERT ends the whole test on a mismatch, which keeps *c.file from being read when it is
    // empty.
    ASSERT_EQ(position.has_value(), c.file.has_value());
    if (position) {
      EXPECT_EQ(position->file, *c.file);
      EXPECT_EQ(position->line, c.line);
    }
  }
}

// Stored values 3, 4 and 8 and negative values map to 0; every other value in the table comes back
// unchanged.
TEST(IdeWindowNumber, IsTheStoredVersionExceptTheOldOnesAndEight) {
  const std::pair<int, int> cases[] = {{3, 0}, {4, 0}, {5, 5}, {7, 7}, {8, 0}, {9, 9}, {28, 28}, {-2, 0}};
  for (const auto& [stored, n] : cases) EXPECT_EQ(IdeWindowNumber(stored), n) << stored;
}

// For version 28, the navigation text goes into ZantrovelDotNet.GoTo with CRLF, and the socket
// carries only "KEYDOWN 43 43". The window id is read from ZantrovelDotNet.Gone after the answer.
// The 999 written beforehand must be ignored, and 123456789012 checks an id beyond 32 bits.
TEST_F(NavigationTest, FileExchangeForNewerVersions) {
  const std::string goTo = runtimeDir_ + "/ZantrovelDotNet.GoTo";
  const std::string gone = runtimeDir_ + "/ZantrovelDotNet.Gone";
  PutFile(gone, "999\r\n");  // an earlier reply must not count
  std::string goToSeen;
  // The answer runs as soon as the request line arrives, so goToSeen shows the GoTo file as it
  // stands then: it must already be written before the socket message is sent.
  StandInIde ide(runtimeDir_ + "/ZantrovelInterFace28", [&](const std::string&) -> std::optional<std::string> {
    goToSeen = FileBytes(goTo);
    PutFile(gone, "123456789012\r\n");
    return "0\n";
  });
  const IdeRequestResult result = RequestIdeNavigation(28, "C:\\Src\\Calc.pas;20", 3000);
  EXPECT_EQ(ide.Request(), "KEYDOWN 43 43\n");
  EXPECT_EQ(goToSeen, "C:\\Src\\Calc.pas;20\r\n");
  EXPECT_EQ(result.status, IdeRequestStatus::answered) << result.message;
  EXPECT_EQ(result.windowId, 123456789012);
}

// Version 9 also uses the file exchange. The answer writes no Gone file, so the request still
// counts as answered, but with window 0 and a message naming the reply file.
TEST_F(NavigationTest, FileExchangeWithoutReplyFileActivatesNothing) {
  StandInIde ide(runtimeDir_ + "/ZantrovelInterFace9", [](const std::string&) { return std::string("0\r\n"); });
  const IdeRequestResult result = RequestIdeNavigation(9, "calc.pas;20", 3000);
  EXPECT_EQ(result.status, IdeRequestStatus::answered);
  EXPECT_EQ(result.windowId, 0);
  EXPECT_NE(result.message.find("ZantrovelDotNet.Gone"), std::string::npos) << result.message;
}

// Version 7 sends the text inline as "COPYDATA <text>" and takes the window id from the socket
// reply, 4242. No GoTo file is written for it.
TEST_F(NavigationTest, MessageExchangeForOlderVersions) {
  StandInIde ide(runtimeDir_ + "/ZantrovelInterFace7",
                 [](const std::string&) { return std::string("4242\r\n"); });
  const IdeRequestResult result = RequestIdeNavigation(7, "calc.pas;20", 3000);
  EXPECT_EQ(ide.Request(), "COPYDATA calc.pas;20\n");
  EXPECT_EQ(result.status, IdeRequestStatus::answered) << result.message;
  EXPECT_EQ(result.windowId, 4242);
  EXPECT_FALSE(std::filesystem::exists(runtimeDir_ + "/ZantrovelDotNet.GoTo"));
}

// An answer of nullopt keeps the connection open without a reply, so the 200 ms limit runs out and
// the status is noAnswer.
TEST_F(NavigationTest, AnIdeThatNeverAnswersTimesOut) {
  StandInIde ide(runtimeDir_ + "/ZantrovelInterFace7", [](const std::string&) { return std::nullopt; });
  const IdeRequestResult result = RequestIdeNavigation(7, "calc.pas;20", 200);
  EXPECT_EQ(result.status, IdeRequestStatus::noAnswer);
  EXPECT_NE(result.message.find("did not answer"), std::string::npos) << result.message;
}

// With no socket for version 7 or version 28, the status is notListening.
TEST_F(NavigationTest, NobodyListening) {
  for (int n : {7, 28}) {
    const IdeRequestResult result = RequestIdeNavigation(n, "calc.pas;20", 200);
    EXPECT_EQ(result.status, IdeRequestStatus::notListening) << n;
  }
  // A socket file left by an add-in that ended.
  { StandInIde gone(runtimeDir_ + "/ZantrovelInterFace7", [](const std::string&) { return std::string("1\n"); }); }
  EXPECT_EQ(RequestIdeNavigation(7, "calc.pas;20", 200).status, IdeRequestStatus::notListening);
  EXPECT_FALSE(std::filesystem::exists(runtimeDir_ + "/ZantrovelDotNet.GoTo"));
}

// A TMP of /tmp is passed over for XDG_RUNTIME_DIR, while a 0700 TMP is used as the exchange
// directory.
TEST_F(NavigationTest, RequestFileGoesWhereItIsSafeAndReplacesLinks) {
  // A shared TMP is not used; a private one is.
  {
    ScopedEnv shared("TMP", "/tmp");
    EXPECT_EQ(ExchangeDirectory(), runtimeDir_);
  }
  const std::string privateTmp = PathOf("tmp");
  std::filesystem::create_directory(privateTmp);
  ::chmod(privateTmp.c_str(), 0700);
  ScopedEnv tmp("TMP", privateTmp);
  EXPECT_EQ(ExchangeDirectory(), privateTmp);

  const std::string victim = PathOf("victim.pas");
  PutFile(victim, "unit Victim;\n");
  const std::string goTo = privateTmp + "/ZantrovelDotNet.GoTo";
  // GoTo starts as a symlink to another file. After the request, the linked file is unchanged and
  // GoTo is a regular file holding the request, so the link is replaced rather than written
  // through.
  std::filesystem::create_symlink(victim, goTo);
  StandInIde ide(runtimeDir_ + "/ZantrovelInterFace9", [](const std::string&) { return std::string("0\n"); });
  RequestIdeNavigation(9, "calc.pas;20", 3000);
  EXPECT_EQ(FileBytes(victim), "unit Victim;\n");
  EXPECT_FALSE(std::filesystem::is_symlink(goTo));
  EXPECT_EQ(FileBytes(goTo), "calc.pas;20\r\n");
}

// In the KORVANTIS_EDITOR template, %f is the file, %l the line and %% a single percent. Quotes
// group '%f:%l' into one argument. With no socket for version 28, the editor is used, and the
// message names the variable.
TEST_F(NavigationTest, WithoutIdeTheConfiguredEditorOpensTheLine) {
  const std::string record = PathOf("argv.txt");
  const std::string source = PathOf("calc.pas");
  PutFile(source, "unit Calc;\n");
  ScopedEnv editor("KORVANTIS_EDITOR", RecordingScript(record) + " --goto '%f:%l' -n%%");
  const NavigationOutcome outcome = OpenSourceLocation(source + ";20", 28, ConfiguredEditor(""), 500);
  EXPECT_TRUE(outcome.ok) << outcome.message;
  EXPECT_NE(outcome.message.find("KORVANTIS_EDITOR"), std::string::npos) << outcome.message;
  EXPECT_EQ(WaitForRecord(record), "--goto\n" + source + ":20\n-n%\n");
}

// "C:" is resolved through $WINEPREFIX/dosdevices/c:, and the path parts match regardless of
// letter case, so "C:\work\calc.pas" finds drive_c/Work/Calc.pas. The template has no %f, so the
// file is added as the last argument, after "7".
TEST_F(NavigationTest, WindowsPathsMapThroughTheWineDrives) {
  const std::string prefix = PathOf("wine");
  std::filesystem::create_directories(prefix + "/dosdevices");
  std::filesystem::create_directories(PathOf("drive_c/Work"));
  std::filesystem::create_directory_symlink(PathOf("drive_c"), prefix + "/dosdevices/c:");
  PutFile(PathOf("drive_c/Work/Calc.pas"), "unit Calc;\n");
  ScopedEnv wine("WINEPREFIX", prefix);
  const std::string record = PathOf("argv.txt");
  const SourceOpening opening = OpenInEditor({"C:\\work\\calc.pas", 7}, RecordingScript(record) + " %l");
  EXPECT_TRUE(opening.ok) << opening.message;
  EXPECT_EQ(WaitForRecord(record), "7\n" + PathOf("drive_c/Work/Calc.pas") + "\n");
}

// The source file is checked before anything starts. The 100 ms sleep gives a detached script time
// to write, so its absence shows that nothing ran.
TEST_F(NavigationTest, AMissingSourceFileIsReportedAndNothingRuns) {
  const std::string record = PathOf("argv.txt");
  const NavigationOutcome outcome =
      OpenSourceLocation(PathOf("gone.pas") + ";3", 7, RecordingScript(record) + " %f", 200);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("does not exist"), std::string::npos) << outcome.message;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(record));
}

// PATH holds only the empty bin directory and VISUAL is unset. With EDITOR="vim -p", the command
// is the TERMINAL words, then "-e", the editor words, "+12" and the file. An unbalanced quote in
// the configured command gives a problem text instead. Without EDITOR, argv stays empty until an
// executable xdg-open appears on PATH, which is then given the file alone.
TEST_F(NavigationTest, EditorChoiceWhenNothingIsConfigured) {
  const std::string bin = PathOf("bin");
  std::filesystem::create_directory(bin);
  ScopedEnv path("PATH", bin);
  ScopedEnv visual("VISUAL", std::nullopt);
  ScopedEnv terminal("TERMINAL", "my-term --class x");
  {
    ScopedEnv editor("EDITOR", "vim -p");
    const EditorCommand command = ChooseEditorCommand("", "/src/a.pas", 12);
    const std::vector<std::string> expected{"my-term", "--class", "x", "-e", "vim", "-p", "+12", "/src/a.pas"};
    EXPECT_EQ(command.argv, expected);
    EXPECT_EQ(ChooseEditorCommand("lazarus \"%f", "/src/a.pas", 12).problem,
              "KORVANTIS_EDITOR is not a usable command line");
  }
  ScopedEnv editor("EDITOR", std::nullopt);
  EXPECT_TRUE(ChooseEditorCommand("", "/src/a.pas", 12).argv.empty());
  PutFile(bin + "/xdg-open", "#!/bin/sh\n");
  ::chmod((bin + "/xdg-open").c_str(), 0755);
  EXPECT_EQ(ChooseEditorCommand("", "/src/a.pas", 12).argv, (std::vector<std::string>{"xdg-open", "/src/a.pas"}));
}

// A program that does not exist is reported as unable to start, even though the source file
// exists.
TEST_F(NavigationTest, AProgramThatCannotStartIsReported) {
  const std::string source = PathOf("calc.pas");
  PutFile(source, "unit Calc;\n");
  const SourceOpening opening = OpenInEditor({source, 1}, PathOf("no-such-editor") + " %f");
  EXPECT_FALSE(opening.ok);
  EXPECT_NE(opening.message.find("could not be started"), std::string::npos) << opening.message;
}

}  // namespace
}  // namespace kv
