/*
 * Instruments one program, package or unit file, and takes back the run's counters when the file
 * is not kept. InstrumentFile opens and checks the file, then hands it to a FileInstrumenter,
 * which reads it through a LineSource with earlier insertions removed. The instrumenter writes
 * header lines once per include level before the first surviving line, copies //PROFILE-NO regions
 * through untouched, cleans each line with the line cleaner and the conditional evaluator, and
 * follows include directives. At the end the file date and write protection are restored, and list
 * entries are written only for a kept file.
 */
#include "instrumenter/file_instrumenter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/utf8_stream.h"
#include "common/ascii_text.h"
#include "common/run_texts.h"
#include "instrumenter/include_files.h"
#include "instrumenter/insertion_removal.h"
#include "instrumenter/line_source.h"
#include "instrumenter/opened_source.h"
#include "instrumenter/run_log.h"

namespace kv {

FileKind FileKindOf(const std::string& path) {
  // Only the upper-cased extension decides, so "Main.Lpr" is a program and any other extension
  // makes a unit.
  const std::string ext = ToUpperAscii(std::filesystem::path(path).extension().string());
  if (ext == ".DPK") return FileKind::Package;
  if (ext == ".DPR" || ext == ".LPR") return FileKind::Program;
  return FileKind::Unit;
}

FileInstrumenter::FileInstrumenter(LineSource& source, IncludeFiles& includes, RunLog& log,
                                   const InstrumentOptions& options, InstrumentRun& run,
                                   std::vector<std::string>& entries)
    : source_(source),
      includes_(includes),
      log_(log),
      options_(options),
      run_(run),
      entries_(entries),
      remover_(source, log),
      names_(InterfaceNamesFor(options.classLibrary, options.postMortem && options.traceLines)),
      stampText_(StampText(run.stamp)) {}

int FileInstrumenter::ProcessFile(FileKind kind, bool mainProgram) {
  cleaner_.StartFile();
  evaluator_.StartFile(options_.defines, options_.switches);
  headerDue_.fill(false);
  // headerDue_ is indexed by include level, where index 0 is the file itself.
  headerDue_[0] = kind != FileKind::Package;  // packages get no header lines
  int result = kFileDone;
  switch (kind) {
    case FileKind::Program: {
      const int r = EditProgramUses(mainProgram);
      // Of EditProgramUses' codes, 6 leaves the file as it was and 1 goes on to the routines; any
      // other code keeps kFileDone without processing routines.
      if (r == 6) result = kFileLeftAsItWas;
      if (r == 1) ProcessRoutines(true);
      break;
    }
    case FileKind::Package:
      if (EditRequiresClause() == 1) CopyRest();
      break;
    case FileKind::Unit: {
      std::string unitName;
      const int r = FindUnitHeading(unitName);
      if (r == 0) {
        result = kFileLeftAsItWas;
        break;
      }
      if (r == 1) source_.At(0).unitName = unitName;
      if (EditUnitUses() != 1) {
        // No interface or no implementation section: not a unit we can edit.
        result = kFileLeftAsItWas;
        break;
      }
      ProcessRoutines(false);
      break;
    }
  }
  headerDue_[0] = false;
  return aborted_ ? kFileAborted : result;
}

// --- reading ------------------------------------------------------------

int& FileInstrumenter::LineCounter() { return source_.Current().lineCounter; }

bool FileInstrumenter::AtEnd() { return aborted_ || stopped_ || source_.AtEnd(); }

void FileInstrumenter::DetectTimeLine(const std::string& line) {
  if (!options_.keepFileDates) return;
  std::size_t from = std::string::npos;
  std::string_view until;
  if (auto p = line.find("{$IFDEF PROFILE} //TIME="); p != std::string::npos) {
    from = p + 24;
    until = " {";
  } else if (auto q = line.find("{$IFDEF PROFILE} {TIME="); q != std::string::npos) {
    from = q + 23;
    until = "} {";
  }
  if (from == std::string::npos) return;
  const std::size_t to = line.find(until, from);
  // Unlike TimeCounterOf, this needs one to nine characters between the marker and the terminator,
  // and every one of them must be a digit.
  if (to == std::string::npos || to == from || to - from > 9) return;
  int n = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (line[i] < '0' || line[i] > '9') return;
    n = n * 10 + (line[i] - '0');
  }
  // The number read counts the earlier instrumentations, and this one adds 1: "{$IFDEF PROFILE}
  // //TIME=2 {" gives 3, which the header's TIME line then carries.
  source_.Current().timeCounter = n + 1;
}

bool FileInstrumenter::ReadWithoutInsertions(std::string& line, LineEnd& end) {
  if (AtEnd()) return false;
  return remover_.Read(line, end, [this](const std::string& dropped) { DetectTimeLine(dropped); });
}

void FileInstrumenter::WriteHeaderLines() {
  const int level = source_.CurrentLevel();
  // Each level writes its header at most once, before the first line on that level that survives
  // removal.
  if (!headerDue_[level]) return;
  headerDue_[level] = false;
  if (options_.keepFileDates) Insert(TimeLine(source_.Current().timeCounter));
  // With O+ in effect and optimisation not permitted, the header switches optimisation off, and
  // the flag is cleared to match.
  if (evaluator_.OptimisationFlag() && !options_.permitOptimisation) {
    Insert(kHeaderOptimOffWarningsOff);
    evaluator_.SetOptimisationFlag(false);
  } else {
    Insert(kHeaderWarningsOff);
  }
  Insert(kHeaderDoNotDelete);
  Insert(kHeaderOtherwise);
  if (options_.ideVersionCode > 7) Insert(kHeaderInlineOff);
}

bool FileInstrumenter::CopyNoRegion(std::string& line, LineEnd& end) {
  Write(line, end);
  std::string copied;
  LineEnd copiedEnd;
  for (;;) {
    // If the input ends before a //PROFILE-YES line, stopped_ is set, and AtEnd then ends all
    // further reading.
    if (!ReadWithoutInsertions(copied, copiedEnd)) {
      stopped_ = true;
      return false;
    }
    Write(copied, copiedEnd);
    // The //PROFILE-YES line is copied too; the line after it is returned, and the caller's loop
    // tests that line again for directives.
    if (ContainsIgnoringAsciiCase(copied, "//PROFILE-YES")) break;
  }
  return ReadWithoutInsertions(line, end);
}

bool FileInstrumenter::ReadInstrumenting(std::string& line, LineEnd& end) {
  if (!ReadWithoutInsertions(line, end)) return false;
  // Written before the first line that survives, so an instrumented file
  // always starts with them.
  WriteHeaderLines();
  for (;;) {
    // The user directives are comments: most lines hold no "//" at all.
    if (line.find("//") == std::string::npos) return true;
    if (ContainsIgnoringAsciiCase(line, "//PROFILE-ACTIVATE")) {
      pendingActivation_ = true;
      activationLevel_ = openCount_;
      return true;
    }
    // //PROFILE-ACTIVATE is tested first, so a line that holds both directives activates.
    if (!ContainsIgnoringAsciiCase(line, "//PROFILE-NO")) return true;
    if (!CopyNoRegion(line, end)) return false;
  }
}

void FileInstrumenter::Clean(Line& line) {
  // This is read before CleanFull, so it tells whether the line began inside a comment left open
  // by earlier lines.
  line.startsInComment = cleaner_.InBraceComment() || cleaner_.InParenComment();
  line.include = cleaner_.CleanFull(line.raw, evaluator_, line.cleaned);
  line.upper.resize(line.cleaned.size());
  ToUpperAsciiInto(line.cleaned, line.upper.data());
  line.letters = LetterMask(line.upper);
  if (cleaner_.ThreadsUsed()) run_.threadsUsed = true;
}

bool FileInstrumenter::ReadLineCleaned(Line& line) {
  // unread_ holds one line that was handed back already cleaned; it is returned as it is, without
  // being read or cleaned again.
  if (unread_) {
    line = std::move(*unread_);
    unread_.reset();
    return true;
  }
  if (!ReadInstrumenting(line.raw, line.end)) return false;
  Clean(line);
  return true;
}

bool FileInstrumenter::NextLine(Line& line) {
  for (;;) {
    if (!ReadLineCleaned(line)) return false;
    // A line holding an include directive is written and followed here and is never returned; the
    // loop then reads on.
    if (line.include == std::string::npos) return true;
    FollowInclude(line);
  }
}

void FileInstrumenter::FollowInclude(const Line& line) {
  Write(line);
  // A header is marked due for the level current after the call only when StarteIncDatei returned
  // 0.
  if (includes_.StarteIncDatei(IncludeName(line.raw, line.include)) == 0) {
    headerDue_[source_.CurrentLevel()] = true;
  }
}

namespace {

// A {$mode} directive that selects a mode without exceptions (Free Pascal's
// fpc, tp, macpas, iso and extendedpascal modes).
bool SelectsModeWithoutExceptions(std::string_view text) {
  const std::size_t p = text.find("{$");
  if (p == std::string_view::npos) return false;
  // Text before the first "{$" cannot hold the directive, so only the rest is upper-cased and
  // searched; "{$mode tp}" yields the mode TP.
  const std::string upper = ToUpperAscii(text.substr(p));
  for (std::size_t at = upper.find("{$MODE"); at != std::string::npos;
       at = upper.find("{$MODE", at + 1)) {
    std::size_t i = at + 6;
    if (i >= upper.size() || !IsBlankChar(upper[i])) continue;  // {$MODESWITCH ...}
    while (i < upper.size() && IsBlankChar(upper[i])) ++i;
    std::size_t end = i;
    while (end < upper.size() && upper[end] != '}' && !IsBlankChar(upper[end])) ++end;
    const std::string_view mode = std::string_view(upper).substr(i, end - i);
    if (mode == "FPC" || mode == "TP" || mode == "MACPAS" || mode == "ISO" ||
        mode == "EXTENDEDPASCAL") {
      return true;
    }
  }
  return false;
}

}  // namespace

void FileInstrumenter::Write(std::string_view text, LineEnd end) {
  source_.WriteLine(text, end);
  // The probes need try/finally: after a switch to a mode without
  // exceptions they are switched back on for PROFILE builds.
  if (SelectsModeWithoutExceptions(text)) Insert(kExceptionsOnLine);
}

void FileInstrumenter::Insert(std::string_view text) {
  source_.WriteLine(text);
  // Inserted lines are counted in the current level's lineCounter; lines passed through Write are
  // not.
  ++LineCounter();
}

void FileInstrumenter::CopyRest() {
  if (unread_) {
    // A line that was handed back is written before reading resumes, which keeps the file's order.
    Write(*unread_);
    unread_.reset();
  }
  std::string line;
  LineEnd end;
  while (ReadInstrumenting(line, end)) Write(line, end);
}

void FileInstrumenter::Abort(const std::string& logLine) {
  // An empty text only sets the flag; ProcessFile then returns kFileAborted.
  if (!logLine.empty()) log_.AddLine(logLine);
  aborted_ = true;
}

// --- one file on disk ---------------------------------------------------

namespace {

struct FileAttributes {
  bool readOnlyRemoved = false;
  bool hasTime = false;
  std::timespec modified{};
};

void RestoreAttributes(const std::string& path, const FileAttributes& attributes, bool kept) {
  if (attributes.hasTime) {
    std::timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = attributes.modified;
    // A kept file ends 2 seconds newer than it was, which CleanFile undoes by subtracting 2
    // seconds for each counted instrumentation.
    if (kept) times[1].tv_sec += 2;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  if (attributes.readOnlyRemoved) {
    struct stat st {};
    // Every write bit is cleared from the mode the file has now, not only the owner bit that was
    // added.
    if (::stat(path.c_str(), &st) == 0) ::chmod(path.c_str(), st.st_mode & ~0222);
  }
}

}  // namespace

int InstrumentFile(const std::string& path, bool mainProgram, const InstrumentOptions& options,
                   InstrumentRun& run, RunLog& log, OpenedSource* opened) {
  // Opened once: the checks and the reading go through the same descriptor.
  OpenedSource own;
  OpenedSource& source = opened != nullptr ? *opened : own;
  if (opened == nullptr) {
    if (const int openError = own.Open(path); openError != 0) {
      log.AddLine("*** " + Localised(run_text::kFile) + " " + path + " " +
                  Localised(run_text::kCannotBeOpened));
      return -openError;
    }
  }
  const struct stat& st = source.status();
  FileAttributes attributes;
  if ((st.st_mode & 0222) == 0) {
    // The write bit is added through the open descriptor; nothing has been changed before this
    // point, so these returns have nothing to restore.
    if (!options.processWriteProtected) return kFileWriteProtected;
    if (::fchmod(source.fd(), st.st_mode | S_IWUSR) != 0) return -errno;
    attributes.readOnlyRemoved = true;
  }
  if (options.keepFileDates) {
    attributes.hasTime = true;
    attributes.modified = st.st_mtim;
  }

  FilePair files;
  if (int rc = files.Open(path, log, &source); rc != 0) {
    RestoreAttributes(path, attributes, false);
    // UTF-16 big-endian and odd-length files are reported as a rejected encoding instead of an
    // error code.
    if (rc == -TTextStream::kUtf16BigEndian || rc == -TTextStream::kUtf16OddLength) {
      return kFileRejectedEncoding;
    }
    return rc;
  }
  // Counters and entries of a file that is left unchanged are taken back.
  const int counterBefore = run.routineCounter;
  // The flag is reset for each file, so only a running out in this file turns kFileDone into
  // kFileNumberLimit.
  run.numbersRanOut = false;
  const int countBefore = run.instrumentedCount;
  std::vector<std::string> entries;
  int result;
  {
    LineSource source(log);
    IncludeFiles includes(source, log, options, IncludePass::Instrumenting);
    includes.StartFile(std::filesystem::absolute(path).parent_path().string());
    source.StartFile(std::move(files));
    FileInstrumenter instrumenter(source, includes, log, options, run, entries);
    // A main program may be a .pp or .pas file: only the project says so.
    result = instrumenter.ProcessFile(mainProgram ? FileKind::Program : FileKindOf(path), mainProgram);
    if (result == kFileDone && run.numbersRanOut) result = kFileNumberLimit;
    const bool keep = result == kFileDone;
    const int closed = source.FinishFile(keep);
    // Include files are kept only when the main file was kept and closed without error; the first
    // close error replaces kFileDone.
    const int includesClosed = includes.FinishFile(keep && closed == 0);
    if (keep && closed != 0) result = closed;
    else if (keep && includesClosed != 0) result = includesClosed;
  }
  RestoreAttributes(path, attributes, result == kFileDone);
  if (result != kFileDone) {
    // The counters go back to their values from before this file, and the file's entries are
    // dropped with the local vector.
    run.routineCounter = counterBefore;
    run.instrumentedCount = countBefore;
    return result;
  }
  if (run.list != nullptr) {
    for (const std::string& entry : entries) run.list->WriteLn(entry);
  }
  run.listLines += static_cast<int>(entries.size());
  return result;
}

}  // namespace kv
