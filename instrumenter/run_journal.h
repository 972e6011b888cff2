#pragma once
// The journal of a run: a small file in the output directory that names every
// user file the run is rewriting and how far it got, written before the file
// is touched. A run killed at any moment is put right by the next run from the
// journal alone: a group of files not yet settled goes back to its backups, a
// settled one loses them, and the temporaries the run wrote go.
//
// The journal is synced before the first rename. The files of a group are
// written without waiting for the disk; settling a group syncs their file
// systems once, syncs "commit", and only then deletes their backups, so
// that a backup never goes before its new file is on the disk.
//
// Lines (paths last, with "%", CR and LF escaped):
//   korvantis-journal <pid>        the writer; its temporaries are path.kvtmp<pid>
//   renamed <dev> <ino> <mode> <path>  path is about to become path_SAV
//   commit                         every kept file of the group is complete (synced)
//   done                           the group's backups are gone or restored
//   temporary <path>               a scratch file that may be left behind
#include <sys/stat.h>

#include <string>
#include <vector>

namespace kv {

class RunLog;

class RunJournal {
 public:
  static std::string PathIn(const std::string& directory);

  RunJournal() = default;
  // Removes the journal of a run that went to its end.
  ~RunJournal();
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;

  // Puts right what the run that left a journal in `directory` did not finish,
  // logging each file put back; the journal goes afterwards. Returns the
  // number of user files put back or completed, or -errno when the journal
  // cannot be read (it is then kept).
  static int Recover(const std::string& directory, RunLog& log);

  // Creates the journal in `directory` and makes it the active one. Returns 0
  // or the errno value of the failure.
  int Create(const std::string& directory);
  // The journal files are rewritten under, or null outside a run.
  static RunJournal* Active();

  // Before `path` (the file `file`, with the mode it had before the run) is
  // renamed to its backup name. Returns 0 or the errno value of the failure
  // (then nothing may be renamed).
  int NoteRenamed(const std::string& path, const struct stat& file);
  // The backup of a kept file (`path` is new and complete, not yet synced)
  // waits until its group is settled.
  void HoldBackup(const std::string& path, const std::string& backup);
  // Whether `backup` waits: its file is being rewritten a second time.
  bool Holds(const std::string& backup) const;
  // One file of the run (with its include files) is done; every so many
  // files the group is settled.
  int FileDone();
  // Settles the group: the new files reach the disk, "commit" is synced
  // (when more than one file was kept), and the held backups are deleted.
  // Returns 0 or the first errno value.
  int EndGroup();
  // A scratch file the run is about to create.
  void NoteTemporary(const std::string& path);
  // The run went to its end: the journal goes.
  void Close();

 private:
  int Append(const std::string& line, bool sync);

  struct Held {
    std::string path;
    std::string backup;
  };

  int fd_ = -1;
  std::string path_;
  bool groupOpen_ = false;
  int filesInGroup_ = 0;
  std::vector<Held> held_;
};

}  // namespace kv
