/*
 * Runs the modal dialog for excluded directories: a read-only list of the search path's
 * directories, an editable list of excluded ones, and buttons that move entries between them. The
 * list logic lives in editor_. Each action first copies the user's edits of the excluded list back
 * into editor_ (TakeEdits), then calls the editor, then redraws both lists with Show. Choose fills
 * the dialog, runs it modally and returns choice_, which is marked saved only when Save+Close
 * completes. Cancel leaves choice_ empty.
 */
#include "shell/excl_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <string_view>

#include "common/message_box.h"

namespace kv::shell {
namespace {

QStringList ToList(const std::vector<std::string>& entries) {
  QStringList list;
  for (const std::string& e : entries) list << QString::fromStdString(e);
  return list;
}

struct Text {
  const char* key;
  const char* english;
};
// The dialog's questions and reminders.
constexpr Text kMessages[] = {
    {"MsgBox1", "For this action the sources have to be cleaned before !!!"},
    {"MsgBox2", "After that re-profiling is necessary."},
    {"MsgBox3", "Do you want to clean the sources ?"},
    {"MsgBox4", "This action requires reprofiling !!!"},
};

}  // namespace

// Looks up the key in kMessages and returns its text in the current language; a key that is not in
// the table gives an empty string.
QString TExclForm::Message(const char* key) const {
  for (const Text& t : kMessages)
    if (std::string_view(t.key) == key) return texts_.Get(t.key, t.english);
  return {};
}

// Every message key and its English default pass through texts_ once, with the result unused.
void TExclForm::DeclareMessages() const {
  for (const Text& t : kMessages) texts_.Get(t.key, t.english);
}

TExclForm::TExclForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ExclForm");
  texts_.Title(this, "Form", "Excluded directories");
  excludable_ = new QStringListModel(this);
  excluded_ = new QStringListModel(this);
  maxExGrid_ = new QListView(this);
  maxExGrid_->setObjectName("MaxExGrid");
  maxExGrid_->setModel(excludable_);
  maxExGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  exGrid_ = new QListView(this);
  exGrid_->setObjectName("ExGrid");
  exGrid_->setModel(excluded_);
  // The excluded list can be edited in place, so each action must take those edits before changing
  // editor_.
  exGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

  auto* left = new QLabel(this);
  texts_.Text(left, "MaxExHead", "Directories of the search path");
  left->setBuddy(maxExGrid_);
  auto* right = new QLabel(this);
  texts_.Text(right, "ExHead", "Excluded directories");
  right->setBuddy(exGrid_);
  copyBut_ = new QPushButton("--->", this);
  copyBut_->setObjectName("CopyBut");
  inclSubCheck_ = new QCheckBox(this);
  inclSubCheck_->setObjectName("InclSubCheck");
  texts_.Text(inclSubCheck_, "InclSubCheck", "Inclusive sub directories");
  delBut_ = new QPushButton(this);
  delBut_->setObjectName("DelBut");
  texts_.Text(delBut_, "DelBut", "Remove");
  delAllBut_ = new QPushButton(this);
  delAllBut_->setObjectName("DelAllBut");
  texts_.Text(delAllBut_, "DelAllBut", "Remove all");
  auto* save = new QPushButton(this);
  save->setObjectName("SaveBut");
  texts_.Text(save, "SaveBut", "Save+Close");
  save->setDefault(true);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName("CancelBut");
  texts_.Text(cancel, "CancelBut", "Cancel");

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(copyBut_);
  middle->addWidget(inclSubCheck_);
  middle->addStretch();
  auto* grid = new QGridLayout;
  grid->addWidget(left, 0, 0);
  grid->addWidget(right, 0, 2);
  grid->addWidget(maxExGrid_, 1, 0);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(exGrid_, 1, 2);
  // The two lists share the width; the remove buttons sit under the list they act on.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  auto* removeRow = new QHBoxLayout;
  removeRow->addWidget(delBut_);
  removeRow->addWidget(delAllBut_);
  removeRow->addStretch();
  grid->addLayout(removeRow, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  setMinimumSize(768, 216);
  DeclareMessages();

  connect(copyBut_, &QPushButton::clicked, this, &TExclForm::CopySelected);
  connect(maxExGrid_, &QListView::doubleClicked, this, &TExclForm::CopySelected);
  connect(delBut_, &QPushButton::clicked, this, &TExclForm::RemoveSelected);
  // Edits are taken first, then everything is removed and both lists are redrawn.
  connect(delAllBut_, &QPushButton::clicked, this, [this] {
    TakeEdits();
    editor_.RemoveAll();
    Show();
  });
  connect(save, &QPushButton::clicked, this, &TExclForm::SaveAndClose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Clears the previous choice and fills the editor. The remove buttons start enabled only when some
// directories were excluded before. The size follows the font: with 16-pixel lines, 800x352; never
// below 768x216.
void TExclForm::Prepare(const std::string& projectDir, const std::string& searchPath,
                        const std::string& excludedText) {
  texts_.Retext();
  choice_ = {};
  editor_.Fill(projectDir, searchPath, excludedText);
  Show();
  delBut_->setEnabled(!excludedText.empty());
  delAllBut_->setEnabled(!excludedText.empty());
  const int line = fontMetrics().height();
  resize(std::max(768, line * 50), std::max(216, line * 22));
}

ExclusionChoice TExclForm::Choose(const std::string& projectDir, const std::string& searchPath,
                                  const std::string& excludedText) {
  Prepare(projectDir, searchPath, excludedText);
  exec();
  return choice_;
}

// Replacing the string lists makes both views show editor_'s lists again. Show runs after every
// change, so Qt::UniqueConnection keeps the selection handler from being connected twice. The
// first excludable entry becomes current, and Copy stays off when there is none.
void TExclForm::Show() {
  excludable_->setStringList(ToList(editor_.Excludable()));
  excluded_->setStringList(ToList(editor_.Excluded()));
  connect(maxExGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TExclForm::SelectionChanged,
          Qt::UniqueConnection);
  if (excludable_->rowCount() > 0) maxExGrid_->setCurrentIndex(excludable_->index(0));
  SelectionChanged();
}

void TExclForm::SelectionChanged() { copyBut_->setEnabled(maxExGrid_->currentIndex().isValid()); }

void TExclForm::TakeEdits() {
  std::vector<std::string> entries;
  for (const QString& e : excluded_->stringList()) entries.push_back(e.toStdString());
  editor_.SetExcluded(std::move(entries));
}

// Exclude gets the current search-path row and the sub-directory check box, and returns the new
// entry's row in the excluded list (or a negative value), which becomes current after the redraw.
void TExclForm::CopySelected() {
  TakeEdits();
  const int row = editor_.Exclude(maxExGrid_->currentIndex().row(), inclSubCheck_->isChecked());
  Show();
  if (row >= 0) exGrid_->setCurrentIndex(excluded_->index(row));
  delBut_->setEnabled(true);
  delAllBut_->setEnabled(true);
}

void TExclForm::RemoveSelected() {
  TakeEdits();
  editor_.Remove(exGrid_->currentIndex().row());
  Show();
}

// When the editor reports that re-profiling is needed, the user is asked Yes/No/Cancel: Yes sets
// cleanFirst, No saves without cleaning, and any other answer returns false with the dialog still
// open and choice_ empty. Otherwise, a pending deletion only shows a reminder before saving.
bool TExclForm::SaveAndClose() {
  TakeEdits();
  choice_ = {};
  if (editor_.ReprofileShown()) {
    const int answer = ShowMessageBox(
        Message("MsgBox1").toStdString() + "\n" +
            "             " + Message("MsgBox2").toStdString() + "\n" +
            "             " + Message("MsgBox3").toStdString(),
        kButtonsYesNoCancel, kIconNone);
    if (answer != kAnswerYes && answer != kAnswerNo) return false;
    choice_.cleanFirst = answer == kAnswerYes;
  } else if (editor_.DeleteShown()) {
    ShowMessageBox(Message("MsgBox4").toStdString(), kButtonsOk, kIconNone);
  }
  choice_.saved = true;
  choice_.excluded = editor_.ExcludedText();
  accept();
  return true;
}

}  // namespace kv::shell
