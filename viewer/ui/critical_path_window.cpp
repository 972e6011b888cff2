/*
 * Builds a narrow tool window of ten fixed nodes and fills it from FindCriticalPath for one
 * record, then sizes and places it beside the call graph. The constructor lays the nodes out once,
 * 56 pixels apart, and sends a release on any node to onShowMethod with that node's FIndex.
 * KritischenPfadAnzeigen writes the path into the first nodes and resets the rest, so ShownRecords
 * reads back what the last call left.
 */
#include "viewer/ui/critical_path_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "viewer/critical_path.h"

namespace kv::ui {

namespace {

constexpr int kNodeLeft = 8;
constexpr int kNodeTop = 8;
constexpr int kNodeWidth = 113;
constexpr int kNodeHeight = 49;
constexpr int kPitch = 56;
// 113 plus an 8-pixel margin on each side gives a client width of 129.
constexpr int kClientWidth = kNodeWidth + 2 * kNodeLeft;
// The call graph's design height, which the window is centred against.
constexpr int kCallGraphHeight = 551;

}  // namespace

TCritForm::TCritForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
  texts_.Text(this, "CritForm", "Critical Path");
  // Node i starts at 8 + 56 * i, which leaves a 7-pixel gap below each 49-pixel node.
  for (int i = 0; i < int(nodes_.size()); ++i) {
    auto* node = new TExtShape(this);
    node->setGeometry(kNodeLeft, kNodeTop + i * kPitch, kNodeWidth, kNodeHeight);
    node->SetStil(TShapeStil::stSlowCalled);
    // Tag 1 keeps the right-click line out of these nodes' hints, because UpdateHint adds that
    // line only for tag 0.
    node->tag = 1;
    node->onReleased = [this](TExtShape& shape, Qt::MouseButton) {
      if (onShowMethod) onShowMethod(shape.FIndex);
    };
    nodes_[i] = node;
  }
  continues_ = new QLabel(this);
  texts_.Text(continues_, "CritEtc", "etc., etc., etc.");
  // The label sits 2 pixels above where an eleventh node would start, at 8 + 10 * 56 - 2 = 566.
  continues_->setGeometry(kNodeLeft, kNodeTop + int(nodes_.size()) * kPitch - 2, kNodeWidth, 16);
  continues_->setAlignment(Qt::AlignCenter);
  continues_->hide();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The width is read once here; 1024 is used when there is no primary screen.
  DeskWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
  setFixedSize(kClientWidth, kNodeTop + int(nodes_.size()) * kPitch + 6);
}

void TCritForm::KritischenPfadAnzeigen(const RunModel& run, int m, int x, int y) {
  // Record 0 means no method, so the window is left as it is.
  if (m == 0) return;
  const CriticalPath path = FindCriticalPath(run, m);
  if (path.records.empty()) {
    hide();
    return;
  }
  for (int i = 0; i < int(nodes_.size()); ++i) {
    TExtShape* node = nodes_[i];
    if (i < int(path.records.size())) {
      const TMessDaten& r = run.Record(path.records[i]);
      node->SetValues(QString::fromStdString(r.Text(ColUnit)),
                      QString::fromStdString(r.Text(ColClass)), r.RekAufruf,
                      QString::fromStdString(r.Text(ColMethod)));
      node->FIndex = path.records[i];
      node->show();
    } else {
      node->Reset();
    }
  }
  continues_->setVisible(path.continues);
  const int last = int(path.records.size()) - 1;
  // A continued path gets 622 so the "etc." label is visible; otherwise, for 3 records, last is 2
  // and the height is 2 * 56 + 62 = 174.
  const int clientHeight = path.continues ? 622 : last * kPitch + 62;
  setFixedSize(kClientWidth, clientHeight);
  const int frameWidth = frameGeometry().width() > width() ? frameGeometry().width() : width();
  // A window that would cross the desk's right edge is pulled back to end 6 pixels short of it.
  if (x + frameWidth > DeskWidth) x = DeskWidth - frameWidth - 6;
  // The height of 174 moves the window down by (551 - 174) / 2 = 188.
  move(x, y + (kCallGraphHeight - clientHeight) / 2);
  show();
}

std::vector<int> TCritForm::ShownRecords() const {
  std::vector<int> records;
  for (const TExtShape* node : nodes_) {
    if (node->isVisible() && node->geometry().bottom() < height()) records.push_back(node->FIndex);
  }
  return records;
}

void TCritForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && onEscape) onEscape();
  QWidget::keyReleaseEvent(event);
}

}  // namespace kv::ui
