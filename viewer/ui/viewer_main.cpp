// korvantis-viewer FILE.txt: the results viewer window on one result file.
#include <cstdio>
#include <memory>

#include <QApplication>

#include "viewer/ui/open_viewer.h"
#include "viewer/ui/view_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvantis-viewer FILE.txt\n");
    return 2;
  }
  kv::ui::TViewForm* form = kv::ui::OpenViewer(argv[1]);
  if (!form->isVisible()) {
    delete form;  // the load failed; its message has been shown
    return 1;
  }
  return app.exec();
}
