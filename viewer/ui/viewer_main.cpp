// korvantis-viewer FILE.txt: the results viewer window on one result file.
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QApplication>

#include "common/translate.h"
#include "platform/own_executable.h"
#include "platform/settings_store.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/view_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvantis-viewer FILE.txt\n");
    return 2;
  }
  // The same settings as the window program: language, font, placement, hint
  // switches. The language files lie beside the program, as beside korvantis.
  kv::SettingsStore store;
  const std::filesystem::path self = kv::OwnExecutablePath();
  kv::ProgramTranslator().SetLanguage(store.Read(kv::setting::kLanguage),
                                      self.empty() ? std::string(".") : self.parent_path().string());
  kv::ui::TViewForm* form = kv::ui::OpenViewer(argv[1], &store);
  if (!form->isVisible()) {
    delete form;  // the load failed; its message has been shown
    return 1;
  }
  // Closing the window ends this program (the window deletes itself later).
  QObject::connect(&app, &QGuiApplication::lastWindowClosed, form, &kv::ui::TViewForm::SaveSettingsAtEnd);
  return app.exec();
}
