#include "cli/report_command.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <locale>
#include <map>
#include <optional>

#include "cli/terminal_table.h"
#include "viewer/call_graph.h"
#include "viewer/critical_path.h"
#include "viewer/details_table.h"
#include "viewer/history_file.h"
#include "viewer/result_loader.h"
#include "viewer/viewer_session.h"

namespace kv {

namespace {

constexpr const char* kHelp = R"(Usage: korvantis-cli report RESULTS.txt [options]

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
5 method or call-graph data not found.
)";

struct ReportOptions {
  std::string resultFile;
  std::optional<int> run;
  std::vector<bool> steps;  // true: next, false: previous
  std::vector<std::string> pages;
  int sortCode = 2;
  bool reverse = false;
  bool minmax = false;
  DisplayOptions display;
  std::optional<std::string> locale;
  double exclude = 0;
  std::optional<std::string> filter;
  std::string history, saveHistory;
  std::optional<double> speedIndex, mhz;
  double localIndex = 0;
  std::string callgraph;
  bool criticalPath = false;
  std::string csv;
  std::string csvPage;  // the page --csv exports
  bool force = false;
  bool help = false;
};

struct PageInfo {
  const char* caption;
  const char* explanation;
};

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
       {"RT-Classes",
        "This page shows the classes, that used the most runtime of all (named methods consumed "
        "the most time in the class)"}},
      {"units",
       {"RT-Units",
        "This page shows the units, that used the most runtime of all (named classes consumed "
        "the most time in the unit)"}},
      {"start-points",
       {"StartPoints",
        "This page shows all methods which are starting points (they are not called by any "
        "other measured methods)"}},
      {"never-called", {"Never called functions", "Methods that were never called"}},
  };
  return pages;
}

const std::vector<std::string> kSummaryPages = {"max-rt", "max-calls", "max-rt-child", "classes",
                                                "units"};
const std::vector<std::string> kAllPages = {
    "details",           "max-rt-full", "max-rt", "max-calls-full", "max-calls",
    "max-rt-child-full", "max-rt-child", "classes", "units", "start-points", "never-called"};

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Returns an error text, or nothing when the options are usable.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ReportOptions& o) {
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
  if (o.help) return std::nullopt;
  if (o.resultFile.empty()) return "name the result file (the .txt beside the profiled program)";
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
  if (!o.history.empty() && !std::filesystem::exists(o.history)) {
    return "history file " + o.history + " does not exist";
  }
  // CSV: the first page named (the first of a group), else the Details table.
  o.csvPage = o.pages.empty() || o.pages.front() == "all" ? "details"
              : o.pages.front() == "summary"              ? kSummaryPages.front()
                                                          : o.pages.front();
  if (o.pages.empty() && o.callgraph.empty() && o.csv.empty()) o.pages = kSummaryPages;
  return std::nullopt;
}

struct StreamNotifier : LoadNotifier {
  explicit StreamNotifier(std::ostream& err) : err_(err) {}
  void Message(std::string_view text) override { err_ << "Zantrovel: " << Oneline(text) << '\n'; }
  void TimeStampWarning() override {
    err_ << "Zantrovel: Caution !!! The calls to the profiler API have different timestamps ! "
            "This can cause WRONG measurement results !!!\n";
  }
  static std::string Oneline(std::string_view text) {
    std::string out;
    for (char c : text) {
      if (c != '\n') {
        out += c;
      } else if (!out.empty() && out.back() != ' ') {
        out += ' ';
      }
    }
    return out;
  }
  std::ostream& err_;
};

ResultGrid NeverCalledGrid(const RunModel& model) {
  ResultGrid grid({"No", "Unit", "Class", "Method"});
  for (int i = 1; i <= model.emptyrows; ++i) {
    const TMessDaten& r = model.Record(model.N + i);
    GridRow& row = grid.AddRow();
    row[0] = std::to_string(i);
    for (int c = ColUnit; c <= ColMethod; ++c) row[c] = r.Text(c);
  }
  return grid;
}

ResultGrid PageGrid(const ViewerSession& viewer, const std::string& page, bool minmax) {
  const RunModel& m = viewer.model;
  ResultGrid grid;
  if (page == "details") {
    grid = DetailsGrid(m, DetailsOrder(m, m.sortCode), m.Reverse);
  } else if (page == "never-called") {
    return NeverCalledGrid(m);
  } else {
    static const std::map<std::string, ResultGrid RunModel::*> grids = {
        {"max-rt-full", &RunModel::maxRTFull},     {"max-rt", &RunModel::maxRTShort},
        {"max-calls-full", &RunModel::maxCallsFull}, {"max-calls", &RunModel::maxCallsShort},
        {"max-rt-child-full", &RunModel::maxRTChildFull},
        {"max-rt-child", &RunModel::maxRTChildShort}, {"classes", &RunModel::classes},
        {"units", &RunModel::units},               {"start-points", &RunModel::startPoints}};
    grid = m.*(grids.at(page));
  }
  grid.ShowMinMax(minmax, minmax);
  return grid;
}

// Finds "Unit.Class.Method" (or "Unit.Method" for class "---"): exact first,
// then in any letter case. Unit names may hold dots themselves.
int FindMethod(const RunModel& m, const std::string& wanted) {
  for (bool exact : {true, false}) {
    for (int i = 1; i <= m.N; ++i) {
      const TMessDaten& r = m.Record(i);
      std::string full = r.Text(ColUnit) + "." + r.Text(ColClass) + "." + r.Text(ColMethod);
      std::string shortName = r.Text(ColUnit) + "." + r.Text(ColMethod);
      auto same = [&](const std::string& a) {
        return exact ? a == wanted : AsciiUpper(a) == AsciiUpper(wanted);
      };
      if (same(full) || (r.Text(ColClass) == "---" && same(shortName))) return i;
    }
  }
  return 0;
}

void PrintSide(const RunModel& m, const CallGraphSide& side, const std::string& timeCaption,
               std::ostream& out) {
  if (side.nodes.empty()) {
    out << "  (none)\n";
    return;
  }
  ResultGrid grid({"Calls", "Unit", "Class", "Method", timeCaption.substr(0, timeCaption.size() - 1)});
  for (const CallGraphNode& node : side.nodes) {
    GridRow& row = grid.AddRow();
    row[0] = node.callsText;
    row[1] = node.unit;
    row[2] = node.klass;
    row[3] = node.method + (node.recursive ? " (Called recursive)" : "");
    row[4] = node.timeText;
  }
  PrintTable(grid, out);
  if (!side.overflow.empty()) out << side.overflow << '\n';
}

void PrintCallGraph(const ViewerSession& viewer, int record, bool criticalPath, bool minmax,
                    std::ostream& out) {
  const RunModel& m = viewer.model;
  CallGraphView view = BuildCallGraph(m, record);
  out << "\n[CallGraph] " << view.middle[ColUnit] << "." << view.middle[ColClass] << "."
      << view.middle[ColMethod] << (view.recursiveMark ? "  R (Called recursive)" : "") << '\n';
  ResultGrid middle(DetailsHeader());
  middle.rows.push_back(view.middle);
  middle.styles.emplace_back();
  middle.ShowMinMax(minmax, minmax);
  PrintTable(middle, out);
  out << "Calling Procedures (times: this method in the calls from each caller):\n";
  PrintSide(m, view.callers, view.timeCaption, out);
  out << "Called Procedures (times: each callee in the calls from this method):\n";
  PrintSide(m, view.callees, view.timeCaption, out);
  if (!criticalPath) return;
  out << "\n[Critical Path]\n";
  CriticalPath path = FindCriticalPath(m, record);
  if (path.records.empty()) {
    out << "  (the method calls no measured method)\n";
    return;
  }
  for (std::size_t i = 0; i < path.records.size(); ++i) {
    const TMessDaten& r = m.Record(path.records[i]);
    out << "  " << i + 1 << ". " << r.Text(ColUnit) << "." << r.Text(ColClass) << "."
        << r.Text(ColMethod) << (r.RekAufruf ? " (Called recursive)" : "") << '\n';
  }
  if (path.continues) out << "  etc., etc., etc.\n";
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ReportOptions o;
  if (auto problem = ParseOptions(args, o)) {
    err << "korvantis-cli report: " << *problem << "\n(see korvantis-cli report --help)\n";
    return kReportUsage;
  }
  if (o.help) {
    out << kHelp;
    return kReportOk;
  }

  if (!FileExists(o.resultFile)) {
    err << "korvantis-cli report: " << o.resultFile << ": no such result file\n";
    return kReportLoadFailed;
  }
  ViewerSession viewer;
  StreamNotifier notifier(err);
  viewer.SetNotifier(notifier);
  RunModel& m = viewer.model;
  try {
    std::locale loc = o.locale ? std::locale(*o.locale) : std::locale("");
    m.fmt.number = NumberFormat::FromLocale(loc);
    m.fmt.percentSeparator = NumberFormat::FromLocale(loc).decimal;
  } catch (const std::runtime_error&) {
    if (o.locale) {
      err << "korvantis-cli report: unknown locale \"" << *o.locale << "\"\n";
      return kReportUsage;
    }
    m.fmt.number = NumberFormat::FromLocale(std::locale::classic());
  }
  m.fmt.options = o.display;
  m.settings.FDateiPfad = std::filesystem::absolute(o.resultFile).string();
  m.settings.FHistoryPfad = o.history;
  m.settings.FHistoryBearb = !o.history.empty();
  m.settings.FilterName = o.filter.value_or("");

  ViewRequest request;
  request.cycleMode = o.display.cycleMode;
  request.nameFilter = o.filter.has_value();
  request.otherIndex = o.speedIndex.value_or(0);
  request.otherMhz = o.mhz.value_or(0);
  request.localIndex = o.localIndex;
  request.thresholdMicros = o.exclude;
  int code = viewer.LadeDetails(request);
  if (code >= 0 && o.run) code = viewer.RunNr(*o.run);
  for (bool next : o.steps) {
    if (code < 0) break;
    code = next ? viewer.DoNext() : viewer.DoPrevious();
  }
  if (code < 0) {
    err << "korvantis-cli report: " << m.settings.FDateiPfad << ": ";
    if (code == kLoadHeaderLocked) {
      // No file locking keeps a reader out on this system: the file is missing or unreadable.
      err << "cannot read " << SiblingFile(m.settings.FDateiPfad, "2")
          << " (missing, unreadable, or still being written by the profiled program)\n";
    } else {
      err << StreamNotifier::Oneline(LoadFailureMessage(code)) << " (" << m.statusText.substr(1)
          << ")\n";
    }
    return kReportLoadFailed;
  }
  m.sortCode = o.sortCode;
  m.Reverse = o.reverse;
  const bool minmax = o.minmax && m.minMaxData;
  if (o.minmax && !m.minMaxData) {
    err << "korvantis-cli report: this run has no minimum and maximum times (MINMAXOFF)\n";
  }

  out << "Result file: " << m.settings.FDateiPfad << '\n';
  out << "Run " << m.aktpass << " (runs " << m.minPass << " to " << m.maxPass << ")   "
      << "Comment: " << m.RunKommentar << '\n';
  out << m.statusText << '\n';
  if (m.HistoryVorh) {
    out << "Compared with " << o.history
        << ": Av. RT marked [faster] / [slower] where the change exceeds 1 % of the total RT\n";
  }

  std::vector<std::string> pages;
  for (const std::string& p : o.pages) {
    const auto& expand = p == "summary" ? kSummaryPages : p == "all" ? kAllPages
                                                                     : std::vector<std::string>{p};
    pages.insert(pages.end(), expand.begin(), expand.end());
  }
  for (const std::string& page : pages) {
    const PageInfo& info = Pages().at(page);
    out << "\n[" << info.caption << "] " << info.explanation << '\n';
    ResultGrid grid = PageGrid(viewer, page, minmax);
    if (m.HistoryVorh && grid.columns == kColumnCount && page != "start-points") {
      // The window frames these cells; on a terminal the mark follows the value.
      for (int r = 1; r < grid.RowCount(); ++r) {
        for (int c : {ColAvgRT, ColAvgRTChild}) {
          if (grid.styles[r][c] == TCellStyle::sgFaster) grid.rows[r][c] += " [faster]";
          if (grid.styles[r][c] == TCellStyle::sgSlower) grid.rows[r][c] += " [slower]";
        }
      }
    }
    PrintTable(grid, out);
  }

  if (!o.callgraph.empty()) {
    if (!m.callGraphData) {
      err << "korvantis-cli report: No data for CallGraph generated, Enable CallGraph data "
             "generation and run application again !\n";
      return kReportNoMethod;
    }
    int record = FindMethod(m, o.callgraph);
    if (record == 0) {
      err << "korvantis-cli report: no method \"" << o.callgraph << "\" in run " << m.aktpass
          << "\n";
      return kReportNoMethod;
    }
    PrintCallGraph(viewer, record, o.criticalPath, minmax, out);
  }

  if (!o.saveHistory.empty()) {
    std::string file = HistoryFileName(o.saveHistory);
    if (FileExists(file) && !o.force) {
      err << "korvantis-cli report: " << file << " exists already (--force replaces it)\n";
      return kReportWriteFailed;
    }
    if (int e = SaveHistory(m, file); e != 0) {
      err << "korvantis-cli report: cannot write " << file << ": " << std::strerror(e) << '\n';
      return kReportWriteFailed;
    }
    err << "History saved: " << file << '\n';
  }

  if (!o.csv.empty()) {
    std::string file = o.csv;
    std::string upper = AsciiUpper(file);
    if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".CSV") != 0) file += ".csv";
    if (FileExists(file) && !o.force) {
      err << "korvantis-cli report: " << file << " exists already (--force replaces it)\n";
      return kReportWriteFailed;
    }
    const std::string& page = o.csvPage;
    int result = ExportGrid(PageGrid(viewer, page, minmax), file);
    if (result != 0) {
      err << "korvantis-cli report: cannot " << (result == -1 ? "create " : "write ") << file
          << '\n';
      return kReportWriteFailed;
    }
    err << "CSV written: " << file << " (" << Pages().at(page).caption << ")\n";
  }
  return kReportOk;
}

}  // namespace kv
