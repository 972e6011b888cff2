// korvantis-cli profile | postmortem | clean PROJECT.dpr: the main window's
// two "Instrument" commands and "Clean" for a whole project, from a terminal
// or a CI job.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/program_directory.h"
#include "cli/terminal_message_box.h"
#include "cli/terminal_run_log.h"
#include "common/ascii_text.h"
#include "common/ini_file.h"
#include "common/message_box.h"
#include "common/run_texts.h"
#include "instrumenter/project_run.h"
#include "instrumenter/run_exit_status.h"
#include "instrumenter/run_setup.h"
#include "platform/settings_store.h"
#include "platform/wine_prefix.h"
#include "project/dproj_options.h"
#include "project/free_pascal_project.h"
#include "project/ide_version_choice.h"
#include "project/installed_ide_context.h"
#include "project/project_file_reading.h"
#include "project/project_settings.h"

namespace kv::cli {
namespace {

namespace fs = std::filesystem;

// Another run holds the project's lock.
constexpr int kExitProjectBusy = 3;

// Printed for --help by profile. The words in parentheses name the matching run settings;
// MULTIDLL, LIBPATH and WRPROTECT are the same keys that clean reads back from the run options
// file.
constexpr const char* kProfileHelp =
    "Usage: korvantis-cli profile [OPTIONS] PROJECT.dpr|PROJECT.lpi|PROGRAM.pp\n\n"
    "Instruments every source file of the project for profiling: the project\n"
    "directory and its search path, as the project's options file (.dproj,\n"
    ".bdsproj or .dof) gives them for the IDE version, configuration and platform.\n"
    "Each file is rewritten through its backup name (FILE_SAV). The run copies the\n"
    "runtime libraries into the output directory and the interface unit source into\n"
    "the project directory, writes proflst.asc and the run options (profile.ini).\n"
    "Build the program with PROFILE defined and run it: the results appear beside it.\n\n"
    "Options:\n"
    "  --version CODE         IDE version code (default: the newest installed IDE\n"
    "                         that opens the project's options file)\n"
    "  --config NAME          build configuration of a .dproj (Debug, Release or a\n"
    "                         user one; Debug or Release for Delphi 2007)\n"
    "  --platform NAME        Win32 or Win64\n"
    "  --yes                  answer the backup question with yes\n"
    "  --runtime-dir DIR      where libquelmar64.so, libdorvanic64.so and the\n"
    "                         interface units are (default: $KORVANTIS_RUNTIME_DIR,\n"
    "                         else beside korvantis-cli)\n"
    "  --quiet                no file-name lines (\"Show log\" off)\n"
    "  --local-procedures     also instrument nested routines            (LOCAL)\n"
    "  --init-final           probe initialization and finalization      (INITIALIZATION)\n"
    "  --assembler            also instrument asm bodies (32-bit x86 probes: only with\n"
    "                         --platform Win32)                          (ASSEMBLER)\n"
    "  --permit-optim         keep the optimisation switch               (OPTIMIZE)\n"
    "  --keep-dates           do not change file dates                   (KEEPTIME)\n"
    "  --write-protected      process read-only files                    (WRPROTECT)\n"
    "  --packages             process package files, copy MevlorPack.dpk (PACKAGES)\n"
    "  --multi-dll            all programs and libraries of the directory (MULTIDLL)\n"
    "  --libpath              also the user part of the IDE library path  (LIBPATH)\n"
    "  --inherited            count inherited calls for the caller       (INHERITED)\n"
    "  --threads              the program contains threads               (THREADS)\n"
    "  --main-thread-only     measure the main thread only               (MAINTHREADONLY)\n"
    "  --minmax               evaluate min. / max. run times             (MINIMAX)\n"
    "  --deactivate           deactivate methods consuming < 1us         (DEACTIVATE)\n"
    "  --no-call-graph        no call-graph data                         (CALLGRAPH)\n"
    "  --on-top               online operation window on top             (ONTOP)\n"
    "  --no-online-window     no online operation window                 (NOONOPWIN)\n"
    "  --backup               store a copy of result files               (BACKUP)\n"
    "  --activate WHEN        start, api or methods                      (AUTOSTART)\n"
    "  --stamp N              the stamp of every probe (0 to 65535; default: from\n"
    "                         the time of day)                           (PROFDATE)\n"
    "  --help                 show this text\n\n"
    "Free Pascal and Lazarus projects (.lpi, a .lpr with its .lpi beside it, a\n"
    "program .lpr, .pp, .p or .pas; a .dpr with --compiler fpc) are read as fpc\n"
    "sees them: the symbols of the installed fpc, the .lpi's paths and options.\n"
    "  --config NAME          the .lpi build mode (default: the project's active one)\n"
    "  --unit-path DIRS       unit directories (\";\" separated; repeatable)     (-Fu)\n"
    "  --include-path DIRS    include directories                             (-Fi)\n"
    "  --define SYMBOL        a conditional symbol (repeatable)                (-d)\n"
    "  --output-dir DIR       where the program is written                    (-FE)\n"
    "  --mode MODE            delphi, objfpc, fpc or tp                        (-M)\n"
    "  --compiler fpc         read a .dpr program as a Free Pascal one\n"
    "\nExit status: 0 success, 1 warnings were logged, 2 the run ended on an error\n"
    "or logged errors (lines starting with \"*** \"), or a usage error, 3 another\n"
    "run is working on the project (it is named; nothing was done).\n";

// Printed for --help by postmortem; which options this command really accepts is decided by the
// mode checks in the parser, not by this text.
constexpr const char* kPostMortemHelp =
    "Usage: korvantis-cli postmortem [OPTIONS] PROJECT.dpr|PROJECT.lpi|PROGRAM.pp\n\n"
    "Instruments every source file of the project for the post-mortem review:\n"
    "each routine keeps its place on a call stack, and an exception that escapes a\n"
    "routine makes the runtime write the call stacks of all threads to the .pmr\n"
    "file beside the program and stop it. Initialization and finalization sections\n"
    "are always probed. Files, libraries, proflst.asc and profile.ini as for\n"
    "profile; build with PROFILE defined and run the program.\n\n"
    "Options:\n"
    "  --version CODE, --config NAME, --platform NAME, --yes, --runtime-dir DIR,\n"
    "  --quiet, --keep-dates, --write-protected, --packages, --multi-dll,\n"
    "  --libpath, --assembler   as for profile (asm bodies are listed, not probed)\n"
    "  --unit-path, --include-path, --define, --output-dir, --mode, --compiler\n"
    "                         as for profile (Free Pascal projects)\n"
    "  --local-procedures     also instrument nested routines            (LOCAL)\n"
    "  --threads              the program contains threads               (THREADS)\n"
    "  --unhandled-only       only exceptions that are not handled: the stacks at\n"
    "                         the raise are written when the exception leaves the\n"
    "                         thread's outermost traced routine   (PMRUNHANDLED)\n"
    "  --trace                every probe also writes the routine's start and end\n"
    "                         to the console (VCL programs use Brevantu for it)\n"
    "  --help                 show this text\n\n"
    "Exit status: 0 success, 1 warnings were logged, 2 the run ended on an error\n"
    "or logged errors (lines starting with \"*** \"), or a usage error, 3 another\n"
    "run is working on the project (it is named; nothing was done).\n";

constexpr const char* kCleanHelp =
    "Usage: korvantis-cli clean [OPTIONS] PROJECT.dpr|PROJECT.lpi|PROGRAM.pp\n\n"
    "Removes every inserted line from the project's instrumented sources (files\n"
    "that start with the instrumentation header) and deletes the runtime libraries\n"
    "and interface unit sources a profiling run copied.\n\n"
    "Options:\n"
    "  --version CODE, --config NAME, --platform NAME, --yes, --runtime-dir DIR,\n"
    "  --quiet, --write-protected, --packages, --multi-dll, --libpath   as for\n"
    "                         profile; --multi-dll, --libpath and\n"
    "                         --write-protected are also taken when the last\n"
    "                         instrumenting run had them\n"
    "  --unit-path, --include-path, --define, --output-dir, --mode, --compiler\n"
    "                         as for profile (Free Pascal projects)\n"
    "  --keep-dates           give each file back the date it had before it was\n"
    "                         first instrumented with --keep-dates\n"
    "  --delete-results       delete the result files (.txt .tx2 .tx3 .nev .swo)\n"
    "  --delete-system        delete proflst.asc and profile.ini\n"
    "  --delete-history       delete the history files (*.hst)\n"
    "  --help                 show this text\n\n"
    "Exit status: 0 success, 1 warnings were logged, 2 the run ended on an error\n"
    "or logged errors (lines starting with \"*** \"), or a usage error, 3 another\n"
    "run is working on the project (it is named; nothing was done).\n";

// The runtime libraries beside korvantis-cli, or where the build tree puts them.
std::string DefaultRuntimeDir() {
  // A set but empty KORVANTIS_RUNTIME_DIR counts as unset and falls back to the executable's
  // directory; --runtime-dir, parsed later, overrides both.
  if (const char* env = std::getenv("KORVANTIS_RUNTIME_DIR"); env != nullptr && *env != '\0') return env;
  return ProgramDirectory();
}

bool AskBackupQuestion() {
  std::string question;
  for (const LocalisedText& line :
       {run_text::kBackupQuestion1, run_text::kBackupQuestion2, run_text::kBackupQuestion3,
        run_text::kBackupQuestion4, run_text::kBackupQuestion5, run_text::kBackupQuestion6}) {
    // The separator goes only between lines, so the joined question has no leading or trailing
    // newline.
    if (!question.empty()) question += '\n';
    question += Localised(line);
  }
  // The caller has installed a terminal handler by this point, so this box and the one below are
  // answered through it rather than through a window.
  const int answer = ShowMessageBox("Zantrovel - " + Localised(run_text::kSaveFormCaption), question,
                                    kButtonsYesNoCancel, kIconWarning);
  if (answer == kAnswerYes) return true;
  // Any answer other than Yes or No, such as Cancel, stops the run without the second question.
  if (answer != kAnswerNo) return false;
  // No is not a refusal on its own: a second Yes/No box decides, and its Yes lets the run go on.
  return ShowMessageBox(Localised(run_text::kReallyContinue), kButtonsYesNo, kIconWarning) == kAnswerYes;
}

}  // namespace

// `ranToEnd`, when given, tells whether the run went through every file
// (it may still have logged errors).
int RunProjectCommand(RunMode mode, const Args& args, std::ostream& out, std::ostream& err,
                      bool* ranToEnd = nullptr) {
  // Cleared first so that every early return, usage errors and a busy project included, reports
  // the run as not having reached the end.
  if (ranToEnd != nullptr) *ranToEnd = false;
  // word names the command in every message, so the output of profile, postmortem and clean can be
  // told apart.
  const char* word = mode == RunMode::Cleaning     ? "clean"
                     : mode == RunMode::PostMortem ? "postmortem"
                                                   : "profile";
  ProjectRunOptions options;
  std::string project;
  // 0 means no --version was given; the version is then chosen after parsing from the installed
  // IDEs.
  int versionCode = 0;
  std::string config;
  // Empty means no --platform was given, which differs from false (Win32); the assembler check
  // below depends on that difference.
  std::optional<bool> platform64;
  bool yes = false;
  FreePascalProjectRequest fpc;
  std::string compiler;
  // Set before parsing, so a --runtime-dir anywhere on the line replaces the default.
  options.supportDir = DefaultRuntimeDir();
  // Every usage error prints one line to err and returns 2, the status the help texts give for
  // usage errors.
  auto usage = [&](const std::string& text) {
    err << "korvantis-cli " << word << ": " << text << " (see --help)\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as this option's value by advancing the loop index; at the end of
    // the list it returns false and leaves into unchanged.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    // These flags decide which options the command knows; an option not allowed in this mode falls
    // through to the unknown-option branch, e.g. --minmax given to clean.
    const bool profiling = mode == RunMode::Profiling;
    const bool postMortem = mode == RunMode::PostMortem;
    const bool instrumenting = mode != RunMode::Cleaning;
    if (a == "--help" || a == "-h") {
      out << (profiling ? kProfileHelp : postMortem ? kPostMortemHelp : kCleanHelp);
      // Help prints only this command's text and returns 0 at once, even if later arguments are
      // wrong.
      return 0;
    } else if (a == "--version") {
      if (!value(v)) return usage("--version needs a value");
      // The whole value must be an int naming a known IDE version; e.g. "12abc" stops at the 'a',
      // so p falls short of the end and the value is refused.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), versionCode);
      if (ec != std::errc() || p != v.data() + v.size() || FindIdeVersion(versionCode) == nullptr) {
        return usage("--version takes an IDE version code (1 to 26, not 6)");
      }
    } else if (a == "--config") {
      if (!value(config)) return usage("--config needs a value");
    } else if (a == "--platform") {
      if (!value(v)) return usage("--platform needs a value");
      // Case-insensitive, so win64, Win64 and WIN64 all select the 64-bit platform.
      const std::string upper = ToUpperAscii(v);
      if (upper == "WIN32") platform64 = false;
      else if (upper == "WIN64") platform64 = true;
      else return usage("--platform takes Win32 or Win64");
    } else if (a == "--yes") {
      yes = true;
    } else if (a == "--unit-path" || a == "--include-path" || a == "--define") {
      // These options may repeat, and each value is appended as given; the help text lets one
      // --unit-path carry several directories separated by ';'.
      if (!value(v)) return usage(a + " needs a value");
      (a == "--unit-path" ? fpc.unitPaths : a == "--include-path" ? fpc.includePaths : fpc.defines).push_back(v);
    } else if (a == "--output-dir") {
      if (!value(fpc.outputDir)) return usage("--output-dir needs a value");
    } else if (a == "--mode") {
      if (!value(v)) return usage("--mode needs a value");
      // The value is canonicalised first, so only what CanonicalCompilerMode turns into one of the
      // four names is accepted.
      fpc.mode = CanonicalCompilerMode(v);
      if (fpc.mode != "delphi" && fpc.mode != "objfpc" && fpc.mode != "fpc" && fpc.mode != "tp")
        return usage("--mode takes delphi, objfpc, fpc or tp");
    } else if (a == "--compiler") {
      // Only "fpc" changes how the project is read (compiler == "fpc" below); "delphi" is accepted
      // and reads the project as if --compiler were absent.
      if (!value(compiler) || (compiler != "fpc" && compiler != "delphi"))
        return usage("--compiler takes fpc or delphi");
    } else if (a == "--runtime-dir") {
      if (!value(options.supportDir)) return usage("--runtime-dir needs a value");
    } else if (a == "--quiet") {
      options.showLog = false;
    } else if (a == "--keep-dates") {
      options.instrument.keepFileDates = true;
    } else if (a == "--write-protected") {
      options.instrument.processWriteProtected = true;
    } else if (a == "--packages") {
      options.packages = true;
    } else if (a == "--multi-dll") {
      options.multipleProjects = true;
    } else if (a == "--libpath") {
      options.profileLibraryPath = true;
    } else if (instrumenting && a == "--local-procedures") {
      options.instrument.localProcedures = true;
    } else if (postMortem && a == "--unhandled-only") {
      options.unhandledOnly = true;
    } else if (postMortem && a == "--trace") {
      options.instrument.traceLines = true;
    } else if (profiling && a == "--init-final") {
      options.instrument.initializationFinalization = true;
    } else if (instrumenting && a == "--assembler") {
      options.instrument.assembler = true;
    } else if (profiling && a == "--permit-optim") {
      options.instrument.permitOptimisation = true;
    } else if (profiling && a == "--inherited") {
      options.countInherited = true;
    } else if (instrumenting && a == "--threads") {
      options.threads = true;
    } else if (profiling && a == "--main-thread-only") {
      options.mainThreadOnly = true;
    } else if (profiling && a == "--minmax") {
      options.minMax = true;
    } else if (profiling && a == "--deactivate") {
      options.deactivate = true;
    } else if (profiling && a == "--no-call-graph") {
      options.callGraph = false;
    } else if (profiling && a == "--on-top") {
      options.onTop = true;
    } else if (profiling && a == "--no-online-window") {
      options.noOnlineWindow = true;
    } else if (profiling && a == "--backup") {
      options.backup = true;
    } else if (profiling && a == "--activate") {
      if (!value(v)) return usage("--activate needs a value");
      if (v == "start") options.autostart = 1;
      else if (v == "api") options.autostart = 0;
      else if (v == "methods") options.autostart = 2;
      else return usage("--activate takes start, api or methods");
    } else if (profiling && a == "--stamp") {
      if (!value(v)) return usage("--stamp needs a value");
      // Parsed straight into options.stamp; trailing characters or a value outside 0 to 65535 are
      // refused, e.g. "12x" or 70000.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), options.stamp);
      if (ec != std::errc() || p != v.data() + v.size() || options.stamp < 0 || options.stamp > 65535) {
        return usage("--stamp takes a number from 0 to 65535");
      }
    } else if (!profiling && a == "--delete-results") {
      options.deleteResults = true;
    } else if (!profiling && a == "--delete-system") {
      options.deleteSystemFiles = true;
    } else if (!profiling && a == "--delete-history") {
      options.deleteHistory = true;
    } else if (a.starts_with("-")) {
      return usage("unknown option '" + a + "'");
    } else if (!project.empty()) {
      return usage("one project at a time");
    } else {
      // Kept absolute and normalised, so the messages and the "_SAV" name built from it below use
      // the full path, e.g. src/../app.dpr becomes <cwd>/app.dpr.
      project = fs::absolute(a).lexically_normal().string();
    }
  }
  // Checked after parsing because --platform may come after --assembler; an absent --platform
  // (empty optional) is not equal to false, so it is refused as well.
  if (mode == RunMode::Profiling && options.instrument.assembler && platform64 != false) {
    return usage(std::string(kAssemblerNeeds32BitTarget));
  }
  if (project.empty()) return usage("no project given");
  std::error_code ec;
  // A run killed while it rewrote the program leaves it under its backup name;
  // the run puts it back first.
  const bool heldByKilledRun = !fs::exists(fs::symlink_status(project, ec)) &&
                               fs::is_regular_file(project + "_SAV", ec);
  const std::string readable = heldByKilledRun ? project + "_SAV" : project;
  // The project's kind is judged from its name together with the file that can actually be read,
  // which is the backup when the project is held.
  if (!fs::is_regular_file(readable, ec) || !IsProjectFile(project, readable)) {
    err << "korvantis-cli " << word << ": not a project file (.dpr, .lpi, .lpr, or a program .pp, .p, .pas): "
        << project << '\n';
    return 2;
  }
  // Free Pascal's own project kinds, or a program the user says fpc builds.
  fpc.projectFile = project;
  // compiler == "fpc" lets the user force a Free Pascal reading, which the help offers for a .dpr
  // program.
  const bool freePascal = ReadsAsFreePascal(project, compiler == "fpc");
  // Generating call-graph data excludes counting inherited calls and deactivation.
  if (options.callGraph && (options.countInherited || options.deactivate)) options.callGraph = false;

  const IdeInstallation ide = IdeInstallation::FromWinePrefix(WinePrefixDirectory(), ProgramDirectory());
  if (versionCode == 0) {
    // Without --version the code comes from ChooseIdeVersion; when the list holds only the
    // placeholder caption, no installed codes are offered to it.
    const VersionList installed = BuildVersionList(ide);
    const IdeVersionChoice choice =
        ChooseIdeVersion(project, installed.captions.front() == kNoVersionCaption ? std::vector<int>()
                                                                                  : installed.codes);
    versionCode = choice.code;
    // A Free Pascal project is read without an IDE: nothing to tell.
    if (!freePascal) err << "korvantis-cli " << word << ": IDE version " << choice.reason << '\n';
  }
  // --config names a build mode of an .lpi, or a configuration of a .dproj.
  if (!freePascal && !config.empty() && versionCode < 9) {
    err << "korvantis-cli " << word << ": --config needs a .dproj project (IDE version code 9 or later)\n";
    return 2;
  }

  // From here until this function returns, every ShowMessageBox call, including those inside the
  // run, is answered on the terminal through boxes.
  TerminalMessageBox boxes(AnswerPolicyFor(yes), err, std::cin);
  MessageBoxHandler* before = SetMessageBoxHandler(&boxes);
  // Restore's destructor puts the previous handler back on every return path, so the local boxes
  // is never left installed after the function ends.
  struct Restore {
    MessageBoxHandler* handler;
    ~Restore() { SetMessageBoxHandler(handler); }
  } restore{before};

  const bool terminal = StdoutIsTerminal();
  // Width and terminal flag come from stdout, where the log lines go; warnings and status messages
  // go to err instead.
  TerminalRunLog log(out, terminal, StdoutWidth());
  TerminalRunLog::StopOnInterrupt();

  // Lines the macro environment reports go into the same log as the run's own lines.
  MacroEnvironment env = MacroEnvironmentFor(ide, versionCode, [&](std::string_view line) {
    log.AddLine(line);
  });
  DprojConfigKeys keys;
  // The one --config value serves both readings: as the build mode of a Free Pascal project and as
  // the configuration of an IDE project.
  fpc.buildMode = config;
  ProjectRequest request = ProjectRequestFor(ide, versionCode, project);
  request.commandLineConfig = config;
  request.commandLinePlatform64 = platform64;
  const ProjectReadResult read = ReadProjectFile(freePascal, fpc, request, keys, env);
  // A reference into read, which lives until the function returns, so settings stays valid through
  // the whole run.
  const ProjectSettings& settings = read.settings;
  // What the main window shows beside the project, for the user to act on.
  ProjectWarnings w = read.warnings;
  // For a Free Pascal project whose output directory is not there yet, the instrumenting modes try
  // to create it, and the warning stays only if that fails; cleaning never creates one.
  if (freePascal && w.noExeDir && mode != RunMode::Cleaning) w.noExeDir = !CreateOutputDirInsideProject(settings);
  // Warnings share the command prefix with usage messages but, unlike them, do not end the run by
  // themselves.
  auto warn = [&](std::string_view text) { err << "korvantis-cli " << word << ": " << text << '\n'; };
  // Defaults in place of a project file that is there but unreadable would
  // run on the wrong directories: nothing is touched.
  if (!read.error.empty()) {
    warn(read.error);
    err << "korvantis-cli " << word << ": not started\n";
    return 2;
  }
  // A Free Pascal program is built with -dPROFILE on the command line, and
  // has no Delphi options file to compile.
  if (w.noOptionsFile && !freePascal) warn(MissingOptionsFileText(settings.versionCode));
  // An unknown user configuration stops every mode, cleaning included, before any box is asked.
  if (w.unknownUserConfig) {
    warn(Localised(run_text::kUnknownUserConfig) + " " + settings.userConfigName);
    err << "korvantis-cli " << word << ": not started\n";
    return 2;
  }
  // Cleaning does not depend on PROFILE being defined, so it gets no warning about it.
  if (w.noProfileSymbol && mode != RunMode::Cleaning && !freePascal) {
    warn(Localised(run_text::kNoProfileSymbol) + " " + Localised(run_text::kNoProfileSymbol2));
  }
  if (w.noExeDir && mode == RunMode::Profiling) {
    // The program's own output directory must be there before its runtime and
    // list can go into it: nothing is instrumented.
    ShowMessageBox(Localised(run_text::kNoExeDir) + "\n" + Localised(run_text::kCreatedByCompilation), kButtonsOk,
                   kIconWarning);
    err << "korvantis-cli " << word << ": not started\n";
    return 2;
  }
  // Reached with noExeDir still set only by postmortem and clean, which just warn; profile has
  // already stopped above.
  if (w.noExeDir) warn(Localised(run_text::kNoExeDir));
  if (mode != RunMode::Cleaning) {
    // The run copies what it finds; without the runtime the program cannot measure.
    for (const std::string& name : RuntimeFileNames()) {
      // A missing runtime file is warned about once per file name, and the run still goes on.
      if (!fs::is_regular_file(fs::path(options.supportDir) / name, ec)) {
        warn(name + " not found in " + options.supportDir + " (see --runtime-dir)");
      }
    }
  }
  // Asked only after every check, so a refused run has already shown all its warnings; cleaning
  // asks no backup question.
  if (mode != RunMode::Cleaning && !AskBackupQuestion()) {
    err << "korvantis-cli " << word << ": not started\n";
    return 2;
  }
  TakeProjectSettings(settings, options.instrument);

  // Read before the run starts, so cleaning sees the options of the last instrumenting run rather
  // than anything this run writes.
  const IniFile runOptions(settings.runOptionsFile);
  if (mode == RunMode::Cleaning) {
    // Cleaning must reach every file the last instrumenting run changed, or the
    // libraries it covered stay instrumented without their interface unit.
    auto takeOver = [&](bool& option, const char* key, std::string_view flag) {
      // An option already on, or a key that is missing or not exactly "1", is left alone; e.g.
      // MULTIDLL=1 from the last instrumenting run turns --multi-dll on for this clean and says
      // so.
      if (option || runOptions.ReadString("PROFILER", key, "0") != "1") return;
      option = true;
      err << "korvantis-cli " << word << ": " << flag << " as in the last instrumenting run (" << key << "=1)\n";
    };
    takeOver(options.multipleProjects, "MULTIDLL", "--multi-dll");
    takeOver(options.profileLibraryPath, "LIBPATH", "--libpath");
    takeOver(options.instrument.processWriteProtected, "WRPROTECT", "--write-protected");
  }
  // The project's excluded directories and those of every project, as the main window keeps them.
  const RunDirectoryRequest directories =
      RunDirectoriesFor(ide, settings, options, runOptions.ReadString("PROFILER", "EXCLUDE", ""),
                        SettingsStore().Read(setting::kGlobalExclusions));
  const ProjectRunOutcome outcome = RunProject(mode, settings, directories, env, options, log);
  // A busy project returns 3 at once: ranToEnd stays false and no error or warning count is
  // printed.
  if (outcome.busy) return kExitProjectBusy;
  // True only when the run both succeeded and did not stop on an error, even if it logged errors
  // along the way.
  if (ranToEnd != nullptr) *ranToEnd = outcome.success && !outcome.endedOnError;
  // The log's own closing texts say "warnings" for both kinds; the exit status tells them apart.
  if (log.ErrorCount() > 0) {
    err << "korvantis-cli " << word << ": " << log.ErrorCount()
        << (log.ErrorCount() == 1 ? " error" : " errors") << " logged (lines starting with \"*** \")\n";
  } else if (log.WarningCount() > 0) {
    err << "korvantis-cli " << word << ": " << log.WarningCount()
        << (log.WarningCount() == 1 ? " warning" : " warnings") << " logged\n";
  }
  // Both the logged counts and the run's own failure go into the status, which the help texts
  // describe as 0, 1 or 2.
  return RunExitStatus(log, outcome.endedOnError || !outcome.success);
}

int RunProfileCommand(const Args& args, std::ostream& out, std::ostream& err) {
  return RunProjectCommand(RunMode::Profiling, args, out, err);
}

// For callers that must know whether instrumentation went through every file before they go on.
int RunProfileCommand(const Args& args, std::ostream& out, std::ostream& err, bool& instrumented) {
  return RunProjectCommand(RunMode::Profiling, args, out, err, &instrumented);
}

int RunPostMortemCommand(const Args& args, std::ostream& out, std::ostream& err) {
  return RunProjectCommand(RunMode::PostMortem, args, out, err);
}

int RunCleanCommand(const Args& args, std::ostream& out, std::ostream& err) {
  return RunProjectCommand(RunMode::Cleaning, args, out, err);
}

}  // namespace kv::cli
