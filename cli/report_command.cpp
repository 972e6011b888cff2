/*
 * Runs the report command: reads the options, makes sure the result file exists, takes a
 * cross-process reading lock for the whole command, then loads a run through a ViewerSession.
 * Loading goes in a fixed order: LadeDetails first, then RunNr when --run is given, then each
 * --next/--previous step. Once a run is loaded, the command prints the chosen pages as terminal
 * tables, then an optional call graph and critical path, then writes the history and CSV files.
 * Each failure returns its own exit code at once, so later steps do not run. Loader messages reach
 * `err` through a StreamNotifier.
 */
#include "cli/report_command.h"

#include <cstring>
#include <filesystem>
#include <locale>
#include <map>
#include <optional>

#include "cli/report_options.h"
#include "cli/terminal_table.h"
#include "platform/cross_process_lock.h"
#include "viewer/call_graph.h"
#include "viewer/critical_path.h"
#include "viewer/details_table.h"
#include "viewer/history_file.h"
#include "viewer/result_loader.h"
#include "viewer/viewer_session.h"

namespace kv {

namespace {

// Sends each loader message to `err` as one prefixed line.
struct StreamNotifier : LoadNotifier {
  explicit StreamNotifier(std::ostream& err) : err_(err) {}
  void Message(std::string_view text) override { err_ << "Zantrovel: " << Oneline(text) << '\n'; }
  void TimeStampWarning() override {
    err_ << "Zantrovel: Caution !!! The calls to the profiler API have different timestamps ! "
            "This can cause WRONG measurement results !!!\n";
  }
  // Turns each run of newlines into one space, or into nothing at the start. For "a\n\nb": 'a'
  // gives "a", the first '\n' adds a space, the second adds nothing because the text already ends
  // in a space, and 'b' gives "a b". A trailing newline leaves a trailing space.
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
  // Held by reference, so the notifier must not outlive the stream it writes to.
  std::ostream& err_;
};

// The never-called methods are stored after the N measured records, at N+1 to N+emptyrows. With N
// = 10 and emptyrows = 2, records 11 and 12 are listed as No 1 and 2. Each text goes to the grid
// column with the same index it has in the record.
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

// The Details grid is built fresh on each call, so it follows the model's sortCode and Reverse at
// that moment. Never-called returns before ShowMinMax. Every other name must be a key of the map
// below, or at() throws std::out_of_range.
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
    // `m` is const, so the stored grid is taken into the local `grid` before ShowMinMax changes
    // it.
    grid = m.*(grids.at(page));
  }
  grid.ShowMinMax(minmax, minmax);
  return grid;
}

// Finds "Unit.Class.Method" (or "Unit.Method" for class "---"): exact first,
// then in any letter case. Unit names may hold dots themselves.
int FindMethod(const RunModel& m, const std::string& wanted) {
  // The exact pass runs over all records before the case-insensitive pass. An exact match
  // therefore wins over an earlier record that matches only when case is ignored. The search
  // returns the first match; 0 means none, because records are numbered from 1.
  for (bool exact : {true, false}) {
    for (int i = 1; i <= m.N; ++i) {
      const TMessDaten& r = m.Record(i);
      std::string full = r.Text(ColUnit) + "." + r.Text(ColClass) + "." + r.Text(ColMethod);
      std::string shortName = r.Text(ColUnit) + "." + r.Text(ColMethod);
      auto same = [&](const std::string& a) {
        return exact ? a == wanted : ToUpperAscii(a) == ToUpperAscii(wanted);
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
  // The last character of the time caption is cut off for the header. An empty caption gives an
  // empty header, because substr(0, npos) of an empty string is empty.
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
  // Any overflow text stands on its own line under the table.
  if (!side.overflow.empty()) out << side.overflow << '\n';
}

void PrintCallGraph(const ViewerSession& viewer, int record, bool criticalPath, bool minmax,
                    std::ostream& out) {
  const RunModel& m = viewer.model;
  CallGraphView view = BuildCallGraph(m, record);
  out << "\n[CallGraph] " << view.middle[ColUnit] << "." << view.middle[ColClass] << "."
      << view.middle[ColMethod] << (view.recursiveMark ? "  R (Called recursive)" : "") << '\n';
  // The method's own row is printed with the Details header. One default style is added for the
  // pushed row so that styles stay one per row.
  ResultGrid middle(DetailsHeader());
  middle.rows.push_back(view.middle);
  middle.styles.emplace_back();
  middle.ShowMinMax(minmax, minmax);
  PrintTable(middle, out);
  out << "Calling Procedures (times: this method in the calls from each caller):\n";
  PrintSide(m, view.callers, view.timeCaption, out);
  out << "Called Procedures (times: each callee in the calls from this method):\n";
  PrintSide(m, view.callees, view.timeCaption, out);
  // The critical path is printed only with --critical-path. An empty path and a path that goes on
  // further each get their own line.
  if (!criticalPath) return;
  out << "\n[Critical Path]\n";
  CriticalPath path = FindCriticalPath(m, record);
  if (path.records.empty()) {
    out << "  (the method calls no measured method)\n";
    return;
  }
  // Steps are numbered from 1.
  for (std::size_t i = 0; i < path.records.size(); ++i) {
    const TMessDaten& r = m.Record(path.records[i]);
    out << "  " << i + 1 << ". " << r.Text(ColUnit) << "." << r.Text(ColClass) << "."
        << r.Text(ColMethod) << (r.RekAufruf ? " (Called recursive)" : "") << '\n';
  }
  if (path.continues) out << "  etc., etc., etc.\n";
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace

// Exit codes come from report_command.h. Tables go to `out`; errors and the confirmation lines for
// written files go to `err`.
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     int lockTimeoutMs) {
  ReportOptions o;
  if (auto problem = ParseReportOptions(args, o)) {
    err << "korvantis-cli report: " << *problem << "\n(see korvantis-cli report --help)\n";
    return kReportUsage;
  }
  // --help is answered before the result file is checked, so it works without one.
  if (o.help) {
    out << ReportHelpText();
    return kReportOk;
  }

  // Checked before the lock is taken, so a missing file is reported as such and not as a lock or
  // loading failure.
  if (!FileExists(o.resultFile)) {
    err << "korvantis-cli report: " << o.resultFile << ": no such result file\n";
    return kReportLoadFailed;
  }
  // Held until the command ends. Without a usable lock file nobody can hold
  // the lock, so the report goes on as the runtime would.
  const CrossProcessLock resultsLock(lockTimeoutMs, LockUse::Reading);
  if (resultsLock.Busy()) {
    err << "korvantis-cli report: " << StillStoringMessage() << '\n';
    return kReportLocked;
  }
  // The notifier is set before loading so that the loader's messages reach `err`.
  ViewerSession viewer;
  StreamNotifier notifier(err);
  viewer.SetNotifier(notifier);
  RunModel& m = viewer.model;
  try {
    // std::locale throws std::runtime_error for an unknown name. A locale named with --locale is
    // then a usage error; a failing environment locale falls back to the classic one. The percent
    // separator follows the decimal separator.
    std::locale loc = o.locale ? std::locale(*o.locale) : std::locale("");
    m.fmt.number = NumberFormat::FromLocale(loc);
    m.fmt.percentSeparator = m.fmt.number.decimal;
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
  // History comparison is switched on only when a history file was given.
  m.settings.FHistoryBearb = !o.history.empty();
  m.settings.FilterName = o.filter.value_or("");

  ViewRequest request;
  request.cycleMode = o.display.cycleMode;
  request.nameFilter = o.filter.has_value();
  // Emulation values that were not given are passed as 0.
  request.otherIndex = o.speedIndex.value_or(0);
  request.otherMhz = o.mhz.value_or(0);
  request.localIndex = o.localIndex;
  request.thresholdMicros = o.exclude;
  // A negative code from any step ends the chain, so a failed load is not followed by a run change
  // or a step.
  int code = viewer.LadeDetails(request);
  if (code >= 0 && o.run) code = viewer.RunNr(*o.run);
  for (bool next : o.steps) {
    if (code < 0) break;
    code = next ? viewer.DoNext() : viewer.DoPrevious();
  }
  if (code < 0) {
    err << "korvantis-cli report: " << m.settings.FDateiPfad << ": ";
    // Three cases. The second sibling file cannot be read; the loader left its own status text,
    // which differs from the generic panel text; or only the generic message and the status are
    // printed. The status text is printed without its first character.
    if (code == kLoadHeaderLocked) {
      // Nothing locks a reader out of a file here (unlike on Windows), and the
      // lock keeps writers away: the file is missing or unreadable.
      err << "cannot read " << SiblingFile(m.settings.FDateiPfad, "2")
          << " (missing or unreadable)\n";
    } else if (m.statusText != LoadErrorPanelText(code)) {
      // The loader said what is wrong where (file, line, field).
      err << m.statusText.substr(1) << '\n';
    } else {
      err << StreamNotifier::Oneline(LoadFailureMessage(code)) << " (" << m.statusText.substr(1)
          << ")\n";
    }
    return kReportLoadFailed;
  }
  // Applied after loading because PageGrid reads them when it builds the Details grid.
  m.sortCode = o.sortCode;
  m.Reverse = o.reverse;
  // A --minmax request for a run without min/max data is only warned about; the report goes on
  // without those columns.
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

  // "summary" and "all" are expanded in place and other names are kept. Duplicates are not
  // removed, so "--page summary --page max-rt" prints max-rt twice.
  std::vector<std::string> pages;
  for (const std::string& p : o.pages) {
    const auto& expand = p == "summary" ? SummaryPages() : p == "all" ? AllPages()
                                                                     : std::vector<std::string>{p};
    pages.insert(pages.end(), expand.begin(), expand.end());
  }
  for (const std::string& page : pages) {
    const PageInfo& info = Pages().at(page);
    out << "\n[" << info.caption << "] " << info.explanation << '\n';
    for (const char* note : info.notes) out << note << '\n';
    ResultGrid grid = PageGrid(viewer, page, minmax);
    // The window frames the method cell in purple; here a mark follows the name.
    bool onePercent = false;
    // Only grids with the Details column count get the marks. Row 0 is the header, so rows start
    // at 1.
    if (grid.columns == kColumnCount) {
      for (int r = 1; r < grid.RowCount(); ++r) {
        if (grid.styles[r][ColMethod] != TCellStyle::sgOnePercent) continue;
        grid.rows[r][ColMethod] += " [1 %]";
        onePercent = true;
      }
    }
    // The note is printed once per page, before the table, and only when some row was marked.
    if (onePercent) out << "Method marked [1 %]: Method uses more than 1 % of total RT\n";
    // Changes are marked on the Av. RT and Av. RT * columns of every Details-shaped page except
    // start-points.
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

  // This runs after the pages were printed, so a missing method still leaves those tables on
  // `out`.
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
    // An existing file is replaced only with --force.
    if (FileExists(file) && !o.force) {
      err << "korvantis-cli report: " << file << " exists already (--force replaces it)\n";
      return kReportWriteFailed;
    }
    // A nonzero result from SaveHistory is passed to strerror as an error number.
    if (int e = SaveHistory(m, file); e != 0) {
      err << "korvantis-cli report: cannot write " << file << ": " << std::strerror(e) << '\n';
      return kReportWriteFailed;
    }
    err << "History saved: " << file << '\n';
  }

  if (!o.csv.empty()) {
    std::string file = o.csv;
    std::string upper = ToUpperAscii(file);
    // ".csv" is added unless the name already ends in .csv in any letter case. "out" becomes
    // "out.csv" and "A.Csv" stays as it is. A name shorter than four characters, such as "abc",
    // always gets the suffix.
    if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".CSV") != 0) file += ".csv";
    if (FileExists(file) && !o.force) {
      err << "korvantis-cli report: " << file << " exists already (--force replaces it)\n";
      return kReportWriteFailed;
    }
    const std::string& page = o.csvPage;
    // The grid is rebuilt here, so the [1 %], [faster] and [slower] marks added to the printed
    // tables are not in the CSV. A result of -1 means the file could not be created; any other
    // nonzero value means it could not be written.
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

// Uses the default lock timeout, kLoadLockTimeoutMs.
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunReportCommand(args, out, err, kLoadLockTimeoutMs);
}

}  // namespace kv
