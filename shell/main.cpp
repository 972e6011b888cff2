// korvantis: the profiler's window program.
#include <QApplication>
#include <string_view>

#include "shell/program_start.h"

int main(int argc, char** argv) {
  // --send needs no window system: it only talks to the running window.
  if (argc > 1 && (std::string_view(argv[1]) == "--send" || std::string_view(argv[1]) == "--help")) {
    QCoreApplication app(argc, argv);
    return kv::shell::RunProgram(QCoreApplication::arguments().mid(1));
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Korvantis");
  QApplication::setApplicationDisplayName("Zantrovel");
  return kv::shell::RunProgram(QApplication::arguments().mid(1));
}
