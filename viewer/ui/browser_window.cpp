/*
 * Shows a run's records as a unit / class / method tree in a window with a progress bar and an
 * expand-all / collapse-all button, in two kinds. The measured-methods kind reports the node the
 * user selects through onSelected, while the never-called kind takes no selection. ShowRun
 * rebuilds the model from the kind's record range, leaving unit nodes only. Expanding a unit fills
 * it in the model, collapsing releases it, and the button does both for every unit. When a
 * settings store is set, the outer place is read on showing and written on hiding, and hiding also
 * clears the tree.
 */
#include "viewer/ui/browser_window.h"

#include <algorithm>

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kv::ui {

namespace {

// Setting names: prefix + LEFT, TOP, WIDTH, HEIGHT.
std::string SettingName(bool loaded, const char* part) {
  // Loaded windows use the prefix BROW and never-called windows NEV, so each kind keeps its own
  // place; for example, loaded and "WIDTH" gives BROWWIDTH.
  return std::string(loaded ? "BROW" : "NEV") + part;
}

}  // namespace

ProgressSteps BrowserProgress(int done, int total, int width) {
  // A bar of two pixels or less still gets one step.
  const int steps = std::max(width - 2, 1);
  // Few items get one step each: width 102 and total 50 give maximum 50 and position done.
  if (total <= steps) return {total, done};
  // Example with width 102 and total 250: steps is 100 and every is 3, so done 149 gives position
  // 49, and done 250 gives 100.
  const int every = total / steps + 1;
  // The bar ends full even when the last step is a short one.
  return {steps, done >= total ? steps : std::min(done / every, steps)};
}

TPTForm::TPTForm(QWidget* parent) : TPTForm(Kind::Loaded, parent) {}

// The text set is named by kind, so the two windows keep separate texts.
TPTForm::TPTForm(Kind kind, QWidget* parent)
    : QWidget(parent, Qt::Window), kind_(kind), texts_(kind == Kind::Loaded ? "PTForm" : "PTFormN") {
  texts_.Title(this, "Form", kind == Kind::Loaded ? "Browser" : "Never called functions");
  resize(320, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(12);
  tree_ = new QTreeView(this);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  expand_ = new QPushButton(this);
  // Both button texts are kept so that ShowExpandButton can switch between them, and each callback
  // also refreshes the text shown now.
  texts_.Bind("ExpandBut", "Expand all", [this](const QString& text) {
    expandText_ = text;
    ShowExpandButton();
  });
  texts_.Bind("CollapseBut", "Collapse all", [this](const QString& text) {
    collapseText_ = text;
    ShowExpandButton();
  });
  layout->addWidget(progress_);
  layout->addWidget(tree_, 1);
  layout->addWidget(expand_);

  model_ = new BrowserTreeModel(this);
  // The model reports items; on each call they are rescaled to the steps that fit the bar's
  // current pixel width.
  model_->progress = [this](int done, int total) {
    const ProgressSteps at = BrowserProgress(done, total, progress_->width());
    progress_->setMaximum(at.maximum);
    progress_->setValue(at.position);
  };
  tree_->setModel(model_);
  // A unit's classes and methods are built when it opens and given up when it
  // closes, so the next opening builds them again from the run.
  connect(tree_, &QTreeView::expanded, model_,
          [this](const QModelIndex& index) { model_->Fill(index); });
  connect(tree_, &QTreeView::collapsed, model_,
          [this](const QModelIndex& index) { model_->Release(index); });
  connect(expand_, &QPushButton::clicked, this, [this] { DoExpand(); });
  // Never-called nodes take neither selection nor focus, so no currentChanged handler is connected
  // for them.
  if (kind == Kind::NeverCalled) {
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    tree_->setFocusPolicy(Qt::NoFocus);
  } else {
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { Ausgewaehlt(current); });
  }
}

// A rebuild leaves only unexpanded unit nodes, so the button goes back to offering "Expand all".
void TPTForm::ShowRun(const RunModel& run) {
  if (kind_ == Kind::Loaded) {
    model_->Rebuild(run, BrowserFirst(run), BrowserLast(run));
  } else {
    model_->Rebuild(run, NeverCalledFirst(run), NeverCalledLast(run));
  }
  expanded_ = false;
  ShowExpandButton();
}

void TPTForm::ShowExpandButton() { expand_->setText(expanded_ ? collapseText_ : expandText_); }

// Units are filled before the view expands them all, and collapsed before their children are
// released.
void TPTForm::DoExpand() {
  if (!expanded_) {
    model_->FillAll();
    tree_->expandAll();
  } else {
    tree_->collapseAll();
    model_->ReleaseAll();
  }
  expanded_ = !expanded_;
  ShowExpandButton();
  tree_->scrollToTop();
}

void TPTForm::Ausgewaehlt(const QModelIndex& current) {
  // A change of the current node is not reported while the window is hidden, for an invalid node,
  // or when no handler is set.
  if (!isVisible() || !current.isValid() || !onSelected) return;
  onSelected(model_->SelectionOf(current));
}

// The stored values are the outer frame, while resize sets the inner size, so the frame's extra is
// subtracted: with a frame 8 pixels wider, a stored width of 400 gives resize(392). A missing
// setting falls back to the current place.
void TPTForm::showEvent(QShowEvent* event) {
  if (store_ != nullptr) {
    const bool loaded = kind_ == Kind::Loaded;
    const QRect outer = frameGeometry();
    const int extraWidth = outer.width() - width();
    const int extraHeight = outer.height() - height();
    move(store_->ReadInteger(SettingName(loaded, "LEFT"), outer.x()),
         store_->ReadInteger(SettingName(loaded, "TOP"), outer.y()));
    resize(store_->ReadInteger(SettingName(loaded, "WIDTH"), outer.width()) - extraWidth,
           store_->ReadInteger(SettingName(loaded, "HEIGHT"), outer.height()) - extraHeight);
  }
  QWidget::showEvent(event);
}

void TPTForm::hideEvent(QHideEvent* event) {
  if (store_ != nullptr) {
    const bool loaded = kind_ == Kind::Loaded;
    const QRect outer = frameGeometry();
    // Kept for convenience only: a failed write leaves the old place.
    store_->WriteInteger(SettingName(loaded, "LEFT"), outer.x());
    store_->WriteInteger(SettingName(loaded, "TOP"), outer.y());
    store_->WriteInteger(SettingName(loaded, "WIDTH"), outer.width());
    store_->WriteInteger(SettingName(loaded, "HEIGHT"), outer.height());
  }
  // The tree lives only while its window is shown.
  model_->Clear();
  // The cleared tree holds no expanded unit, so the button offers "Expand all" again.
  expanded_ = false;
  ShowExpandButton();
  QWidget::hideEvent(event);
}

// The same window in the never-called kind, which selects nothing and keeps its place under the
// NEV names.
TPTFormN::TPTFormN(QWidget* parent) : TPTForm(Kind::NeverCalled, parent) {}

}  // namespace kv::ui
