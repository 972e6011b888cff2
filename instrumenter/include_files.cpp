#include "instrumenter/include_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/ascii_text.h"
#include "common/run_texts.h"
#include "instrumenter/instrument_options.h"
#include "instrumenter/line_source.h"
#include "instrumenter/opened_source.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

IncludeFiles::IncludeFiles(LineSource& source, RunLog& log, const InstrumentOptions& options,
                           IncludePass pass)
    : source_(source), log_(log), options_(options), pass_(pass) {
  source_.SetLevelFinisher([this](LineSource&, bool keep) { Finish(keep); });
}

IncludeFiles::~IncludeFiles() {
  source_.SetLevelFinisher(nullptr);
  FinishFile(false);
}

void IncludeFiles::StartFile(std::string directory) { directory_ = std::move(directory); }

std::string IncludeFiles::Locate(const std::string& derName, bool& shortLog) const {
  std::string name = derName;
  std::replace(name.begin(), name.end(), '\\', '/');
  shortLog = false;
  if (name.empty()) return {};
  // The places in order of preference; matches in the including file's own
  // directory are logged by the name as written.
  struct Candidate {
    fs::path path;
    bool own;
  };
  // A relative name never meets the working directory: that is the
  // process's, not the project's.
  const bool absolute = fs::path(name).is_absolute();
  std::vector<Candidate> candidates;
  if (absolute) candidates.push_back({name, false});
  if (!directory_.empty()) {
    candidates.push_back({fs::path(directory_) / name, true});
    candidates.push_back({(fs::path(directory_) / name).lexically_normal(), true});
  }
  for (const std::string& dir : options_.includeDirs) {
    candidates.push_back({fs::path(dir) / name, false});
    candidates.push_back({(fs::path(dir) / name).lexically_normal(), false});
  }
  if (absolute) candidates.push_back({fs::path(name).lexically_normal(), false});
  // Exact names first everywhere: looking through directories costs. A place
  // named twice gives the same answer twice: only its first naming is asked.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    const auto same = [&](const Candidate& earlier) { return earlier.path == c.path; };
    if (std::any_of(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(i), same)) {
      continue;
    }
    if (IsRegularFile(c.path)) {
      shortLog = c.own;
      return c.path.string();
    }
  }
  // Windows finds "Shapes.INC" as "shapes.inc": the last component matched
  // without regard to case.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const fs::path& path = candidates[i].path;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    auto listed = directoryNames_.find(dir.string());
    if (listed == directoryNames_.end()) {
      std::unordered_map<std::string, std::string> names;
      std::error_code ec;
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        names.emplace(ToUpperAscii(file), file);
      }
      listed = directoryNames_.emplace(dir.string(), std::move(names)).first;
    }
    auto name = listed->second.find(ToUpperAscii(path.filename().string()));
    if (name != listed->second.end() && IsRegularFile(dir / name->second)) {
      shortLog = candidates[i].own;
      return (dir / name->second).string();
    }
  }
  return {};
}

int IncludeFiles::StarteIncDatei(const std::string& derName) {
  bool shortLog = false;
  const std::string path = Locate(derName, shortLog);
  if (path.empty()) {
    // Included a second time while the first inclusion is still held under
    // its backup name: its text is already instrumented.
    for (const Opened& o : finished_) {
      std::string name = derName;
      std::replace(name.begin(), name.end(), '\\', '/');
      if (ToUpperAscii(fs::path(o.path).filename().string()) ==
          ToUpperAscii(fs::path(name).filename().string())) {
        return -1;
      }
    }
    const std::string& unit = source_.Current().unitName;
    log_.AddLine("*** " + Localised(run_text::kCannotFind) + " " + derName +
                 (unit.empty() ? "" : " (" + Localised(run_text::kCalledBy) + " " + unit + ")"));
    return -1;
  }
  Opened opened;
  opened.path = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return -1;
  if (S_ISLNK(st.st_mode)) {
    // The link stays a link; the file it points to is rewritten only when it
    // lies within the run's directories.
    std::vector<std::string> within = options_.includeDirs;
    if (!directory_.empty()) within.push_back(directory_);
    opened.path = LinkTargetWithin(path, within);
    if (opened.path.empty()) {
      std::error_code ec;
      log_.AddLine(Localised(run_text::kLinkOutside) + " " + path + " -> " +
                   fs::read_symlink(path, ec).string());
      return -1;
    }
    if (::stat(opened.path.c_str(), &st) != 0) return -1;
  }
  if ((st.st_mode & 0222) == 0) {
    if (!options_.processWriteProtected) return -1;
    // Renaming and replacing need no write permission on the file itself: it
    // keeps its bits throughout, so a killed run's journal names them as
    // they were. Afterwards they are made sure of.
    opened.readOnlyRemoved = true;
  }
  if (options_.keepFileDates) {
    opened.hasTime = true;
    opened.modified = st.st_mtim;
  }
  std::string line = "   ---";
  for (int level = 0; level <= source_.CurrentLevel(); ++level) line += " ---";
  log_.AddFileName(line + " " + (shortLog ? derName : path));

  FilePair files;
  if (const int rc = files.Open(opened.path, log_); rc != 0) {
    if (rc == -kNotTextFile) log_.AddLine("*** " + opened.path + " " + Localised(run_text::kNotText));
    RestoreAttributes(opened, false);
    return -1;
  }
  if (source_.EnterLevel(std::move(files), derName) != 0) {
    log_.AddLine("*** " + Localised(run_text::kIncludesTooDeep) + " " +
                 std::to_string(LineSource::kMaxLevel) + " " + Localised(run_text::kLevelsColon) + " " +
                 path);
    RestoreAttributes(opened, false);
    return -1;
  }
  open_.push_back(std::move(opened));
  return 0;
}

void IncludeFiles::Finish(bool keep) {
  // Hold the finished include under its backup name until the including
  // file's fate is known.
  if (!open_.empty() && source_.CurrentLevel() > 0) {
    Opened opened = std::move(open_.back());
    open_.pop_back();
    opened.files = std::move(source_.Current().files);
    if (!keep) {
      opened.files.Close(false);
      RestoreAttributes(opened, false);
    } else {
      finished_.push_back(std::move(opened));
    }
  }
  source_.CloseLevel(keep);
}

int IncludeFiles::FinishFile(bool keep) {
  int result = 0;
  for (Opened& opened : finished_) {
    int err = opened.files.Close(keep);
    if (err != 0) {
      log_.AddLine("*** " + Localised(run_text::kError) + " " + std::to_string(err) + " " +
                   Localised(run_text::kErrorAt) + " " + opened.path);
      if (result == 0) result = err;
    }
    RestoreAttributes(opened, keep && err == 0);
  }
  finished_.clear();
  open_.clear();
  return result;
}

void IncludeFiles::NoteTimeCounter(int counter) {
  if (!open_.empty() && open_.back().timeCounter == 0) open_.back().timeCounter = counter;
}

void IncludeFiles::RestoreAttributes(const Opened& opened, bool kept) {
  if (opened.hasTime) {
    // As for the including files: instrumented files are exactly two seconds
    // newer per instrumentation, cleaning takes back what the TIME counter
    // counts, and an include left unchanged keeps its date.
    std::timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = opened.modified;
    if (kept && pass_ == IncludePass::Instrumenting) times[1].tv_sec += 2;
    if (kept && pass_ == IncludePass::Cleaning) {
      times[1].tv_sec -= 2 * static_cast<std::time_t>(opened.timeCounter);
    }
    ::utimensat(AT_FDCWD, opened.path.c_str(), times, 0);
  }
  if (opened.readOnlyRemoved) {
    struct stat st {};
    if (::stat(opened.path.c_str(), &st) == 0) ::chmod(opened.path.c_str(), st.st_mode & ~0222);
  }
}

}  // namespace kv
