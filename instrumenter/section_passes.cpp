// Initialization and finalization sections are probed as if they were
// routines named INITIALIZATION and FINALIZATION.
#include <algorithm>

#include "common/ascii_text.h"
#include "common/run_texts.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/keyword_search.h"
#include "instrumenter/line_source.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

constexpr std::size_t npos = std::string::npos;

// True also for empty text, so an empty prefix or tail counts as blank.
bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankChar);
}

bool HoldsFinalization(const std::string& upper) {
  return FindKeyword(upper, "FINALIZATION", SearchStyle::Plain, BoundaryRule::B) != npos;
}

}  // namespace

// Skips to the first line with text or a conditional directive, following includes and writing
// blank lines through. It then sorts that line: a FINALIZATION keyword first, then a line under
// three characters or one CountBlocks rejects, then by blockDepth_, and for a positive depth by
// firstBeginPos_ and the text around it.
FileInstrumenter::FirstLineClass FileInstrumenter::ClassifyFirstLine(Line& line) {
  for (;;) {
    if (!ReadLineCleaned(line)) return FirstLineClass::EndOfFile;
    if (line.include != npos) {
      FollowInclude(line);
      continue;
    }
    // A conditional directive is a line of its own: the probe goes before it.
    if (IsBlankText(line.cleaned) && line.raw.find("{$IF") == npos) {
      Write(line);
      continue;
    }
    break;
  }
  if (HoldsFinalization(line.upper)) return FirstLineClass::F;
  if (line.cleaned.size() < 3 || !CountBlocks(line, true)) return FirstLineClass::S;
  if (blockDepth_ < 0) return FirstLineClass::E;
  if (blockDepth_ == 0) return FirstLineClass::Z;
  const std::size_t b = firstBeginPos_;
  if (b == npos) return FirstLineClass::K;
  if (!IsBlankText(std::string_view(line.cleaned).substr(0, b))) return FirstLineClass::M;
  // The keyword at firstBeginPos_ is ASM (3 letters) or otherwise taken as BEGIN (5). So in "
  // begin x := 1;" the keyword ends at 7 and the tail is not blank, giving B2.
  const std::size_t keywordEnd = b + (line.upper.compare(b, 3, "ASM") == 0 ? 3 : 5);
  sectionKeywordEnd_ = keywordEnd;
  if (IsBlankText(std::string_view(line.cleaned).substr(keywordEnd))) return FirstLineClass::B1;
  return FirstLineClass::B2;
}

// Takes the next routine number, records the section's entry unless numbers ran out, and hands the
// entry probe back through `entryProbe` or inserts it at once. The returned number is needed later
// for the matching exit probe.
int FileInstrumenter::OpenSection(Section section, int sectionLine, std::string* entryProbe) {
  const bool init = section == Section::Initialization;
  const std::string name = init ? "INITIALIZATION" : "FINALIZATION";
  const int number = run_.routineCounter;
  const bool mark = ActivationMark(openCount_, std::string(), name);
  if (run_.PastNumberLimit()) {
    run_.numbersRanOut = true;
  } else {
    entries_.push_back((mark ? "+" : "") + std::to_string(number) + "," +
                       source_.Current().unitName + "-" + name + ";" +
                       source_.Current().fileName + ";" + std::to_string(sectionLine));
  }
  // The counter advances and the probe is made even when no entry was recorded.
  AdvanceCounter();
  std::string probe = EntryProbeFor(number, false, false, SectionTrace(init ? "INITIALIZE" : "FINALIZE", " - Start"));
  if (entryProbe) *entryProbe = std::move(probe);
  else Insert(probe);
  return number;
}

// blockDepth_ starts at 0 so ClassifyFirstLine counts only the first line's own blocks. From the
// loop on it is 1, and a count falling to 0 or below is handled as the unit's final end.
void FileInstrumenter::InitializationPass(int sectionLine) {
  initializationStarted_ = true;  // no user blocks from here on
  blockDepth_ = 0;
  Line line;
  const FirstLineClass kind = ClassifyFirstLine(line);
  int number = 0;
  bool exitDue = false;
  Line finalLine;
  std::size_t endPos = npos;
  // On a body without an end, the error is reported unless the run already aborted, and the pass
  // stops.
  auto walk = [&]() {
    if (WalkBody(false, finalLine, endPos)) return true;
    if (!aborted_)
      Abort("*** " + Localised(run_text::kNoEndInitialization) + " " + source_.Current().fileName + ": " +
            Localised(run_text::kFileLeftUnchanged));
    return false;
  };
  switch (kind) {
    case FirstLineClass::EndOfFile:
      return;
    case FirstLineClass::F:
      Write(line);
      FinalizationPass(LineCounter());
      return;
    case FirstLineClass::S:
      number = OpenSection(Section::Initialization, sectionLine);
      Write(line);
      // The exit probe is owed until a FINALIZATION line or the final end is reached below.
      exitDue = true;
      break;
    case FirstLineClass::B1:
    case FirstLineClass::B2: {
      std::string entryProbe;
      number = OpenSection(Section::Initialization, sectionLine, &entryProbe);
      WriteWithEntryProbe(line, sectionKeywordEnd_, entryProbe);
      if (!walk()) return;
      const std::string exitProbe = ExitProbeFor(number, false, SectionTrace("INITALIZE", " - End"));
      WriteFinalEnd(finalLine, endPos, &exitProbe, false);
      break;
    }
    case FirstLineClass::K:
    case FirstLineClass::M:
      number = OpenSection(Section::Initialization, sectionLine);
      Write(line);
      if (!walk()) return;
      Write(finalLine);
      // M writes its exit probe right after the walked body; K leaves it owed to the loop below.
      if (kind == FirstLineClass::M) Insert(ExitProbeFor(number, false, SectionTrace("INITALIZE", " - End")));
      else exitDue = true;
      break;
    case FirstLineClass::Z:
      Write(line);
      break;
    case FirstLineClass::E:
      Write(line);
      return;
  }
  // The rest of the section, up to "finalization" or the unit's final end.
  blockDepth_ = 1;
  while (NextLine(line)) {
    // A FINALIZATION line ends the initialization: an owed exit probe goes before it, then the
    // finalization pass takes over.
    if (HoldsFinalization(line.upper)) {
      if (exitDue) Insert(ExitProbeFor(number, false, SectionTrace("INITALIZE", " - End")));
      Write(line);
      FinalizationPass(LineCounter());
      return;
    }
    // Lines of two characters or fewer are written without counting blocks.
    if (line.cleaned.size() > 2) {
      CountBlocks(line, true);
      if (blockDepth_ <= 0) {
        const std::string exitProbe = ExitProbeFor(number, false, SectionTrace("INITALIZE", " - End"));
        WriteFinalEnd(line, finalEndPos_, exitDue ? &exitProbe : nullptr, false);
        return;
      }
    }
    Write(line);
  }
}

void FileInstrumenter::FinalizationPass(int sectionLine) {
  initializationStarted_ = true;
  blockDepth_ = 0;
  Line line;
  const FirstLineClass kind = ClassifyFirstLine(line);
  // Depth 0 only for classifying the first line, then 1 for the walk, as in InitializationPass.
  blockDepth_ = 1;
  Line finalLine;
  std::size_t endPos = npos;
  auto walk = [&]() {
    if (WalkBody(false, finalLine, endPos)) return true;
    if (!aborted_)
      Abort("*** " + Localised(run_text::kNoEndFinalization) + " " + source_.Current().fileName + ": " +
            Localised(run_text::kFileLeftUnchanged));
    return false;
  };
  int number = 0;
  switch (kind) {
    case FirstLineClass::EndOfFile:
      return;
    case FirstLineClass::S:
    case FirstLineClass::B1:
    case FirstLineClass::B2: {
      if (kind == FirstLineClass::S) {
        number = OpenSection(Section::Finalization, sectionLine);
        Write(line);
      } else {
        std::string entryProbe;
        number = OpenSection(Section::Finalization, sectionLine, &entryProbe);
        WriteWithEntryProbe(line, sectionKeywordEnd_, entryProbe);
      }
      if (!walk()) return;
      const std::string exitProbe = ExitProbeFor(number, false, SectionTrace("FINALIZE", " - End"));
      WriteFinalEnd(finalLine, endPos, &exitProbe, false);
      return;
    }
    case FirstLineClass::K:
    case FirstLineClass::M:
      number = OpenSection(Section::Finalization, sectionLine);
      Write(line);
      if (!walk()) return;
      Write(finalLine);
      Insert(ExitProbeFor(number, false, SectionTrace("FINALIZE", " - End")));
      return;
    // For these classes no number, entry or probe is made; the line is written as it is.
    case FirstLineClass::F:
    case FirstLineClass::Z:
    case FirstLineClass::E:
      Write(line);
      return;
  }
}

}  // namespace kv
