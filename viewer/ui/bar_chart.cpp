/*
 * Draws up to twelve percentage bars, one per rank, in a white framed box with grey lines between
 * the rank slots. BarRect alone works out where a bar lies, and paintEvent draws exactly those
 * rectangles, so callers that ask for a bar's place get what is on screen.
 */
#include "viewer/ui/bar_chart.h"

#include <QPainter>

#include "viewer/ui/grid_look.h"

namespace kv::ui {

namespace {
constexpr int kRanks = 12;
}

TPaintBoxG::TPaintBoxG(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 120); }

void TPaintBoxG::SetValues(const std::vector<int>& percentages) {
  werte_.assign(percentages.begin(),
                percentages.begin() + std::min<std::size_t>(percentages.size(), kRanks));
  update();
}

QRect TPaintBoxG::BarRect(int rank) const {
  if (rank < 1 || rank > static_cast<int>(werte_.size())) return {};
  // Example: a height of 250 gives a pitch of 20, bars 16 high, and 5 spare pixels above the first
  // slot.
  const int pitch = height() / kRanks;
  const int barHeight = pitch * 4 / 5;
  const int top = (height() - pitch * kRanks) / 2 + (rank - 1) * pitch + (pitch - barHeight) / 2;
  const int x0 = 2;
  const int value = werte_[static_cast<std::size_t>(rank - 1)];
  // Example: a width of 104 and a value of 50 give x1 = 2 + 100 * 50 / 100 = 52. A value of 100 or
  // more reaches width - 2, and a negative one counts as 0.
  const int x1 = value >= 100 ? width() - 2 : x0 + (width() - x0 - 4) * std::max(value, 0) / 100;
  return QRect(QPoint(x0, top), QPoint(x1, top + barHeight - 1));
}

void TPaintBoxG::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (werte_.empty()) return;
  const int pitch = height() / kRanks;
  const int top = (height() - pitch * kRanks) / 2;
  p.setPen(QColor(192, 192, 192));
  for (int r = 1; r < kRanks; ++r) p.drawLine(1, top + r * pitch, width() - 2, top + r * pitch);
  for (int rank = 1; rank <= static_cast<int>(werte_.size()); ++rank) {
    const QRect bar = BarRect(rank);
    // A bar for 0 or less is one pixel wide and is not drawn.
    if (bar.width() <= 1) continue;
    p.setPen(Qt::black);
    p.setBrush(BarColour(rank));
    p.drawRect(bar);
  }
}

}  // namespace kv::ui
