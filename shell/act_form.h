#pragma once
// The activating-methods editor: the routines of a procedure list as a tree
// of units, classes and methods, the list of chosen methods beside it, and
// "Okay, Save" that writes the choice back as "+" marks. The window that opens
// it hides meanwhile and comes back when the editor hides.
#include <QWidget>
#include <string>

#include "instrumenter/procedure_table.h"
#include "shell/chosen_methods_model.h"
#include "viewer/ui/window_texts.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTreeView;

namespace kv {
class SettingsStore;
}

namespace kv::ui {
class BrowserTreeModel;
class TStringGridPlus;
}  // namespace kv::ui

namespace kv::shell {

class TActForm : public QWidget {
  Q_OBJECT
 public:
  explicit TActForm(QWidget* parent = nullptr);
  ~TActForm() override;

  void UseSettings(SettingsStore* store) { store_ = store; }
  // Loads `file` and fills tree and grid (without showing the window).
  void Prepare(const std::string& file);
  // Prepare, then hide `caller` and show the editor; `caller` comes back
  // when the editor hides.
  void Open(const std::string& file, QWidget* caller);

  // The buttons and events, as a user's clicks reach them.
  void Add();
  void Remove();
  void RemoveAll();
  void Save();
  // "Close": stores the placement, then closes (asking first when needed).
  void CloseClicked();
  void ToggleExpand();
  // A click on a grid row (0-based; -1 or a row past the entries: none).
  void ChooseRow(int row);

  QTreeView* Tree() const { return tree_; }
  ui::BrowserTreeModel* TreeModel() const { return treeModel_; }
  ui::TStringGridPlus* Grid() const { return grid_; }
  const ChosenMethodsModel& Chosen() const { return *chosen_; }
  QPushButton* Button(const char* name) const;
  QLabel* LimitLabel() const { return limit_; }
  const std::string& FileName() const { return file_; }

  void SprachenEinstellen();
  const ui::WindowTexts& Texts() const { return texts_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The tree's units, each a run of table entries (key order).
  struct UnitRun {
    int first = 0;
    int last = 0;
  };
  void Reset();
  void FillFromTable();
  void TreeChanged(const QModelIndex& current);
  void UpdateAddButton();
  void ShowLimit();
  void ShowExpandText();
  // A text the window builds when needed (see kBuiltTexts).
  QString Built(const char* key) const;
  // Unit, class and method of a method node; false for other nodes.
  bool MethodOf(const QModelIndex& index, ChosenMethod& method) const;

  ui::WindowTexts texts_{"ActForm"};
  SettingsStore* store_ = nullptr;
  ProcedureTable table_;
  std::vector<UnitRun> units_;
  std::string file_;
  QWidget* caller_ = nullptr;
  bool hasSelection_ = false;
  ChosenMethod selected_;
  bool expanded_ = false;

  QTreeView* tree_;
  ui::BrowserTreeModel* treeModel_;
  QProgressBar* progress_;
  QSplitter* splitter_;
  ChosenMethodsModel* chosen_;
  ui::TStringGridPlus* grid_;
  QLabel* limit_;
  QPushButton* addBut_;
  QPushButton* deleteBut_;
  QPushButton* delAllBut_;
  QPushButton* saveBut_;
  QPushButton* closeBut_;
  QPushButton* expandBut_;
};

}  // namespace kv::shell
