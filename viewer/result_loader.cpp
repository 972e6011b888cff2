#include "viewer/result_loader.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/line_reader.h"
#include "platform/huge_pages.h"
#include "viewer/field_cursor.h"
#include "viewer/history_file.h"
#include "viewer/load_texts.h"
#include "viewer/method_filters.h"
#include "viewer/method_line.h"
#include "viewer/name_order.h"
#include "viewer/rankings.h"
#include "viewer/saturating.h"

namespace kv {

std::string SiblingFile(const std::string& resultFile, const std::string& newEnding) {
  std::size_t keep = resultFile.size() >= newEnding.size() ? resultFile.size() - newEnding.size() : 0;
  return resultFile.substr(0, keep) + newEnding;
}

// The status text of a file that could not be read to its end.
std::string ReadFailureText(const std::string& path, const LineFileReader& file) {
  const std::string name = std::filesystem::path(path).filename().string();
  switch (file.Error()) {
    case EINVAL:
      return " Error, " + name + " is not a regular file";
    case E2BIG:
      return " Error in " + name + ", line " + std::to_string(file.LineNumber() + 1) + ": longer than " +
             std::to_string(kMaxResultLineBytes) + " bytes";
    case ENOENT:
      return " Error, file " + name + " is missing";
    default:
      return " Error reading " + name + ": " + std::strerror(file.Error());
  }
}

std::string LoadErrorPanelText(int code) {
  switch (code) {
    case kLoadEmpty:
      return " File empty";
    case kLoadOldVersion:
      return " Error, result file from version < 13.0";
    case kLoadHeaderLocked:
      return " File opened by testee, try later";
    default:
      return " Error at file access";
  }
}

namespace {

std::size_t Utf8Length(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// At least `wanted` ';' in the line; stops counting there (lines can be long).
bool HasSeparators(std::string_view line, int wanted) {
  for (char c : line) {
    if (c == ';' && --wanted == 0) return true;
  }
  return false;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The status text of a line whose field `field` (1-based) is not what the
// format says.
std::string LineErrorText(const std::string& path, std::size_t line, int field, std::string_view problem) {
  std::string text = " Error in " + FileNameOf(path) + ", line " + std::to_string(line);
  if (field > 0) text += ", field " + std::to_string(field);
  return text + ": " + std::string(problem);
}

// First field of a header line without its marks: '+' unequal time stamps,
// '-' the program contains threads.
struct HeaderRun {
  int64_t run = 0;
  bool stampMismatch = false;
  bool threads = false;
};

bool ParseHeaderRun(std::string_view line, HeaderRun& out) {
  std::string_view field = line.substr(0, line.find(';'));
  out = {};
  while (!field.empty() && (field.front() == '+' || field.front() == '-')) {
    (field.front() == '+' ? out.stampMismatch : out.threads) = true;
    field.remove_prefix(1);
  }
  auto run = ParseInt64(field);
  if (!run || *run < 0 || *run > INT32_MAX) return false;
  out.run = *run;
  return true;
}

bool Emulating(const LoadSettings& s) { return s.CorrMHZ != 0 || s.CorrConst != 0; }

class Loader {
 public:
  Loader(RunModel& model, LoadNotifier& notifier, int& requested, bool cycleMode, bool firstLoad,
         bool backwards)
      : m_(model), n_(notifier), requested_(requested), cycleMode_(cycleMode),
        firstLoad_(firstLoad), backwards_(backwards) {}

  int Run() {
    Reset();
    tx2_ = SiblingFile(m_.settings.FDateiPfad, "2");
    tx3_ = SiblingFile(m_.settings.FDateiPfad, "3");
    {
      LineFileReader header(tx2_, std::size_t{1} << 16, kResultFileLimits);
      if (header.Error() == EINVAL || header.Error() == EISDIR)
        return Fail(kLoadFileError, ReadFailureText(tx2_, header));
      if (header.Error() != 0) return Fail(kLoadHeaderLocked);
      if (header.SizeAtOpen() <= 9) return Fail(kLoadEmpty);
    }
    if (!std::filesystem::exists(tx3_)) {
      return Fail(kLoadFileError, " Error, file " +
                                      std::filesystem::path(tx3_).filename().string() +
                                      " is missing");
    }
    if (int code = ReadHeader(); code != kLoadOk) return Fail(code, failure_);
    if (int code = ReadMethodLines(); code != kLoadOk) return Fail(code, failure_);
    Emulate();
    m_.ResetIndex();
    if (m_.N > 0 && !Emulating(m_.settings) && m_.settings.FHistoryBearb &&
        std::filesystem::exists(m_.settings.FHistoryPfad)) {
      n_.Progress(Localised(load_text::kRetrievingHistory));
      if (CompareWithHistory(m_, fileOrder_) != 0) return Fail(kLoadHistoryError);
    }
    TakeOutWaitTime();
    // The records were filled in name order already.
    n_.Progress(Localised(load_text::kSorting));
    FillRankings(m_);
    if (m_.N == 0) m_.zeitverbrauch = m_.CPUArt + " " + Localised(load_text::kTotalRT) + " = 0 / " + m_.zeiteinheit;
    FilterShortMethods(m_, n_);
    ApplyNameFilter(m_, n_);
    if (m_.N > 0) n_.Progress(Localised(load_text::kPreparingTables));
    for (int i = 1; i <= m_.N; ++i) m_.Record(i).NamePosition() = i;
    if (m_.N > 0) MakeTotals();
    ReadNeverCalled();
    FillStartPoints(m_);
    LinkCallGraph();
    m_.statusText = m_.zeitverbrauch;
    n_.Progress(m_.statusText);
    m_.dateianzeige = kLoadOk;
    return kLoadOk;
  }

 private:
  void Reset() {
    m_.Threads = m_.MischMasch = false;
    if (firstLoad_) m_.ThreadsGemeldet = m_.MischMaschGemeldet = false;
    m_.sortCode = 2;
    m_.HistoryVorh = false;
    m_.neverCalledAvailable = false;
    m_.callGraphData = m_.minMaxData = false;
    n_.Progress(Localised(load_text::kLoading));
    m_.records.resize(1);
    m_.callEntries.clear();
    m_.N = m_.emptyrows = 0;
    m_.index.clear();
    m_.rtsumme = m_.histsumme = m_.waitTime = 0;
    m_.fmt.options.cycleMode = cycleMode_;
    m_.zeiteinheit = cycleMode_ ? "CPU-cycles " : "";
    m_.CPUArt.clear();
    m_.zeitverbrauch.clear();
    m_.totalHint.clear();
    m_.RunKommentar.clear();
    m_.messlaufstr.clear();
    for (ResultGrid* g : {&m_.maxRTFull, &m_.maxRTShort, &m_.maxCallsFull, &m_.maxCallsShort,
                          &m_.maxRTChildFull, &m_.maxRTChildShort, &m_.classes, &m_.units,
                          &m_.startPoints}) {
      *g = ResultGrid();
    }
  }

  int HeaderReadFailure(const LineFileReader& file) {
    failure_ = ReadFailureText(tx2_, file);
    return kLoadFileError;
  }

  int Fail(int code, std::string panel = {}) {
    m_.statusText = panel.empty() ? LoadErrorPanelText(code) : panel;
    m_.minPass = m_.maxPass = 1;
    m_.dateianzeige = code;
    n_.Progress(m_.statusText);
    return code;
  }

  // Finds the requested run's header line (or the next run that exists, the
  // previous one going backwards) and reads its clock rate, flags and comment.
  // The header file is read line by line, twice when going backwards: it is
  // never held whole.
  int ReadHeader() {
    std::string_view line;
    if (backwards_) {
      // The largest run not above the request; with none, the first run after it.
      LineFileReader file(tx2_, std::size_t{1} << 16, kResultFileLimits);
      int64_t best = -1;
      while (file.Next(line)) {
        HeaderRun h;
        if (line.size() < 8) break;
        if (ParseHeaderRun(line, h) && h.run <= requested_) best = std::max(best, h.run);
      }
      if (file.Error() != 0) return HeaderReadFailure(file);
      if (best >= 0) requested_ = static_cast<int>(best);
    }
    LineFileReader file(tx2_, std::size_t{1} << 16, kResultFileLimits);
    bool found = false;
    HeaderRun run;
    std::string text;
    while (file.Next(line)) {
      if (found) {
        HeaderRun later;
        if (ParseHeaderRun(line, later)) m_.maxPass = std::max<int>(m_.maxPass, static_cast<int>(later.run));
        continue;
      }
      if (line.size() < 8) return kLoadEmpty;
      if (!ParseHeaderRun(line, run)) {
        failure_ = LineErrorText(tx2_, file.LineNumber(), 1, "not a run number");
        return kLoadFileError;
      }
      m_.maxPass = std::max<int>(m_.maxPass, static_cast<int>(run.run));
      if (run.run < requested_) continue;
      requested_ = static_cast<int>(run.run);
      found = true;
      text = line;
      headerLine_ = file.LineNumber();
    }
    if (file.Error() != 0) return HeaderReadFailure(file);
    if (!found) return kLoadEmpty;  // read past the end

    // Only the loaded run's own marks count: an earlier run written by other
    // sources must not put its warning on this one.
    m_.MischMasch = run.stampMismatch;
    m_.Threads = run.threads;
    if (m_.Threads && !m_.ThreadsGemeldet) {
      const auto& t = load_text::kThreadsMessage;
      n_.Message(Localised(t[0]) + "\n" + Localised(t[1]) + "\n\n " + Localised(t[2]) + "\n\n" + Localised(t[3]));
      m_.ThreadsGemeldet = true;
    }
    if (m_.MischMasch && !m_.MischMaschGemeldet) {
      m_.MischMaschGemeldet = true;
      if (m_.settings.tsWarn) n_.TimeStampWarning();
    }

    if (auto pair = text.find(";;"); pair != std::string::npos) {
      std::string comment = text.substr(pair + 2);
      // At most 255 characters of comment, never cutting a UTF-8 sequence.
      std::size_t cut = 0, chars = 0;
      while (cut < comment.size() && chars < 255) {
        ++cut;
        while (cut < comment.size() && (static_cast<unsigned char>(comment[cut]) & 0xC0) == 0x80) ++cut;
        ++chars;
      }
      text = text.substr(0, pair + 1) + comment.substr(0, cut);
    }
    FieldCursor cursor(text, ';');
    cursor.Next();
    auto mhzField = cursor.Next();
    if (!mhzField) return kLoadOldVersion;
    auto mhz = ParseInt64(*mhzField);
    if (!mhz || *mhz < 0) {
      failure_ = LineErrorText(tx2_, headerLine_, 2, "not a clock rate in MHz");
      return kLoadFileError;
    }
    if (*mhz == 0) {
      // Without a clock rate no time can be computed (the rate divides every
      // time); the cycles themselves are still right, so show those.
      cycleMode_ = true;
      m_.fmt.options.cycleMode = true;
      m_.zeiteinheit = "CPU-cycles ";
      n_.Message("The run carries no clock rate (0 MHz): its times are shown in CPU cycles");
    }
    m_.runMhz = static_cast<double>(*mhz);
    m_.fmt.effectiveMhz = m_.runMhz;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%4.0f", RoundHalfEven(m_.runMhz));
    m_.CPUArt = std::string("  CPU: ") + buffer + " MHz ";
    if (Emulating(m_.settings)) {
      double shown = m_.settings.CorrMHZ != 0 ? m_.settings.CorrMHZ : m_.runMhz;
      std::snprintf(buffer, sizeof buffer, "%.0f", RoundHalfEven(shown));
      m_.CPUArt += std::string("(emulating ") + buffer + " MHz) ";
    }
    m_.CPUArt += "/";

    auto minmax = cursor.Next();
    if (!minmax) return kLoadOldVersion;
    if (*minmax == "MINMAXON") {
      m_.minMaxData = true;
    } else if (*minmax == "MINMAXOFF") {
      m_.minMaxData = false;
    } else {
      return kLoadOldVersion;
    }
    auto callgr = cursor.Next();
    std::string_view comment;
    if (!callgr) {
      callgr = cursor.Rest();
    } else {
      comment = cursor.Rest();
    }
    if (*callgr == "CALLGRON" || *callgr == "callgron") {
      m_.callGraphData = true;
    } else if (*callgr == "CALLGROFF" || *callgr == "callgroff") {
      m_.callGraphData = false;
    } else {
      return kLoadOldVersion;
    }
    m_.RunKommentar = comment.empty() ? "-" : std::string(comment);
    return kLoadOk;
  }

  // Method lines of the run, in file order, each into the next record as it
  // is read (the file is never held whole); then the records take their
  // places in name order. The first bad line decides the result code, and
  // messages come in file order.
  int ReadMethodLines() {
    const std::string& path = m_.settings.FDateiPfad;
    LineFileReader file(path, std::size_t{1} << 20, kResultFileLimits);
    std::string_view line;
    bool more = file.Next(line);
    if (file.Error() != 0) {
      failure_ = ReadFailureText(path, file);
      return kLoadFileError;
    }
    m_.MaxUnit = 0;
    // Room for every record and call list the file can fill, so that nothing
    // is moved while they fill (the name keys point into the records): a
    // method line has more than 24 bytes, a call-list entry three numbers with
    // their separators. Sized by the file, a small run does not take the room
    // of the largest; only a file of unknown size gets that.
    const std::size_t bytes = file.SizeAtOpen();
    const std::size_t mostRecords = static_cast<std::size_t>(kMaxMethodRecords) + 1;
    const std::size_t mostEntries = static_cast<std::size_t>(kMaxMethodRecords) * 2 * kCallListSize;
    m_.records.reserve(bytes == 0 ? mostRecords : std::min(mostRecords, m_.records.size() + bytes / 25 + 1));
    m_.callEntries.reserve(bytes == 0 ? mostEntries : std::min(mostEntries, bytes / 5 + 1));
    AdviseHugePages(m_.records.data(), m_.records.capacity() * sizeof(TMessDaten));
    AdviseHugePages(m_.callEntries.data(), m_.callEntries.capacity() * sizeof(TCallEntry));

    NameKeys keys;
    int code = kLoadOk;
    bool undefinedReported = false;
    for (; more; more = file.Next(line)) {
      if (line.size() < 11) break;
      if (line.size() <= 24 || !HasSeparators(line, 14)) {
        failure_ = LineErrorText(path, file.LineNumber(), 0, "fewer than 15 fields");
        code = kLoadFileError;
        break;
      }
      RunField rf;
      if (!ParseRunField(line, rf)) {
        failure_ = LineErrorText(path, file.LineNumber(), 1, "not a run number");
        code = kLoadFileError;
        break;
      }
      if (rf.run != 0) {
        if (m_.minPass == 0 && rf.run > 0) m_.minPass = requested_;
        if (rf.run != requested_) {
          if (rf.run <= m_.maxPass) continue;
          m_.maxPass = static_cast<int>(rf.run);
          break;
        }
        m_.messlaufstr = rf.text;
      }
      if (m_.N >= kMaxMethodRecords) {
        n_.Message("The result file holds more methods than the viewer can load (" +
                   std::to_string(kMaxMethodRecords) + ")");
        code = kLoadFileError;
        break;
      }
      if (m_.records.size() == m_.records.capacity()) {  // the name keys point into the records
        code = kLoadFileError;
        break;
      }
      TMessDaten& rec = m_.records.emplace_back();
      rec.StartProc = rf.run != 0 && rf.startMark;
      int badField = 0;
      switch (ParseMethodLine(line, m_.fmt, rec, m_.callEntries, &badField)) {
        case MethodLineResult::ok:
          break;
        case MethodLineResult::noCallGraphPart:
          return kLoadOldVersion;
        case MethodLineResult::negativeNumber:
          n_.Message("Negative procedure number");
          failure_ = LineErrorText(path, file.LineNumber(), badField, "negative routine number");
          return kLoadFileError;
        case MethodLineResult::malformed:
          failure_ = LineErrorText(path, file.LineNumber(), badField, MethodFieldProblem(badField));
          return kLoadFileError;
      }
      keys.Add(rec.Text(ColUnit), rec.Text(ColClass), rec.Text(ColMethod));
      m_.MaxUnit = std::max<int>(m_.MaxUnit, static_cast<int>(Utf8Length(rec.Text(ColUnit))));
      if (!undefinedReported && rec.Text(ColUnit).size() == 6 &&
          ToUpperAscii(rec.Text(ColUnit)) == "METHOD" &&
          rec.Text(ColClass) == "name" && rec.Text(ColMethod).rfind("undefined", 0) == 0) {
        undefinedReported = true;
        std::string text;
        for (std::size_t i = 0; i < load_text::kUndefinedMessage.size(); ++i) {
          // A blank line before the possible reasons.
          text += i == 0 ? "" : i == 3 ? "\n\n" : "\n";
          text += Localised(load_text::kUndefinedMessage[i]);
        }
        n_.Message(text);
      }
      if (!cycleMode_) {
        // The exact quotient instead of the file's rounded average.
        double calls = rec.Value(ColCalls);
        rec.Value(ColAvgRT) = calls != 0 ? rec.Value(ColRTSum) / calls : 0;
      }
      m_.rtsumme = SaturatingAdd(m_.rtsumme, rec.WertCompRT);
      if (rec.ProzNr == kWaitProc) lastWaitLine_ = m_.N;
      ++m_.N;
    }
    if (code == kLoadOk && file.Error() != 0) {
      failure_ = ReadFailureText(path, file);
      code = kLoadFileError;
    }
    if (code != kLoadOk) return code;

    // Record k + 1 holds line k; the records move into name order.
    const std::vector<int32_t> order = keys.Order();
    fileOrder_.assign(order.size(), 0);
    for (std::size_t r = 0; r < order.size(); ++r) fileOrder_[order[r]] = static_cast<int32_t>(r) + 1;
    MoveIntoOrder(1, order);
    return kLoadOk;
  }

  // Records first.. take the order `order` (order[r]: the offset from `first`
  // of the record that goes to place first + r), cycle by cycle, each record
  // moved once.
  void MoveIntoOrder(int first, const std::vector<int32_t>& order) {
    std::vector<bool> placed(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
      if (placed[start] || static_cast<std::size_t>(order[start]) == start) continue;
      TMessDaten held = std::move(m_.records[first + start]);
      std::size_t to = start;
      while (static_cast<std::size_t>(order[to]) != start) {
        // The cycle jumps through the table: ask for the next record early.
        __builtin_prefetch(&m_.records[first + order[order[to]]]);
        m_.records[first + to] = std::move(m_.records[first + order[to]]);
        placed[to] = true;
        to = static_cast<std::size_t>(order[to]);
      }
      m_.records[first + to] = std::move(held);
      placed[to] = true;
    }
  }

  void Emulate() {
    const LoadSettings& s = m_.settings;
    if (!Emulating(s) || m_.N < 1) return;
    if (s.CorrMHZ != 0) m_.fmt.effectiveMhz = s.CorrMHZ;
    static constexpr int kTimes[] = {ColMinRT, ColAvgRT, ColMaxRT, ColRTSum,
                                     ColMinRTChild, ColAvgRTChild, ColMaxRTChild, ColRTSumChild};
    if (s.emulationFactor != 0) {
      m_.rtsumme = 0;
      for (int i = 1; i <= m_.N; ++i) {
        TMessDaten& r = m_.Record(i);
        for (int c : kTimes) r.Value(c) = RoundHalfEven(r.Value(c) * s.emulationFactor);
        m_.rtsumme = SaturatingAdd(m_.rtsumme, TruncToInt64(r.Value(ColRTSum)));
      }
    }
    // The time texts follow from the values and the effective clock rate.
  }

  void TakeOutWaitTime() {
    if (lastWaitLine_ >= 0) {
      const TMessDaten& r = m_.Record(fileOrder_[static_cast<std::size_t>(lastWaitLine_)]);
      m_.waitTime = TruncToInt64(RoundHalfEven(r.Value(ColRTSum)));
    }
    m_.rtsumme = SaturatingAdd(m_.rtsumme, -std::max(m_.waitTime, -INT64_MAX));
  }

  // Records first..last by name key, ordinal; the records are moved once.
  void SortByName(int first, int last) {
    if (last <= first) return;
    NameKeys keys;
    for (int n = first; n <= last; ++n) {
      const TMessDaten& r = m_.records[n];
      keys.Add(r.Text(ColUnit), r.Text(ColClass), r.Text(ColMethod));
    }
    MoveIntoOrder(first, keys.Order());
  }

  void MakeTotals() {
    const std::string& unit = m_.zeiteinheit;
    m_.zeitverbrauch = m_.CPUArt + " " + Localised(load_text::kTotalRT) + ": " +
                       m_.fmt.Time(static_cast<double>(m_.rtsumme)) + " " + unit;
    if (m_.waitTime != 0) {
      m_.zeitverbrauch += " ( + " + Localised(load_text::kWaitTime) + ": " +
                          m_.fmt.Time(static_cast<double>(m_.waitTime)) + " " + unit + ")";
      m_.totalHint = " \n     \xE2\x88\x91 = " +
                     m_.fmt.Time(static_cast<double>(m_.rtsumme) + static_cast<double>(m_.waitTime)) + "     \n ";
    } else {
      m_.totalHint = "\xE2\x88\x91 = " + m_.fmt.Time(static_cast<double>(m_.rtsumme));
    }
  }

  void ReadNeverCalled() {
    const std::string path = SiblingFile(m_.settings.FDateiPfad, "nev");
    LineFileReader file(path, std::size_t{1} << 16, kResultFileLimits);
    if (file.Error() == ENOENT) return;
    if (file.Error() != 0) {
      n_.Message(ReadFailureText(path, file).substr(1) + ": the never-called methods are not shown");
      return;
    }
    n_.Progress(Localised(load_text::kPreparingNeverCalled));
    std::string_view line;
    while (static_cast<int>(m_.records.size()) <= kMaxMethodRecords && file.Next(line)) {
      if (line.empty()) break;
      FieldCursor cursor(line, ';');
      TMessDaten r;
      r.kind = RecordKind::neverCalled;
      auto unit = cursor.Next();
      auto klass = unit ? cursor.Next() : std::nullopt;
      r.Text(ColUnit) = std::string(unit ? *unit : cursor.Rest());
      r.Text(ColClass) = std::string(klass ? *klass : (unit ? cursor.Rest() : std::string_view()));
      r.Text(ColMethod) = std::string(klass ? cursor.Rest() : std::string_view());
      m_.records.push_back(std::move(r));
      ++m_.emptyrows;
    }
    if (file.Error() != 0)
      n_.Message(ReadFailureText(path, file).substr(1) + ": the never-called methods after it are not shown");
    if (m_.emptyrows == 0) return;
    n_.Progress(Localised(load_text::kSortingNeverCalled));
    SortByName(m_.N + 1, m_.N + m_.emptyrows);
    m_.neverCalledAvailable = true;
  }

  // Routine numbers in the call lists become record numbers.
  void LinkCallGraph() {
    if (m_.N > 0) n_.Progress(Localised(load_text::kPreparingCallGraph));
    std::fill(m_.ProcIndexMap.begin(), m_.ProcIndexMap.end(), -1);
    for (int j = 1; j <= m_.N; ++j) m_.ProcIndexMap[m_.Record(j).ProzNr] = j;
    auto link = [&](std::span<TCallEntry> list) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        TCallEntry& e = list[i];
        if (e.nr == kFilteredProc) continue;
        if (i == kFoldedEntry) {
          e.nr = 1;
          continue;
        }
        int32_t record = e.nr >= 0 && e.nr < kProcMapSize ? m_.ProcIndexMap[e.nr] : -1;
        e.nr = record == -1 ? kUnknownProc : record;
      }
    };
    // The lists lie in file order, the records in name order: each record's
    // lists are a jump through the table, asked for one record ahead.
    auto prefetch = [](std::span<const TCallEntry> list) {
      const char* const begin = reinterpret_cast<const char*>(list.data());
      for (std::size_t at = 0; at < list.size_bytes(); at += 64) __builtin_prefetch(begin + at);
    };
    for (int j = 1; j <= m_.N; ++j) {
      if (j < m_.N) {
        const TMessDaten& next = m_.Record(j + 1);
        prefetch(std::as_const(m_).Callers(next));
        prefetch(std::as_const(m_).Callees(next));
      }
      TMessDaten& r = m_.Record(j);
      link(m_.Callers(r));
      link(m_.Callees(r));
    }
  }

  RunModel& m_;
  LoadNotifier& n_;
  int& requested_;
  bool cycleMode_;
  bool firstLoad_;
  bool backwards_;
  std::string tx2_, tx3_;
  std::size_t headerLine_ = 0;  // line of the loaded run in .tx2
  std::string failure_;         // the status text of a file or line that failed
  std::vector<int32_t> fileOrder_;  // record numbers of the method lines in file order
  // The last line of the wait pseudo-method: with two, the later one counts.
  int lastWaitLine_ = -1;
};

}  // namespace

int LoadRun(RunModel& model, LoadNotifier& notifier, int& requested, bool cycleMode,
            bool firstLoad, bool backwards) {
  return Loader(model, notifier, requested, cycleMode, firstLoad, backwards).Run();
}

}  // namespace kv
