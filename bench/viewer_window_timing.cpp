// The viewer window on the largest run, offscreen: load until the Details page
// is painted, a header sort by each column, a run step, and scrolling through
// the whole table. Goals: first paint within 250 ms of the load's end, every
// sort under 100 ms, and no widget made per row. Prints the figures.
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QScrollBar>

#include "bench/big_run.h"
#include "viewer/details_table.h"
#include "viewer/ui/view_form.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Paints the Details table now, as the screen would.
void PaintDetails(kv::ui::TViewForm& form) {
  form.Grid(kv::ui::kDetailsPage)->viewport()->repaint();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string file = kv::bench::WriteRun();
  kv::ui::TViewForm form;
  form.Dialogs().message = [](const QString&, const QString& text) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  };
  form.resize(889, 555);
  form.show();
  QApplication::processEvents();
  kv::RunModel& m = form.Session().model;
  m.settings.FDateiPfad = file;

  // The core's part of a load alone, for comparison.
  kv::ViewerSession core;
  core.model.settings.FDateiPfad = file;
  auto start = Clock::now();
  core.LadeDetails({});
  const double coreLoad = Ms(start);

  start = Clock::now();
  if (form.LadeDetails({}) != 0 || m.N != kv::bench::kMethods) {
    std::fprintf(stderr, "load failed\n");
    return 1;
  }
  const double windowLoad = Ms(start);
  start = Clock::now();
  PaintDetails(form);
  const double paint = Ms(start);
  std::printf("methods: %d\n", m.N);
  std::printf("core load: %.1f ms; window load: %.1f ms; first paint of Details: %.1f ms\n",
              coreLoad, windowLoad, paint);
  std::printf("first paint after the core's load ended: %.1f ms (goal 250 ms)\n",
              windowLoad - coreLoad + paint);

  double worstSort = 0;
  for (int column = kv::ColUnit; column <= kv::ColPercentChild; ++column) {
    start = Clock::now();
    form.SortDetails(column + 1);
    PaintDetails(form);
    const double ms = Ms(start);
    worstSort = std::max(worstSort, ms);
    std::printf("sort by column %2d and paint: %6.1f ms\n", column, ms);
  }
  std::printf("slowest sort: %.1f ms (goal 100 ms)\n", worstSort);

  start = Clock::now();
  form.RunNr(1);
  PaintDetails(form);
  std::printf("step to a run (reload of run 1, the file has one) and paint: %.1f ms\n", Ms(start));

  QApplication::processEvents();  // the scroll range follows the new rows
  kv::ui::TStringGridPlus* grid = form.Grid(kv::ui::kDetailsPage);
  const auto widgetsBefore = grid->viewport()->findChildren<QWidget*>().size();
  QScrollBar* bar = grid->verticalScrollBar();
  const int page = grid->VisibleRowCount();
  int pages = 0;
  start = Clock::now();
  for (int row = 0; row <= bar->maximum(); row += page, ++pages) {
    bar->setValue(row);
    PaintDetails(form);
  }
  const double scroll = Ms(start);
  std::printf("scrolled %d pages of %d rows: %.1f ms (%.3f ms per page); widgets under the "
              "table before %lld, after %lld\n",
              pages, page, scroll, scroll / std::max(pages, 1),
              static_cast<long long>(widgetsBefore),
              static_cast<long long>(grid->viewport()->findChildren<QWidget*>().size()));
  return 0;
}
