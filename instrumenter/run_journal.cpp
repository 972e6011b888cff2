#include "instrumenter/run_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "common/fault_point.h"
#include "common/run_texts.h"
#include "common/whole_file.h"
#include "instrumenter/file_pair.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

RunJournal* active = nullptr;

std::string Escaped(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '%') out += "%25";
    else if (c == '\n') out += "%0A";
    else if (c == '\r') out += "%0D";
    else out += c;
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("%25")) out += '%';
    else if (rest.starts_with("%0A")) out += '\n';
    else if (rest.starts_with("%0D")) out += '\r';
    else {
      out += text[i];
      continue;
    }
    i += 2;
  }
  return out;
}

template <typename T>
bool TakeNumber(std::string_view& text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data() + text.size() || *end != ' ') return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

struct Renamed {
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  std::string path;
};

// Only the file the run renamed is touched: a backup with another identity
// is someone else's.
bool IsTheBackupOf(const Renamed& entry, const std::string& backup) {
  struct stat st {};
  return ::lstat(backup.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == entry.dev &&
         st.st_ino == entry.ino;
}

// Syncs every file system that holds one of `paths` (its new file and its
// directory entry), once each.
int SyncFileSystemsOf(const std::vector<std::string>& paths) {
  std::vector<dev_t> synced;
  int result = 0;
  for (const std::string& path : paths) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      if (result == 0) result = errno;
      if (fd >= 0) ::close(fd);
      continue;
    }
    bool seen = false;
    for (dev_t dev : synced) seen = seen || dev == st.st_dev;
    if (!seen) {
      if (::syncfs(fd) != 0 && result == 0) result = errno;
      synced.push_back(st.st_dev);
    }
    ::close(fd);
  }
  return result;
}

void RemoveScratch(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

}  // namespace

std::string RunJournal::PathIn(const std::string& directory) { return directory + "/korvantis.journal"; }

RunJournal* RunJournal::Active() { return active; }

RunJournal::~RunJournal() {
  // A run that stops early (an error, an exception) settles its last group
  // here; only a kill leaves work for Recover.
  if (fd_ >= 0) Close();
}

int RunJournal::Recover(const std::string& directory, RunLog& log) {
  const std::string path = PathIn(directory);
  std::string text;
  if (int err = ReadWholeFile(path, text); err != 0) return err == ENOENT || err == ENOTDIR ? 0 : -err;
  long pid = -1;
  std::vector<Renamed> group;
  std::vector<Renamed> all;
  std::vector<std::string> scratch;
  bool committed = false;
  int settled = 0;
  auto settle = [&] {
    for (const Renamed& entry : group) {
      const std::string backup = BackupName(entry.path);
      if (!IsTheBackupOf(entry, backup)) continue;
      if (committed) {
        // The new file was complete and synced before "commit": keep it.
        if (::unlink(backup.c_str()) != 0) continue;
        log.AddLine(Localised(run_text::kCompleted1) + " " + entry.path + " " +
                    Localised(run_text::kCompleted2));
      } else {
        if (::rename(backup.c_str(), entry.path.c_str()) != 0) continue;
        // A write-protected file was made writable for its rewrite.
        ::chmod(entry.path.c_str(), entry.mode & 07777);
        log.AddLine(Localised(run_text::kRestored1) + " " + entry.path + " " +
                    Localised(run_text::kRestored2));
      }
      log.CountWarning();
      ++settled;
    }
    group.clear();
    committed = false;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.starts_with("korvantis-journal ")) {
      line.remove_prefix(18);
      std::from_chars(line.data(), line.data() + line.size(), pid);
    } else if (line.starts_with("renamed ")) {
      line.remove_prefix(8);
      Renamed entry;
      if (!TakeNumber(line, entry.dev) || !TakeNumber(line, entry.ino) || !TakeNumber(line, entry.mode)) {
        continue;
      }
      entry.path = Unescaped(line);
      group.push_back(entry);
      all.push_back(std::move(entry));
    } else if (line == "commit") {
      committed = true;
    } else if (line == "done") {
      group.clear();
      committed = false;
    } else if (line.starts_with("temporary ")) {
      scratch.push_back(Unescaped(line.substr(10)));
    }
  }
  settle();
  // What was put back reaches the disk before the journal that names it goes.
  std::vector<std::string> paths;
  for (const Renamed& entry : all) paths.push_back(entry.path);
  if (settled > 0) SyncFileSystemsOf(paths);
  if (pid > 0) {
    for (const Renamed& entry : all) RemoveScratch(TemporaryNameFor(entry.path, pid));
  }
  for (const std::string& file : scratch) RemoveScratch(file);
  KV_FAULT_POINT("journal recovered");
  ::unlink(path.c_str());
  SyncDirectoryOf(path);
  return settled;
}

int RunJournal::Create(const std::string& directory) {
  path_ = PathIn(directory);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_APPEND, 0644);
  if (fd_ < 0) return errno;
  int err = Append("korvantis-journal " + std::to_string(::getpid()), true);
  if (err == 0) err = SyncDirectoryOf(path_);
  if (err != 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
    return err;
  }
  active = this;
  KV_FAULT_POINT("journal created");
  return 0;
}

int RunJournal::Append(const std::string& line, bool sync) {
  if (fd_ < 0) return EBADF;
  if (int err = WriteAllToFd(fd_, line + "\n"); err != 0) return err;
  if (sync && ::fdatasync(fd_) != 0) return errno;
  return 0;
}

int RunJournal::NoteRenamed(const std::string& path, const struct stat& file) {
  groupOpen_ = true;
  // Written before the rename, so a killed run is always found out; a power
  // loss before the group is settled leaves at worst a backup the next run
  // refuses to overwrite.
  const int err = Append("renamed " + std::to_string(file.st_dev) + " " + std::to_string(file.st_ino) + " " +
                             std::to_string(file.st_mode) + " " + Escaped(path),
                         false);
  KV_FAULT_POINT("journal names the file");
  return err;
}

void RunJournal::HoldBackup(const std::string& path, const std::string& backup) {
  held_.push_back({path, backup});
}

bool RunJournal::Holds(const std::string& backup) const {
  for (const Held& held : held_) {
    if (held.backup == backup) return true;
  }
  return false;
}

int RunJournal::FileDone() {
  // Enough to make the syncs cheap per file, few enough that a kill undoes
  // little work.
  constexpr int kFilesPerGroup = 64;
  if (++filesInGroup_ < kFilesPerGroup) return 0;
  return EndGroup();
}


int RunJournal::EndGroup() {
  filesInGroup_ = 0;
  if (!groupOpen_) return 0;
  int result = 0;
  if (!held_.empty()) {
    std::vector<std::string> paths;
    for (const Held& held : held_) paths.push_back(held.path);
    result = SyncFileSystemsOf(paths);
    // Without the new files on the disk the backups are the only safe copies.
    if (result != 0) return result;
    // A group of one file needs no "commit": whether a kill comes before its
    // backup goes (then the backup comes back) or after, the file is whole.
    if (held_.size() > 1) {
      result = Append("commit", true);
      KV_FAULT_POINT("group committed");
      if (result != 0) return result;
    }
    for (const Held& held : held_) {
      if (::unlink(held.backup.c_str()) != 0 && result == 0) result = errno;
      KV_FAULT_POINT("backup deleted");
    }
    held_.clear();
  }
  Append("done", false);
  groupOpen_ = false;
  return result;
}

void RunJournal::NoteTemporary(const std::string& path) { Append("temporary " + Escaped(path), false); }

void RunJournal::Close() {
  if (fd_ < 0) return;
  EndGroup();
  ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
  if (active == this) active = nullptr;
}

}  // namespace kv
