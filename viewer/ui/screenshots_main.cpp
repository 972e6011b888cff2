// viewer_screenshots RESULT.txt OUTDIR [HISTORY.hst [LANGUAGEDIR]]: renders every
// page of the viewer window on a result file into OUTDIR as PNG files,
// offscreen; with LANGUAGEDIR also the Details page, a bar-chart page and the
// viewer's windows in German.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QTabWidget>

#include "common/translate.h"
#include "viewer/ui/browser_window.h"
#include "viewer/ui/cache_hint_form.h"
#include "viewer/ui/call_graph_window.h"
#include "viewer/ui/critical_path_window.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/report_printer.h"
#include "viewer/ui/time_stamp_warning.h"
#include "viewer/ui/view_form.h"

namespace {

// The call graph of `record` as a table click opens it, with the critical
// path beside it when there is one, in one picture.
bool SaveCallGraph(kv::ui::TViewForm& form, int record, const QString& file) {
  kv::ui::TCGForm* graph = form.CallGraph();
  graph->Oeffnen(record);
  QApplication::processEvents();
  const QPixmap left = graph->grab();
  const bool withPath = graph->Crit()->isVisible();
  const QPixmap right = withPath ? graph->Crit()->grab() : QPixmap();
  // The path window is centred against the graph's height, so it may stand higher.
  const int pathTop = graph->Crit()->y() - graph->y();
  const int top = std::min(0, pathTop);
  QImage image(left.width() + (withPath ? 10 + right.width() : 0),
               std::max(left.height(), withPath ? pathTop + right.height() : 0) - top,
               QImage::Format_RGB32);
  image.fill(Qt::darkGray);
  QPainter painter(&image);
  painter.drawPixmap(0, -top, left);
  if (withPath) painter.drawPixmap(left.width() + 10, pathTop - top, right);
  painter.end();
  return image.save(file);
}

// Methods worth a picture of their call graph: the one with the most callers
// (16 entries show the overflow text), the first with an even number of
// callers, the first recursive one; each once.
std::vector<std::pair<int, QString>> CallGraphSamples(const kv::RunModel& run) {
  int most = 0, even = 0, recursive = 0;
  for (int n = 1; n <= run.N; ++n) {
    const kv::TMessDaten& r = run.Record(n);
    if (most == 0 || r.anzcalled > run.Record(most).anzcalled) most = n;
    if (even == 0 && r.anzcalled >= 2 && r.anzcalled % 2 == 0 && r.anzcalled < kv::kCallListSize) {
      even = n;
    }
    if (recursive == 0 && r.RekAufruf) recursive = n;
  }
  std::vector<std::pair<int, QString>> samples;
  for (auto [record, name] : {std::pair{most, QStringLiteral("most_callers")},
                              std::pair{even, QStringLiteral("even_callers")},
                              std::pair{recursive, QStringLiteral("recursive")}}) {
    const bool seen = std::any_of(samples.begin(), samples.end(),
                                  [record = record](const auto& s) { return s.first == record; });
    if (record != 0 && !seen) samples.emplace_back(record, name);
  }
  return samples;
}

// The hint windows and the two browsers (fully expanded, a method of the
// browser selected beside the Details table), as the viewer shows them.
void SaveViewerWindows(kv::ui::TViewForm& form, const QDir& out, const QString& suffix) {
  const auto save = [&](QWidget* window, const char* name) {
    window->show();
    QApplication::processEvents();
    window->grab().save(out.filePath(QString::fromUtf8(name) + suffix + ".png"));
  };
  save(form.TimeStampWarningWindow(), "time_stamp_warning");
  form.TimeStampWarningWindow()->hide();
  save(form.CacheHint(), "cache_hint");
  form.CacheHint()->hide();
  form.Pages()->setCurrentIndex(kv::ui::kDetailsPage);
  form.show();
  form.BrowserButton()->click();
  form.NeverCalledButton()->click();
  kv::ui::TPTForm* browser = form.Browser();
  for (kv::ui::TPTForm* tree : {browser, static_cast<kv::ui::TPTForm*>(form.NeverCalledBrowser())})
    tree->ExpandButton()->click();
  const QModelIndex firstUnit = browser->Model()->index(0, 0);
  browser->Tree()->setCurrentIndex(browser->Model()->index(0, 0, browser->Model()->index(0, 0, firstUnit)));
  save(browser, "browser");
  save(form.NeverCalledBrowser(), "browser_never_called");
  save(&form, "viewer_with_browser");
  form.hide();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: viewer_screenshots RESULT.txt OUTDIR [HISTORY.hst [LANGUAGEDIR]]\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[2]));
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "viewer_screenshots: cannot create %s\n", argv[2]);
    return 1;
  }
  kv::ui::TViewForm form;
  form.Dialogs().message = [](const QString& title, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
  };
  form.Dialogs().timeStampWarning = [] { return false; };
  form.Dialogs().cacheWarning = [] {};
  kv::ui::ViewerStart start;
  start.resultFile = argv[1];
  if (argc >= 4) {
    start.historyFile = argv[3];
    start.compareHistory = true;
  }
  if (kv::ui::OpenViewer(form, start) < 0) return 1;
  form.MoreDetails()->setChecked(true);
  if (form.MinMaxNet()->isEnabled()) form.MinMaxNet()->setChecked(true);
  int written = 0;
  for (int page = 0; page < kv::ui::kPageCount; ++page) {
    form.Pages()->setCurrentIndex(page);
    QApplication::processEvents();
    const QString name = QStringLiteral("viewer_%1_%2.png")
                             .arg(page, 2, 10, QLatin1Char('0'))
                             .arg(form.Pages()->tabText(page).replace(' ', '_'));
    if (!form.grab().save(out.filePath(name))) {
      std::fprintf(stderr, "viewer_screenshots: cannot write %s\n", qPrintable(name));
      return 1;
    }
    ++written;
  }
  // The reports of the Details page and of a page with bars, in both colour
  // modes: as PDF, and the first sheet as an image to look at.
  for (int page : {kv::ui::kDetailsPage, kv::ui::kMaxRTShortPage}) {
    for (bool colour : {false, true}) {
      const QString base = QStringLiteral("report_%1_%2")
                               .arg(form.Pages()->tabText(page).replace(' ', '_'))
                               .arg(colour ? "full_color" : "color_save");
      if (form.PrintPageToPdf(page, out.filePath(base + ".pdf"), colour) == 0) return 1;
      QImage sheet(1754, 1240, QImage::Format_RGB32);  // A4 landscape at 150 dpi
      sheet.setDotsPerMeterX(5906);
      sheet.setDotsPerMeterY(5906);
      sheet.fill(Qt::white);
      kv::ui::ReportRequest request;
      request.comment = form.Session().model.RunKommentar;
      request.total = form.Session().model.zeitverbrauch;
      request.fullColour = colour;
      request.withBars = page == kv::ui::kMaxRTShortPage;
      request.lastPage = 1;
      kv::ui::PrintGrid(sheet, [] {}, form.PageGrid(page), form.Grid(page)->Model()->Look(), request);
      sheet.save(out.filePath(base + "_page1.png"));
    }
  }
  SaveViewerWindows(form, out, QString());
  // The critical path of the first record that calls a measured method.
  kv::ui::TCritForm criticalPath;
  const kv::RunModel& run = form.Session().model;
  for (int record = 1; record <= run.N && !criticalPath.isVisible(); ++record) {
    criticalPath.KritischenPfadAnzeigen(run, record, 0, 0);
  }
  QApplication::processEvents();
  criticalPath.grab().save(out.filePath(QStringLiteral("critical_path.png")));
  // The call graphs, and one of them printed.
  const auto samples = CallGraphSamples(run);
  for (const auto& [record, name] : samples) {
    if (!SaveCallGraph(form, record, out.filePath("call_graph_" + name + ".png"))) {
      std::fprintf(stderr, "viewer_screenshots: cannot write the call graph %s\n", qPrintable(name));
      return 1;
    }
  }
  // The first one again in a window widened by the user.
  if (!samples.empty()) {
    form.CallGraph()->Oeffnen(samples.front().first);
    form.CallGraph()->resize(1100, form.CallGraph()->height());
    QApplication::processEvents();
    form.CallGraph()->grab().save(out.filePath(QStringLiteral("call_graph_widened.png")));
  }
  if (!samples.empty() && !form.CallGraph()->PrintToPdf(out.filePath(QStringLiteral("call_graph.pdf")))) {
    std::fprintf(stderr, "viewer_screenshots: cannot print the call graph\n");
    return 1;
  }
  if (argc == 5) {
    kv::ProgramTranslator().SetLanguage("Deutsch", argv[4]);
    form.SprachenEinstellen();
    form.show();
    for (int page : {kv::ui::kDetailsPage, kv::ui::kMaxRTShortPage}) {
      form.Pages()->setCurrentIndex(page);
      QApplication::processEvents();
      form.grab().save(out.filePath(QStringLiteral("viewer_de_%1.png").arg(page, 2, 10, QLatin1Char('0'))));
    }
    SaveViewerWindows(form, out, QStringLiteral("_de"));
    form.CallGraph()->resize(789, form.CallGraph()->height());
    if (!samples.empty()) SaveCallGraph(form, samples.front().first, out.filePath("call_graph_de.png"));
  }
  std::printf("%d pages, 4 reports, 2 hint windows, 2 browsers, the critical path and %d call graphs written to %s%s\n",
              written, int(samples.size()), qPrintable(out.path()), argc == 5 ? ", and German ones" : "");
  return 0;
}
