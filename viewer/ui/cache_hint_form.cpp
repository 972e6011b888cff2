/*
 * Shows a modal tool dialog that explains why a method's maximum runtime can be far above its
 * minimum and average, with a check box to stop it appearing again. The suppression flag is a
 * single file-level variable, so every TCacheForm shares it. ShowUnlessSuppressed reads the flag
 * before showing and can only set it afterwards, while SetSuppressed lets the main window load and
 * store it.
 */
#include "viewer/ui/cache_hint_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

namespace kv::ui {

namespace {
// Starts false, so the hint shows until the check box or SetSuppressed sets it.
bool suppressed = false;
}

TCacheForm::TCacheForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  texts_.Title(this, "Form", "Hint");
  setSizeGripEnabled(true);
  setObjectName("cachehint");
  setStyleSheet(QStringLiteral("QDialog#cachehint { background: #008080; } QLabel, QCheckBox { color: white; }"));
  auto* layout = new QVBoxLayout(this);
  auto* attention = new QLabel(this);
  texts_.Text(attention, "Lab1", "Attention !!!");
  attention->setStyleSheet(QStringLiteral("color: #ffff00;"));
  layout->addWidget(attention, 0, Qt::AlignHCenter);
  static const char* const lines[] = {
      "It  is  not  a  bug  !",
      "It is not a feature  !",
      "It  is  reality  !",
      "Don't be confused about the fact, that the maximum runtime differs a",
      "lot from minimum and average time. The reason is that at the first call",
      "call of a function a lot of wait states occure because the instructions",
      "of the function have to  be loaded to the processor cache first.",
      "---",
      "Another   reason   might  be,   that  Windows  interrupts  the  function",
      "to write back it's I/O-buffers to disk.  Also a screen saver  or  another",
      "background task  might  be the problem.",
  };
  // The heading took Lab1, and the pre-increment makes the eleven lines Lab2 through Lab12.
  int number = 1;
  for (const char* line : lines) {
    auto* label = new QLabel(this);
    texts_.Text(label, "Lab" + std::to_string(++number), line);
    layout->addWidget(label);
  }
  dontShow_ = new QCheckBox(this);
  texts_.Text(dontShow_, "NixWarnung", "Dont show this message anymore");
  layout->addWidget(dontShow_);
  auto* ok = new QPushButton(this);
  texts_.Text(ok, "OKBut", "OK");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

bool TCacheForm::DontShowAgain() const { return dontShow_->isChecked(); }
bool TCacheForm::Suppressed() { return suppressed; }
void TCacheForm::SetSuppressed(bool value) { suppressed = value; }

void TCacheForm::ShowUnlessSuppressed() {
  if (suppressed) return;
  // exec blocks until the dialog closes, whether by OK or by the window's close button; the check
  // box is read afterwards and can only set the flag, never clear it.
  exec();
  if (DontShowAgain()) suppressed = true;
}

}  // namespace kv::ui
