#pragma once
// The excluded-directories dialog: the project's search-path directories on
// the left, the excluded ones on the right (editable), "--->" between them.
#include <QDialog>
#include <string>

#include "shell/exclusion_editor.h"
#include "viewer/ui/window_texts.h"

class QCheckBox;
class QListView;
class QPushButton;
class QStringListModel;

namespace kv::shell {

struct ExclusionChoice {
  bool saved = false;       // "Save+Close"; false: cancelled
  bool cleanFirst = false;  // the user asked to clean the sources before
  std::string excluded;     // the new excluded-directories text
};

class TExclForm : public QDialog {
  Q_OBJECT
 public:
  explicit TExclForm(QWidget* parent = nullptr);

  // Opens the dialog for the project and returns what the user chose.
  ExclusionChoice Choose(const std::string& projectDir, const std::string& searchPath,
                         const std::string& excludedText);
  // Fills the dialog without showing it modally (tests, screenshots).
  void Prepare(const std::string& projectDir, const std::string& searchPath, const std::string& excludedText);

  void SprachenEinstellen() { texts_.Retext(); }
  const ui::WindowTexts& Texts() const { return texts_; }
  ExclusionEditor& Editor() { return editor_; }
  QListView* MaxExGrid() const { return maxExGrid_; }
  QListView* ExGrid() const { return exGrid_; }
  // "Save+Close": false when the user cancelled the clean question.
  bool SaveAndClose();
  void CopySelected();
  void RemoveSelected();

 private:
  void Show();
  void TakeEdits();
  QString Message(const char* key) const;
  void DeclareMessages() const;
  void SelectionChanged();

  ui::WindowTexts texts_{"ExclForm"};
  ExclusionEditor editor_;
  QStringListModel* excludable_;
  QStringListModel* excluded_;
  QListView* maxExGrid_;
  QListView* exGrid_;
  QCheckBox* inclSubCheck_;
  QPushButton* copyBut_;
  QPushButton* delBut_;
  QPushButton* delAllBut_;
  ExclusionChoice choice_;
};

}  // namespace kv::shell
