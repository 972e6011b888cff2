/*
 * Draws the call graph of one method. The method itself is a table row in the middle, with its
 * callers as nodes above and its callees below; each node has calls and time labels, and connector
 * lines are painted by hand. CallGraphAnzeigen and Oeffnen build the view from the run
 * (PrepareGraph for the middle row, ShowNodes for the two halves) and add the method to the shared
 * history, which Back and Next then walk without adding to it. The design places are widened by
 * extra_ when the window's width changes, and the placement is written to the settings store. A
 * TCritForm beside the window shows the critical path and is hidden with it.
 */
#include "viewer/ui/call_graph_window.h"

#include <algorithm>

#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/settings_store.h"
#include "viewer/ui/result_table_model.h"
#include "viewer/ui/string_grid_plus.h"
#include "viewer/ui/viewer_settings.h"

namespace kv::ui {

namespace {

// Horizontal distance between neighbouring node columns in the design; Layout adds extra_ to it.
constexpr int kPitch = 96;
constexpr int kNodeWidth = 81;
constexpr int kNodeHeight = 49;
constexpr int kLabelWidth = 87;
constexpr int kLabelHeight = 16;
// Slots below this are the inner row, and the others are the outer row.
constexpr int kInnerSlots = 7;
// Narrower than this, the nodes would have no room left for their texts.
constexpr int kMinClientWidth = 600;

// Design places of one row of nodes (column 0; the others one pitch apart).
struct RowPlaces {
  int nodeLeft, nodeTop;
  int callsLeft, callsTop, timeLeft, timeTop;
  int lineLeft, lineTop, lineHeight;
};
// The inner rows sit nearer the middle table (top 240) than the outer rows: caller nodes at tops
// 129 and 40 above it, callee nodes at tops 344 and 432 below it.
constexpr RowPlaces kCallerOuter{13, 40, 12, 93, 10, 108, 53, 88, 137};
constexpr RowPlaces kCallerInner{61, 129, 61, 184, 58, 201, 101, 177, 48};
constexpr RowPlaces kCalleeInner{62, 344, 60, 304, 58, 320, 101, 296, 49};
constexpr RowPlaces kCalleeOuter{13, 432, 12, 396, 10, 411, 53, 296, 137};
constexpr int kCallerBusTop = 224;
constexpr int kCalleeBusTop = 296;
constexpr int kBusHeight = 2;
constexpr int kCallerLinkTop = 225;
constexpr int kCalleeLinkTop = 282;
constexpr int kLinkHeight = 14;
constexpr QRect kTable{13, 240, 753, 41};

// Pixel size rather than point size, so the texts keep a fixed size in pixels against the fixed
// design places.
QFont GraphFont() {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

// A label that lines run through (the calls and time of an edge, the
// captions beside them): it blanks the line behind its text only.
class EdgeLabel : public QLabel {
 public:
  explicit EdgeLabel(QWidget* parent, Qt::Alignment alignment = Qt::AlignHCenter)
      : QLabel(parent) {
    setAlignment(alignment | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
  }

 protected:
  // The text's bounding box, widened by 2 pixels on each side, is filled with the window colour
  // before the label paints; an empty label blanks nothing, so a line under it stays whole.
  void paintEvent(QPaintEvent* event) override {
    if (!text().isEmpty()) {
      QPainter painter(this);
      const QRect box = fontMetrics().boundingRect(rect(), int(alignment()), text());
      painter.fillRect(box.adjusted(-2, 0, 2, 0), palette().window());
    }
    QLabel::paintEvent(event);
  }
};

QLabel* FixedLabel(QWidget* parent, const QRect& place, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setGeometry(place);
  return label;
}

const RowPlaces& PlacesOf(bool caller, bool inner) {
  if (caller) return inner ? kCallerInner : kCallerOuter;
  return inner ? kCalleeInner : kCalleeOuter;
}

}  // namespace

// Maps a slot to its node column, so slots 0, 1 and 2 take the columns 3, 2 and 4 around the
// centre.
int TCGForm::SlotColumn(int slot) {
  // Inner row: the centre column, then alternately one further left and right.
  static constexpr std::array<int, kGraphSlots> columns = {3, 2, 4, 1, 5, 0, 6,
  // Outer row: left and right of the centre line, then alternately further out.
                                                           3, 4, 2, 5, 1, 6, 0, 7};
  return columns[slot];
}

TCGForm::TCGForm(const RunModel& run, CallGraphHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), run_(run), history_(history), middle_(DetailsHeader()) {
  setFont(GraphFont());
  // Adds the one data row, index 1, that Reset and PrepareGraph write.
  middle_.AddRow();
  MakeHalf(callers_, true);
  MakeHalf(callees_, false);

  middleModel_ = new GridTableModel(middle_, GridLook(), this);
  table_ = new TStringGridPlus(middleModel_, this);
  table_->setGeometry(kTable);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->horizontalHeader()->setFixedHeight(19);
  // The single row fills what is left of the fixed height: with a 1-pixel frame, that is 41 - 2 -
  // 19 = 20.
  table_->verticalHeader()->setDefaultSectionSize(kTable.height() - 2 * table_->frameWidth() - 19);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  connect(table_, &TStringGridPlus::RowClicked, this,
          [this](int, Qt::MouseButton button, Qt::KeyboardModifiers) { MiddleTableClicked(button); });

  recursiveMark_ = FixedLabel(this, QRect(0, 254, 11, 18), Qt::AlignHCenter);
  recursiveMark_->setText(QStringLiteral("R"));
  recursiveMark_->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
  recursiveMark_->hide();

  print_ = new QPushButton(this);
  back_ = new QPushButton(this);
  next_ = new QPushButton(this);
  print_->setGeometry(285, 518, 65, 27);
  back_->setGeometry(357, 518, 65, 27);
  next_->setGeometry(429, 518, 65, 27);
  connect(print_, &QPushButton::clicked, this, &TCGForm::Drucken);
  connect(back_, &QPushButton::clicked, this, &TCGForm::Zurueck);
  connect(next_, &QPushButton::clicked, this, &TCGForm::Vorwaerts);
  back_->setEnabled(false);
  next_->setEnabled(false);

  crit_ = new TCritForm(this);
  // Choosing a method in the path shows its graph here; Escape there closes this window, and
  // hideEvent then hides the path window too.
  crit_->onShowMethod = [this](int record) { CallGraphAnzeigen(record); };
  crit_->onEscape = [this] { close(); };

  // Drucken prints only when this returns true; by default it asks with the print dialog.
  choosePrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };

  // This runs after the buttons, the mark and the half captions exist, because it sets their
  // texts.
  MakeTexts();
  setMinimumWidth(kMinClientWidth);
  setFixedHeight(kGraphClientHeight);
  // At the width it opens with by default, where the nodes keep their design
  // width; at the design's 808 the first resize would widen them by 3.
  resize(setting::kCallWidth.fallback, kGraphClientHeight);
  Layout();
  Reset();
}

TCGForm::~TCGForm() {
  // The table reads middle_, which goes before the children do.
  delete table_;
  delete middleModel_;
}

// Makes one half's nodes and labels; the node's record (FIndex) is set later by FillHalf.
void TCGForm::MakeHalf(Half& half, bool caller) {
  for (int slot = 0; slot < kGraphSlots; ++slot) {
    auto* node = new TExtShape(this);
    node->tag = SlotColumn(slot);
    // A left click shows the graph of the node's method; any other button opens its source.
    node->onReleased = [this](TExtShape& shape, Qt::MouseButton button) {
      if (button == Qt::LeftButton) {
        CallGraphAnzeigen(shape.FIndex);
      } else {
        OpenSource(shape.FIndex);
      }
    };
    half.nodes[slot] = node;
    half.calls[slot] = new EdgeLabel(this);
    half.times[slot] = new EdgeLabel(this);
  }
  // Wider than designed, so that "Calls:" and "Time:" fit in every language;
  // the labels beside them centre their texts.
  const int captionTop = caller ? 184 : 304;
  half.callsCaption = new EdgeLabel(this, Qt::AlignLeft);
  half.timeCaption = new EdgeLabel(this, Qt::AlignLeft);
  half.callsCaption->setGeometry(5, captionTop, 60, kLabelHeight);
  half.timeCaption->setGeometry(5, captionTop + 16, 60, kLabelHeight);
  // The text for callers not shown goes top right, and for callees bottom right.
  half.overflow = FixedLabel(this, caller ? QRect(485, 10, 281, kLabelHeight)
                                          : QRect(500, 512, 274, kLabelHeight));
}

void TCGForm::MakeTexts() {
  texts_.Title(this, "Form", "CallGraph");
  texts_.Text(FixedLabel(this, QRect(301, 14, 177, kLabelHeight), Qt::AlignHCenter), "Label1",
              "Calling Procedures");
  texts_.Text(FixedLabel(this, QRect(301, 496, 177, kLabelHeight), Qt::AlignHCenter), "Label2",
              "Called Procedures");
  const std::array<std::pair<const char*, const char*>, 5> lines = {{
      {"Label3", "Times only contain childtimes below this"},
      {"Label4", "level until the end of the processed path !"},
      {"Label5", "Times contain the runtime of the named"},
      {"Label6", "procedure + childtimes below  this level"},
      {"Label7", "until the end of the processed path !"},
  }};
  const std::array<int, 5> tops = {2, 18, 496, 512, 530};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    texts_.Text(FixedLabel(this, QRect(5, tops[i], 280, kLabelHeight)), lines[i].first,
                lines[i].second);
  }
  texts_.Text(print_, "PrintBut", "Print");
  texts_.Text(back_, "BackBut", "Back");
  texts_.Hint(back_, "BackHint", "Select data from previous view");
  texts_.Text(next_, "NextBut", "Next");
  texts_.Hint(recursiveMark_, "RekHint", "Called recursive");
  // Both halves share the caption, with a colon appended.
  texts_.Bind("Calls", "Calls", [this](const QString& text) {
    callers_.callsCaption->setText(text + ':');
    callees_.callsCaption->setText(text + ':');
  });
  // Texts that are put together when shown; asked once here so that the
  // window's key list holds them.
  texts_.Get("Time", "Time");
  texts_.Get("Cycles", "Cycles");
  // HintWords is called only for the keys it asks; its result is not needed here.
  UpdateTimeCaptions();
  HintWords();
  texts_.Get("Others", "other procedures with");
  texts_.Get("GridHint", "Left-click to show critical path, right-click to open source file in Delphi");
}

// Each word's built-in default serves as the fallback text for its key.
NodeHintWords TCGForm::HintWords() const {
  NodeHintWords words;
  words.leftClick = texts_.Get("NodeHint1", words.leftClick.toStdString());
  words.recursive = texts_.Get("RekHint", words.recursive.toStdString());
  words.rightClick = texts_.Get("NodeHint2", words.rightClick.toStdString());
  return words;
}

// In cycle mode, the captions say Cycles instead of Time.
void TCGForm::UpdateTimeCaptions() {
  const QString time = run_.fmt.options.cycleMode ? texts_.Get("Cycles", "Cycles")
                                                  : texts_.Get("Time", "Time");
  callers_.timeCaption->setText(time + ':');
  callees_.timeCaption->setText(time + ':');
}

int TCGForm::NodeWidth() const { return kNodeWidth + extra_; }

// Every place from the design, widened by extra_: a node, its labels and its
// line move right by extra_ per column, and the line stays under the node's centre.
void TCGForm::Layout() {
  for (bool caller : {true, false}) {
    Half& half = caller ? callers_ : callees_;
    std::array<int, kBusSegments + 1> lineX{};  // the vertical lines from left to right
    for (int slot = 0; slot < kGraphSlots; ++slot) {
      const bool inner = slot < kInnerSlots;
      const RowPlaces& at = PlacesOf(caller, inner);
      const int k = SlotColumn(slot);
      // Example with extra_ 10 and column 3: the shift is 3 * (96 + 10) = 318, so an inner caller
      // node goes to 61 + 318 = 379 and is 91 wide.
      const int shift = k * (kPitch + extra_);
      half.nodes[slot]->setGeometry(at.nodeLeft + shift, at.nodeTop, NodeWidth(), kNodeHeight);
      half.calls[slot]->setGeometry(at.callsLeft + shift, at.callsTop, kLabelWidth + extra_,
                                    kLabelHeight);
      half.times[slot]->setGeometry(at.timeLeft + shift, at.timeTop, kLabelWidth + extra_,
                                    kLabelHeight);
      // Continuing the example, the line is at 101 + 318 + 5 = 424, under the centre of the node
      // that spans 379 to 470.
      const int x = at.lineLeft + shift + extra_ / 2;
      half.vertical[slot].rect = QRect(x, at.lineTop, 1, at.lineHeight);
      // Outer and inner lines alternate, starting with the outer column 0.
      lineX[std::size_t(2 * k + (inner ? 1 : 0))] = x;
    }
    const int busTop = caller ? kCallerBusTop : kCalleeBusTop;
    for (int j = 0; j < kBusSegments; ++j) {
      // Segment j joins line j to line j + 1; the + 1 includes the right line's pixel.
      half.bus[j].rect = QRect(lineX[j], busTop, lineX[j + 1] - lineX[j] + 1, kBusHeight);
    }
    // The centre line is the inner row's centre column's.
    half.link.rect = QRect(lineX[kInnerSlots], caller ? kCallerLinkTop : kCalleeLinkTop, 1, kLinkHeight);
  }
  update();
}

// Every node gets its half's default style back, and every label and line is hidden, so nothing
// from the previous method stays.
void TCGForm::Reset() {
  middle_.rows[1].fill(std::string());
  middle_.styles[1].fill(TCellStyle::sgNormal);
  middleModel_->Refresh();
  for (bool caller : {true, false}) {
    Half& half = caller ? callers_ : callees_;
    for (int slot = 0; slot < kGraphSlots; ++slot) {
      half.nodes[slot]->Reset();
      half.nodes[slot]->SetStil(caller ? TShapeStil::stSlowCaller : TShapeStil::stSlowCalled);
      half.calls[slot]->hide();
      half.times[slot]->hide();
      half.vertical[slot].visible = false;
    }
    for (ConnectorLine& segment : half.bus) segment.visible = false;
    half.link.visible = false;
    half.overflow->hide();
  }
  update();
}

void TCGForm::PrepareGraph(int record) {
  Reset();
  const CallGraphView view = BuildCallGraph(run_, record);
  // A view with record 0 has nothing to show; the graph stays cleared.
  if (view.record == 0) return;
  middle_.rows[1] = view.middle;
  middleModel_->Refresh();
  // The middle row whose unit is "_Rest" gets no click hint.
  table_->setToolTip(view.middle[ColUnit] == "_Rest"
                         ? QString()
                         : texts_.Get("GridHint", "Left-click to show critical path, right-click "
                                                  "to open source file in Delphi"));
  recursiveMark_->setVisible(view.recursiveMark);
  table_->SpaltenbreiteJustieren();
  UpdateTimeCaptions();
}

// history_.Show adds the record, so Back and Next go through ShowFromHistory instead.
void TCGForm::SetzeCaller(int record) {
  messungInGrid_ = record;
  history_.Show(record);
  ShowNodes(record);
  UpdateButtons();
}

void TCGForm::ShowNodes(int record) {
  const CallGraphView view = BuildCallGraph(run_, record);
  FillHalf(callers_, view.callers);
  FillHalf(callees_, view.callees);
  update();
}

// Slots that no node names stay hidden, along with their labels and lines.
void TCGForm::FillHalf(Half& half, const CallGraphSide& side) {
  std::array<bool, kGraphSlots> used{};
  for (const CallGraphNode& n : side.nodes) {
    TExtShape* node = half.nodes[n.slot];
    node->SetValues(QString::fromStdString(n.unit), QString::fromStdString(n.klass), n.recursive,
                    QString::fromStdString(n.method));
    node->SetStil(n.style);
    node->FIndex = n.record;
    half.calls[n.slot]->setText(QString::fromStdString(n.callsText));
    half.times[n.slot]->setText(QString::fromStdString(n.timeText));
    used[n.slot] = true;
  }
  std::array<bool, kBusSegments + 1> lineShown{};
  for (int slot = 0; slot < kGraphSlots; ++slot) {
    half.nodes[slot]->setVisible(used[slot]);
    half.calls[slot]->setVisible(used[slot]);
    half.times[slot]->setVisible(used[slot]);
    half.vertical[slot].visible = used[slot];
    const int k = SlotColumn(slot);
    if (used[slot]) lineShown[std::size_t(2 * k + (slot < kInnerSlots ? 1 : 0))] = true;
  }
  // The bus runs from the centre line out to the farthest shown line on each side.
  const auto first = std::find(lineShown.begin(), lineShown.end(), true);
  const auto last = std::find(lineShown.rbegin(), lineShown.rend(), true);
  const int from = std::min(int(first - lineShown.begin()), kInnerSlots);
  const int to = std::max(int(lineShown.rend() - last) - 1, kInnerSlots);
  // Without busLink, neither the bus nor the link to the table is drawn.
  for (int j = 0; j < kBusSegments; ++j) half.bus[j].visible = side.busLink && j >= from && j < to;
  half.link.visible = side.busLink;
  const std::string overflow =
      OverflowText(side, run_.fmt.options.cycleMode,
                   texts_.Get("Others", "other procedures with").toStdString(),
                   texts_.Get("Cycles", "Cycles").toStdString());
  half.overflow->setText(QString::fromStdString(overflow));
  // The text is set in every case but only shown when the side was folded.
  half.overflow->setVisible(side.folded);
  const NodeHintWords words = HintWords();
  // Hints are set again, so new nodes follow the current switch and words.
  for (TExtShape* node : half.nodes) node->SwitchHint(hints_, words);
}

void TCGForm::UpdateButtons() {
  back_->setEnabled(history_.CanBack());
  next_->setEnabled(history_.CanNext());
}

void TCGForm::ResetHistory() {
  history_.Reset();
  UpdateButtons();
}

void TCGForm::SwitchHints(bool on) {
  hints_ = on;
  const NodeHintWords words = HintWords();
  for (bool caller : {true, false}) {
    for (TExtShape* node : Side(caller).nodes) node->SwitchHint(on, words);
  }
}

void TCGForm::CallGraphAnzeigen(int record) {
  PrepareGraph(record);
  SetzeCaller(record);
}

void TCGForm::Zurueck() { ShowFromHistory(history_.Back()); }

void TCGForm::Vorwaerts() { ShowFromHistory(history_.Next()); }

void TCGForm::ShowFromHistory(int record) {
  // The history has moved already; SetzeCaller would add the method again.
  if (record == 0) return;
  PrepareGraph(record);
  messungInGrid_ = record;
  ShowNodes(record);
  UpdateButtons();
}

void TCGForm::ReadPlacement() {
  // Without a store, the default placement is used.
  const CallGraphPlacement p = store_ ? ReadCallGraphPlacement(*store_) : CallGraphPlacement();
  links_ = p.left;
  oben_ = p.top;
  breite_ = p.clientWidth;
}

void TCGForm::PlaceWindow() {
  move(links_, oben_);
  resize(breite_, kGraphClientHeight);
}

// The path window opens 10 pixels right of this window's kept right edge, at the same top: left
// 100 and width 700 put it at 810.
void TCGForm::KritischenPfadAnzeigen() {
  ReadPlacement();
  crit_->KritischenPfadAnzeigen(run_, messungInGrid_, links_ + breite_ + 10, oben_);
}

void TCGForm::Oeffnen(int record) {
  // Kept for MiddleTableClicked, which ignores clicks when the run had no records.
  rows_ = run_.N;
  PrepareGraph(record);
  SetzeCaller(record);
  // Placed first: showing the path beside it may make the window take its
  // size, which is then the kept one.
  ReadPlacement();
  PlaceWindow();
  KritischenPfadAnzeigen();
  show();
  raise();
}

void TCGForm::OpenSource(int record) {
  // Placeholders of methods not loaded or filtered out have no source.
  if (!onOpenSource || record < 1 || record > run_.N) return;
  const TMessDaten& r = run_.Record(record);
  onOpenSource(r.Text(ColUnit), r.Text(ColClass), r.Text(ColMethod));
}

void TCGForm::MiddleTableClicked(Qt::MouseButton button) {
  // The middle table shows no selection after a click.
  table_->clearSelection();
  if (rows_ == 0 || messungInGrid_ == 0) return;
  // A right click opens the source. Other buttons show the path and put the window back at the
  // place ReadPlacement just read.
  if (button == Qt::RightButton) {
    OpenSource(messungInGrid_);
    return;
  }
  KritischenPfadAnzeigen();
  PlaceWindow();
}

void TCGForm::Vergroessern() {
  // d: how much wider each of the 8 node columns may be for this width.
  const int s = width() - (8 * NodeWidth() + 130);
  const int d = s / 8;
  // Changes of d up to one pixel per column are ignored, so small resizes neither relayout nor
  // write the placement.
  if (d >= -1 && d <= 1) return;
  extra_ += d;
  Layout();
  if (messungInGrid_ != 0) ShowNodes(messungInGrid_);
  if (store_) WriteCallGraphPlacement(*store_, x(), y(), width());
}

void TCGForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The table follows the window's width; its height stays the design's 41.
  table_->resize(width() - 25, kTable.height());
  Vergroessern();
}

void TCGForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (bool caller : {true, false}) {
    const Half& half = Side(caller);
    for (const ConnectorLine& line : half.vertical) {
      if (line.visible) painter.fillRect(line.rect, Qt::black);
    }
    for (const ConnectorLine& segment : half.bus) {
      if (segment.visible) painter.fillRect(segment.rect, Qt::black);
    }
    if (half.link.visible) painter.fillRect(half.link.rect, Qt::black);
  }
}

void TCGForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void TCGForm::hideEvent(QHideEvent* event) {
  // Closed, or hidden with the viewer or by a load: the place is kept either
  // way (not when the desktop minimises it), and the critical path, shown
  // only beside the graph, goes too.
  if (store_ && !event->spontaneous()) WriteCallGraphPlacement(*store_, x(), y(), width());
  crit_->hide();
  QWidget::hideEvent(event);
}

void TCGForm::changeEvent(QEvent* event) {
  // Whenever the window becomes active, the middle table takes the keyboard focus.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) table_->setFocus();
  QWidget::changeEvent(event);
}

void TCGForm::Drucken() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(windowTitle());
  if (choosePrinter && choosePrinter(printer)) PrintTo(printer);
}

bool TCGForm::PrintTo(QPrinter& printer) {
  // Set here as well, so the PDF path prints landscape too, and a printer the dialog turned back
  // to portrait is set to landscape again.
  printer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The buttons are hidden and the background made white only for the rendering; both are restored
  // even when ending the page fails. When begin fails, nothing has been changed yet.
  const std::array<QPushButton*, 3> buttons = {print_, back_, next_};
  for (QPushButton* button : buttons) button->hide();
  const QPalette colours = palette();
  QPalette white = colours;
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  // Drawn at three times the screen's pixels first: a widget rendered straight
  // onto a printer goes through an image of the printer's full resolution.
  constexpr int kSharpness = 3;
  QImage image(size() * kSharpness, QImage::Format_RGB32);
  image.setDevicePixelRatio(kSharpness);
  render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // Fits the whole window on the page, keeping its aspect: a 3000 by 2000 page and a 760 by 560
  // window give min(3.95, 3.57), which is 3.57.
  const double scale = std::min(double(page.width()) / width(), double(page.height()) / height());
  painter.drawImage(QRectF(0, 0, width() * scale, height() * scale), image);
  const bool done = painter.end();
  setPalette(colours);
  for (QPushButton* button : buttons) button->show();
  return done;
}

// Prints straight to the file, with no dialog.
bool TCGForm::PrintToPdf(const QString& fileName) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setDocName(windowTitle());
  return PrintTo(printer);
}

// The time captions, hints, overflow texts and table hint are built from translated words, so they
// are rebuilt after retexting; with no method shown, only the captions and hints are updated.
void TCGForm::SprachenEinstellen() {
  texts_.Retext();
  UpdateTimeCaptions();
  SwitchHints(hints_);
  if (messungInGrid_ == 0) return;
  // The overflow texts and the table's hint are put together from translated words.
  PrepareGraph(messungInGrid_);
  ShowNodes(messungInGrid_);
}

}  // namespace kv::ui
