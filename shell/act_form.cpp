/*
 * Runs the editor window for activating methods: a lazily filled tree of a procedure table's
 * units, classes and methods on the left, and the grid of chosen methods on the right. Prepare
 * loads the table into table_, splits it into runs of entries per unit (units_), puts the entries
 * already marked activating into the grid, and gives the tree model a callback that builds one
 * unit's subtree when asked. A tree selection sets selected_, which Add copies into the grid.
 * Remove and Save write marks into table_, and Save also writes the file. showEvent and
 * CloseClicked read and store the window's placement through the settings store, and a
 * non-spontaneous hideEvent resets everything and shows again the caller that Open hid.
 */
#include "shell/act_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <string_view>

#include "common/ascii_text.h"
#include "common/message_box.h"
#include "platform/settings_store.h"
#include "viewer/browser_tree.h"
#include "viewer/ui/browser_tree_model.h"
#include "viewer/ui/browser_window.h"
#include "viewer/ui/string_grid_plus.h"

namespace kv::shell {
namespace {

// Only methods can be chosen: units and classes stay unselectable.
class ActTreeModel : public ui::BrowserTreeModel {
 public:
  using BrowserTreeModel::BrowserTreeModel;
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = BrowserTreeModel::flags(index);
    if (index.isValid() && hasChildren(index)) f &= ~Qt::ItemIsSelectable;
    return f;
  }
};

// "---" is the class text of a routine outside any class, both in table entries and in
// ChosenMethod rows.
bool IsNoClass(const std::string& klass) { return klass == "---"; }

struct Text {
  const char* key;
  const char* english;
};
// Texts built when needed rather than bound to a control.
constexpr Text kBuiltTexts[] = {
    {"Expand", "Expand all"},
    {"Collapse", "Collapse all"},
    {"MB1", "You did not define activating methods! Do you really want to close?"},
    {"MB2", "You did not save! Do you really want to close?"},
    {"FileError", "Error at file access:"},
    {"WriteError", "Error at writing file PROFLST.ASC"},
};

}  // namespace

// Builds the widgets, binds each text to a key with its English default, lays out a splitter with
// the tree pane and the chosen pane, and wires the signals. It ends with Reset and
// SprachenEinstellen, so every edit button starts disabled and the texts are applied before the
// first show.
TActForm::TActForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("ActForm");
  texts_.Title(this, "Form", "Definition of activation methods");
  for (const Text& t : kBuiltTexts) texts_.Get(t.key, t.english);

  treeModel_ = new ActTreeModel(this);
  tree_ = new QTreeView(this);
  tree_->setObjectName("TreeViewA");
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setModel(treeModel_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("Progress");
  progress_->setTextVisible(false);
  progress_->setFixedHeight(12);
  // The model reports done and total while it fills, and ui::BrowserProgress turns them into a
  // maximum and a position that fit the bar's current pixel width.
  treeModel_->progress = [this](int done, int total) {
    const ui::ProgressSteps at = ui::BrowserProgress(done, total, progress_->width());
    progress_->setMaximum(at.maximum);
    progress_->setValue(at.position);
  };
  expandBut_ = new QPushButton(this);
  expandBut_->setObjectName("ExpandBut");

  chosen_ = new ChosenMethodsModel(this);
  grid_ = new ui::TStringGridPlus(chosen_, this);
  grid_->setObjectName("AuswahlGrid");
  // The ">>" marker shows the chosen row; the grid draws no selection.
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->horizontalHeader()->setSectionsClickable(false);
  // Column 0 is the marker column, so only headers 1 to 3 follow the language.
  texts_.Bind("GridUnit", "Unit", [this](const QString& t) { chosen_->SetHeader(1, t.toStdString()); });
  texts_.Bind("GridClass", "Class", [this](const QString& t) { chosen_->SetHeader(2, t.toStdString()); });
  texts_.Bind("GridMethod", "Method", [this](const QString& t) { chosen_->SetHeader(3, t.toStdString()); });
  limit_ = new QLabel(this);
  limit_->setObjectName("LimitLabel");
  limit_->setWordWrap(true);
  limit_->setStyleSheet("color: maroon");
  texts_.Text(limit_, "Limit", "Only the first 16 marked methods of the list switch measurement on.");

  // Creates a button whose object name is also its text key, and whose hint key is the name plus
  // "Hint" (for example "AddBut" and "AddButHint"). A null hint binds no hint.
  auto button = [this](const char* name, const char* english, const char* hint) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    texts_.Text(b, name, english);
    if (hint != nullptr) texts_.Hint(b, std::string(name) + "Hint", hint);
    return b;
  };
  addBut_ = button("AddBut", "Add", "Add selected method to list");
  deleteBut_ = button("DeleteBut", "Remove", "Delete selected method from list");
  delAllBut_ = button("DelAllBut", "Remove all", nullptr);
  saveBut_ = button("SaveBut", "Okay, Save", "Save list to file");
  closeBut_ = button("CloseBut", "Close", "Finish selection process");

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(tree_, 1);
  leftLayout->addWidget(progress_);
  leftLayout->addWidget(expandBut_);
  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(addBut_);
  editRow->addWidget(deleteBut_);
  editRow->addWidget(delAllBut_);
  editRow->addStretch();
  rightLayout->addLayout(editRow);
  rightLayout->addWidget(grid_, 1);
  rightLayout->addWidget(limit_);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(saveBut_);
  closeRow->addWidget(closeBut_);
  rightLayout->addLayout(closeRow);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName("Splitter");
  splitter_->addWidget(left);
  splitter_->addWidget(right);
  splitter_->setStretchFactor(1, 1);
  splitter_->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(splitter_);
  resize(760, 520);
  // Starting widths of the tree pane and the chosen pane; showEvent may replace them with stored
  // values.
  splitter_->setSizes({260, 500});

  // A unit's classes and methods are made when it opens and dropped when it closes.
  connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    // Expanding a node while the window is hidden fills nothing.
    if (isVisible()) treeModel_->Fill(index);
  });
  // Collapsing drops the unit's subtree, so only open units hold nodes.
  connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) { treeModel_->Release(index); });
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { TreeChanged(current); });
  connect(grid_, &ui::TStringGridPlus::RowClicked, this, [this](int row) { ChooseRow(row); });
  connect(addBut_, &QPushButton::clicked, this, &TActForm::Add);
  connect(deleteBut_, &QPushButton::clicked, this, &TActForm::Remove);
  connect(delAllBut_, &QPushButton::clicked, this, &TActForm::RemoveAll);
  connect(saveBut_, &QPushButton::clicked, this, &TActForm::Save);
  connect(closeBut_, &QPushButton::clicked, this, &TActForm::CloseClicked);
  connect(expandBut_, &QPushButton::clicked, this, &TActForm::ToggleExpand);
  Reset();
  SprachenEinstellen();
}

TActForm::~TActForm() = default;

QPushButton* TActForm::Button(const char* name) const { return findChild<QPushButton*>(name); }

// Searches kBuiltTexts for the key and returns its text in the current language through texts_; a
// key that is not in the table gives an empty string.
QString TActForm::Built(const char* key) const {
  for (const Text& t : kBuiltTexts)
    if (std::string_view(t.key) == key) return texts_.Get(t.key, t.english);
  return {};
}

// Re-applies the bound texts, then the expand button's text, which is built rather than bound,
// then the column widths, because new header texts can change them.
void TActForm::SprachenEinstellen() {
  texts_.Retext();
  ShowExpandText();
  grid_->SpaltenbreiteJustieren();
}

void TActForm::ShowExpandText() {
  expandBut_->setText(expanded_ ? Built("Collapse") : Built("Expand"));
}

// Empties the tree, the grid (with its error lines), the table and the unit runs, and disables
// every edit button. With Save disabled, closeEvent then asks only when the list is empty.
void TActForm::Reset() {
  treeModel_->Clear();
  chosen_->Clear();
  table_.Clear();
  units_.clear();
  hasSelection_ = false;
  expanded_ = false;
  ShowExpandText();
  saveBut_->setEnabled(false);
  delAllBut_->setEnabled(false);
  addBut_->setEnabled(false);
  deleteBut_->setEnabled(false);
  limit_->setVisible(false);
  progress_->setValue(0);
}

// A negative Load result shows the error text and the file name in the first two grid rows instead
// of entries, and leaves the tree empty.
void TActForm::Prepare(const std::string& file) {
  Reset();
  file_ = file;
  if (table_.Load(file) < 0) {
    chosen_->ShowError(Built("FileError").toStdString(), file);
    grid_->SpaltenbreiteJustieren();
    return;
  }
  FillFromTable();
}

// Relies on the table being in key order, so that a unit's entries form one run. Units are
// compared ignoring ASCII case, and the first spelling is kept. For example, units "A", "a", "B"
// give runs {0,1} and {2,2} with tree texts "A" and "B". Activating entries go to the grid in
// table order, even past 32 rows.
void TActForm::FillFromTable() {
  std::vector<std::string> unitTexts;
  std::string previous;
  for (int i = 0; i < table_.Count(); ++i) {
    const ProcedureTableEntry& e = table_.At(i);
    const std::string upper = ToUpperAscii(e.unit);
    if (i == 0 || upper != previous) {
      unitTexts.push_back(e.unit);
      units_.push_back({i, i});
      previous = upper;
    } else {
      units_.back().last = i;
    }
    if (e.activating) chosen_->Append({e.unit, e.klass, e.method});
  }
  // The callback builds one unit's subtree from its run. Method nodes carry their table index and
  // class nodes carry 0. For example, entries (C1,m1), (C1,m2), (---,f), (C1,m3) give a class C1
  // holding m1 and m2, then f directly under the unit, then a second C1 node holding m3, because
  // after f the parent is the unit again.
  treeModel_->Rebuild(unitTexts, [this](int row) {
    // The unit's entries in key order: a class node whenever the class
    // changes, methods outside classes right under the unit.
    TreeNode unit;
    TreeNode* parent = &unit;
    std::string klass;
    for (int i = units_.at(row).first; i <= units_.at(row).last; ++i) {
      const ProcedureTableEntry& e = table_.At(i);
      const std::string upper = ToUpperAscii(e.klass);
      if (IsNoClass(e.klass)) {
        parent = &unit;
      } else if (parent == &unit || upper != klass) {
        unit.children.push_back({e.klass, 0, {}});
        parent = &unit.children.back();
      }
      klass = upper;
      parent->children.push_back({e.method, i, {}});
    }
    return unit;
  });
  // Loading leaves Save disabled: the grid matches the file.
  delAllBut_->setEnabled(chosen_->Count() > 0);
  ShowLimit();
  grid_->SpaltenbreiteJustieren();
}

// The caller is hidden after the editor is shown, and hideEvent shows it again.
void TActForm::Open(const std::string& file, QWidget* caller) {
  Prepare(file);
  caller_ = caller;
  show();
  raise();
  activateWindow();
  if (caller_ != nullptr) caller_->hide();
}

// The node's depth decides the result. At depth 3 the texts are unit, class and method. At depth
// 2, a leaf is a method outside any class and gets class "---", while a node with children is a
// class and gives false. Unit nodes and invalid indexes also give false.
bool TActForm::MethodOf(const QModelIndex& index, ChosenMethod& method) const {
  if (!index.isValid() || !index.parent().isValid()) return false;
  const QModelIndex parent = index.parent();
  if (parent.parent().isValid()) {
    method = {treeModel_->Node(parent.parent()).text, treeModel_->Node(parent).text, treeModel_->Node(index).text};
    return true;
  }
  if (treeModel_->hasChildren(index)) return false;
  method = {treeModel_->Node(parent).text, "---", treeModel_->Node(index).text};
  return true;
}

// Ignored while hidden. A method selected in the tree turns the buttons to adding: Delete goes off
// and Add follows UpdateAddButton.
void TActForm::TreeChanged(const QModelIndex& current) {
  if (!isVisible()) return;
  ChosenMethod method;
  if (!MethodOf(current, method)) return;
  selected_ = method;
  hasSelection_ = true;
  deleteBut_->setEnabled(false);
  UpdateAddButton();
}

// Add is on only when something is selected, fewer than kRows (32) methods are chosen, and the
// selection is not already chosen (compared ignoring case). At 32 rows Add stays off even for a
// new method.
void TActForm::UpdateAddButton() {
  addBut_->setEnabled(hasSelection_ && chosen_->Count() < ChosenMethodsModel::kRows && !chosen_->Contains(selected_));
}

void TActForm::ShowLimit() {
  // The runtime takes the first 16 marks of the file; the grid may hold more.
  limit_->setVisible(chosen_->Count() > 16);
}

// Repeats the checks of UpdateAddButton because it is also callable directly. Appending clears the
// removal marker and enables Save, since the grid no longer matches the file.
void TActForm::Add() {
  if (!hasSelection_ || chosen_->Count() >= ChosenMethodsModel::kRows || chosen_->Contains(selected_)) return;
  chosen_->Append(selected_);
  chosen_->SetRemoval(-1);
  saveBut_->setEnabled(true);
  delAllBut_->setEnabled(true);
  addBut_->setEnabled(false);
  deleteBut_->setEnabled(false);
  ShowLimit();
  grid_->SpaltenbreiteJustieren();
}

// Clicks on the empty filler rows below the entries clear the marker.
void TActForm::ChooseRow(int row) {
  if (row >= 0 && row < chosen_->Count()) {
    chosen_->SetRemoval(row);
    deleteBut_->setEnabled(true);
  } else {
    chosen_->SetRemoval(-1);
    deleteBut_->setEnabled(false);
  }
}

// Unmarks the method in table_ at once and takes out its row. RemoveAt resets the marker to -1, so
// Delete goes off until another row is clicked.
void TActForm::Remove() {
  const int row = chosen_->Removal();
  if (row < 0) return;
  const ChosenMethod m = chosen_->At(row);
  table_.SetActivating(m.unit, m.klass, m.method, false);
  chosen_->RemoveAt(row);
  delAllBut_->setEnabled(chosen_->Count() > 0);
  UpdateAddButton();
  deleteBut_->setEnabled(false);
  saveBut_->setEnabled(true);
  ShowLimit();
}

// Works from the last row back, so the rows still to be removed keep their indexes; with 3 rows it
// removes rows 2, 1 and 0.
void TActForm::RemoveAll() {
  for (int row = chosen_->Count() - 1; row >= 0; --row) {
    chosen_->SetRemoval(row);
    Remove();
  }
}

// Marks every chosen row as activating in table_, passing an empty class for a "---" row, and then
// writes the file. Rows taken out earlier were already unmarked by Remove. A nonzero result from
// table_.Save counts as failure.
void TActForm::Save() {
  saveBut_->setEnabled(false);
  deleteBut_->setEnabled(false);
  chosen_->SetRemoval(-1);
  for (int row = 0; row < chosen_->Count(); ++row) {
    const ChosenMethod& m = chosen_->At(row);
    table_.SetActivating(m.unit, IsNoClass(m.klass) ? std::string() : m.klass, m.method, true);
  }
  if (table_.Save(file_) != 0) {
    ShowMessageBox(Built("WriteError").toStdString(), kButtonsOk,
                   kIconNone);
    // Nothing was written: closing must still ask.
    saveBut_->setEnabled(true);
  }
}

void TActForm::CloseClicked() {
  if (store_ != nullptr) {
    // Kept for convenience only: a failed write leaves the old place.
    const QRect outer = frameGeometry();
    store_->WriteInteger("ACTLEFT", outer.x());
    store_->WriteInteger("ACTTOP", outer.y());
    store_->WriteInteger("ACTWIDTH", outer.width());
    store_->WriteInteger("ACTHEIGHT", outer.height());
    // Width of the left (tree) pane.
    store_->WriteInteger("ACTPANWIDTH", splitter_->sizes().value(0));
  }
  // The placement is stored before closeEvent runs, so it is kept even when the user then declines
  // to close.
  close();
}

// Expanding fills every unit first, so expandAll finds the children it opens; collapsing releases
// the nodes only after the view has collapsed them.
void TActForm::ToggleExpand() {
  expanded_ = !expanded_;
  if (expanded_) {
    treeModel_->FillAll();
    tree_->expandAll();
  } else {
    tree_->collapseAll();
    treeModel_->ReleaseAll();
  }
  ShowExpandText();
  tree_->scrollToTop();
}

// Runs only for shows the program asks for, not for restoring from minimised. The stored values
// are outer frame sizes, while resize sets the inner size, so the frame's extra size is
// subtracted. For example, a frame of 776x560 around 760x520 gives extra 16x40, and a stored width
// of 900 becomes 884. The right pane gets what the left leaves of the current total, at least 1.
void TActForm::showEvent(QShowEvent* event) {
  if (store_ != nullptr && !event->spontaneous()) {
    const QRect outer = frameGeometry();
    const int extraWidth = outer.width() - width();
    const int extraHeight = outer.height() - height();
    move(store_->ReadInteger("ACTLEFT", outer.x()), store_->ReadInteger("ACTTOP", outer.y()));
    resize(store_->ReadInteger("ACTWIDTH", outer.width()) - extraWidth,
           store_->ReadInteger("ACTHEIGHT", outer.height()) - extraHeight);
    const int pane = store_->ReadInteger("ACTPANWIDTH", splitter_->sizes().value(0));
    const int total = splitter_->sizes().value(0) + splitter_->sizes().value(1);
    splitter_->setSizes({pane, std::max(total - pane, 1)});
  }
  QWidget::showEvent(event);
}

// Asks "MB1" when nothing is chosen and "MB2" when Save is enabled (unsaved changes). Any answer
// except Yes keeps the window open.
void TActForm::closeEvent(QCloseEvent* event) {
  const char* question = nullptr;
  if (chosen_->Count() == 0) {
    question = "MB1";
  } else if (saveBut_->isEnabled()) {
    question = "MB2";
  }
  if (question != nullptr) {
    if (ShowMessageBox(Built(question).toStdString(), kButtonsYesNo, kIconNone) != kAnswerYes) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

// Each hide that is not spontaneous (a close or hide()) ends the session: all state is reset and
// the file name is dropped.
void TActForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Minimising hides the window too: the choice stays until it really closes.
  if (event->spontaneous()) return;
  Reset();
  file_.clear();
  // caller_ is cleared before showing, so a later hide does not show the caller a second time.
  if (caller_ != nullptr) {
    QWidget* caller = caller_;
    caller_ = nullptr;
    caller->show();
  }
}

}  // namespace kv::shell
