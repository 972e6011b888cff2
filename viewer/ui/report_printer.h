#pragma once
// The printed report of one result table: page heads, the table in rows that
// fit the page, and for the short tables a bar per row.
#include <functional>
#include <string>

#include <QDateTime>

#include "viewer/result_grid.h"
#include "viewer/ui/grid_look.h"

class QPaintDevice;

namespace kv::ui {

struct ReportRequest {
  std::string comment;     // the run comment
  std::string total;       // the total-runtime text
  bool fullColour = false; // else every line and text is black ("color save mode")
  bool withBars = false;
  int firstPage = 1;
  int lastPage = 1 << 30;
  bool countOnly = false;  // a counting pass: nothing is drawn
  QDateTime printedAt = QDateTime::currentDateTime();
};

// Prints rows 1.. of `grid` (its shown columns) on `device`, landscape pages
// expected; `newPage` starts the next sheet (a printer's or a PDF's newPage).
// Returns the number of the last page (printed or counted).
int PrintGrid(QPaintDevice& device, const std::function<void()>& newPage, const ResultGrid& grid,
              const GridLook& look, const ReportRequest& request);

// First head line: "Sunday, December 13, 2026,   05:51 AM         Page 1".
QString ReportDateLine(const QDateTime& at, int page);

}  // namespace kv::ui
