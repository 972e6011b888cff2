#include "viewer/ui/time_stamp_warning.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::ui {

TTSWarnForm::TTSWarnForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Zantrovel - Time stamp warning"));
  setObjectName("tswarn");
  setStyleSheet(QStringLiteral("QDialog#tswarn { background: #800000; } QCheckBox { color: white; }"));
  auto* layout = new QVBoxLayout(this);
  struct Line {
    const char* text;
    const char* colour;
  };
  static const Line lines[] = {
      {"Caution !!!", "#ffff00"},
      {"The calls to the profiler API have different timestamps !", "#c0dcc0"},
      {"This happens, when you instrument your application", "#c0dcc0"},
      {"from out the IDE and do not let Delphi reload the changed", "#c0dcc0"},
      {"source files", "#c0dcc0"},
      {"--- OR ---", "#fffbf0"},
      {"your application uses a DLL or package which is also", "#c0dcc0"},
      {"instrumented. Either the program or the DLL/package was", "#c0dcc0"},
      {"not compiled after the last instrumentation.", "#c0dcc0"},
      {"This can cause WRONG measurement results !!!", "#ffffff"},
  };
  for (const Line& line : lines) {
    auto* label = new QLabel(QString::fromUtf8(line.text), this);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromUtf8(line.colour)));
    layout->addWidget(label, 0, Qt::AlignHCenter);
  }
  dontShow_ = new QCheckBox(QStringLiteral("Don't show this message in the future"), this);
  layout->addWidget(dontShow_);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

bool TTSWarnForm::DontShowAgain() const { return dontShow_->isChecked(); }

}  // namespace kv::ui
