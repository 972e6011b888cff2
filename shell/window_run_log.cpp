#include "shell/window_run_log.h"

#include <QMetaObject>

#include "shell/log_window.h"

namespace kv::shell {

// Queued calls keep their order, so the window sees the lines as written;
// from the window's own thread they run at once.
void WindowRunLog::Append(std::string_view line, bool) {
  QMetaObject::invokeMethod(&window_, [w = &window_, text = QString::fromUtf8(line.data(), qsizetype(line.size()))] {
    w->AddLine(text);
  });
}

void WindowRunLog::RemoveLast() {
  QMetaObject::invokeMethod(&window_, [w = &window_] { w->DeleteLast(); });
}

void WindowRunLog::Progress(int done, int total) {
  QMetaObject::invokeMethod(&window_, [w = &window_, done, total] { emit w->Progressed(done, total); });
}

void WindowRunLog::ShowEnd() {
  QMetaObject::invokeMethod(&window_, [w = &window_] { w->EndPosition(); });
}

void WindowRunLog::RunFinished() {
  QMetaObject::invokeMethod(&window_, [w = &window_] { w->RunFinished(); });
}

}  // namespace kv::shell
