// korvantis-cli run PROJECT [-- ARGS...]: the whole road in one command, as
// `valgrind ./prog` does it: instrument, build with -dPROFILE, run the
// program, show the report, and give the sources back, also when the build
// fails, the program crashes or the user interrupts.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "cli/command.h"
#include "cli/profiling_build.h"
#include "cli/report_command.h"
#include "common/run_texts.h"
#include "common/whole_file.h"
#include "platform/child_process.h"
#include "project/free_pascal_project.h"
#include "project/source_kinds.h"

namespace kv::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunHelp =
    "Usage: korvantis-cli run [OPTIONS] PROJECT [-- ARGS...]\n\n"
    "The whole road in one command: instruments the project (PROJECT.lpi, a .lpr\n"
    "with its .lpi beside it, or a program .lpr, .pp, .p, .pas, .dpr), builds it\n"
    "with -dPROFILE (by lazbuild for an .lpi when it is installed and no build\n"
    "options are added here, else by fpc with the project's paths, mode and\n"
    "options), runs the program with ARGS (its output and exit code pass\n"
    "through), prints the report and cleans the sources again, also when the\n"
    "build fails, the program crashes or Ctrl+C is pressed (the signal goes to\n"
    "the program first). Progress lines go to stderr.\n\n"
    "Options:\n"
    "  --keep                 leave the sources instrumented\n"
    "  --page NAME            a report page, as for report (repeatable)\n"
    "  --yes                  answer the backup question with yes\n"
    "  --config NAME, --unit-path DIRS, --include-path DIRS, --define SYMBOL,\n"
    "  --output-dir DIR, --mode MODE, --runtime-dir DIR, --threads and the other\n"
    "                         options of profile\n"
    "  --help                 show this text\n\n"
    "Exit status: the program's; 2 when the project could not be instrumented or\n"
    "built, or the sources could not be cleaned; 128 + N after signal N.\n";

// Options that say how the project is read: profile, the build and clean
// all need them.
constexpr std::string_view kProjectValueOptions[] = {"--config", "--unit-path", "--include-path", "--define",
                                                     "--output-dir", "--mode", "--runtime-dir"};
constexpr std::string_view kProjectFlagOptions[] = {"--yes", "--quiet", "--write-protected", "--packages",
                                                    "--multi-dll", "--libpath"};
// Profile-only options that take a value.
constexpr std::string_view kProfileValueOptions[] = {"--activate", "--stamp", "--version", "--platform"};

std::atomic<pid_t> gChild{-1};
volatile sig_atomic_t gSignal = 0;

void ForwardSignal(int signal) {
  gSignal = signal;
  const pid_t child = gChild.load();
  if (child > 0) ::kill(child, signal);
}

void CatchSignals() {
  struct sigaction action {};
  action.sa_handler = ForwardSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

// Nothing may stop the cleaning once it has begun.
void HoldSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

bool Contains(const auto& list, std::string_view word) {
  for (std::string_view w : list)
    if (w == word) return true;
  return false;
}

class Phases {
 public:
  explicit Phases(std::ostream& err) : err_(err) {}
  // `tool` (what does the work, when there is a choice) stands on both lines.
  void Begin(const LocalisedText& phase, std::string_view tool = {}) {
    name_ = Localised(phase);
    tool_ = tool;
    start_ = std::chrono::steady_clock::now();
    err_ << "korvantis-cli run: " << name_;
    if (!tool_.empty()) err_ << " (" << tool_ << ")";
    err_ << " ..." << std::endl;
  }
  void End(std::string_view note = {}) {
    if (note.empty()) note = tool_;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << std::fixed << std::setprecision(2) << seconds;
    err_ << "korvantis-cli run: " << name_ << " " << line.str() << " s";
    if (!note.empty()) err_ << " (" << note << ")";
    err_ << std::endl;
  }

 private:
  std::ostream& err_;
  std::string name_;
  std::string tool_;
  std::chrono::steady_clock::time_point start_;
};

// Runs the child to its end with signals forwarded to it.
int RunChild(ChildProcess& child) {
  gChild.store(child.Pid());
  // A signal that came before the program started still reaches it.
  if (gSignal != 0) child.Signal(gSignal);
  const int code = child.Wait();
  gChild.store(-1);
  return code;
}

}  // namespace

int RunRunCommand(const Args& args, std::ostream& out, std::ostream& err) {
  Args profileArgs{"--yes"};
  Args cleanArgs{"--yes", "--quiet"};
  Args reportPages;
  Args programArgs;
  FreePascalProjectRequest request;
  bool keep = false;
  bool yes = false;
  bool buildOptionsGiven = false;  // then fpc builds: lazbuild takes the .lpi's only
  std::string project;
  auto usage = [&](const std::string& text) {
    err << "korvantis-cli run: " << text << " (see --help)\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      programArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (a == "--help" || a == "-h") {
      out << kRunHelp;
      return 0;
    }
    const bool takesValue = Contains(kProjectValueOptions, a) || Contains(kProfileValueOptions, a) || a == "--page";
    if (takesValue && i + 1 >= args.size()) return usage(a + " needs a value");
    if (a == "--keep") {
      keep = true;
    } else if (a == "--page") {
      reportPages.push_back("--page");
      reportPages.push_back(args[++i]);
    } else if (a == "--yes") {
      yes = true;
    } else if (Contains(kProjectValueOptions, a)) {
      const std::string& v = args[++i];
      if (a == "--config") request.buildMode = v;
      if (a == "--unit-path") request.unitPaths.push_back(v);
      if (a == "--include-path") request.includePaths.push_back(v);
      if (a == "--define") request.defines.push_back(v);
      if (a == "--output-dir") request.outputDir = v;
      if (a == "--mode") request.mode = CanonicalCompilerMode(v);
      if (a != "--config" && a != "--runtime-dir") buildOptionsGiven = true;
      for (Args* forward : {&profileArgs, &cleanArgs}) {
        forward->push_back(a);
        forward->push_back(v);
      }
    } else if (Contains(kProjectFlagOptions, a)) {
      profileArgs.push_back(a);
      cleanArgs.push_back(a);
    } else if (Contains(kProfileValueOptions, a)) {
      profileArgs.push_back(a);
      profileArgs.push_back(args[++i]);
    } else if (a.starts_with("-")) {
      profileArgs.push_back(a);  // profile says whether it knows it
    } else if (!project.empty()) {
      return usage("one project at a time (the program's arguments follow --)");
    } else {
      project = fs::absolute(a).lexically_normal().string();
    }
  }
  if (project.empty()) return usage("no project given");
  // Every road reads the project as Free Pascal does: the build is fpc's.
  if (!NamesFreePascalProject(project)) {
    for (Args* forward : {&profileArgs, &cleanArgs}) {
      forward->push_back("--compiler");
      forward->push_back("fpc");
    }
    if (request.mode.empty()) request.mode = "delphi";
  }
  // The backup question is asked once, by the instrumenting run.
  if (!yes) profileArgs.erase(profileArgs.begin());
  profileArgs.push_back(project);
  cleanArgs.push_back(project);

  request.projectFile = project;
  request.target = AskFreePascal();
  request.lazarusDir = LazarusDirectory();
  MacroEnvironment quiet;
  const ProjectReadResult read = ReadFreePascalProject(request, quiet);
  if (read.settings.projectFile.empty()) {
    err << "korvantis-cli run: " << read.error << '\n';
    return 2;
  }
  const ProjectSettings& settings = read.settings;

  CatchSignals();
  Phases phases(err);
  int status = 0;
  bool cleanNeeded = true;

  // 1. Instrument (the run log goes to stderr: stdout is the program's).
  phases.Begin(run_text::kPhaseInstrument);
  bool instrumented = false;
  RunProfileCommand(profileArgs, err, err, instrumented);
  phases.End();
  // Interrupted during instrumenting: the profile run stops between files.
  // Errors it logged (the advice on threads, say) stand above; the road goes on.
  CatchSignals();
  if (!instrumented || gSignal != 0) status = 2;

  // 2. Build.
  std::error_code ec;
  std::string unitOutputDir = settings.freePascal.unitOutputDir;
  std::string scratchUnits;
  if (status == 0) {
    std::vector<std::string> command = buildOptionsGiven ? std::vector<std::string>{} : LazbuildCommand(settings);
    const bool lazbuild = !command.empty();
    phases.Begin(run_text::kPhaseBuild, lazbuild ? "lazbuild" : "fpc");
    if (lazbuild) {
      // lazbuild writes the units where the .lpi says, beside the sources if nowhere.
      if (unitOutputDir.empty()) unitOutputDir = settings.projectDir;
    } else {
      if (unitOutputDir.empty()) {
        // Compiled units go to a scratch directory, not among the user's sources.
        std::string pattern = (fs::temp_directory_path() / "korvantis-units-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) scratchUnits = unitOutputDir = pattern;
      }
      fs::create_directories(unitOutputDir, ec);
      fs::create_directories(fs::path(settings.freePascal.targetFile).parent_path(), ec);
      command = FpcCommand(settings, unitOutputDir);
    }
    FILE* messages = std::tmpfile();
    ChildProcess compiler;
    int built = -1;
    if (messages != nullptr && compiler.Start(command, settings.projectDir, ::fileno(messages))) {
      built = RunChild(compiler);
    }
    phases.End();
    if (built != 0) {
      err << "korvantis-cli run: " << Localised(run_text::kBuildFailed) << '\n';
      if (!lazbuild && !settings.freePascal.packages.empty()) {
        std::string names;
        for (const std::string& p : settings.freePascal.packages) names += (names.empty() ? "" : ", ") + p;
        err << "korvantis-cli run: " << Localised(run_text::kNeedsLazarusPackages) << " " << names << '\n';
      }
      if (messages != nullptr) {
        std::string text;
        ReadWholeFile("/proc/self/fd/" + std::to_string(::fileno(messages)), text);
        err << text;
      }
      status = 2;
    }
    if (messages != nullptr) std::fclose(messages);
  }

  // 3. Run the program where the user is, with its arguments.
  int programCode = 0;
  const auto started = fs::file_time_type::clock::now();
  if (status == 0 && gSignal == 0) {
    phases.Begin(run_text::kPhaseProgram);
    Args argv{settings.freePascal.targetFile};
    argv.insert(argv.end(), programArgs.begin(), programArgs.end());
    ChildProcess program;
    out.flush();
    programCode = program.Start(argv) ? RunChild(program) : 127;
    phases.End(std::to_string(programCode));
    status = programCode;

    // 4. The report, when the program wrote results in this run.
    phases.Begin(run_text::kPhaseReport);
    const auto written = fs::last_write_time(settings.resultsFile, ec);
    if (!ec && written >= started - std::chrono::seconds(2)) {
      Args reportArgs{settings.resultsFile};
      reportArgs.insert(reportArgs.end(), reportPages.begin(), reportPages.end());
      RunReportCommand(reportArgs, out, err);
      out.flush();
    } else {
      err << "korvantis-cli run: " << Localised(run_text::kNoResultsWritten) << '\n';
    }
    phases.End();
  }
  if (!scratchUnits.empty()) {
    fs::remove_all(scratchUnits, ec);
  } else if (!unitOutputDir.empty()) {
    // The interface unit was compiled for this run only.
    for (const char* name : {"Mevlor.ppu", "Mevlor.o"}) fs::remove(fs::path(unitOutputDir) / name, ec);
  }

  // 5. Give the sources back.
  HoldSignals();
  if (keep) {
    err << "korvantis-cli run: " << Localised(run_text::kSourcesKept) << '\n';
    cleanNeeded = false;
  }
  if (cleanNeeded) {
    phases.Begin(run_text::kPhaseClean);
    const int cleaned = RunCleanCommand(cleanArgs, err, err);
    phases.End();
    if (cleaned == 2) status = 2;
  }
  if (gSignal != 0) {
    err << "korvantis-cli run: " << Localised(run_text::kStoppedBySignal) << " " << gSignal << '\n';
    return 128 + gSignal;
  }
  return status;
}

}  // namespace kv::cli
