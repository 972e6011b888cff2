#pragma once
// The lines every instrumenting and cleaning pass reads and writes: the file
// being processed (level 0) and the include files it pulls in (levels 1 to
// 30), each with its own reader and writer, plus one line of read-ahead.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instrumenter/file_pair.h"

namespace kv {

class RunLog;

class LineSource {
 public:
  static constexpr int kMaxLevel = 30;
  // EnterLevel when all include levels are in use; apart from the negated
  // errno values and reader codes that opening a file pair gives.
  static constexpr int kNoFreeLevel = -1031;

  struct Level {
    FilePair files;
    // Full path, as the procedure list names it.
    std::string fileName;
    // Level 0: the file name without directory and extension; include levels:
    // the include name exactly as the directive wrote it.
    std::string unitName;
    // Number, in the written file, of the line last read or written.
    int lineCounter = 0;
    int timeCounter = 1;
    // A line read ahead by PeekLine, with its line end. It belongs to its
    // level, so a line peeked before an include is entered is still read from
    // the including file.
    std::optional<std::string> pushedBack;
    LineEnd pushedBackEnd = LineEnd::Prevailing;
  };

  // Finishes the current include level (level above 0). Called by AtEnd when
  // the include file is used up (keep true) and by FinishFile for levels still
  // open. The include handler installs one that also restores file dates and
  // attributes; it must call CloseLevel.
  using LevelFinisher = std::function<void(LineSource&, bool keep)>;

  // Files still open when the line source goes are restored unchanged (their
  // file pairs see to that).
  explicit LineSource(RunLog& log);
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // Makes `files` level 0 (a file left open before is restored first).
  void StartFile(FilePair files);
  // Closes every open level: include levels through the finisher, then level
  // 0, all with `keep`. A kept file first gets the lines not yet read copied
  // to its writer, so stopping early never cuts a file short. Returns the
  // result of closing level 0 (0 or -errno).
  int FinishFile(bool keep);

  // Reads the next line: the pushed-back one if there is one, else from the
  // current level's reader. Counts it in the current level's line counter.
  // Returns the line's end.
  LineEnd ReadLine(std::string& line);
  // Reads the next line ahead without counting it; a second peek gives the
  // same line. False (and an empty line) when the current reader is at its end.
  bool PeekLine(std::string& line);
  // True when the file being processed (level 0) has no line left. Include
  // levels whose lines are used up are finished on the way.
  bool AtEnd();
  // Writes a line with `end`: a line read is written back with its own end,
  // an added line with the file's prevailing one.
  void WriteLine(std::string_view line, LineEnd end = LineEnd::Prevailing);
  void WriteText(std::string_view text);

  // Opens a new include level on `files`: TIME counter 1, line counter 0.
  // Returns 0, or kNoFreeLevel after restoring `files` unchanged.
  int EnterLevel(FilePair files, std::string unitName);
  // Finishes the current include level through the finisher.
  void FinishLevel(bool keep);
  // What finishing a level does by default: closes its file pair (keeping or
  // restoring the file; a failure is logged) and returns to the level below.
  void CloseLevel(bool keep);
  void SetLevelFinisher(LevelFinisher finisher) { finisher_ = std::move(finisher); }

  bool IsOpen() const { return !levels_.empty(); }
  int CurrentLevel() const { return static_cast<int>(levels_.size()) - 1; }
  Level& Current() { return levels_.back(); }
  Level& At(int level) { return levels_.at(static_cast<std::size_t>(level)); }

 private:
  void CopyRest(Level& level);

  RunLog& log_;
  std::vector<Level> levels_;
  LevelFinisher finisher_;
};

}  // namespace kv
