#pragma once
// Include files are instrumented as part of the file that includes them: each
// one becomes a new level of the line source, rewritten through its own
// backup name. The rewritten include files are kept or restored together with
// the including file, so a file that is left unchanged leaves its includes
// unchanged too.
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "instrumenter/file_pair.h"

namespace kv {

class LineSource;
class RunLog;
struct InstrumentOptions;

// What the pass does to the files; it decides where kept dates go.
enum class IncludePass { Instrumenting, Cleaning };

class IncludeFiles {
 public:
  IncludeFiles(LineSource& source, RunLog& log, const InstrumentOptions& options, IncludePass pass);
  ~IncludeFiles();
  IncludeFiles(const IncludeFiles&) = delete;
  IncludeFiles& operator=(const IncludeFiles&) = delete;

  // The directory of the file being processed (level 0).
  void StartFile(std::string directory);
  // Opens the include file `derName` as a new level. Returns 0, or -1 when it
  // was not opened (not found, write-protected, or the rename failed); the
  // including file then goes on as it is.
  int StarteIncDatei(const std::string& derName);
  // Keeps or restores every include file finished since StartFile. Returns 0
  // or the first error.
  int FinishFile(bool keep);
  // Cleaning: the TIME counter found in the current include file's header
  // (the number of instrumentations its date went forward by).
  void NoteTimeCounter(int counter);

  // Where `derName` is found, or empty. `shortLog` tells whether the log may
  // show the name as written.
  std::string Locate(const std::string& derName, bool& shortLog) const;

 private:
  struct Opened {
    FilePair files;
    std::string path;
    bool readOnlyRemoved = false;
    bool hasTime = false;
    std::timespec modified{};
    int timeCounter = 0;
  };
  void Finish(bool keep);
  void RestoreAttributes(const Opened& opened, bool kept);

  LineSource& source_;
  RunLog& log_;
  const InstrumentOptions& options_;
  const IncludePass pass_;
  std::string directory_;
  // Per open level (index = level - 1), then moved to finished_.
  std::vector<Opened> open_;
  std::vector<Opened> finished_;
  // Upper-cased file name -> name on disk, per directory looked through.
  mutable std::unordered_map<std::string, std::unordered_map<std::string, std::string>>
      directoryNames_;
};

}  // namespace kv
