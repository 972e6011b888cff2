// Entry and exit probes around routine bodies, the procedure-list entries,
// and the walk through a body up to its final end.
#include <algorithm>

#include "common/ascii_text.h"
#include "common/run_texts.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/line_comments.h"
#include "instrumenter/line_source.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

constexpr std::size_t npos = std::string::npos;

}  // namespace

std::string FileInstrumenter::EntryProbeFor(int number, bool self, bool assembler,
                                            std::string_view traceMessage, bool generic) const {
  const ProbeNaming naming = generic ? ProbeNaming::Prefixed : ProbeNaming::UnitQualified;
  if (options_.postMortem) return PostMortemEntryProbe(names_.probePrefix, number, traceMessage, naming);
  return EntryProbe(names_.probePrefix, number, stampText_, self, assembler, naming);
}

std::string FileInstrumenter::ExitProbeFor(int number, bool assembler, std::string_view traceMessage,
                                           bool generic) const {
  const ProbeNaming naming = generic ? ProbeNaming::Prefixed : ProbeNaming::UnitQualified;
  if (options_.postMortem) return PostMortemExitProbe(names_.probePrefix, number, traceMessage, naming);
  return ExitProbe(names_.probePrefix, number, assembler, naming);
}

std::string FileInstrumenter::LevelTrace(const RoutineLevel& level, std::string_view suffix) const {
  if (!Tracing()) return {};
  return source_.Current().unitName + "-" + level.klass + level.name + std::string(suffix);
}

std::string FileInstrumenter::SectionTrace(std::string_view section, std::string_view suffix) const {
  if (!Tracing()) return {};
  return source_.Current().unitName + "-" + std::string(section) + std::string(suffix);
}

void FileInstrumenter::AdvanceCounter() {
  run_.routineCounter += run_.countingDown ? -1 : 1;
  ++run_.instrumentedCount;
}

void FileInstrumenter::ProcessRoutines(bool program) {
  routineSearchDepth_ = evaluator_.Depth();
  while (!aborted_ && FindNextRoutine(program) == 1) ProcessRoutine();
}

bool FileInstrumenter::ActivationMark(int level, const std::string& klass, const std::string& name) {
  if (pendingActivation_ && activationLevel_ == level) {
    pendingActivation_ = false;
    return true;
  }
  if (run_.previous.Empty()) return false;
  return run_.previous.Marked(source_.Current().unitName, klass, name);
}

void FileInstrumenter::WriteListEntry(bool mark, const std::string& name, const std::string& path,
                                      int line) {
  entries_.push_back((mark ? "+" : "") + std::to_string(run_.routineCounter) + "," + name + ";" +
                     path + ";" + std::to_string(line));
}

FileInstrumenter::Listed FileInstrumenter::ListRoutine(bool forced) {
  const int level = openCount_;
  RoutineLevel& r = stack_[level];
  r.number = run_.routineCounter;
  Listed listed;
  listed.measured = level == 0 || options_.localProcedures || forced;
  listed.hasClass = !r.klass.empty();
  const bool mark = ActivationMark(level, r.klass, stack_[0].name);
  const std::string& unit = source_.Current().unitName;
  const std::string name = unit + "-" + r.klass + stack_[0].name;
  listed.nameKey = ToUpperAscii(name);
  if (!listed.measured) return listed;
  if (run_.PastNumberLimit()) {
    run_.numbersRanOut = true;
    return listed;
  }
  std::string entry = name;
  const auto earlier = duplicates_.find(listed.nameKey);
  if (earlier != duplicates_.end()) entry += "#" + std::to_string(earlier->second + 1);
  if (level > 0) {
    entry += "(";
    for (int i = 1; i <= level; ++i) entry += (i > 1 ? "-" : "") + stack_[i].name;
    entry += ")";
  }
  WriteListEntry(mark, entry, source_.Current().fileName, r.line);
  return listed;
}

void FileInstrumenter::ProcessRoutine() {
  blockDepth_ = 0;
  bool assembler = false;
  int result;
  for (;;) {
    result = ScanDeclarationPart(assembler);
    if (result != 4) break;
    ProcessRoutine();
    if (aborted_) return;
    blockDepth_ = 0;
  }
  if (result != 1 && result != 2) {
    if (result == 0 && !aborted_) {
      // End of file inside a declaration part: the lines read so far are written.
      DropLevel();
    }
    return;
  }
  DropLevel();  // this routine's level is current now
  const int level = openCount_;
  const Line body = body_;
  const std::size_t b = firstBeginPos_;
  std::size_t keywordEnd = b + (result == 2 ? 3 : 5);
  if (result == 2 && keywordEnd < body.raw.size() && body.raw[keywordEnd] == ';') ++keywordEnd;
  const Listed listed = ListRoutine(false);
  const int number = stack_[level].number;
  // Post-mortem assembler routines are listed but get no probes.
  const bool probed = listed.measured && !(assembler && options_.postMortem);
  // Post mortem leaves the calls in the body as they are.
  const bool substitutions = !options_.postMortem;
  if (probed) {
    const std::string entryProbe =
        EntryProbeFor(number, listed.hasClass, assembler, LevelTrace(stack_[level], " - Start"),
                      stack_[level].generic);
    WriteWithEntryProbe(body, keywordEnd, entryProbe);
  } else {
    Write(body);
  }

  Line finalLine;
  std::size_t endPos = npos;
  if (!WalkBody(substitutions, finalLine, endPos)) {
    if (!aborted_) {
      Abort("*** " + Localised(run_text::kNoEndFor) + " " + stack_[level].klass + stack_[level].name + " " +
            Localised(run_text::kIn) + " " + source_.Current().fileName + ": " +
            Localised(run_text::kFileLeftUnchanged));
    }
    return;
  }
  const std::string exitProbe =
      ExitProbeFor(number, assembler, LevelTrace(stack_[level], " - End"), stack_[level].generic);
  WriteFinalEnd(finalLine, endPos, probed ? &exitProbe : nullptr, substitutions, assembler);
  if (listed.measured) {
    if (level == 0) ++duplicates_[listed.nameKey];
    AdvanceCounter();
  }
}

void FileInstrumenter::WriteWithEntryProbe(const Line& line, std::size_t keywordEnd,
                                           const std::string& entryProbe) {
  if (OnlyClosedComments(std::string_view(line.raw).substr(std::min(keywordEnd, line.raw.size())))) {
    // Nothing but a comment after the keyword: the probe on the next line.
    Write(line);
    Insert(entryProbe);
    return;
  }
  // Statements, a directive or a comment running on after the keyword: the
  // probe goes into the line right after it. Every statement of the routine
  // then runs inside the probes (a goto on the begin line cannot jump into
  // the inserted try block), and cleaning cuts the probe out again.
  Write(line.raw.substr(0, keywordEnd) + entryProbe + line.raw.substr(keywordEnd), line.end);
}

void FileInstrumenter::WriteFinalEnd(const Line& finalLine, std::size_t e,
                                     const std::string* exitProbe, bool substitutions, bool assembler) {
  const std::string& raw = finalLine.raw;
  const bool textBefore = e != npos && e <= raw.size() &&
                          !std::all_of(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(e), IsBlankChar);
  if (!textBefore) {
    if (exitProbe) Insert(*exitProbe);
    Write(finalLine);
    return;
  }
  // Calls before the final end are substituted as on any other line of the
  // body. The exit probe goes into the line right before the end, so a label
  // or statements before it stay inside the try block, and the line stays
  // one line.
  Line head;
  head.raw = raw.substr(0, e);
  head.cleaned = finalLine.cleaned.substr(0, e);
  head.upper = finalLine.upper.substr(0, e);
  head.letters = LetterMask(head.upper);
  head.startsInComment = finalLine.startsInComment;
  if (substitutions) SubstituteCalls(head);
  std::string probe = exitProbe ? *exitProbe : std::string();
  const std::string_view before = TrimBlanks(std::string_view(head.cleaned));
  if (assembler && exitProbe && !before.empty() && before.back() != ';') {
    // An instruction of its own needs a separator after the one before it.
    probe = AssemblerExitAfterInstruction(probe);
  }
  Write(head.raw + probe + raw.substr(e), finalLine.end);
}

bool FileInstrumenter::WalkBody(bool substitutions, Line& finalLine, std::size_t& endPos) {
  const int level0 = openCount_;
  const bool blocksAllowed = !initializationStarted_ && (level0 == 0 || options_.localProcedures);
  Line line;
  while (ReadLineCleaned(line)) {
    if (blocksAllowed && line.raw.find("//") != npos) {
      if (ContainsIgnoringAsciiCase(line.raw, "//PROFILE-BEGIN")) {
        if (openCount_ + 1 > kMaxRoutineLevel) {
          Abort("*** " + Localised(run_text::kBlocksTooDeep) + " " + std::to_string(kMaxRoutineLevel + 1) +
                " " + Localised(run_text::kLevelsIn) + " " + source_.Current().fileName + ": " +
                Localised(run_text::kFileLeftUnchanged));
          return false;
        }
        ++openBlocks_;
        ++openCount_;
        RoutineLevel& block = stack_[openCount_];
        block.klass = stack_[openCount_ - 1].klass;
        block.generic = stack_[openCount_ - 1].generic;
        const std::size_t colon = line.raw.find(':');
        block.name = colon == npos ? line.raw : line.raw.substr(colon + 1, 1023);
        block.line = LineCounter();
        AdvanceCounter();
        const Listed listed = ListRoutine(true);
        Write(line);
        Insert(EntryProbeFor(block.number, listed.hasClass, false, LevelTrace(block, " - Start"),
                             block.generic));
        continue;
      }
      if (openBlocks_ > 0 && ContainsIgnoringAsciiCase(line.raw, "//PROFILE-END")) {
        --openBlocks_;
        Write(line);
        Insert(ExitProbeFor(stack_[openCount_].number, false, LevelTrace(stack_[openCount_], " - End"),
                            stack_[openCount_].generic));
        stack_[openCount_].klass.clear();
        --openCount_;
        continue;
      }
    }
    if (line.include != npos) {
      FollowInclude(line);
      continue;
    }
    if (SkipTypeDeclaration(line) == 1) continue;
    if (line.cleaned.size() > 2) {
      if (substitutions && WrapRunCall(line)) continue;
      CountBlocks(line, true);
      // Not on the routine's final line: the profiled copy of the line would
      // carry the final end in front of the exit probe.
      if (substitutions && blockDepth_ > 0) SubstituteCalls(line);
      if (blockDepth_ <= 0) {
        if (openBlocks_ == 0) {
          finalLine = line;
          endPos = finalEndPos_;
          return true;
        }
        Write(line);
        log_.CountWarning();
        log_.AddLine("   *** " + Localised(run_text::kProfileEndMissing) + " " + stack_[level0].klass +
                     stack_[level0].name);
        log_.AddLine("   *** " + Localised(run_text::kUnitAborted));
        // The probes would stay unbalanced and the unit would no longer
        // compile with PROFILE: the file is left as it was.
        aborted_ = true;
        return false;
      }
    }
    Write(line);
  }
  return false;
}

}  // namespace kv
