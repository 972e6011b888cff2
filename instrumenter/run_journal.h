#pragma once
// The journal of a run: a small file in the output directory that names every
// user file the run is rewriting and how far it got, written before the file
// is touched. A run killed at any moment is put right by the next run from the
// journal alone: a file group not yet complete goes back to its backups, a
// complete one loses them, and the temporaries the run wrote go.
//
// Lines (paths last, with "%", CR and LF escaped):
//   korvantis-journal <pid>        the writer; its temporaries are path.kvtmp<pid>
//   renamed <dev> <ino> <mode> <path>  path is about to become path_SAV (synced first)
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
  // The backup of a kept file waits until the whole group is complete.
  void HoldBackup(const std::string& backup) { held_.push_back(backup); }
  // A group ends: when more than one file was kept, "commit" is synced; then
  // the held backups are deleted. Returns 0 or the first errno value.
  int EndGroup();
  // A scratch file the run is about to create.
  void NoteTemporary(const std::string& path);
  // The run went to its end: the journal goes.
  void Close();

 private:
  int Append(const std::string& line, bool sync);

  int fd_ = -1;
  std::string path_;
  bool groupOpen_ = false;
  std::vector<std::string> held_;
};

}  // namespace kv
