// One call of ProfAppendResults is one measurement run: the open calls are
// closed, the run is appended to .tx2 (header) and .txt (one line per routine),
// and the counters start again.
#include "runtime/result_writer.h"

#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/qualified_name.h"
#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "platform/cross_process_lock.h"
#include "runtime/clock.h"
#include "runtime/decimal_text.h"
#include "runtime/executable_path.h"
#include "runtime/export_guard.h"
#include "runtime/exports.h"
#include "runtime/fatal_stop.h"
#include "runtime/runtime_state.h"
#include "runtime/shell_sort.h"
#include "runtime/timing_core.h"

namespace kv {
namespace {

// Caller and callee lists keep this many entries, and any more are folded into one extra aggregate
// entry.
constexpr int kListedEntries = 15;  // entries kept before the aggregate
constexpr int kCrossProcessTimeoutMs = 5000;

// Counts the runs since CreateEmptyResultFiles. It also goes up for a run that turns out to have
// no calls and writes nothing, so run numbers in the files can skip.
std::int32_t runCounter = 0;
// Set by ProfSetCommentA and added to the header of every later run until it changes.
std::string comment;

struct CalleeEntry {
  std::int64_t Calls;
  std::int64_t Time;
  std::int32_t Callee;
};

struct CalleeList {
  CalleeEntry Entries[kListedEntries + 2];
  int Count = 0;
  // Calls counts how many callees were folded in, not their calls, and Callee stays 0 in the
  // written line.
  CalleeEntry Accumulator{0, 0, 0};
};

// The result files name a routine without unit "No Unit".
ListNameParts SplitName(std::string_view name) {
  ListNameParts parts = SplitListName(name);
  if (name.find('-') == std::string_view::npos) parts.unit = "No Unit";
  return parts;
}

bool ByTimeLargestFirst(const CallerEdge& a, const CallerEdge& b) { return a.Time > b.Time; }
bool CalleeByTimeLargestFirst(const CalleeEntry& a, const CalleeEntry& b) { return a.Time > b.Time; }

void AppendField(std::string& out, std::string_view text) {
  out += text;
  out += ';';
}

void AppendInt(std::string& out, long long value) {
  AppendDecimal(out, value);
  out += ';';
}

// Times are written as absolute values without sign.
void AppendCycles(std::string& out, std::int64_t value) {
  // Negating through unsigned gives the size even for INT64_MIN; e.g. -5 is written as 5.
  AppendDecimal(out, value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                               : static_cast<unsigned long long>(value));
  out += ';';
}

void AppendAverage(std::string& out, std::int64_t sum, std::int64_t calls) {
  // Only routines with at least one call reach here, so calls is never 0; halves round away from
  // zero, so a sum of -7 over 2 calls gives 4.
  const long double avg = std::fabs(static_cast<long double>(sum) / static_cast<long double>(calls));
  AppendInt(out, std::llroundl(avg));
}

void AppendPercent(std::string& out, std::int64_t value, double total, bool none) {
  // The waiting routine and a zero total show "0.00"; otherwise 250 out of a total of 1000 gives
  // 25.00.
  if (none || total <= 0) {
    AppendField(out, "0.00");
    return;
  }
  AppendTwoDecimals(out, std::fabs(static_cast<double>(value) * 100.0 / total));
  out += ';';
}

// Inverts gCallers, which holds each routine's callers, into one callee list per calling routine;
// listOf maps a routine number to its list, or -1 when it is no one's caller.
std::vector<CalleeList> BuildCalleeLists(std::vector<std::int32_t>& listOf) {
  std::vector<CalleeList> lists;
  listOf.assign(kRoutineCount, -1);
  for (std::int32_t i = 0; i <= gHighestRoutine; ++i) {
    const CallerList& callers = gCallers[i];
    // A Caller of -1 ends the used part of an edge array before Count.
    for (std::uint32_t k = 0; k < callers.Count && callers.Edges[k].Caller != -1; ++k) {
      const CallerEdge& edge = callers.Edges[k];
      std::int32_t& index = listOf[edge.Caller];
      if (index < 0) {
        index = static_cast<std::int32_t>(lists.size());
        lists.emplace_back();
      }
      CalleeList& list = lists[index];
      list.Entries[list.Count++] = CalleeEntry{edge.Calls, edge.Time, i};
      // On a sixteenth entry the list is sorted and its smallest entry is folded into the
      // aggregate, so the kept 15 are always the largest by time so far; e.g. 17 callees leave an
      // aggregate with Calls 2.
      if (list.Count == kListedEntries + 1) {
        ShellSort(list.Entries, 0, list.Count - 1, CalleeByTimeLargestFirst);
        list.Accumulator.Calls += 1;
        list.Accumulator.Time += list.Entries[kListedEntries].Time;
        list.Count = kListedEntries;
      }
    }
  }
  for (CalleeList& list : lists) {
    if (list.Count > 1) ShellSort(list.Entries, 0, list.Count - 1, CalleeByTimeLargestFirst);
    list.Entries[list.Count] = list.Accumulator;
    // The aggregate is shown only when its time is positive, so folded callees with no time drop
    // out of the list.
    if (list.Accumulator.Time > 0) list.Count += 1;
  }
  return lists;
}

void AppendRoutineLine(std::string& out, std::int32_t run, std::int32_t n, double total,
                       const CalleeList* callees) {
  const RoutineRecord& r = gRoutines[n];
  CallerList& callers = gCallers[n];
  int callerCount = 0;
  bool recursive = false;
  // Without the call graph no callers are counted, so every line starts with '+'.
  if (gOptions.CallGraph) {
    while (static_cast<std::uint32_t>(callerCount) < callers.Count &&
           callers.Edges[callerCount].Caller != -1)
      ++callerCount;
    recursive = callers.Recursive != 0;
  }
  // A leading '+' marks a routine with no recorded caller.
  if (callerCount == 0) out += '+';
  AppendInt(out, run);
  const ListNameParts parts = SplitName(gNames[n]);
  AppendField(out, parts.unit);
  AppendField(out, parts.klass);
  AppendField(out, parts.method);

  // Because waiting is true here, the waiting routine's percentages read "0.00".
  const bool waiting = n == kWaitingRoutine;
  // A routine whose every exit was ignored has no minimum or maximum.
  const bool minMax = gOptions.MiniMax && r.MaxNet >= 0;
  AppendPercent(out, r.Net, total, waiting);
  AppendInt(out, r.Calls);
  AppendCycles(out, minMax ? r.MinNet : 0);
  AppendAverage(out, r.Net, r.Calls);
  AppendCycles(out, minMax ? r.MaxNet : 0);
  AppendCycles(out, r.Net);
  AppendCycles(out, minMax ? r.MinGross : 0);
  AppendAverage(out, r.GrossSum, r.Calls);
  AppendCycles(out, minMax ? r.MaxGross : 0);
  AppendCycles(out, r.Net + r.Child);
  AppendPercent(out, r.Net + r.Child, total, waiting);
  // A '+' before the routine number marks a recursive routine.
  if (recursive) out += '+';
  AppendInt(out, n);

  // Sorts the shared gCallers entries in place, largest time first. From the sixteenth on, the
  // edges are folded into one at index 15 holding their summed time, so 20 callers are written as
  // 16 edges.
  if (callerCount > 1) ShellSort(callers.Edges, 0, callerCount - 1, ByTimeLargestFirst);
  if (callerCount > kListedEntries) {
    CallerEdge folded{callerCount - kListedEntries, 0, 0};
    for (int k = kListedEntries; k < callerCount; ++k) folded.Time += callers.Edges[k].Time;
    callers.Edges[kListedEntries] = folded;
    callerCount = kListedEntries + 1;
  }
  AppendInt(out, callerCount);
  for (int k = 0; k < callerCount; ++k) {
    AppendInt(out, callers.Edges[k].Caller);
    AppendInt(out, callers.Edges[k].Calls);
    AppendCycles(out, callers.Edges[k].Time);
  }
  const int calleeCount = callees != nullptr ? callees->Count : 0;
  AppendInt(out, calleeCount);
  for (int k = 0; k < calleeCount; ++k) {
    AppendInt(out, callees->Entries[k].Callee);
    AppendInt(out, callees->Entries[k].Calls);
    AppendCycles(out, callees->Entries[k].Time);
  }
  out += "\r\n";
}

// "1 call", "2 calls".
void AppendCount(std::string& out, std::int64_t count, const char* noun) {
  AppendDecimal(out, count);
  out += ' ';
  out += noun;
  if (count != 1) out += 's';
}

// What the tables could not hold in this run, for the header's comment and
// the message; empty when everything was measured.
std::string UnmeasuredText() {
  std::string text;
  if (gTiming.UnmeasuredThreads > 0) {
    AppendCount(text, gTiming.UnmeasuredThreads, "thread");
    text += " beyond the ";
    AppendDecimal(text, kSlotCount);
    text += " slots ran unmeasured (";
    AppendCount(text, gTiming.UnmeasuredThreadCalls, "call");
    text += ")";
  }
  if (gTiming.UntimedCalls > 0) {
    if (!text.empty()) text += ", ";
    AppendCount(text, gTiming.UntimedCalls, "call");
    text += " nested deeper than ";
    AppendDecimal(text, kMaxDepth);
    text += gTiming.UntimedCalls == 1 ? " was counted, not timed" : " were counted, not timed";
  }
  return text;
}

// Said once per execution, at the first run that lost anything.
void ReportUnmeasuredOnce() {
  static bool reported = false;
  if (reported) return;
  const std::string text = UnmeasuredText();
  if (text.empty()) return;
  // Set only after a non-empty text was shown, so a later run can still report if earlier runs
  // lost nothing.
  reported = true;
  ShowRuntimeMessage(text);
}

// Only order[0..count-1] hold routines with calls. A routine qualifies with at least 10 calls, no
// child time and an average net time per call below gTiming.Mhz; e.g. 20 calls and a net of 100
// average 5.
void MarkDeactivated(const std::vector<std::int32_t>& order, std::int32_t count) {
  std::string added;
  for (std::int32_t k = 0; k < count; ++k) {
    RoutineRecord& r = gRoutines[order[k]];
    if (r.Calls >= 10 && r.Child == 0 && r.Deactivated == 0 &&
        std::fabs(static_cast<double>(r.Net)) / static_cast<double>(r.Calls) < gTiming.Mhz) {
      added += gNames[order[k]];
      added += "\r\n";
      r.Deactivated = 1;
    }
  }
  if (added.empty()) return;
  // The names go to the .swo file that ReadDeactivationList matches line by line.
  TUTF8Stream swo(ResultBaseName() + ".swo", 1, true);
  swo.Write(added);
  if (swo.Save() != 0) ShowRuntimeMessage("ERROR writing to result file [" + swo.DateiName + "]");
}

void WriteRun(bool final) {
  // A post-mortem execution writes no run results.
  if (gOptions.PostMortem) return;
  runCounter += 1;
  ReportUnmeasuredOnce();
  const std::string base = ResultBaseName();

  if (final) {
    std::string nev;
    for (std::int32_t n = 0; n <= gHighestRoutine; ++n) {
      // Named routines whose Called is still 0 go to .nev as "unit;class;method".
      if (gNames[n].empty() || gRoutines[n].Called != 0) continue;
      const ListNameParts parts = SplitName(gNames[n]);
      nev.append(parts.unit).append(";").append(parts.klass).append(";").append(parts.method);
      nev += "\r\n";
    }
    // The run itself is still written: .nev is only the list of routines never called.
    if (WriteWholeFile(base + ".nev", nev) != 0)
      ShowRuntimeMessage("ERROR writing to result file [" + base + ".nev]");
  }

  // A routine that was called but has no list entry gets a made-up name so it can be written, e.g.
  // number 42 becomes "Method-name.undefined-42", and gHighestRoutine grows to cover it.
  for (std::int32_t n = 0; n <= kHighestListedRoutine; ++n) {
    if (gRoutines[n].Calls > 0 && gNames[n].empty()) {
      gNames[n] = "Method-name.undefined-" + DecimalText(n);
      if (n > gHighestRoutine) gHighestRoutine = n;
    }
  }

  std::vector<std::int32_t> listOf;
  const std::vector<CalleeList> callees =
      gOptions.CallGraph ? BuildCalleeLists(listOf) : std::vector<CalleeList>();

  std::int32_t count = 0;
  double total = 0;
  // count is the number of routines with calls; total, the base of every percentage, sums absolute
  // net times without the waiting routine.
  for (std::int32_t n = 0; n <= gHighestRoutine; ++n) {
    if (gRoutines[n].Calls == 0) continue;
    ++count;
    if (n != kWaitingRoutine) total += std::fabs(static_cast<double>(gRoutines[n].Net));
  }
  // With no calls, not even a header is written.
  if (count == 0) return;

  std::vector<std::int32_t> order(static_cast<std::size_t>(gHighestRoutine) + 1);
  for (std::int32_t n = 0; n <= gHighestRoutine; ++n) order[n] = n;
  // Puts routines with calls first, in number order, so the first count entries are exactly the
  // called ones; the second sort then orders only those by SortKey.
  ShellSort(order.data(), 0, gHighestRoutine, [](std::int32_t a, std::int32_t b) {
    const bool aIdle = gRoutines[a].Calls == 0;
    const bool bIdle = gRoutines[b].Calls == 0;
    return aIdle != bIdle ? bIdle : a < b;
  });
  ShellSort(order.data(), 0, count - 1,
            [](std::int32_t a, std::int32_t b) { return gRoutines[a].SortKey < gRoutines[b].SortKey; });

  if (gOptions.Deactivate) MarkDeactivated(order, count);

  TUTF8Stream tx2(base + ".tx2", 1, true);
  // A leading '+' flags gTiming.DateMismatch, which is cleared only after the header is saved, so
  // a failed save keeps the flag for the next run.
  std::string header = gTiming.DateMismatch ? "+" : "";
  AppendInt(header, runCounter);
  AppendInt(header, GetMHZ());
  header += std::string(gOptions.MiniMax ? "MINMAXON" : "MINMAXOFF") + ";" +
            (gOptions.CallGraph ? "CALLGRON" : "CALLGROFF") + ";;" + comment;
  const std::string unmeasured = UnmeasuredText();
  if (!unmeasured.empty()) header += (comment.empty() ? "" : " - ") + unmeasured;
  tx2.WriteLn(header);
  // Without a saved header the run's lines are not written either, so .txt never gets lines whose
  // header is missing.
  if (tx2.Save() != 0) {
    ShowRuntimeMessage("ERROR writing to result header file [" + tx2.DateiName + "]");
    return;
  }
  gTiming.DateMismatch = false;

  TUTF8Stream txt(base + ".txt", 1, true);
  std::string lines;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t n = order[k];
    // listOf is filled only when the call graph is on, hence the check before indexing it.
    const CalleeList* list = gOptions.CallGraph && listOf[n] >= 0 ? &callees[listOf[n]] : nullptr;
    AppendRoutineLine(lines, runCounter, n, total, list);
  }
  txt.Write(lines);
  if (txt.Save() != 0) ShowRuntimeMessage("ERROR writing to result file [" + txt.DateiName + "]");
}

std::string TwoDigits(int value) {
  // Keeps the last two digits, e.g. 123 gives "23", so the year appears with two digits.
  const int v = value % 100;
  return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

void MakeBackupCopies() {
  const std::string base = ResultBaseName();
  const passwd* pw = ::getpwuid(::getuid());
  const time_t now = ::time(nullptr);
  tm local;
  ::localtime_r(&now, &local);
  const std::string suffix =
      BackupSuffix(pw != nullptr && pw->pw_name != nullptr ? pw->pw_name : "", local);
  // Copies made within the same minute share a suffix and overwrite each other; a file that cannot
  // be read is reported under its copy's name.
  for (const char* ext : {".txt", ".tx2", ".tx3", ".nev"}) {
    std::string data;
    const std::string target = base + suffix + ext;
    if (ReadWholeFile(base + ext, data) != 0 || WriteWholeFile(target, data) != 0)
      ShowRuntimeMessage("ERROR writing to result file [" + target + "]");
  }
}

// Every open call of every slot ends now, innermost first.
void CloseOutOpenCalls() {
  for (std::int32_t slot = 0; slot <= gTiming.HighestSlot && slot < kSlotCount; ++slot) {
    // The count of calls nested beyond the frames is dropped, since those calls have no frame to
    // close.
    gSlots[slot].Overflow = 0;
    // Each exit reads the timestamp counter again, starting with the top frame.
    for (std::int32_t k = gSlots[slot].Depth; k >= 1; --k)
      ExitAt(static_cast<std::uint32_t>(gFrames[slot][k].Number) & 0xFFFF, ReadTimeStampCounter(), slot);
  }
}

}  // namespace

std::string BackupSuffix(const std::string& userName, const tm& local) {
  // With an empty user name the suffix starts straight with "-" and the date, as "-YYMMDD-HHMM".
  std::string suffix = userName.empty() ? std::string() : "-" + userName;
  return suffix + "-" + TwoDigits(local.tm_year + 1900) + TwoDigits(local.tm_mon + 1) +
         TwoDigits(local.tm_mday) + "-" + TwoDigits(local.tm_hour) + TwoDigits(local.tm_min);
}

void CreateEmptyResultFiles() {
  const std::string base = ResultBaseName();
  for (const char* ext : {".txt", ".tx2"}) {
    if (WriteWholeFile(base + ext, "") != 0)
      ShowRuntimeMessage("ERROR writing to result file [" + base + ext + "]");
  }
  // The next run written will be number 1.
  runCounter = 0;
}

}  // namespace kv

using namespace kv;

extern "C" {

void ProfAppendResults(bool final) {
  if (RunsUnmeasured()) return;
  GuardedExport([final] {
    // Open calls are closed first so their time goes into this run's records.
    CloseOutOpenCalls();
    // The lock lives to the end of the lambda, so the backups below are also made under it, while
    // the ModeLock covers only the write and the reset.
    const CrossProcessLock crossProcess(kCrossProcessTimeoutMs);
    {
      ModeLock lock;
      gTiming.StopAct = 0;
      WriteRun(final);
      ResetTimingCore();
    }
    if (gOptions.Backup && final) MakeBackupCopies();
  });
}

void ProfResultatLoeschen() {
  ModeLock lock;
  // This takes the same ModeLock as a run's write and reset.
  ClearCounters();
}

void ProfSetCommentA(const char* text) {
  // A null pointer clears the comment.
  GuardedExport([text] { comment = text != nullptr ? text : ""; });
}

}  // extern "C"
