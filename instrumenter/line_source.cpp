/*
 * Keeps a stack of levels: StartFile pushes level 0, EnterLevel pushes include levels up to
 * kMaxLevel, and AtEnd, FinishLevel and FinishFile pop them through the installed finisher,
 * falling back to CloseLevel. Each level has one optional read-ahead line that ReadLine takes
 * before its reader. Keeping a file means copying its unread lines, the pushed-back one first, to
 * its writer before it is closed.
 */
#include "instrumenter/line_source.h"

#include <filesystem>

#include "common/run_texts.h"
#include "instrumenter/run_log.h"

namespace kv {

LineSource::LineSource(RunLog& log) : log_(log) {
  // References to levels stay valid while include levels come and go.
  levels_.reserve(kMaxLevel + 1);
}

void LineSource::StartFile(FilePair files) {
  if (IsOpen()) FinishFile(false);
  Level level;
  level.fileName = files.Path();
  level.unitName = std::filesystem::path(level.fileName).stem().string();
  level.files = std::move(files);
  levels_.push_back(std::move(level));
}

int LineSource::FinishFile(bool keep) {
  if (!IsOpen()) return 0;
  // Include levels are finished from the top down; with keep, each first has its unread tail
  // copied, so no included file is written short.
  while (CurrentLevel() > 0) {
    if (keep) CopyRest(Current());
    FinishLevel(keep);
  }
  if (keep) CopyRest(Current());
  int result = Current().files.Close(keep);
  levels_.clear();
  return result;
}

void LineSource::CopyRest(Level& level) {
  // The peeked line comes before everything still in the reader, so it must be written first.
  if (level.pushedBack) {
    level.files.Writer().WriteLine(*level.pushedBack, level.pushedBackEnd);
    level.pushedBack.reset();
  }
  std::string line;
  TTextStream& reader = level.files.Reader();
  while (!reader.Eof()) {
    reader.ReadLn(line);
    level.files.Writer().WriteLine(line, reader.LastLineEnd());
  }
}

LineEnd LineSource::ReadLine(std::string& line) {
  Level& level = Current();
  LineEnd end;
  if (level.pushedBack) {
    line = std::move(*level.pushedBack);
    level.pushedBack.reset();
    end = level.pushedBackEnd;
  } else {
    level.files.Reader().ReadLn(line);
    end = level.files.Reader().LastLineEnd();
  }
  // A pushed-back line is counted here too, because PeekLine left it uncounted.
  ++level.lineCounter;
  return end;
}

bool LineSource::PeekLine(std::string& line) {
  Level& level = Current();
  if (!level.pushedBack) {
    TTextStream& reader = level.files.Reader();
    if (reader.Eof()) {
      line.clear();
      return false;
    }
    level.pushedBack.emplace();
    reader.ReadLn(*level.pushedBack);
    level.pushedBackEnd = reader.LastLineEnd();
  }
  line = *level.pushedBack;
  return true;
}

bool LineSource::AtEnd() {
  while (IsOpen()) {
    Level& level = Current();
    // Finishing a used-up include returns to the including level, and the loop then tests that
    // level in turn.
    if (level.pushedBack || !level.files.Reader().Eof()) return false;
    if (CurrentLevel() == 0) return true;
    FinishLevel(true);
  }
  return true;
}

void LineSource::WriteLine(std::string_view line, LineEnd end) {
  Current().files.Writer().WriteLine(line, end);
}

void LineSource::WriteText(std::string_view text) { Current().files.Writer().WriteStr(text); }

int LineSource::EnterLevel(FilePair files, std::string unitName) {
  if (!IsOpen() || CurrentLevel() >= kMaxLevel) {
    // A refused level closes its pair without keeping, restoring the file unchanged.
    files.Close(false);
    return kNoFreeLevel;
  }
  Level level;
  level.fileName = files.Path();
  level.unitName = std::move(unitName);
  level.files = std::move(files);
  levels_.push_back(std::move(level));
  return 0;
}

void LineSource::FinishLevel(bool keep) {
  int level = CurrentLevel();
  if (level <= 0) return;
  if (finisher_) finisher_(*this, keep);
  // A finisher that left the level open would stall AtEnd for ever.
  if (CurrentLevel() == level) CloseLevel(keep);
}

void LineSource::CloseLevel(bool keep) {
  if (CurrentLevel() <= 0) return;
  Level& level = Current();
  // The level is popped even when closing fails; the error only reaches the log.
  if (int err = level.files.Close(keep); err != 0) {
    log_.AddLine("*** " + Localised(run_text::kError) + " " + std::to_string(err) + " " +
                 Localised(run_text::kErrorAt) + " " + level.fileName);
  }
  levels_.pop_back();
}

}  // namespace kv
