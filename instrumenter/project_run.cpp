/*
 * Runs one profiling, post-mortem or cleaning pass over a project. RunProject builds a Run, and
 * its Execute takes the project lock, recovers any journal a killed run left and starts a new one,
 * then copies or removes the runtime files and interface units. Next it forms the run's
 * directories and, unless cleaning, reads the old procedure list and opens the new one. Each
 * directory's names go through HandleFiles and HandleFile, which filter, follow links, test
 * reading and disk space, and pass the file to ProcessOneFile. Units named with "in" by the main
 * program are gathered by BuildExtraFiles and handled after the directories. The routine counter,
 * list stream and counts live in run_ and carry from file to file; ended_ stops any further files,
 * but the list and run options are still written.
 */
#include "instrumenter/project_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "common/ascii_text.h"
#include "common/fault_point.h"
#include "common/ini_file.h"
#include "common/message_box.h"
#include "common/run_texts.h"
#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "instrumenter/file_cleaning.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/file_pair.h"
#include "instrumenter/opened_source.h"
#include "instrumenter/procedure_list.h"
#include "instrumenter/project_lock.h"
#include "instrumenter/run_journal.h"
#include "instrumenter/run_log.h"
#include "instrumenter/text_stream.h"
#include "platform/wine_prefix.h"
#include "project/directory_lister.h"
#include "project/path_list.h"
#include "project/source_kinds.h"

namespace kv {

namespace fs = std::filesystem;

// Shared libraries that a profiling run copies into the output directory and a cleaning run
// removes from it.
std::vector<std::string> RuntimeFileNames() { return {"libquelmar64.so", "libdorvanic64.so"}; }

// A profiling run copies these into the project directory: the unit that matches the class
// library, both include files always, the package source only with packages, and the trace unit
// only for Vcl with line tracing. Example: Fmx with packages gives Mevlorf.pas, MevlorBody.inc,
// MevlorDialogs.inc and MevlorPack.dpk.
std::vector<std::string> InterfaceSourceNames(ClassLibrary library, bool packages,
                                              bool traceConsole) {
  std::vector<std::string> names;
  switch (library) {
    case ClassLibrary::Vcl: names.push_back("Mevlor.pas"); break;
    case ClassLibrary::Clx: names.push_back("Mevlorc.pas"); break;
    case ClassLibrary::Fmx: names.push_back("Mevlorf.pas"); break;
  }
  // The three interface units share their body and its dialog wrappers.
  names.push_back("MevlorBody.inc");
  names.push_back("MevlorDialogs.inc");
  if (packages) names.push_back("MevlorPack.dpk");
  if (traceConsole && library == ClassLibrary::Vcl) names.push_back("Brevantu.pas");
  return names;
}

namespace {

// Section of the run options file that holds every key WriteRunOptions writes.
constexpr std::string_view kSection = "PROFILER";

// Every interface unit source a run may have put into the project directory.
bool IsInterfaceSource(std::string_view name) {
  // Compared upper-cased, so "mevlor.PAS" counts as an interface source too.
  const std::string upper = ToUpperAscii(name);
  return upper == "MEVLOR.PAS" || upper == "MEVLORC.PAS" || upper == "MEVLORF.PAS" ||
         upper == "MEVLORBODY.INC" || upper == "MEVLORDIALOGS.INC" || upper == "MEVLORPACK.DPK" ||
         upper == "BREVANTU.PAS";
}

// Only the text is upper-cased, so `what` must be given in upper case: "//PROFILE-NO" then matches
// "//profile-no".
bool ContainsUpper(const std::string& text, std::string_view what) {
  return ToUpperAscii(text).find(what) != std::string::npos;
}

// Copies keeping the source's date; a missing source is not copied.
bool CopyKeepingDate(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // A missing or non-regular source gives false before anything is written.
  if (!fs::is_regular_file(from, ec)) return false;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  const auto time = fs::last_write_time(from, ec);
  // A date that cannot be set is ignored: the copy still counts as done.
  if (!ec) fs::last_write_time(to, time, ec);
  return true;
}

// The file count in the name gives each file its own probe, and HandleFile notes that name in the
// journal before the probe exists.
std::string SpaceProbeName(const std::string& directory, int count) {
  return directory + "/R$R$R$" + std::to_string(count);
}

// Whether the file system can hold a rewritten copy of the file: room for
// twice its size (for a cleaned copy, which is never larger, its size) is
// reserved in its directory and given back at once.
bool DiskSpaceFor(const std::string& directory, std::uintmax_t size, int count, bool cleaning) {
  const std::string probe = SpaceProbeName(directory, count);
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  // With O_EXCL and O_NOFOLLOW, nothing is written through an existing name, and that includes a
  // link.
  int fd = ::open(probe.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Left by a run that was killed during the test: ours to remove.
    ::unlink(probe.c_str());
    fd = ::open(probe.c_str(), kFlags, 0600);
  }
  if (fd < 0) return false;
  KV_FAULT_POINT("space probe created");
  // Example: a 10,000-byte file asks for 20,000 + 2048 = 22,048 bytes. A cleaning run, or a file
  // over 1,000,000,000 bytes, asks only for its size + 2048.
  const off_t want = static_cast<off_t>(cleaning || size > 1000000000u ? size : 2 * size) + 2048;
  // posix_fallocate returns an error number rather than setting errno; any nonzero result counts
  // as no room.
  bool ok = ::posix_fallocate(fd, 0, want) == 0;
  if (ok) {
    const std::string marks(2048, '#');
    // The 2048 marks go at offset 0, inside the reserved room; a short write also counts as no
    // room.
    ok = ::write(fd, marks.data(), marks.size()) == static_cast<ssize_t>(marks.size());
  }
  ::close(fd);
  ::unlink(probe.c_str());
  // The probe is closed and removed before this point, whatever the result.
  return ok;
}

// The state of a single run. RunProject makes one Run and calls Execute on it once.
class Run {
 public:
  // The mode overrides the user's options. Post mortem forces postMortem and
  // initialization/finalization on, starts the counter at 0 and clears the console flag. Other
  // modes turn postMortem and line tracing off, so the trace unit is copied only in post mortem.
  Run(RunMode mode, const ProjectSettings& settings, const MacroEnvironment& env,
      const ProjectRunOptions& options, RunLog& log)
      : mode_(mode), settings_(settings), env_(env), options_(options), log_(log),
        instrument_(options.instrument) {
    if (mode == RunMode::PostMortem) {
      instrument_.postMortem = true;
      instrument_.initializationFinalization = true;
      // A counter of 0 matches OpenProcedureList, which writes no first entry in post mortem.
      run_.routineCounter = 0;
      run_.consoleFlag = false;
    } else {
      instrument_.postMortem = false;
      instrument_.traceLines = false;
    }
  }

  ProjectRunOutcome Execute(const RunDirectoryRequest& request);

 private:
  bool Cleaning() const { return mode_ == RunMode::Cleaning; }
  // A .dpr or .lpr, or the project's main program (a .pp program, say).
  bool IsProgramFile(const std::string& name) const {
    // The project file is compared by file name only, ignoring case.
    return IsProgramSourceName(name) ||
           EqualsIgnoringAsciiCase(name, fs::path(settings_.projectFile).filename().string());
  }
  bool PostMortem() const { return mode_ == RunMode::PostMortem; }
  // Takes the project's lock, puts right what a killed run left and starts
  // this run's journal. False when the run must not go on.
  bool TakeProject();
  std::string ListPath() const { return settings_.outputDir + "/proflst.asc"; }
  void PrepareRuntimeFiles();
  bool OpenProcedureList();
  void HandleFiles(const std::string& directory, std::vector<std::string> names, bool extraFiles);
  // False when the run must end.
  bool HandleFile(const std::string& directory, const std::string& name, bool extraFile);
  bool ProcessOneFile(const std::string& path, const std::string& name, OpenedSource& source);
  int InstrumentLibraryFile(const std::string& path, OpenedSource& source);
  void BuildExtraFiles();
  bool DirectoryTaken(const std::string& directory) const;
  void DeleteRequestedFiles();
  void WriteRunOptions();
  void WriteStamp(IniFile& ini);
  // The user asked to stop: the files not yet handled are passed over.
  bool StopRequested() {
    // Checked before each file. End then marks the outcome as failed and stops the loops.
    if (!log_.AbortRequested()) return false;
    End("*** " + Localised(run_text::kAborted));
    log_.AddLine(status_);
    return true;
  }
  void End(std::string status) {
    // ended_ stops both file loops in Execute. status_ is reported instead of the
    // instrumented-count line.
    ended_ = true;
    outcome_.endedOnError = true;
    outcome_.success = false;
    status_ = std::move(status);
  }

  RunMode mode_;
  const ProjectSettings& settings_;
  const MacroEnvironment& env_;
  const ProjectRunOptions& options_;
  RunLog& log_;
  // The user's options with what the mode decides.
  InstrumentOptions instrument_;
  ProjectRunOutcome outcome_;
  // Carried through every InstrumentFile call: routine counter, list stream and line count,
  // instrumented count, collected uses and flags.
  InstrumentRun run_;
  // Released last: the list is saved and the journal closed while the lock is held.
  ProjectLock lock_;
  RunJournal journal_;
  // The new procedure list. It stays null in a cleaning run and when the output directory is not
  // usable.
  std::unique_ptr<TUTF8Stream> list_;
  // The directories of the run (where links may point) and the files
  // rewritten so far (one file reached twice is rewritten once).
  std::vector<std::string> runDirectories_;
  std::set<std::string> handled_;
  std::string status_;
  std::vector<std::string> extraFiles_;
  // Counts every name HandleFile is given, including those passed over. The first name counts as
  // 1.
  int fileCount_ = 0;        // j
  // The number of program files at the head of the first directory's names.
  std::size_t programCount_ = 0;  // k
  // Position of the current directory in Execute's loop; it is 0 only for the first directory.
  std::size_t directoryIndex_ = 0;
  bool ended_ = false;
  // Written back as EXCLUDE in the run options.
  std::string excluded_;
  // Points at Execute's argument and is valid only while Execute runs.
  const RunDirectoryRequest* request_ = nullptr;
  // Directories of the search path; the rest of the list is the library path.
  std::vector<std::string> searchPathDirectories_;
  // One below the routine counter as it stood when counting down began. Library files must keep
  // their numbers above it.
  int projectLastNumber_ = 0;
};

void Run::PrepareRuntimeFiles() {
  const fs::path support(options_.supportDir);
  std::error_code ec;
  // Sources missing from the support directory are skipped without a message.
  if (!Cleaning()) {
    for (const std::string& name : RuntimeFileNames()) {
      CopyKeepingDate(support / name, fs::path(settings_.outputDir) / name);
    }
    for (const std::string& name :
         InterfaceSourceNames(instrument_.classLibrary, options_.packages, instrument_.traceLines)) {
      CopyKeepingDate(support / name, fs::path(settings_.projectDir) / name);
    }
    return;
  }
  // A cleaning run removes all three interface units, whatever the library, along with their
  // compiled forms and the trace unit's. Failed removals are ignored through ec.
  for (const std::string& name : RuntimeFileNames()) fs::remove(fs::path(settings_.outputDir) / name, ec);
  for (const char* unit : {"Mevlor", "Mevlorc", "Mevlorf"}) {
    for (const char* ext : {".pas", ".dcu", ".ppu", ".o"}) {
      fs::remove(fs::path(settings_.projectDir) / (std::string(unit) + ext), ec);
    }
  }
  fs::remove(fs::path(settings_.projectDir) / "MevlorBody.inc", ec);
  fs::remove(fs::path(settings_.projectDir) / "MevlorDialogs.inc", ec);
  fs::remove(fs::path(settings_.projectDir) / "MevlorPack.dpk", ec);
  for (const char* ext : {".pas", ".dcu", ".ppu", ".o"}) {
    fs::remove(fs::path(settings_.projectDir) / (std::string("Brevantu") + ext), ec);
  }
}

bool Run::TakeProject() {
  std::error_code ec;
  // Without its output directory (a cleaning run may meet that) the project
  // directory holds lock and journal.
  const std::string& place = fs::is_directory(settings_.outputDir, ec) ? settings_.outputDir : settings_.projectDir;
  const std::time_t now = std::time(nullptr);
  char since[32] = "";
  std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  const char* word = Cleaning() ? "clean" : PostMortem() ? "postmortem" : "profile";
  // Written into the lock file in the form "process <pid> (clean) since <local time>", so that a
  // second run can name the holder.
  const std::string holder = "process " + std::to_string(::getpid()) + " (" + word + ") since " + since;
  // busy is set only when another run holds the lock. Every other failure is an error.
  auto fail = [&](std::string status, bool busy) {
    outcome_.busy = busy;
    outcome_.endedOnError = true;
    outcome_.status = std::move(status);
    log_.AddLine(outcome_.status);
    return false;
  };
  // The lock is taken before any journal is recovered, so two runs never recover the same journal.
  if (const int err = lock_.Take(place, holder); err != 0) {
    if (err == EWOULDBLOCK) {
      outcome_.holder = lock_.Holder();
      return fail("*** " + Localised(run_text::kProjectBusy) + " " + lock_.Holder(), true);
    }
    return fail("*** " + Localised(run_text::kCannotWrite) + " " + ProjectLock::PathIn(place) + " (" +
                    Localised(run_text::kErrorLower) + " " + std::to_string(err) + ")",
                false);
  }
  // A killed run's journal lies where that run found its output directory.
  std::vector<std::string> journals = {place};
  // Example: with no output directory, `place` is the project directory and the journals looked at
  // are the project directory's, then the output directory's.
  if (settings_.projectDir != place) journals.push_back(settings_.projectDir);
  if (settings_.outputDir != place) journals.push_back(settings_.outputDir);
  for (const std::string& directory : journals) {
    // A negative result from Recover is a failure, and -rc is the error number shown.
    if (const int rc = RunJournal::Recover(directory, log_); rc < 0) {
      return fail("*** " + Localised(run_text::kCannotBeOpened) + " " + RunJournal::PathIn(directory) + " (" +
                      Localised(run_text::kErrorLower) + " " + std::to_string(-rc) + ")",
                  false);
    }
  }
  // The journal is created only after recovery, so recovery never meets this run's own journal.
  if (const int err = journal_.Create(place); err != 0) {
    return fail("*** " + Localised(run_text::kCannotWrite) + " " + RunJournal::PathIn(place) + " (" +
                    Localised(run_text::kErrorLower) + " " + std::to_string(err) + ")",
                false);
  }
  // The run's own whole-file writes go through these temporaries.
  journal_.NoteTemporary(TemporaryNameFor(ListPath(), ::getpid()));
  journal_.NoteTemporary(TemporaryNameFor(settings_.runOptionsFile, ::getpid()));
  return true;
}

bool Run::OpenProcedureList() {
  // The old list (with the user's activation marks) stays until the new one
  // replaces it whole at the end of the run.
  const std::string path = ListPath();
  std::error_code ec;
  // Old entries go into run_.previous, up to 65500 entries. Lines that do not parse are skipped,
  // and a read error ends the loop.
  if (fs::exists(path, ec)) {
    TUTF8Stream old(path, 0);
    std::string line;
    int entries = 0;
    while (old.IOResult == 0 && !old.Eof() && entries < 65500) {
      old.ReadLn(line);
      if (auto entry = ParseProcedureListLine(line)) {
        ++entries;
        run_.previous.Add(PreviousEntryFrom(*entry));
      }
    }
  }
  // The old list has already been read at this point. A missing or unwritable output directory
  // makes Execute end with an error, and no list is written.
  if (!fs::is_directory(settings_.outputDir, ec) || ::access(settings_.outputDir.c_str(), W_OK) != 0) {
    log_.AddLine("*** " + Localised(run_text::kDirectoryMissing) + " " + settings_.outputDir);
    if (settings_.shownOutputDir != settings_.outputDir) {
      log_.AddLine("   (" + settings_.shownOutputDir + ")");
    }
    return false;
  }
  list_ = std::make_unique<TUTF8Stream>(path, 1);
  // Post mortem wraps no message loop: its numbers start at 0.
  if (!PostMortem()) {
    // The first entry belongs to the class library's message loop, and listLines starts at 1 to
    // count it.
    list_->WriteLn(FirstProcedureListEntry(instrument_.classLibrary, settings_.shownOutputDir));
  }
  log_.AddLine(Localised(settings_.freePascal.used ? run_text::kOutputDirectory1Fpc : run_text::kOutputDirectory1) +
               " " + Localised(run_text::kOutputDirectory2) + " :");
  log_.AddLine("   " + settings_.outputDir);
  if (settings_.shownOutputDir != settings_.outputDir) {
    log_.AddLine("   (" + settings_.shownOutputDir + ")");
  }
  log_.AddLine("");
  // InstrumentFile writes its entries through run_.list. InstrumentLibraryFile swaps this pointer
  // for a while.
  run_.list = list_.get();
  run_.listLines = PostMortem() ? 0 : 1;
  return true;
}

ProjectRunOutcome Run::Execute(const RunDirectoryRequest& request) {
  log_.ResetCounters();
  excluded_ = request.excludedDirectories;
  request_ = &request;
  log_.SetNoFilenames(!options_.showLog);
  // A stamp of 0 or more is used as given and cast to 16 bits; a negative one takes StampNow.
  run_.stamp = options_.stamp >= 0 ? static_cast<std::uint16_t>(options_.stamp) : StampNow();

  if (!TakeProject()) return outcome_;
  // Runs before the directory list is formed, so a run that stops there has already copied or
  // removed the runtime files.
  PrepareRuntimeFiles();

  TDirString projectFiles;
  projectFiles.SetPackages(options_.packages);
  projectFiles.SetAttribute(instrument_.processWriteProtected ? TDirString::kReadOnly : 0);
  projectFiles.SetDirectory(settings_.projectDir);
  // all_of is true on an empty range. A project directory with no names, or with only interface
  // sources, ends the run as "no files found".
  if (std::all_of(projectFiles.Names().begin(), projectFiles.Names().end(), IsInterfaceSource)) {
    outcome_.status = Localised(run_text::kNoFilesFound);
    log_.AddLine(outcome_.status);
    return outcome_;
  }

  RunDirectoryList directories = FormRunDirectoryList(request, env_);
  for (const RunDirectory& directory : directories.directories) {
    runDirectories_.push_back(directory.path);
    // Include names resolve against the run's directories after the including file's own.
    instrument_.includeDirs.push_back(directory.path);
  }
  // The same request with the library path off, and with no reporting, gives the search-path
  // directories alone. Any directory outside them belongs to the library path.
  if (!directories.stopped && options_.profileLibraryPath) {
    RunDirectoryRequest searchOnly = request;
    searchOnly.profileLibraryPath = false;
    MacroEnvironment quiet = env_;
    quiet.report = nullptr;
    for (const RunDirectory& directory : FormRunDirectoryList(searchOnly, quiet).directories) {
      searchPathDirectories_.push_back(directory.path);
    }
  }
  // The message is shown only after the search-path list is formed, and that list is left empty
  // when the run stopped.
  if (directories.stopped) {
    outcome_.endedOnError = true;
    outcome_.status = directories.stopMessage;
    ShowMessageBox(directories.stopMessage, kButtonsOk, kIconError);
    return outcome_;
  }

  // A cleaning run opens no procedure list.
  if (!Cleaning() && !OpenProcedureList()) {
    outcome_.endedOnError = true;
    outcome_.status = Localised(run_text::kDirectoryMissing) + " " + settings_.outputDir;
    return outcome_;
  }

  log_.AddLine(" " + Localised(Cleaning()     ? run_text::kCleaning
                               : PostMortem() ? run_text::kPostMortem
                                              : run_text::kProfiling));
  log_.AddLine("===========");
  // Set here and cleared only by End.
  outcome_.success = true;

  for (const RunDirectory& directory : directories.directories) {
    if (ended_) break;
    // This switches once, at the first directory outside the search path. Example: a counter of
    // 120 after the project's files gives projectLastNumber_ 119, and library files are then
    // numbered down from kMaxRoutineNumber.
    if (!Cleaning() && options_.profileLibraryPath && !run_.countingDown &&
        std::find(searchPathDirectories_.begin(), searchPathDirectories_.end(), directory.path) ==
            searchPathDirectories_.end()) {
      projectLastNumber_ = run_.routineCounter - 1;
      run_.countingDown = true;
      run_.routineCounter = kMaxRoutineNumber;
    }
    log_.AddFileName(Localised(run_text::kDirectory) + " " + directory.path);
    HandleFiles(directory.path, directory.files, false);
    // Once this is above 0, HandleFile passes over program files.
    ++directoryIndex_;
  }
  if (!ended_ && !extraFiles_.empty()) {
    log_.AddLine(Localised(run_text::kExtraFiles1));
    log_.AddLine(Localised(run_text::kExtraFiles2));
    log_.AddLine(Localised(run_text::kExtraFiles3));
    log_.SetNoFilenames(false);
    // Iterates over a copy, because HandleFile erases each extra file from extraFiles_ as it
    // reaches it.
    for (const std::string& path : std::vector<std::string>(extraFiles_)) {
      if (ended_ || StopRequested()) break;
      const fs::path p(path);
      HandleFile(p.parent_path().string(), p.filename().string(), true);
    }
  }
  // The sources are on the disk before the list that names their routines.
  if (const int err = journal_.EndGroup(); err != 0) {
    End("*** " + Localised(run_text::kError) + " " + std::to_string(-err) + " " + Localised(run_text::kErrorAt) +
        " " + RunJournal::PathIn(settings_.outputDir));
    log_.AddLine(status_);
  }

  if (Cleaning()) {
    DeleteRequestedFiles();
  } else {
    if (list_) {
      // The list is saved even when the run ended on an error. A failed save is logged only.
      if (int rc = list_->Save(); rc != 0) {
        log_.AddLine("*** " + Localised(run_text::kCannotWrite) + " " + settings_.outputDir +
                     "/proflst.asc (" + Localised(run_text::kErrorLower) + " " + std::to_string(rc) + ")");
      }
    }
    WriteRunOptions();
    // The warning is given when the instrumented code used threads but the threads option is off.
    if (run_.threadsUsed && !options_.threads) {
      log_.AddLine("");
      log_.AddLine("*** " + Localised(run_text::kThreadsLog1));
      log_.AddLine("*** " + Localised(run_text::kThreadsLog2));
      log_.AddLine("*** " + Localised(run_text::kThreadsLog3));
      ShowMessageBox(Localised(run_text::kThreadsBox1) + "\n" + Localised(run_text::kThreadsBox2) + "\n" +
                         Localised(run_text::kThreadsBox3),
                     kButtonsOk, kIconWarning);
    }
  }

  if (log_.ErrorCount() > 0) {
    log_.ShowEnd();
    ShowMessageBox(Localised(run_text::kSeeLog), kButtonsOk, kIconWarning);
  }
  outcome_.instrumented = run_.instrumentedCount;
  std::string status =
      " " + std::to_string(run_.instrumentedCount) + "  " + Localised(run_text::kMethodsInstrumented);
  const int errors = log_.ProblemCount();
  if (errors > 0) status += " " + Localised(run_text::kErrorCount) + " " + std::to_string(errors);
  // The note appears only for profiling and post mortem, when the console flag is set, the online
  // window is allowed, and either on-top is set or autostart is 0.
  if (!Cleaning() && run_.consoleFlag && !options_.noOnlineWindow &&
      (options_.onTop || options_.autostart == 0)) {
    log_.AddLine("");
    log_.AddLine("*** " + Localised(run_text::kConsoleNoOnlineWindow));
  }
  log_.AddLine("");
  if (!status_.empty()) log_.AddLine(status_);
  log_.AddLine(status);
  // The status from End takes the place of the count line.
  outcome_.status = status_.empty() ? status : status_;
  return outcome_;
}

void Run::HandleFiles(const std::string& directory, std::vector<std::string> names, bool extraFiles) {
  // Runs only before the first file of the first directory. Example: {"App.dpr", "Main.pas",
  // "App2.dpr"} gives programCount_ 1.
  if (fileCount_ == 0 && !extraFiles) {
    // The list puts the project files first, the main program leading.
    programCount_ = 0;
    while (programCount_ < names.size() && IsProgramFile(names[programCount_])) ++programCount_;
  }
  const int total = static_cast<int>(names.size());
  int done = 0;
  log_.Progress(done, total);
  for (const std::string& name : names) {
    if (ended_ || StopRequested()) return;
    // A false result from HandleFile leaves the rest of the directory unhandled.
    if (!HandleFile(directory, name, extraFiles)) return;
    log_.Progress(++done, total);
  }
}

bool Run::HandleFile(const std::string& directory, const std::string& name, bool extraFile) {
  // Counted before any filter, so the first-file tests in this method and in ProcessOneFile mean
  // the first name given here.
  ++fileCount_;
  std::string path = directory + "/" + name;
  const std::string upper = ToUpperAscii(name);
  // The interface units are the runtime's, never the project's.
  if (IsInterfaceSource(name)) return true;
  // These are skipped only when not cleaning; a cleaning run still handles them.
  if (!Cleaning() && (upper == "RTLVCLOPTIMIZE.PAS" || upper == "VCLFIXPACK.PAS" ||
                      upper.find("FASTMM") != std::string::npos)) {
    log_.AddLine("*** " + path + " " + Localised(run_text::kCannotBeInstrumented));
    return true;
  }
  // Program files in any directory after the first are passed over.
  if (!extraFile && directoryIndex_ > 0 && IsProgramFile(name)) return true;
  // A file reached in a run directory is removed from extraFiles_, so it is not handled again as
  // an extra file. Paths are compared normalised and upper-cased.
  if (extraFile || static_cast<std::size_t>(fileCount_) > programCount_) {
    const std::string key = ToUpperAscii(fs::path(path).lexically_normal().string());
    std::erase_if(extraFiles_, [&](const std::string& e) { return ToUpperAscii(e) == key; });
  }

  struct stat entry {};
  if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    // A link stays a link; the file it points to is rewritten only when it
    // lies within the run's directories.
    const std::string target = LinkTargetWithin(path, runDirectories_);
    if (target.empty()) {
      std::error_code ec;
      log_.AddLine(Localised(run_text::kLinkOutside) + " " + path + " -> " + fs::read_symlink(path, ec).string());
      return true;
    }
    path = target;
  }

  // Read test: the first two lines. The file stays open for its processing.
  std::string first;
  std::string second;
  OpenedSource source;
  int readError = source.Open(path);
  // By its real path: a rewrite gives the file a new inode.
  if (readError == 0) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    // A file already rewritten under its real path is passed over. If canonical fails, the file is
    // not recorded.
    if (!ec && !handled_.insert(real.string()).second) return true;
  }
  if (readError == 0 && !FileLooksLikeText(source.fd())) {
    log_.AddLine("*** " + path + " " + Localised(run_text::kNotText));
    return true;
  }
  if (readError == 0) readError = source.ReadFirstLines(first, second);
  // Big-endian UTF-16 is no read failure here: the file goes on to processing, and first and
  // second may not show its marks.
  if (readError != 0 && readError != TTextStream::kUtf16BigEndian) {
    End("*** " + Localised(run_text::kFile) + " " + name + " " + Localised(run_text::kCannotBeOpened));
    log_.AddLine(status_);
    return false;
  }
  const auto size = static_cast<std::uintmax_t>(source.status().st_size);
  // The probe is noted in the journal before DiskSpaceFor creates it.
  journal_.NoteTemporary(SpaceProbeName(directory, fileCount_));
  // Space is measured here but acted on only after the "//PROFILE-NO" and cleaning-header tests,
  // so a file passed over never fails for space.
  const bool diskSpace = DiskSpaceFor(directory, size, fileCount_, Cleaning());
  if (ContainsUpper(first, "//PROFILE-NO") || ContainsUpper(second, "//PROFILE-NO")) {
    if (!Cleaning()) {
      log_.AddFileName("   --- " + name);
      log_.AddLine("      " + Localised(run_text::kPassedOver));
    }
    return true;
  }
  if (Cleaning()) {
    auto header = [](const std::string& line) {
      return line.find("{$IFDEF PROFILE}") != std::string::npos &&
             line.find("{$WARNINGS OFF} {$ENDIF }") != std::string::npos;
    };
    // A cleaning run touches only files whose first or second line carries the profile header.
    // Other files are passed over without a log line.
    if (!header(first) && !header(second)) return true;
  }
  if (!diskSpace) {
    End(Localised(run_text::kNoDiskSpace));
    log_.AddLine("*** " + Localised(run_text::kErrorColon) + " " + Localised(run_text::kNoDiskSpace));
    log_.AddLine("*** " + Localised(run_text::kFile) + " : " + path);
    ShowMessageBox(Localised(run_text::kNoDiskSpaceBox), kButtonsOk, kIconError);
    return false;
  }
  if (!ProcessOneFile(path, name, source)) return false;
  // Only after the first file, and only when it is a program, has run_.collectedUses been filled.
  if (fileCount_ == 1 && !Cleaning() && IsProgramFile(name)) BuildExtraFiles();
  return true;
}

// Library files are numbered from the top down; a file whose numbers would
// meet the project's is left as it was, its entries kept out of the list.
int Run::InstrumentLibraryFile(const std::string& path, OpenedSource& source) {
  // Entries are gathered here first, so a rejected file adds nothing to the list.
  TUTF8Stream entries("", 2);
  TUTF8Stream* list = run_.list;
  run_.list = &entries;
  const int counterBefore = run_.routineCounter;
  const int countBefore = run_.instrumentedCount;
  const int linesBefore = run_.listLines;
  int result = InstrumentFile(path, false, instrument_, run_, log_, &source);
  // run_.list is restored before the test, so the outer list is back in place on every path.
  run_.list = list;
  // Example: with projectLastNumber_ 119, a file that leaves the counter at 100 is undone.
  // Counter, count and list lines go back to their values before the file.
  if (result == kFileDone && run_.routineCounter < projectLastNumber_) {
    run_.routineCounter = counterBefore;
    run_.instrumentedCount = countBefore;
    run_.listLines = linesBefore;
    return kFileNumberLimit;
  }
  if (result == kFileDone && list != nullptr) list->Write(entries.Content());
  return result;
}

bool Run::ProcessOneFile(const std::string& path, const std::string& name, OpenedSource& source) {
  log_.AddFileName("   --- " + name);
  log_.ShowEnd();
  int result;
  if (Cleaning()) {
    result = CleanFile(path, instrument_, log_, &source);
  } else if (!run_.countingDown) {
    // The flag is true only when the first name handled is a program file.
    result = InstrumentFile(path, fileCount_ == 1 && IsProgramFile(name), instrument_, run_, log_, &source);
  } else {
    result = InstrumentLibraryFile(path, source);
  }
  // A journal failure turns a finished file into -err, which lands in the default case.
  if (const int err = journal_.FileDone(); err != 0 && result == kFileDone) result = -err;
  switch (result) {
    case kFileDone:
    case kFileAborted:  // the reason is in the log; the file stays as it was
      return true;
    // A file passed over stays named in the log, with the reason.
    case kFileLeftAsItWas:
      log_.AddLine("      " + Localised(run_text::kNotAUnit));
      return true;
    case kFileWriteProtected:
      log_.AddLine("      " + Localised(run_text::kWriteProtectedLeftUnchanged));
      return true;
    case kFileRejectedEncoding:
      log_.AddLine("*** " + Localised(run_text::kBigEndianRejected) + " " + name);
      return true;
    // The file was already rewritten with numbers that are now out of the list. Cleaning removes
    // them, the group is closed and the run ends.
    case kFileNumberLimit: {
      // Old probes would carry numbers that are no longer in the list.
      log_.DeleteLast();
      CleanFile(path, instrument_, log_);
      journal_.EndGroup();
      End("*** " + Localised(run_text::kNumberLimitLog1));
      log_.AddLine(status_);
      log_.AddLine("*** " + Localised(run_text::kNumberLimitLog2));
      log_.AddLine("*** " + Localised(run_text::kNumberLimitLog3));
      ShowMessageBox(Localised(run_text::kNumberLimitBox1) + "\n" + Localised(run_text::kNumberLimitBox2) +
                         "\n" + Localised(run_text::kNumberLimitBox3),
                     kButtonsOk, kIconWarning);
      return false;
    }
    // The rewrite could not proceed because a backup under BackupName(path) already exists.
    case -EEXIST:
      End("*** " + Localised(run_text::kRenameFailed) + " " + name);
      log_.AddLine(status_);
      log_.AddLine("   (" + BackupName(path) + " " + Localised(run_text::kBackupExists) + ")");
      return false;
    default:
      End("*** " + Localised(run_text::kError) + " " + std::to_string(result) + " " +
          Localised(run_text::kErrorAt) + " " + name);
      log_.AddLine(status_);
      return false;
  }
}

// Walks the comma-separated uses entries. Example: "Foo in '..\lib\Foo.pas'" gives
// "../lib/Foo.pas", which is joined to the project directory, normalised and mapped onto the disk.
// An empty uses string is one empty entry with no " IN".
void Run::BuildExtraFiles() {
  const std::string& uses = run_.collectedUses;
  std::unordered_set<std::string> listedFiles;
  std::unordered_map<std::string, bool> takenDirectories;
  std::size_t start = 0;
  // The loop ends when start passes the end, one past the last comma.
  while (start <= uses.size()) {
    std::size_t comma = uses.find(',', start);
    if (comma == std::string::npos) comma = uses.size();
    const std::string entry = uses.substr(start, comma - start);
    start = comma + 1;
    const std::size_t in = ToUpperAscii(entry).find(" IN");
    if (in == std::string::npos) continue;
    const std::size_t open = entry.find('\'', in + 3);
    if (open == std::string::npos) continue;
    const std::size_t close = entry.find('\'', open + 1);
    if (close == std::string::npos) continue;
    std::string file = ExpandEnvironmentMacros(entry.substr(open + 1, close - open - 1), env_);
    // Checked before the backslashes go: a drive path would otherwise count as relative and be
    // joined to the project directory.
    const bool drive = StartsWithDrive(file);
    std::replace(file.begin(), file.end(), '\\', '/');
    fs::path p(file);
    if (!drive && p.is_relative()) p = fs::path(settings_.projectDir) / p;
    // Written on Windows: a drive letter, any case.
    const std::string full = PathOnDisk(request_->winePrefix, p.lexically_normal().string());
    if (!request_->ideRootOnDisk.empty()) {
      const std::string root = ToUpperAscii(request_->ideRootOnDisk);
      const std::string fullUpper = ToUpperAscii(full);
      bool underIde = false;
      for (const char* sub : {"/LIB", "/SOURCE", "/OCX", "/OBJREPOS"}) {
        if (fullUpper.starts_with(root + sub)) underIde = true;
      }
      if (underIde) continue;
    }
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) continue;
    // Read-only files are left out unless write-protected files are processed.
    if (!instrument_.processWriteProtected && IsReadOnlyFile(full)) continue;
    // The same file named twice, in any case, is listed once.
    if (!listedFiles.insert(ToUpperAscii(full)).second) continue;
    // Units of a program mostly share a few directories: each is judged once
    // (judging lists it), or the run grows with the square of the units.
    const std::string directory = fs::path(full).parent_path().string();
    auto judged = takenDirectories.find(directory);
    if (judged == takenDirectories.end()) judged = takenDirectories.emplace(directory, DirectoryTaken(directory)).first;
    if (!judged->second) continue;
    extraFiles_.push_back(full);
  }
}

// Whether a run would take the directory: not excluded, present, writable.
bool Run::DirectoryTaken(const std::string& directory) const {
  // A copy of the request whose search path is this directory alone, without the library path. The
  // directory is taken when the list built from it is not empty.
  RunDirectoryRequest single = *request_;
  single.searchPath = directory;
  single.profileLibraryPath = false;
  MacroEnvironment quiet = env_;
  quiet.report = nullptr;
  return !FormRunDirectoryList(single, quiet).directories.empty();
}

void Run::DeleteRequestedFiles() {
  std::vector<std::string> doomed;
  // The last three characters of the results file name give way to each extension. Example:
  // "Proj.txt" gives "Proj.tx2", "Proj.nev" and the rest. Names of three characters or fewer are
  // skipped.
  if (options_.deleteResults && settings_.resultsFile.size() > 3) {
    const std::string base = settings_.resultsFile.substr(0, settings_.resultsFile.size() - 3);
    for (const char* ext : {"txt", "tx2", "tx3", "nev", "swo"}) doomed.push_back(base + ext);
  }
  if (options_.deleteSystemFiles) {
    doomed.push_back(settings_.outputDir + "/proflst.asc");
    doomed.push_back(settings_.outputDir + "/profile.ini");
  }
  if (options_.deleteHistory) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(settings_.outputDir, ec)) {
      if (ToUpperAscii(entry.path().extension().string()) != ".HST") continue;
      // Read-only history files are kept.
      if (!entry.is_regular_file(ec) || IsReadOnlyFile(entry.path().string())) continue;
      doomed.push_back(entry.path().string());
    }
  }
  for (const std::string& path : doomed) {
    std::error_code ec;
    // Only files actually removed are logged.
    if (fs::remove(path, ec)) log_.AddFileName(Localised(run_text::kDeleted) + " " + path);
  }
}

void Run::WriteRunOptions() {
  IniFile ini(settings_.runOptionsFile);
  auto flag = [&](std::string_view key, bool on) { ini.WriteString(kSection, key, on ? "1" : "0"); };
  // A stored position other than -1 is reset to -1 for both coordinates.
  if (ini.ReadString(kSection, "SCREEN-X", "-1") != "-1") {
    ini.WriteString(kSection, "SCREEN-X", "-1");
    ini.WriteString(kSection, "SCREEN-Y", "-1");
  }
  // Post mortem writes a smaller set and turns INHERITED off.
  if (PostMortem()) {
    flag("PMR", true);
    flag("PMRUNHANDLED", options_.unhandledOnly);
    flag("THREADS", options_.threads);
    flag("INHERITED", false);
    ini.WriteString(kSection, "EXCLUDE", excluded_);
    // The options of the post-mortem tab, so the next run starts from them.
    flag("LOCAL", instrument_.localProcedures);
    flag("MULTIDLL", options_.multipleProjects);
    flag("LIBPATH", options_.profileLibraryPath);
    flag("WRPROTECT", instrument_.processWriteProtected);
    WriteStamp(ini);
    return;
  }
  flag("PMR", false);
  flag("INHERITED", options_.countInherited);
  flag("LIBPATH", options_.profileLibraryPath);
  flag("MULTIDLL", options_.multipleProjects);
  ini.WriteString(kSection, "AUTOSTART", std::to_string(options_.autostart));
  flag("THREADS", options_.threads);
  // Written as on only when threads are on as well.
  flag("MAINTHREADONLY", options_.mainThreadOnly && options_.threads);
  flag("MINIMAX", options_.minMax);
  flag("DEACTIVATE", options_.deactivate);
  flag("DEACTANDDEL", false);
  flag("ONTOP", options_.onTop);
  flag("BACKUP", options_.backup);
  flag("CALLGRAPH", options_.callGraph);
  ini.WriteString(kSection, "RTLIB",
                  std::to_string(instrument_.classLibrary == ClassLibrary::Vcl ? 0 : 1));
  // Written as on only when packages are used and the version code is 7 or above.
  flag("PACKAGES", options_.packages && settings_.versionCode >= 7);
  ini.WriteString(kSection, "EXCLUDE", excluded_);
  // Options the instrumentation read, so the next run starts from them.
  flag("LOCAL", instrument_.localProcedures);
  flag("INITIALIZATION", instrument_.initializationFinalization);
  flag("ASSEMBLER", instrument_.assembler);
  flag("OPTIMIZE", instrument_.permitOptimisation);
  flag("KEEPTIME", instrument_.keepFileDates);
  flag("WRPROTECT", instrument_.processWriteProtected);
  flag("NOONOPWIN", options_.noOnlineWindow);
  WriteStamp(ini);
}

void Run::WriteStamp(IniFile& ini) {
  // Only this last write is checked; a failure is logged.
  if (int rc = ini.WriteString(kSection, "PROFDATE", std::to_string(run_.stamp)); rc != 0) {
    log_.AddLine("*** " + Localised(run_text::kCannotWrite) + " " + settings_.runOptionsFile + " (" +
                 Localised(run_text::kErrorLower) + " " + std::to_string(rc) + ")");
  }
}

}  // namespace

ProjectRunOutcome RunProject(RunMode mode, const ProjectSettings& settings,
                             const RunDirectoryRequest& directories, const MacroEnvironment& env,
                             const ProjectRunOptions& options, RunLog& log) {
  // Run is destroyed on return, after RunFinished: list_, then the journal, then the lock.
  Run run(mode, settings, env, options, log);
  ProjectRunOutcome outcome = run.Execute(directories);
  log.RunFinished();
  return outcome;
}

}  // namespace kv
