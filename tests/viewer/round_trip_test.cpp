// The runtime measures a Pascal program; the viewer must show exactly the
// numbers it wrote: calls and cycles unchanged in the model, the report and CSV.
#ifdef KV_ROUND_TRIP

#include <gtest/gtest.h>

#include <sstream>

#include "cli/report_command.h"
#include "common/whole_file.h"
#include "tests/e2e/pascal_program.h"
#include "viewer/table_search.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

// Splits at the separator and drops every carriage return. A trailing empty field is not kept, so
// "a;b;" gives two fields, not three.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : text) {
    if (c == separator) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

using RoundTrip = PascalProgram;

TEST_F(RoundTrip, RuntimeNumbersAppearUnchangedInModelReportAndCsv) {
  ASSERT_TRUE(Build("RoundTrip"));
  InstallLibraries();
  std::string list;
  const char* names[] = {"TShapes.AddSquare", "Fib", "Spin", "Work", "Unused"};
  // Builds one control line per routine, numbered 2 to 6, for example
  // "2,RoundTrip-TShapes.AddSquare;/src/RoundTrip.dpr;1".
  for (int n = 2; n <= 6; ++n) {
    list += std::to_string(n) + ",RoundTrip-" + names[n - 2] + ";/src/RoundTrip.dpr;1\r\n";
  }
  WriteControlFiles("PROFDATE=100\r\nMINIMAX=1\r\n", list);
  const RunResult run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto lines = Results();
  ASSERT_EQ(lines.size(), 4u) << Read("RoundTrip.txt");
  const std::string resultFile = (dir_ / "RoundTrip.txt").string();

  // The model, in cycle mode with plain digits: every text is the file's field.
  RunModel model;
  testing::RecordingNotifier notifier;
  testing::PrepareModel(model, resultFile);
  model.fmt.number = NumberFormat{",", ".", ""};
  int runNr = 1;
  ASSERT_EQ(LoadRun(model, notifier, runNr, true, true, false), kLoadOk);
  ASSERT_EQ(model.N, 4);
  EXPECT_TRUE(model.minMaxData);
  for (int i = 1; i <= model.N; ++i) {
    const TMessDaten& r = model.Record(i);
    // Result lines are keyed by procedure number, so each record is matched to the line the
    // runtime wrote for it.
    const std::vector<std::string>& f = lines.at(r.ProzNr).fields;
    SCOPED_TRACE(r.Text(ColMethod));
    for (int c = ColUnit; c <= ColPercentChild; ++c) EXPECT_EQ(CellText(r, c, model.fmt), f[c]) << c;
    // Fields 5, 9 and 13 hold the raw calls, RT-Sum and child RT counts; they are compared as
    // integers to catch any rounding on loading.
    EXPECT_EQ(std::to_string(r.WertCompCalls), f[5]);
    EXPECT_EQ(std::to_string(r.WertCompRT), f[9]);
    EXPECT_EQ(std::to_string(r.WertCompRTCh), f[13]);
  }
  // Call-graph entries: the calls of each edge as written.
  const int work = FindRecord(model, "RoundTrip", "---", "Work");
  ASSERT_NE(work, 0);
  // Callees are keyed by procedure number, so they compare directly against the call-graph part of
  // Work's result line. Work is expected to call procedure 2 exactly 100 times.
  std::map<int, long long> callees;
  for (const TCallEntry& e : model.Callees(model.Record(work))) {
    callees[model.Record(e.nr).ProzNr] = e.calls;
  }
  EXPECT_EQ(callees, lines.at(5).Callees());
  EXPECT_EQ(callees.at(2), 100);

  // The report and its CSV.
  std::ostringstream out, err;
  const std::string csv = (dir_ / "details.csv").string();
  ASSERT_EQ(RunReportCommand({resultFile, "--cycles", "--locale", "C", "--minmax", "--page",
                              "details", "--csv", csv},
                             out, err),
            kReportOk)
      << err.str();
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(csv, bytes), 0);
  std::istringstream rows(bytes);
  std::string row;
  std::getline(rows, row);  // header
  int checked = 0;
  while (std::getline(rows, row)) {
    std::vector<std::string> cells = SplitAt(row, ';');
    ASSERT_EQ(cells.size(), 15u) << row;
    const ResultLine* line = nullptr;
    // A CSV row is matched to its result line by the unit, class and method fields.
    for (const auto& [nr, l] : lines) {
      if (l.fields[1] == cells[1] && l.fields[2] == cells[2] && l.fields[3] == cells[3]) line = &l;
    }
    ASSERT_NE(line, nullptr) << row;
    for (int c = 1; c <= 14; ++c) EXPECT_EQ(cells[c], line->fields[c]) << row;
    EXPECT_NE(out.str().find(line->fields[9]), std::string::npos);  // RT-Sum on the terminal
    ++checked;
  }
  // Every one of the four result lines must have appeared as a CSV row.
  EXPECT_EQ(checked, 4);
}

}  // namespace
}  // namespace kv

#endif  // KV_ROUND_TRIP
