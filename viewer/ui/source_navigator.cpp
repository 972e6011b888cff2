/*
 * Finds a method's source location on the calling thread, then hands the navigation text to a
 * worker thread that opens it in the IDE or editor. The outcome is reported through Finished once
 * the thread ends. busy_ is set before the thread starts and cleared in the finished handler,
 * which runs in this object's thread.
 */
#include "viewer/ui/source_navigator.h"

#include <memory>

#include <QThread>

#include "viewer/ide_navigation.h"
#include "viewer/source_editor.h"
#include "viewer/source_location.h"
#include "viewer/source_navigation.h"

namespace kv::ui {

SourceNavigator::SourceNavigator(QObject* parent) : QObject(parent) {}

void SourceNavigator::Navigate(const RunModel& model, const std::string& unit, const std::string& klass,
                               const std::string& method, int storedVersion, const std::string& storedEditor) {
  const SourceLookup found = LookUpSource(model, unit, klass, method);
  // The wait pseudo-method returns before the busy check and emits nothing.
  if (found.status == SourceLookupStatus::waitMethod) return;
  if (busy_) {
    emit Finished(false, QStringLiteral("Still waiting for the development environment to open the last source line"));
    return;
  }
  if (found.status != SourceLookupStatus::found) {
    emit Finished(false, QString::fromStdString(found.message));
    return;
  }
  const int n = IdeWindowNumber(storedVersion);
  const std::string editor = ConfiguredEditor(storedEditor);
  auto outcome = std::make_shared<NavigationOutcome>();
  // The thread owns only copies, so it may outlive this object; it deletes
  // itself when done.
  QThread* worker = QThread::create([outcome, text = found.navigationText, n, editor, timeout = timeoutMs] {
    *outcome = OpenSourceLocation(text, n, editor, timeout);
  });
  // Because this object is the context, the handler is dropped if the navigator is destroyed
  // first, and then no Finished is emitted.
  connect(worker, &QThread::finished, this, [this, outcome] {
    busy_ = false;
    emit Finished(outcome->ok, QString::fromStdString(outcome->message));
  });
  // The QThread object is freed only after its thread has finished.
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  busy_ = true;
  worker->start();
}

}  // namespace kv::ui
