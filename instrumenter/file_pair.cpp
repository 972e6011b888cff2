#include "instrumenter/file_pair.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/fault_point.h"
#include "common/run_texts.h"
#include "common/whole_file.h"
#include "instrumenter/opened_source.h"
#include "instrumenter/run_journal.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

// A rename that refuses to replace an existing target: a backup left by an
// earlier, broken run may be the only copy of the user's text.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without that flag: a hard link fails on an existing target as well.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    int err = errno;
    ::unlink(to.c_str());
    return err;
  }
  return 0;
}

void LogRenameFailure(RunLog* log, const std::string& from, const std::string& to) {
  if (log == nullptr) return;
  log->AddLine("*** " + Localised(run_text::kRenameFailed) + " " + from + " " +
               Localised(run_text::kRenameTo) + " " + to);
  log->AddLine(" --- " + Localised(run_text::kBreak));
}

}  // namespace

std::string BackupName(const std::string& path) { return path + "_SAV"; }

FilePair& FilePair::operator=(FilePair&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) Close(false);
    path_ = std::move(other.path_);
    backup_ = std::move(other.backup_);
    reader_ = std::move(other.reader_);
    writer_ = std::move(other.writer_);
    log_ = other.log_;
    original_ = other.original_;
  }
  return *this;
}

FilePair::~FilePair() {
  if (IsOpen()) Close(false);
}

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

int FilePair::Open(const std::string& path, RunLog& log, OpenedSource* source) {
  if (IsOpen()) Close(false);
  const int readFd = source != nullptr ? source->Release() : -1;
  // A link is never replaced by a file, and a binary never rewritten: the
  // callers pass over both; this holds for every other caller too.
  // (A file that is not there is left to the rename, which reports it.)
  struct stat seenBefore {};
  const bool there = ::lstat(path.c_str(), &seenBefore) == 0;
  int refusal = there && S_ISLNK(seenBefore.st_mode) ? ELOOP : 0;
  if (there && refusal == 0) {
    const int testFd = readFd >= 0 ? readFd : ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (testFd >= 0 && !FileLooksLikeText(testFd)) refusal = kNotTextFile;
    if (testFd >= 0 && testFd != readFd) ::close(testFd);
  }
  RunJournal* journal = RunJournal::Active();
  // A file rewritten a second time in one group (an include file included
  // twice): the first rewrite is settled before the second takes its backup name.
  if (there && refusal == 0 && journal != nullptr && journal->Holds(BackupName(path))) {
    refusal = journal->EndGroup();
  }
  if (there && refusal == 0 && journal != nullptr) {
    // The mode as the file was opened: a write-protected one was made writable since.
    if (source != nullptr) seenBefore.st_mode = source->status().st_mode;
    refusal = journal->NoteRenamed(path, seenBefore);
  }
  if (refusal != 0) {
    if (readFd >= 0) ::close(readFd);
    return -refusal;
  }
  std::string backup = BackupName(path);
  if (int err = RenameNoReplace(path, backup); err != 0) {
    if (readFd >= 0) ::close(readFd);
    LogRenameFailure(&log, path, backup);
    return -err;
  }
  KV_FAULT_POINT("renamed to the backup name");
  path_ = path;
  backup_ = std::move(backup);
  log_ = &log;
  int fd = readFd;
  int err = 0;
  std::string bytes;
  if (fd >= 0) {
    // The file renamed may not be the one opened: replaced since (an editor
    // saves through a new file). Then the new one is read.
    const struct stat& seen = source->status();
    if (::stat(backup_.c_str(), &original_) != 0 || original_.st_ino != seen.st_ino ||
        original_.st_dev != seen.st_dev) {
      ::close(fd);
      fd = -1;
    } else if (original_.st_size == seen.st_size && SameTime(original_.st_mtim, seen.st_mtim)) {
      bytes = std::move(source->head());
    } else if (::lseek(fd, 0, SEEK_SET) != 0) {
      // Written to since it was first read: the whole text is read afresh.
      err = errno;
    }
  }
  if (fd < 0) {
    fd = ::open(backup_.c_str(), O_RDONLY | O_CLOEXEC);
    err = fd < 0 ? errno : 0;
    if (err == 0 && ::fstat(fd, &original_) != 0) err = errno;
  }
  if (err == 0 && S_ISDIR(original_.st_mode)) err = EISDIR;
  if (err == 0) {
    const std::size_t size = static_cast<std::size_t>(std::max<off_t>(original_.st_size, 0));
    err = ReadRestOfFd(fd, size > bytes.size() ? size - bytes.size() : 0, bytes);
  }
  if (fd >= 0) ::close(fd);
  std::unique_ptr<TTextStream> reader;
  if (err == 0) {
    reader = TTextStream::ReaderFromBytes(std::move(bytes), backup_);
    err = reader->IOResult;
  }
  if (err != 0) {
    reader.reset();
    RestoreBackup();
    return -err;
  }
  writer_ = std::make_unique<TTextStream>(path_, TTextStream::kWriterMode);
  writer_->CopyEncodingFrom(*reader);
  // The new text is the old one with some lines added.
  const std::size_t size = static_cast<std::size_t>(reader->MySize);
  writer_->Reserve(size + size / 4 + 1024);
  reader_ = std::move(reader);
  return 0;
}

FilePair FilePair::InMemory(std::string path, std::string bytes) {
  FilePair pair;
  pair.reader_ = TTextStream::ReaderFromBytes(std::move(bytes), path);
  pair.writer_ = TTextStream::MemoryWriter(path);
  pair.writer_->CopyEncodingFrom(*pair.reader_);
  pair.path_ = std::move(path);
  return pair;
}

int FilePair::Close(bool keep) {
  if (!IsOpen()) return 0;
  reader_.reset();
  std::unique_ptr<TTextStream> writer = std::move(writer_);
  if (!keep) writer->Discard();
  if (backup_.empty()) return 0;
  if (!keep) {
    writer.reset();
    return RestoreBackup();
  }
  // Within a run the journal syncs many new files at once before their backups go.
  RunJournal* journal = RunJournal::Active();
  if (int err = writer->SaveLike(original_, journal == nullptr); err != 0) {
    writer->Discard();
    writer.reset();
    RestoreBackup();
    return -err;
  }
  writer.reset();
  // Within a run the backup goes once its group is settled.
  if (journal != nullptr) {
    journal->HoldBackup(path_, backup_);
    return 0;
  }
  if (::unlink(backup_.c_str()) != 0) return -errno;
  return 0;
}

int FilePair::RestoreBackup() {
  // rename replaces whatever new file stands under the user's name.
  if (::rename(backup_.c_str(), path_.c_str()) != 0) {
    int err = errno;
    LogRenameFailure(log_, backup_, path_);
    return -err;
  }
  KV_FAULT_POINT("backup renamed back");
  return 0;
}

}  // namespace kv
