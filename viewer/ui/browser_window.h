#pragma once
// The browser windows: the measured methods of the run (TPTForm) and the
// methods that were never called (TPTFormN), as unit / class / method trees.
#include <functional>

#include <QWidget>

#include "platform/settings_store.h"
#include "viewer/ui/browser_tree_model.h"
#include "viewer/ui/window_texts.h"

class QProgressBar;
class QPushButton;
class QTreeView;

namespace kv::ui {

// Position of the progress bar after `done` of `total` items on a bar `width`
// pixels wide: it counts items up to width - 2 steps, and in bigger runs moves
// one step every total / (width - 2) + 1 items.
struct ProgressSteps {
  int maximum = 0;
  int position = 0;
};
ProgressSteps BrowserProgress(int done, int total, int width);

class TPTForm : public QWidget {
 public:
  explicit TPTForm(QWidget* parent = nullptr);

  // The tree of the run's records that this window shows, units only; the run
  // must stay loaded while the window shows it.
  void ShowRun(const RunModel& run);
  // Called with the selected node when the user selects one (the viewer
  // selects the matching Details row).
  std::function<void(const BrowserSelection&)> onSelected;

  // Where the window's outer position and size are kept between showings
  // (read when it is shown, written when it is hidden); none: not kept.
  void UseSettings(SettingsStore* store) { store_ = store; }

  QTreeView* Tree() const { return tree_; }
  BrowserTreeModel* Model() const { return model_; }
  QPushButton* ExpandButton() const { return expand_; }
  QProgressBar* Progress() const { return progress_; }

  const WindowTexts& Texts() const { return texts_; }
  void SprachenEinstellen() { texts_.Retext(); }

 protected:
  enum class Kind { Loaded, NeverCalled };
  TPTForm(Kind kind, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void DoExpand();
  void Ausgewaehlt(const QModelIndex& current);
  // The button offers what the tree is not: "Expand all" or "Collapse all".
  void ShowExpandButton();

  Kind kind_;
  WindowTexts texts_;
  bool expanded_ = false;
  QString expandText_, collapseText_;
  SettingsStore* store_ = nullptr;
  QProgressBar* progress_;
  QTreeView* tree_;
  QPushButton* expand_;
  BrowserTreeModel* model_;
};

// Its nodes cannot be selected.
class TPTFormN : public TPTForm {
 public:
  explicit TPTFormN(QWidget* parent = nullptr);
};

}  // namespace kv::ui
