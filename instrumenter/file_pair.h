#pragma once
// The reader and writer of one user file that is being rewritten. The file is
// first renamed to its backup name (path + "_SAV") and read from there; the new
// text goes to the file's own name. Closing keeps the new file and deletes the
// backup, or drops the new text and renames the backup back. On every failure
// the user's file ends up under its own name again, unchanged.
#include <sys/stat.h>

#include <memory>
#include <string>

#include "instrumenter/text_stream.h"

namespace kv {

class OpenedSource;
class RunLog;

// path + "_SAV".
std::string BackupName(const std::string& path);

// Open's refusal (as -kNotTextFile) of a file that is not a source text.
inline constexpr int kNotTextFile = 1008;

class FilePair {
 public:
  FilePair() = default;
  FilePair(FilePair&& other) noexcept = default;
  FilePair& operator=(FilePair&& other) noexcept;
  // A pair that was never closed is restored: the user's file comes back as it was.
  ~FilePair();

  // Renames `path` to its backup name, opens a reader there and a writer on
  // `path` with the reader's encoding. Within a run, the run's journal names
  // the file first. Returns 0, or a negative code:
  //   -ELOOP for a symbolic link, -kNotTextFile for a binary: nothing renamed;
  //   -errno of the rename (-EEXIST when the backup name is taken: an older
  //     backup is never overwritten), logged with " --- Break";
  //   -IOResult of the reader (-1006 for UTF-16 big endian, -1007 for an odd
  //     UTF-16 length, -errno when the backup cannot be read), after the
  //     backup was renamed back.
  // Failures of renaming back are logged as "*** " lines. `log` must outlive
  // the open pair.
  // With `source` the file as the caller opened it: the text is read through
  // its descriptor after the rename (the file is not looked up again), going
  // on after the bytes it already read unless the file changed meanwhile.
  // Open closes the descriptor in every case.
  int Open(const std::string& path, RunLog& log, OpenedSource* source = nullptr);

  // A pair on bytes in memory (reader on `bytes`, a memory writer): nothing
  // is renamed, saved or deleted.
  static FilePair InMemory(std::string path, std::string bytes);

  // Frees reader and writer. With `keep` the writer stores the new file (synced,
  // with the old file's owner and permission bits) and the backup is deleted,
  // within a run by the journal once the file's whole group is complete;
  // without it the new text is dropped and the backup renamed back. A failed
  // save restores the backup too. Returns 0 or -errno of the failing step.
  int Close(bool keep);

  bool IsOpen() const { return reader_ != nullptr; }
  TTextStream& Reader() { return *reader_; }
  TTextStream& Writer() { return *writer_; }
  const std::string& Path() const { return path_; }
  // Empty for a pair in memory.
  const std::string& Backup() const { return backup_; }

 private:
  int RestoreBackup();

  std::string path_;
  std::string backup_;
  std::unique_ptr<TTextStream> reader_;
  std::unique_ptr<TTextStream> writer_;
  RunLog* log_ = nullptr;
  // The user's file as it was opened: the new file gets its owner and bits.
  struct stat original_ {};
};

}  // namespace kv
