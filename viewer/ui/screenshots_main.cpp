// viewer_screenshots RESULT.txt OUTDIR [HISTORY.hst]: renders every page of the
// viewer window on a result file into OUTDIR as PNG files, offscreen.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTabWidget>

#include "viewer/ui/open_viewer.h"
#include "viewer/ui/view_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: viewer_screenshots RESULT.txt OUTDIR [HISTORY.hst]\n");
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
  if (argc == 4) {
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
  std::printf("%d pages written to %s\n", written, qPrintable(out.path()));
  return 0;
}
