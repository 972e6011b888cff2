/*
 * Checks ReadFreePascalProject, which turns a Lazarus .lpi, a program with an .lpi beside it, or a
 * plain program with command-line settings into ProjectSettings. Paths resolve against the project
 * directory, and macros come from the mode, the environment and the Lazarus directory. The build
 * mode is chosen by the request, the session file or the default. The XML yields compiler options,
 * switches and defines. Failures return a message naming the .lpi together with empty settings,
 * and the free functions for splitting options, spotting program headings and deriving base
 * symbols are checked too.
 */
#include "project/free_pascal_project.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "../common/temp_dir.h"
#include "project/lpi_options.h"
#include "project/source_kinds.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// A Lazarus project in the style Lazarus writes: the default mode's options
// at the top, a second mode with its own set, numbered or repeated items.
std::string Lpi(const std::string& modes, const std::string& options, const std::string& units = "") {
  // When units is empty, two project units are listed with app.lpr first. Any other text, even a
  // single blank, replaces them.
  return R"x(<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <ProjectOptions>
    <Version Value="12"/>
    <General><MainUnit Value="0"/><Title Value="app"/></General>
    )x" + modes + R"x(
    <RequiredPackages Count="2">
      <Item1><PackageName Value="LCL"/></Item1>
      <Item2><PackageName Value="LazUtils"/></Item2>
    </RequiredPackages>
    <Units>)x" + (units.empty() ? R"x(
      <Unit><Filename Value="app.lpr"/><IsPartOfProject Value="True"/></Unit>
      <Unit><Filename Value="src/model.pp"/><IsPartOfProject Value="True"/></Unit>)x" : units) + R"x(
    </Units>
  </ProjectOptions>
  <CompilerOptions>)x" + options + R"x(</CompilerOptions>
</CONFIG>
)x";
}

class FreePascalProjectTest : public kv::testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Made canonical so expected paths compare equal with the resolved paths the reader returns.
    root_ = fs::canonical(dir_).string();
    fs::create_directories(root_ + "/proj/src");
    fs::create_directories(root_ + "/shared");
    PutFile(root_ + "/proj/app.lpr", "program app; begin end.\n");
    // A fixed target makes the expected names and version symbols independent of the installed
    // compiler.
    request_.target = {"3.2.2", "x86_64", "linux"};
    fs::create_directories(root_ + "/lazarus/lcl");
    request_.lazarusDir = root_ + "/lazarus";
    // Every line the reader reports lands in log_, in order.
    env_.report = [this](std::string_view line) { log_.emplace_back(line); };
  }

  ProjectReadResult Read(const std::string& lpiText, const std::string& mode = "") {
    PutFile(root_ + "/proj/app.lpi", lpiText);
    request_.projectFile = root_ + "/proj/app.lpi";
    request_.buildMode = mode;
    return ReadFreePascalProject(request_, env_);
  }

  std::string root_;
  FreePascalProjectRequest request_;
  MacroEnvironment env_;
  std::vector<std::string> log_;
};

TEST_F(FreePascalProjectTest, PathsMacrosAndTargetOfTheDefaultMode) {
  setenv("KV_LPI_SHARED", (root_ + "/shared").c_str(), 1);
  const ProjectReadResult read = Read(Lpi(R"x(<BuildModes Count="1"><Item1 Name="Default" Default="True"/></BuildModes>)x",
                                          R"x(
    <Target><Filename Value="bin/$(TargetCPU)-$(TargetOS)/app"/></Target>
    <SearchPaths>
      <IncludeFiles Value="inc;$(ProjOutDir)"/>
      <OtherUnitFiles Value="src;../shared;$(KV_LPI_SHARED);/abs/lib;.;$(Undefined_KV_Macro)/x;$(LazarusDir)/components/tools"/>
      <UnitOutputDirectory Value="lib/$(TargetCPU)-$(TargetOS)"/>
    </SearchPaths>)x"));
  ASSERT_TRUE(read.error.empty()) << read.error;
  const ProjectSettings& s = read.settings;
  EXPECT_EQ(s.projectFile, root_ + "/proj/app.lpr");
  EXPECT_EQ(s.projectDir, root_ + "/proj");
  EXPECT_EQ(s.optionsFile, root_ + "/proj/app.lpi");
  EXPECT_EQ(s.freePascal.buildMode, "Default");
  EXPECT_EQ(s.freePascal.packages, (Words{"LCL", "LazUtils"}));
  EXPECT_EQ(s.freePascal.mode, "objfpc");  // Lazarus' default when the file names none
  // $(TargetCPU)-$(TargetOS) expands from the fixed target to x86_64-linux.
  EXPECT_EQ(s.freePascal.targetFile, root_ + "/proj/bin/x86_64-linux/app");
  EXPECT_EQ(s.outputDir, root_ + "/proj/bin/x86_64-linux");
  // The results file is the target's path plus .txt.
  EXPECT_EQ(s.resultsFile, root_ + "/proj/bin/x86_64-linux/app.txt");
  EXPECT_EQ(s.freePascal.unitOutputDir, root_ + "/proj/lib/x86_64-linux");
  // Relative and absolute entries, a macro of the environment; the project
  // directory only once; an undefined variable is reported and left out.
  // The packages' units (LCL) never join; a package directory named
  // explicitly does.
  const std::string tools = root_ + "/lazarus/components/tools";
  EXPECT_EQ(s.freePascal.unitDirs, (Words{root_ + "/proj/src", root_ + "/shared", "/abs/lib", tools}));
  // searchPath puts the project directory first and joins the entries with semicolons.
  EXPECT_EQ(s.searchPath, root_ + "/proj;" + root_ + "/proj/src;" + root_ + "/shared;/abs/lib;" + tools);
  // $(ProjOutDir) expands to the unit output directory.
  EXPECT_EQ(s.freePascal.includeDirs, (Words{root_ + "/proj/inc", root_ + "/proj/lib/x86_64-linux"}));
  // Two lines are reported. Only the first, about the undefined variable, is checked.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0], "*** Environment variable not defined: Undefined_KV_Macro");
}

TEST_F(FreePascalProjectTest, BuildModesCustomOptionsAndSyntax) {
  const std::string modes = R"x(<BuildModes>
      <Item Name="Debug" Default="True"/>
      <Item Name="Release">
        <MacroValues Count="1"><Macro1 Name="Flavour" Value="fast"/></MacroValues>
        <CompilerOptions>
          <Target><Filename Value="out/app-$(Flavour)"/></Target>
          <Parsing><SyntaxOptions><SyntaxMode Value="Delphi"/><CStyleOperator Value="True"/></SyntaxOptions></Parsing>
          <CodeGeneration><Checks><RangeChecks Value="True"/></Checks></CodeGeneration>
          <Other><CustomOptions Value="-dRELEASE -dNAME_WITH_QUOTES &quot;-dQUOTED&quot; '-Fu../shared' -O3 -uNAME_WITH_QUOTES"/></Other>
        </CompilerOptions>
      </Item>
    </BuildModes>)x";
  const std::string options = R"x(
    <Parsing><SyntaxOptions><IncludeAssertionCode Value="True"/><UseAnsiStrings Value="True"/></SyntaxOptions></Parsing>
    <CodeGeneration><Checks><IOChecks Value="True"/><OverflowChecks Value="True"/></Checks></CodeGeneration>
    <Other><CustomOptions Value="-dDEBUGLOG
-dTRACE"/></Other>)x";

  // The default mode: the file's own options.
  ProjectReadResult debug = Read(Lpi(modes, options));
  ASSERT_TRUE(debug.error.empty()) << debug.error;
  EXPECT_EQ(debug.settings.freePascal.buildMode, "Debug");
  EXPECT_EQ(debug.settings.freePascal.buildModes, (Words{"Debug", "Release"}));
  // Each line of the multi-line CustomOptions gives one define.
  EXPECT_EQ(debug.settings.freePascal.defines, (Words{"DEBUGLOG", "TRACE"}));
  // The parsing flags come before the code generation checks. The checks also appear as switch
  // text, each switch followed by a blank.
  EXPECT_EQ(debug.settings.freePascal.options, (Words{"-Sa", "-Sh", "-Co", "-Ci"}));
  EXPECT_EQ(debug.settings.switchText, "C+ I+ Q+ ");
  EXPECT_EQ(debug.settings.freePascal.targetFile, root_ + "/proj/app");
  // The mode's own defines come first, then the version symbols of the fixed 3.2.2 target.
  EXPECT_TRUE(debug.settings.defines.starts_with("DEBUGLOG TRACE FPC VER3 VER3_2 VER3_2_2 FPC_FULLVERSION=30202"))
      << debug.settings.defines;
  EXPECT_NE(debug.settings.defines.find(" FPC_OBJFPC "), std::string::npos);

  // --config names another mode, in any case: its own set and macros.
  ProjectReadResult release = Read(Lpi(modes, options), "release");
  ASSERT_TRUE(release.error.empty()) << release.error;
  const FreePascalBuild& b = release.settings.freePascal;
  EXPECT_EQ(b.buildMode, "Release");
  // SyntaxMode Delphi becomes the lower-case mode name.
  EXPECT_EQ(b.mode, "delphi");
  // -uNAME_WITH_QUOTES removes the define set earlier. The quoted -dQUOTED counts once its quotes
  // go, and -Fu../shared adds a unit directory rather than an option.
  EXPECT_EQ(b.defines, (Words{"RELEASE", "QUOTED"}));
  EXPECT_EQ(b.unitDirs, (Words{root_ + "/shared"}));
  // This mode's set replaces the file's own options instead of adding to them, so none of the
  // Debug flags remain.
  EXPECT_EQ(b.options, (Words{"-Sc", "-Cr", "-O3"}));
  // $(Flavour) takes its value from the mode's MacroValues.
  EXPECT_EQ(b.targetFile, root_ + "/proj/out/app-fast");
  EXPECT_EQ(release.settings.switchText, "R+ ");
  EXPECT_NE(release.settings.defines.find(" FPC_DELPHI "), std::string::npos);
  EXPECT_EQ(release.settings.defines.find("FPC_OBJFPC"), std::string::npos);

  // The active mode the session file names is the default choice.
  PutFile(root_ + "/proj/app.lps",
          R"x(<?xml version="1.0"?><CONFIG><ProjectSession><BuildModes Active="Release"/></ProjectSession></CONFIG>)x");
  // With no mode requested, the session file's Active mode wins over the one marked Default.
  EXPECT_EQ(Read(Lpi(modes, options)).settings.freePascal.buildMode, "Release");

  // A mode the project lacks: a clear message naming those it has.
  ProjectReadResult missing = Read(Lpi(modes, options), "Profiling");
  // On failure projectFile stays empty, and the message lists the modes in the file's order.
  EXPECT_TRUE(missing.settings.projectFile.empty());
  EXPECT_NE(missing.error.find("no build mode 'Profiling' (the project has: Debug, Release)"), std::string::npos)
      << missing.error;
}

TEST_F(FreePascalProjectTest, BadProjectFilesGiveClearMessages) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file at all
    const char* message;
  };
  const Case cases[] = {
      {"missing", "", "no such Lazarus project file"},
      {"malformed", "<CONFIG><ProjectOptions><General></ProjectOptions></CONFIG>", "line 1"},
      {"not lazarus", "<Project><PropertyGroup/></Project>", "not a Lazarus project file"},
      {"no main unit", Lpi("", "", " "), "names no main unit"},
      {"main unit gone",
       Lpi("", "", R"x(<Unit0><Filename Value="gone.lpr"/></Unit0>)x"), "gone.lpr does not exist"},
  };
  for (const Case& c : cases) {
    // Each case starts with no file, so the missing case really has none.
    fs::remove(root_ + "/proj/app.lpi");
    request_.projectFile = root_ + "/proj/app.lpi";
    if (!c.text.empty()) PutFile(request_.projectFile, c.text);
    const ProjectReadResult read = ReadFreePascalProject(request_, env_);
    EXPECT_TRUE(read.settings.projectFile.empty()) << c.name;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << c.name << ": " << read.error;
    EXPECT_NE(read.error.find("app.lpi"), std::string::npos) << c.name << ": " << read.error;
  }
}

TEST_F(FreePascalProjectTest, ProgramWithItsLpiBesideAndPlainPrograms) {
  PutFile(root_ + "/proj/app.lpi", Lpi("", R"x(<Target><Filename Value="bin/app"/></Target>)x"));
  // Given the .lpr, the reader takes its options from the .lpi of the same name beside it.
  request_.projectFile = root_ + "/proj/app.lpr";
  EXPECT_EQ(ReadFreePascalProject(request_, env_).settings.freePascal.targetFile, root_ + "/proj/bin/app");

  // A plain program: everything from the command line.
  PutFile(root_ + "/proj/tool.pp", "program tool; begin end.\n");
  request_.projectFile = root_ + "/proj/tool.pp";
  // One entry may hold several directories separated by semicolons.
  request_.unitPaths = {root_ + "/shared;src"};
  request_.includePaths = {"inc"};
  request_.defines = {"FAST", "FPC_FULLVERSION_X"};
  request_.outputDir = root_ + "/out";
  request_.mode = "TP";
  const ProjectReadResult plain = ReadFreePascalProject(request_, env_);
  ASSERT_TRUE(plain.error.empty()) << plain.error;
  EXPECT_TRUE(plain.settings.freePascal.lpiFile.empty());
  EXPECT_EQ(plain.settings.projectFile, root_ + "/proj/tool.pp");
  // A mode given on the command line is lower-cased, so TP becomes tp.
  EXPECT_EQ(plain.settings.freePascal.mode, "tp");
  // The target is the program's name without its extension, placed in the output directory.
  EXPECT_EQ(plain.settings.freePascal.targetFile, root_ + "/out/tool");
  EXPECT_EQ(plain.settings.outputDir, root_ + "/out");
  EXPECT_TRUE(plain.warnings.noExeDir);
  EXPECT_EQ(plain.settings.freePascal.unitDirs.front(), root_ + "/shared");
  EXPECT_EQ(plain.settings.freePascal.unitDirs.size(), 2u);
  // Defines from the command line come first, even one that looks like a generated symbol.
  EXPECT_TRUE(plain.settings.defines.starts_with("FAST FPC_FULLVERSION_X FPC VER3 ")) << plain.settings.defines;
  EXPECT_NE(plain.settings.defines.find(" FPC_TP "), std::string::npos);
}

TEST_F(FreePascalProjectTest, ProgramHeadingsTellProgramsFromUnits) {
  struct Case {
    const char* text;
    bool program;
  };
  // A heading counts after a byte order mark, after all three kinds of comment and after
  // directives. PROGRAM matches in any case, and library counts too. The word must stand alone, so
  // "programs;" does not, and a comment that is never closed hides everything after it.
  const Case cases[] = {
      {"program tool;\nbegin end.\n", true},
      {"\xEF\xBB\xBF{ header }\n(* more *)\n// line\nPROGRAM Tool;", true},
      {"{$mode objfpc}library plug;", true},
      {"unit tools;\ninterface\n", false},
      {"{ program in a comment }\nunit u;", false},
      {"programs;", false},
      {"{ never closed", false},
      {"", false},
  };
  for (const Case& c : cases) {
    PutFile(root_ + "/x.pp", c.text);
    EXPECT_EQ(HasProgramHeading(root_ + "/x.pp"), c.program) << c.text;
  }
  // A missing file is not a program.
  EXPECT_FALSE(HasProgramHeading(root_ + "/missing.pp"));
}

TEST(SplitOptionWords, QuotesGroupAndDisappear) {
  // Blanks, tabs and newlines split words. Quotes group text, may sit inside a word and are
  // removed, and an unclosed quote runs to the end.
  EXPECT_EQ(SplitOptionWords("  -dA\t-dB\n\"-Fu/a b\" '-dC D' x\"y z\"w -k'unclosed"),
            (Words{"-dA", "-dB", "-Fu/a b", "-dC D", "xy zw", "-kunclosed"}));
  EXPECT_EQ(SplitOptionWords(""), Words{});
  // An empty quoted pair still makes one empty word.
  EXPECT_EQ(SplitOptionWords("''"), Words{""});
}

TEST(FreePascalSymbols, FromTheCompilersAnswers) {
  // FPC_FULLVERSION packs 3.2.2 as 3 * 10000 + 2 * 100 + 2 = 30202, and 3.3.1 below as 30301. The
  // mode symbol comes last.
  EXPECT_EQ(FreePascalBaseSymbols({"3.2.2", "x86_64", "linux"}, "objfpc"),
            "FPC VER3 VER3_2 VER3_2_2 FPC_FULLVERSION=30202 FPC_VERSION=3 FPC_RELEASE=2 FPC_PATCH=2 "
            "CPUX86_64 CPUAMD64 CPUX64 CPU64 ENDIAN_LITTLE FPC_LITTLE_ENDIAN LINUX UNIX FPC_OBJFPC ");
  EXPECT_EQ(FreePascalBaseSymbols({"3.3.1", "i386", "win32"}, "delphi"),
            "FPC VER3 VER3_3 VER3_3_1 FPC_FULLVERSION=30301 FPC_VERSION=3 FPC_RELEASE=3 FPC_PATCH=1 "
            "CPUI386 CPU386 CPUX86 CPU32 ENDIAN_LITTLE FPC_LITTLE_ENDIAN WIN32 WINDOWS MSWINDOWS FPC_DELPHI ");
  // No compiler answered: no version symbols, nothing made up.
  EXPECT_EQ(FreePascalBaseSymbols({"", "x86_64", "linux"}, "fpc"),
            "FPC CPUX86_64 CPUAMD64 CPUX64 CPU64 ENDIAN_LITTLE FPC_LITTLE_ENDIAN LINUX UNIX ");
  // Mode names are trimmed and lower-cased. A name not known gives "".
  EXPECT_EQ(CanonicalCompilerMode(" ObjFPC "), "objfpc");
  EXPECT_EQ(CanonicalCompilerMode("Pascal"), "");
}

TEST(FreePascalSymbols, InstalledCompilerIsAsked) {
  // The installed fpc is part of the test machine (the end-to-end tests need it).
  const FreePascalTarget target = AskFreePascal();
  ASSERT_FALSE(target.version.empty());
  EXPECT_EQ(target.version.find_first_not_of("0123456789."), std::string::npos) << target.version;
  EXPECT_FALSE(target.cpu.empty());
  EXPECT_FALSE(target.os.empty());
  // A compiler that cannot be run gives an empty version.
  EXPECT_TRUE(AskFreePascal("kv-no-such-compiler").version.empty());
}

}  // namespace
}  // namespace kv
