#pragma once
// Instruments one source file for profiling, line by line: finds the unit
// heading, edits the uses clause, recognises every routine implementation
// with its nested routines, writes entry and exit probes around each body and
// one procedure-list entry per routine, substitutes message-loop and dialog
// calls, and probes initialization and finalization sections. Lines an
// earlier instrumentation inserted are dropped on the way in, so
// instrumenting an instrumented file replaces its probes.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "instrumenter/conditional_evaluator.h"
#include "instrumenter/insertion_removal.h"
#include "instrumenter/instrument_options.h"
#include "instrumenter/keyword_search.h"
#include "instrumenter/line_cleaner.h"

namespace kv {

class IncludeFiles;
class LineSource;
class OpenedSource;
class RunLog;

enum class FileKind { Unit, Program, Package };

// From the upper-cased extension: .DPK package, .DPR or .LPR program, else unit.
FileKind FileKindOf(const std::string& path);

// Results of processing a file.
inline constexpr int kFileDone = 0;
// Not a unit, or a program that is neither main program nor library: the
// file stays as it was.
inline constexpr int kFileLeftAsItWas = 1005;
inline constexpr int kFileRejectedEncoding = 1006;
// Processing was given up (the reason is in the log); the file and its
// include files stay as they were.
inline constexpr int kFileAborted = 1009;
// A read-only file, and write-protected files are not to be processed.
inline constexpr int kFileWriteProtected = 1010;
// The routine numbers ran out in this file: it stays as it was, and the run
// must stop.
inline constexpr int kFileNumberLimit = 1011;

// Rewrites `path` in place through its backup name and appends the
// procedure-list entries of its routines to run.list. The main program is
// read as a program whatever its extension. Returns one of the
// results above or a negative errno-style code of the file pair. With
// `opened` the file as the caller already opened (and perhaps began to read)
// it; its descriptor is used up.
int InstrumentFile(const std::string& path, bool mainProgram, const InstrumentOptions& options,
                   InstrumentRun& run, RunLog& log, OpenedSource* opened = nullptr);

class FileInstrumenter {
 public:
  static constexpr int kMaxRoutineLevel = 30;

  FileInstrumenter(LineSource& source, IncludeFiles& includes, RunLog& log,
                   const InstrumentOptions& options, InstrumentRun& run,
                   std::vector<std::string>& entries);

  // The line source holds the file at level 0. Returns kFileDone,
  // kFileLeftAsItWas or kFileAborted.
  int ProcessFile(FileKind kind, bool mainProgram);

 private:
  struct Line {
    std::string raw;      // as read: what gets written
    LineEnd end = LineEnd::Prevailing;  // as read
    std::string cleaned;  // same length, in the case read
    std::string upper;    // cleaned, upper-cased
    // Holds every letter of `upper` (edits after cleaning only cut or blank
    // it): keyword searches of a line start with it.
    LetterMask letters;
    std::size_t include = std::string::npos;
    // The line began inside a comment opened on an earlier line.
    bool startsInComment = false;
  };
  struct RoutineLevel {
    std::string name;
    std::string klass;  // with its trailing dot, or empty
    int number = 0;
    int line = 0;
    bool generic = false;  // a generic routine, or one nested in it
  };
  struct Listed {
    bool measured = false;
    bool hasClass = false;
    std::string nameKey;
  };
  enum class Section { None, Initialization, Finalization };

  // --- reading and writing (file_instrumenter.cpp)
  bool AtEnd();
  bool ReadInstrumenting(std::string& line, LineEnd& end);
  bool ReadWithoutInsertions(std::string& line, LineEnd& end);
  void DetectTimeLine(const std::string& line);
  void WriteHeaderLines();
  bool CopyNoRegion(std::string& line, LineEnd& end);
  void Clean(Line& line);
  bool ReadLineCleaned(Line& line);
  bool NextLine(Line& line);
  void FollowInclude(const Line& line);
  // A line read, with its own end; text of a line read (or a part of one)
  // with the end given.
  void Write(const Line& line) { Write(line.raw, line.end); }
  void Write(std::string_view text, LineEnd end);
  // An added line: the file's prevailing end.
  void Insert(std::string_view text);
  void CopyRest();
  void Abort(const std::string& logLine);
  int& LineCounter();

  // --- unit-level edits (unit_edits.cpp)
  int FindUnitHeading(std::string& unitName);
  int EditUnitUses();
  int EditProgramUses(bool mainProgram);
  int FinishUsesClause(Line& line, std::size_t usesPos, bool collect, bool doNotDeleteLine);
  void CollectUses(const Line& line, std::size_t from, std::size_t to, bool firstLine);
  int CopyToImplementation(std::optional<Line> first);
  // What follows the place where a uses clause may start.
  enum class UsesPlace { EndOfFile, UsesFollows, AddedBeforeLine, AddedBeforeInclude };
  UsesPlace FindUsesOrAddUsesLine(Line& line, std::size_t& usesPos);
  // What an include file right after "interface" starts with.
  enum class IncludeContent { UsesClause, Declarations, Nothing };
  IncludeContent IncludeContentOf(const std::string& path) const;
  int EditRequiresClause();
  // Wraps Application.Run in the online-window calls. True when it wrote
  // the line itself; else the line holds the wrap (or was left as it is).
  bool WrapRunCall(Line& line);
  bool SubstituteCalls(Line& line);
  // Puts `text` (a directive) into the line at `pos`, the cleaned line kept
  // as long as the line.
  static void InsertInto(Line& line, std::size_t pos, std::string_view text);
  void LogNotSubstituted();

  // --- recognizer (routine_recognizer.cpp)
  int FindNextRoutine(bool program);
  int ScanDeclarationPart(bool& assembler);
  int HeadingTest(const Line& line);
  bool DeclaresWithoutBody(const std::string& upper) const;
  int HeadingBody(const Line& line);
  int SkipTypeDeclaration(Line& line);
  bool StartsStructuredType(const Line& line) const;
  // StartsStructuredType for a line known to hold no record type.
  bool StartsTypeOtherThanRecord(const Line& line) const;
  bool CountBlocks(const Line& line, bool countBegin);
  bool AsmBodyTest(const Line& line);
  void DropLevel() { --openCount_; }

  // --- probes (probe_insertion.cpp)
  void ProcessRoutines(bool program);
  void ProcessRoutine();
  Listed ListRoutine(bool forced);
  void WriteListEntry(bool mark, const std::string& name, const std::string& path, int line);
  bool ActivationMark(int level, const std::string& klass, const std::string& name);
  void AdvanceCounter();
  // The trace messages are written only by post-mortem probes with trace lines.
  std::string EntryProbeFor(int number, bool self, bool assembler, std::string_view traceMessage,
                            bool generic = false) const;
  std::string ExitProbeFor(int number, bool assembler, std::string_view traceMessage,
                           bool generic = false) const;
  bool Tracing() const { return options_.postMortem && options_.traceLines; }
  // "<unit>-<class.><name> - Start" for a routine or user block, when tracing.
  std::string LevelTrace(const RoutineLevel& level, std::string_view suffix) const;
  // "<unit>-<section> - Start" for a unit section, when tracing.
  std::string SectionTrace(std::string_view section, std::string_view suffix) const;
  bool WalkBody(bool substitutions, Line& finalLine, std::size_t& endPos);
  // Writes the line whose body keyword ends before `keywordEnd`, with the
  // entry probe after the keyword.
  void WriteWithEntryProbe(const Line& line, std::size_t keywordEnd, const std::string& entryProbe);
  void WriteFinalEnd(const Line& finalLine, std::size_t endPos, const std::string* exitProbe,
                     bool substitutions, bool assembler = false);

  // --- initialization and finalization (section_passes.cpp)
  enum class FirstLineClass { F, S, E, Z, B1, B2, K, M, EndOfFile };
  FirstLineClass ClassifyFirstLine(Line& line);
  // Lists the section and writes its entry probe, or hands it to `entryProbe`.
  int OpenSection(Section section, int sectionLine, std::string* entryProbe = nullptr);
  void InitializationPass(int sectionLine);
  void FinalizationPass(int sectionLine);

  LineSource& source_;
  IncludeFiles& includes_;
  RunLog& log_;
  const InstrumentOptions& options_;
  InstrumentRun& run_;
  // Procedure-list entries of this file; they reach the list only when the
  // file is kept.
  std::vector<std::string>& entries_;
  InsertionRemover remover_;
  InterfaceNames names_;
  std::string stampText_;
  LineCleaner cleaner_;
  ConditionalEvaluator evaluator_;

  std::array<RoutineLevel, kMaxRoutineLevel + 1> stack_{};
  int openCount_ = 0;
  int blockDepth_ = 0;
  // Conditional nesting where the routine search began.
  int routineSearchDepth_ = 0;
  bool sectionFlag_ = false;
  // A line read and cleaned that is to be read once more.
  std::optional<Line> unread_;
  std::size_t firstBeginPos_ = std::string::npos;
  // The end on the last counted line that brings the block depth to 0.
  std::size_t finalEndPos_ = std::string::npos;
  // CountBlocks' keywords of a line: position and +1 or -1.
  std::vector<std::pair<std::size_t, int>> blockEvents_;
  std::size_t headingKeywordPos_ = 0;
  std::size_t asmPos_ = std::string::npos;
  // Where the keyword of a section's first line (class B1, B2) ends.
  std::size_t sectionKeywordEnd_ = 0;
  Line body_;
  // CountBlocks' copy of a line, kept so body lines do not allocate.
  std::string blockWork_;
  // Routines of this file listed so far, by upper-cased qualified name: the
  // overload suffix of the next one of a name.
  std::unordered_map<std::string, int> duplicates_;
  bool pendingActivation_ = false;
  int activationLevel_ = 0;
  int openBlocks_ = 0;
  bool initializationStarted_ = false;
  bool libraryFlag_ = false;
  std::array<bool, 31> headerDue_{};
  bool aborted_ = false;
  bool stopped_ = false;
};

}  // namespace kv
