#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/pascal_program.h"

namespace kv {
namespace {

// A GUI program instrumented by korvantis-cli, so the wrappers are called
// exactly as the substituted lines call them, and built against stand-ins of
// the class library's Forms and Dialogs (tests/e2e/data/gui_stub).
class GuiProgram : public PascalProgram {
 protected:
  static std::string StubOption() {
    return std::string("-Fu'") + KV_TEST_DATA_DIR + "/gui_stub'";
  }

  // Instruments the copied source with korvantis-cli, which also writes
  // proflst.asc beside it.
  bool Instrument() {
    const std::string command = "cd '" + dir_.string() + "' && '" + KV_CLI_PATH +
                                "' instrument-file --stamp 100 --list proflst.asc " + name_ +
                                ".dpr > instrument.log 2>&1";
    const bool done = std::system(command.c_str()) == 0;
    EXPECT_TRUE(done) << Read("instrument.log");
    return done;
  }

  bool InstrumentAndBuild(const std::string& fpcOptions) {
    CopySource("Gui");
    if (!Instrument()) return false;
    const bool built = Compile(fpcOptions);
    EXPECT_TRUE(built) << Read("fpc.log");
    return built;
  }

  // Method name -> routine number, from the results of run 1.
  std::map<std::string, int> Numbers(const std::map<int, ResultLine>& lines) const {
    std::map<std::string, int> numbers;
    for (const auto& [number, line] : lines) numbers[line.fields.at(3)] = number;
    return numbers;
  }
};

using Calls = std::map<int, long long>;

constexpr const char* kDialogOutput =
    "MessageBox Save? Gui 4\n"
    "MessageBox Saved Gui 0\n"
    "MessageDlg Plain 2 0\n"
    "MessageDlg Default 3 7 default 1\n"
    "MessageDlg [Title] Captioned 0 0\n"
    "MessageDlg [Title] Keyed 0 keyword topic\n"
    "MessageDlgPos Placed 0 0 at 10,20\n"
    "MessageDlgPosHelp Helped 1 3 at 10,20 help gui.chm\n"
    "answers 213\n"
    "MessageDlgPos fail 1 0 at 1,2\n"
    "caught dialog failed\n"
    "caught handler failed\n"
    "handled 6\n";

TEST_F(GuiProgram, MessageLoopIsRoutineOneAndDialogsWait) {
  ASSERT_TRUE(InstrumentAndBuild("-dPROFILE -dPROFILE_GUI " + StubOption()));
  InstallLibraries();
  WriteRunOptions("PROFDATE=100\r\n");
  const RunResult run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kDialogOutput);
  EXPECT_EQ(run.err, "");

  auto lines = Results();
  auto n = Numbers(lines);
  ASSERT_EQ(lines.count(1), 1u) << Read("Gui.txt");
  const ResultLine& loop = lines[1];
  EXPECT_EQ(loop.fields.at(1), "Mevlor");
  EXPECT_EQ(loop.fields.at(2), "Application");
  EXPECT_EQ(loop.fields.at(3), "Process/HandleMessages");
  // Two ProcessMessages and one HandleMessage; what they dispatch are its callees.
  EXPECT_EQ(loop.Calls(), 3);
  EXPECT_EQ(loop.Callers(), (Calls{{n["PumpMessages"], 2}, {n["HandlerFails"], 1}}));
  EXPECT_EQ(loop.Callees(), (Calls{{n["OnEvent"], 3}, {n["Failing"], 1}}));
  // The fourth event comes from Application.Run, which is not routine 1.
  EXPECT_EQ(lines[n["OnEvent"]].Calls(), 4);

  // Every dialog, the failing one too, is one wait.
  ASSERT_EQ(lines.count(65501), 1u) << Read("Gui.txt");
  EXPECT_EQ(lines[65501].fields.at(3), "Functions");
  EXPECT_EQ(lines[65501].Calls(), 9);
  EXPECT_EQ(lines[n["AskUser"]].Callees(), Calls{});

  // After a dialog or a dispatched routine raised, measuring goes on and the
  // caller is right: the wait and routine 1 were closed.
  EXPECT_EQ(lines[n["AfterFailure"]].Calls(), 2);
  EXPECT_EQ(lines[n["AfterFailure"]].Callers(),
            (Calls{{n["DialogFails"], 1}, {n["HandlerFails"], 1}}));
  EXPECT_EQ(lines[n["HandlerFails"]].Calls(), 1);
  EXPECT_EQ(lines[n["HandlerFails"]].Callees(), (Calls{{1, 1}, {n["AfterFailure"], 1}}));
  EXPECT_EQ(Read("Gui.nev"), "");
  // Routine 1's place as the instrumenter wrote it into the procedure list.
  const std::string tx3 = Read("Gui.tx3");
  EXPECT_EQ(tx3.substr(0, tx3.find('\r')), "1," + dir_.string() + "/Mevlor.pas;357");
}

TEST_F(GuiProgram, WithoutProfileTheOriginalCallsRemain) {
  // Neither PROFILE nor the GUI symbol: the class library is called directly.
  ASSERT_TRUE(InstrumentAndBuild(StubOption()));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kDialogOutput);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(Exists("Gui.txt"));
}

TEST_F(GuiProgram, WithoutTheGuiSymbolTheWrappersAreMissing) {
  // A console build of the interface unit has no GUI unit, so a substituted
  // call cannot compile: the build fails instead of running unmeasured.
  CopySource("Gui");
  ASSERT_TRUE(Instrument());
  EXPECT_FALSE(Compile("-dPROFILE " + StubOption()));
  EXPECT_NE(Read("fpc.log").find("ProcessMessages"), std::string::npos) << Read("fpc.log");
}

}  // namespace
}  // namespace kv
