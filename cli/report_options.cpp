/*
 * Reads the words after "report" into ReportOptions. Each value is checked as it is read; the
 * combinations of options are checked once all words are read. Pages() gives the page names that
 * --page accepts besides "summary" and "all", and RunReportCommand looks pages up by these names
 * with at(). The parser also fills csvPage and the default page list, which the command uses
 * afterwards.
 */
#include "cli/report_options.h"

#include <charconv>
#include <filesystem>

#include "viewer/details_table.h"
#include "viewer/viewer_session.h"

namespace kv {

namespace {

// The whole text must be one number. "12x" and "" are rejected. std::from_chars accepts no leading
// '+' or whitespace and does not depend on the locale.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The exit codes listed at the end are the values defined in report_command.h.
const char* const kHelp = R"(Usage: korvantis-cli report RESULTS.txt [options]

Shows a measured run of a profiled program: its rankings, the details of every
method, call graphs and critical paths, the comparison with a history file.
RESULTS.txt is the result file beside the profiled program; its .tx2 and .tx3
siblings must exist.

Run:
  --run N              load run N (a run that does not exist: the nearest one)
  --next, --previous   step to the next or previous run that exists (repeatable,
                       applied in order after --run)
Pages (repeatable; default without --callgraph or --csv: summary):
  --page NAME          details, max-rt, max-rt-full, max-calls, max-calls-full,
                       max-rt-child, max-rt-child-full, classes, units,
                       start-points, never-called,
                       summary (max-rt max-calls max-rt-child classes units), all
  --sort CODE          details order: 2 unit, 3 class, 4 method, 5 %, 6 calls,
                       7 MinRT, 8 Av. RT, 9 MaxRT, 10 RT-Sum, 11 MinRT *,
                       12 Av. RT *, 13 MaxRT *, 14 RT-Sum *, 15 % *,
                       17 change of Av. RT, 18 change of Av. RT * (needs --history)
  --reverse            show the details order reversed
  --minmax             show the minimum and maximum columns (runs with MINMAXON)
Values:
  --cycles             show CPU cycles instead of times
  --units U            auto (default), us, ms or s
  --decimals D         0..3 decimals of times (default 3)
  --locale NAME        separators of this locale (default: the environment's)
Filters:
  --exclude US         leave out methods whose average runtime is below US microseconds
  --filter TEXT        only methods whose name starts with TEXT ("*TEXT": contains it)
History and emulation:
  --history FILE       compare with a history file (.hst)
  --save-history FILE  save this run as history (".hst" is appended when missing)
  --speed-index N      emulate a computer of this speed index ...
  --mhz M              ... and this clock rate in MHz (both needed: N >= 1, M >= 60)
  --local-index L      this computer's speed index (times scale by N / L)
Call graph:
  --callgraph U.C.M    callers and callees of a method ("Unit.Class.Method", or
                       "Unit.Method" for a routine outside classes)
  --critical-path      with --callgraph: the chain of most expensive callees
Output:
  --csv FILE           export the first chosen page (default: details) as CSV
  --force              replace an existing CSV or history file
  --help               this text

Exit codes: 0 done, 2 bad options, 3 run not loaded, 4 file not written,
5 method or call-graph data not found, 6 results still being written (the
profiled program held the lock on them for 3 seconds).
)";

}  // namespace

const char* ReportHelpText() { return kHelp; }

// The map is built on the first call. Notes are printed one per line under the explanation.
const std::map<std::string, PageInfo>& Pages() {
  static const std::map<std::string, PageInfo> pages = {
      {"details",
       {"Details",
        "This page shows runtime and calls of all methods, without and with ( * ) child times"}},
      {"max-rt-full",
       {"Max RT-T",
        "This page shows the methods, that used the most runtime of all ( * = inclusive child "
        "times)"}},
      {"max-rt", {"Max RT-G", "This page shows the methods, that used the most  runtime"}},
      {"max-calls-full",
       {"Max Calls-T",
        "This page shows the methods, that were called most often ( *: vaiues include child "
        "times)"}},
      {"max-calls", {"Max Calls-G", "This page shows the methods, that were called most often."}},
      {"max-rt-child-full",
       {"Max RT incl child-T",
        "This page shows the methods, that, inclusive their child procedures, used the most "
        "runtime of all"}},
      {"max-rt-child",
       {"Max RT incl child-G",
        "This page shows the methods, that, inclusive their child methods, used the most runtime "
        "of all"}},
      {"classes",
       {"RT-Classes", "This page shows the classes, that used the most runtime of all",
        {"Named methods consumed the most time in the class"}}},
      {"units",
       {"RT-Units", "This page shows the units, that used the most runtime of all",
        {"Named classes consumed the most time in the unit",
         "Named methods consumed the most time in the class"}}},
      {"start-points",
       {"StartPoints",
        "This page shows all methods which are starting points (they are not called by any "
        "other measured methods)"}},
      {"never-called", {"Never called functions", "Methods that were never called"}},
  };
  return pages;
}

// The first entry is also the CSV page when "summary" is the first page named.
const std::vector<std::string>& SummaryPages() {
  static const std::vector<std::string> pages = {"max-rt", "max-calls", "max-rt-child", "classes",
                                                "units"};
  return pages;
}

const std::vector<std::string>& AllPages() {
  static const std::vector<std::string> pages = {
    "details",           "max-rt-full", "max-rt", "max-calls-full", "max-calls",
    "max-rt-child-full", "max-rt-child", "classes", "units", "start-points", "never-called"};
  return pages;
}

// Returns an error text, or nothing when the options are usable.
std::optional<std::string> ParseReportOptions(const std::vector<std::string>& args,
                                              ReportOptions& o) {
  // `value` moves `i` past the word it returns. An option with a value given twice keeps the last
  // one, while --page and the steps accumulate.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto need = [&](std::optional<std::string> v) -> std::optional<std::string> {
      if (!v) return "option " + a + " needs a value";
      return std::nullopt;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--next" || a == "--previous") {
      o.steps.push_back(a == "--next");
    } else if (a == "--reverse") {
      o.reverse = true;
    } else if (a == "--minmax") {
      o.minmax = true;
    } else if (a == "--cycles") {
      o.display.cycleMode = true;
    } else if (a == "--critical-path") {
      o.criticalPath = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a.rfind("--", 0) == 0) {
      auto v = value();
      if (auto e = need(v)) return e;
      const std::string& s = *v;
      if (a == "--run") {
        auto n = ParseNumber<int>(s);
        if (!n) return "--run needs a run number, not \"" + s + "\"";
        o.run = *n;
      } else if (a == "--page") {
        // "summary" and "all" are allowed though they are not keys of Pages(); they are expanded
        // when the pages are printed.
        if (s != "summary" && s != "all" && !Pages().count(s)) return "unknown page \"" + s + "\"";
        o.pages.push_back(s);
      } else if (a == "--sort") {
        auto n = ParseNumber<int>(s);
        if (!n || !IsDetailsSortCode(*n)) return "unknown sort code \"" + s + "\"";
        o.sortCode = *n;
      } else if (a == "--units") {
        static const std::map<std::string, TimeUnitMode> units = {
            {"auto", TimeUnitMode::Automatic}, {"us", TimeUnitMode::Microseconds},
            {"ms", TimeUnitMode::Milliseconds}, {"s", TimeUnitMode::Seconds}};
        auto it = units.find(s);
        if (it == units.end()) return "--units takes auto, us, ms or s";
        o.display.unitMode = it->second;
      } else if (a == "--decimals") {
        auto n = ParseNumber<int>(s);
        if (!n || *n < 0 || *n > 3) return "--decimals takes 0, 1, 2 or 3";
        o.display.decimals = *n;
      } else if (a == "--locale") {
        // Not checked here; an unknown name fails when the locale is built in RunReportCommand.
        o.locale = s;
      } else if (a == "--exclude") {
        auto n = ParseNumber<double>(s);
        if (!n || *n < 0) return "--exclude needs a number of microseconds";
        o.exclude = *n;
      } else if (a == "--filter") {
        o.filter = s;
      } else if (a == "--history") {
        o.history = s;
      } else if (a == "--save-history") {
        o.saveHistory = s;
      } else if (a == "--speed-index" || a == "--mhz" || a == "--local-index") {
        auto n = ParseNumber<double>(s);
        if (!n) return a + " needs a number";
        if (a == "--speed-index") o.speedIndex = *n;
        if (a == "--mhz") o.mhz = *n;
        if (a == "--local-index") o.localIndex = *n;
      } else if (a == "--callgraph") {
        o.callgraph = s;
      } else if (a == "--csv") {
        o.csv = s;
      } else {
        return "unknown option " + a;
      }
    } else if (o.resultFile.empty()) {
      o.resultFile = a;
    } else {
      return "only one result file, please (\"" + a + "\" is the second)";
    }
  }
  // --help skips every later check, so it needs no result file.
  if (o.help) return std::nullopt;
  if (o.resultFile.empty()) return "name the result file (the .txt beside the profiled program)";
  // Either value turns emulation on. A missing one reaches CheckEmulationValues as 0.
  const bool emulate = o.speedIndex || o.mhz;
  if (emulate) {
    if (auto message = CheckEmulationValues(o.speedIndex.value_or(0), o.mhz.value_or(0))) {
      return *message;
    }
    if (!o.history.empty() || !o.saveHistory.empty()) {
      return "history comparison and saving are not possible while emulating another computer";
    }
  }
  if ((o.sortCode == kSortByChange || o.sortCode == kSortByChildChange) && o.history.empty()) {
    return "sort codes 17 and 18 need --history";
  }
  if (o.criticalPath && o.callgraph.empty()) return "--critical-path needs --callgraph";
  // Only the history file to read must exist; the file for --save-history is not checked here.
  if (!o.history.empty() && !std::filesystem::exists(o.history)) {
    return "history file " + o.history + " does not exist";
  }
  // CSV: the first page named (the first of a group), else the Details table.
  o.csvPage = o.pages.empty() || o.pages.front() == "all" ? "details"
              : o.pages.front() == "summary"              ? SummaryPages().front()
                                                          : o.pages.front();
  // The summary is the default only when no pages, call graph or CSV were asked for. "--callgraph
  // X" alone therefore prints no pages.
  if (o.pages.empty() && o.callgraph.empty() && o.csv.empty()) o.pages = SummaryPages();
  return std::nullopt;
}

}  // namespace kv
