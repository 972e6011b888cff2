#pragma once
// Options of `korvantis-cli report` and the pages it can show.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "viewer/value_format.h"

namespace kv {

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
  std::vector<const char*> notes = {};  // further lines under the explanation
};

// Page name -> caption and explanation, as the viewer's pages show them.
const std::map<std::string, PageInfo>& Pages();
// "summary" and "all" in page names.
const std::vector<std::string>& SummaryPages();
const std::vector<std::string>& AllPages();

const char* ReportHelpText();

// Reads `args` (the words after "report") into `o`; an error text when they
// are not usable.
std::optional<std::string> ParseReportOptions(const std::vector<std::string>& args,
                                              ReportOptions& o);

}  // namespace kv
