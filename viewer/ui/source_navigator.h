#pragma once
// The viewer's way to a method's source line: the .tx3 lookup on the calling
// thread, then the request to the IDE add-in (or the editor) on a thread of
// its own, so the window never waits for an add-in that hangs. The outcome
// comes back through Finished on the window's thread.
#include <string>

#include <QObject>
#include <QString>

#include "viewer/run_model.h"

namespace kv::ui {

class SourceNavigator : public QObject {
  Q_OBJECT
 public:
  explicit SourceNavigator(QObject* parent = nullptr);

  // Opens the source of the first loaded method with these texts.
  // `storedVersion` is the chosen IDE version as stored (version code + 2),
  // `storedEditor` the KORVANTIS_EDITOR setting. The wait pseudo-method does
  // nothing; every other case ends in Finished. While one request runs, a
  // second one is refused (the two would share the exchange files).
  void Navigate(const RunModel& model, const std::string& unit, const std::string& klass,
                const std::string& method, int storedVersion, const std::string& storedEditor);

  // How long the add-in may take to answer.
  int timeoutMs = 5000;
  bool Busy() const { return busy_; }

 signals:
  void Finished(bool ok, const QString& message);

 private:
  bool busy_ = false;
};

}  // namespace kv::ui
