/*
 * Builds the warning dialog for differing time stamps. It shows ten centred lines, each coloured
 * separately, then a check box and an OK button that accepts the dialog. Every text is registered
 * under its key with texts_ so that it can be retranslated. Callers run exec and then read
 * DontShowAgain.
 */
#include "viewer/ui/time_stamp_warning.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::ui {

TTSWarnForm::TTSWarnForm(QWidget* parent) : QDialog(parent) {
  texts_.Title(this, "TSForm", "Time stamp warning");
  setObjectName("tswarn");
  // The object name limits the dark background to the dialog itself, so child widgets do not
  // inherit it.
  setStyleSheet(QStringLiteral("QDialog#tswarn { background: #800000; } QCheckBox { color: white; }"));
  auto* layout = new QVBoxLayout(this);
  struct Line {
    const char* key;
    const char* text;
    const char* colour;
  };
  static const Line lines[] = {
      {"TSLab1", "Caution !!!", "#ffff00"},
      {"TSLab2", "The calls to the profiler API have different timestamps !", "#c0dcc0"},
      {"TSLab3", "This happens, when you instrument your application", "#c0dcc0"},
      {"TSLab4", "from out the IDE and do not let Delphi reload the changed", "#c0dcc0"},
      {"TSLab5", "source files", "#c0dcc0"},
      {"TSLab6", "--- OR ---", "#fffbf0"},
      {"TSLab7", "your application uses a DLL or package which is also", "#c0dcc0"},
      {"TSLab8", "instrumented. Either the program or the DLL/package was", "#c0dcc0"},
      {"TSLab9", "not compiled after the last instrumentation.", "#c0dcc0"},
      {"TSLab10", "This can cause WRONG measurement results !!!", "#ffffff"},
  };
  for (const Line& line : lines) {
    auto* label = new QLabel(this);
    texts_.Text(label, line.key, line.text);
    // The colour is set per label, after texts_ has given the label its keyed text.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromUtf8(line.colour)));
    layout->addWidget(label, 0, Qt::AlignHCenter);
  }
  dontShow_ = new QCheckBox(this);
  texts_.Text(dontShow_, "TSNixWarnung", "Don't show this message in the future");
  layout->addWidget(dontShow_);
  auto* ok = new QPushButton(this);
  texts_.Text(ok, "TSOKBut", "OK");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

// Reflects the check box at the moment of the call, so it is meant to be read after exec returns.
bool TTSWarnForm::DontShowAgain() const { return dontShow_->isChecked(); }

}  // namespace kv::ui
