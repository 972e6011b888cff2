// viewer_screenshots RESULT.txt OUTDIR [HISTORY.hst [LANGUAGEDIR]]: renders every
// page of the viewer window on a result file into OUTDIR as PNG files,
// offscreen; with LANGUAGEDIR also the Details page, a bar-chart page and the
// viewer's windows in German.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTreeView>
#include <QTabWidget>

#include "common/translate.h"
#include "viewer/ui/browser_window.h"
#include "viewer/ui/cache_hint_form.h"
#include "viewer/ui/critical_path_window.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/report_printer.h"
#include "viewer/ui/time_stamp_warning.h"
#include "viewer/ui/view_form.h"

namespace {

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
  }
  std::printf("%d pages, 4 reports, 2 hint windows, 2 browsers and the critical path written to %s%s\n", written,
              qPrintable(out.path()), argc == 5 ? ", and German ones" : "");
  return 0;
}
