/*
 * Paints the label's text itself. ShownText wraps the text with QTextLayout to the room inside
 * margin and indent, keeps as many lines as the room's height allows and elides the rest of the
 * text into the last line. Elided compares that result with the text, and the tooltip handler uses
 * it to show the full text only when part of it was cut.
 */
#include "viewer/ui/eliding_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

namespace kv::ui {

TElidingLabel::TElidingLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // The panel never widens the window; it takes the room the bar leaves it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QRect TElidingLabel::TextRoom() const {
  // A negative indent counts as zero here.
  const int inset = margin() + std::max(indent(), 0);
  return contentsRect().adjusted(inset, margin(), -inset, -margin());
}

QString TElidingLabel::ShownText() const {
  const QRect room = TextRoom();
  const QFontMetrics metrics = fontMetrics();
  // At least one line is always kept; for example, a 40-pixel room with 15-pixel spacing gives 2
  // lines.
  const int lines = std::max(room.height() / std::max(metrics.lineSpacing(), 1), 1);
  const QString all = text();
  QTextLayout layout(all, font());
  layout.beginLayout();
  QStringList shown;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(room.width(), 1));
    // The last allowed line takes all the remaining text, not just this line's share, so
    // elidedText can end it in "...".
    if (static_cast<int>(shown.size()) == lines - 1) {
      shown << metrics.elidedText(all.mid(line.textStart()), Qt::ElideRight, std::max(room.width(), 0));
      break;
    }
    shown << all.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return shown.join('\n');
}

// The joined lines, without their inserted breaks, equal the text unless the last line was
// shortened.
bool TElidingLabel::Elided() const { return QString(ShownText()).remove('\n') != text(); }

QSize TElidingLabel::minimumSizeHint() const {
  // The minimum width is only "..." plus the frame, so a layout may shrink the label that far.
  return {fontMetrics().horizontalAdvance(QStringLiteral("...")) + frameWidth() * 2,
          QLabel::minimumSizeHint().height()};
}

void TElidingLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, TextRoom(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

bool TElidingLabel::event(QEvent* event) {
  // While nothing is cut, QLabel handles the tooltip as usual.
  if (event->type() == QEvent::ToolTip && Elided()) {
    const QString hint = toolTip();
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint.isEmpty() ? text() : text() + '\n' + hint,
                       this);
    return true;
  }
  return QLabel::event(event);
}

}  // namespace kv::ui
