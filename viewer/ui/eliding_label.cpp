#include "viewer/ui/eliding_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace kv::ui {

TElidingLabel::TElidingLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // The panel never widens the window; it takes the room the bar leaves it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString TElidingLabel::ShownText() const {
  const int room = contentsRect().width() - 2 * indent() - 2 * margin();
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room, 0));
}

QSize TElidingLabel::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("...")) + frameWidth() * 2,
          QLabel::minimumSizeHint().height()};
}

void TElidingLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

bool TElidingLabel::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && ShownText() != text()) {
    const QString hint = toolTip();
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint.isEmpty() ? text() : text() + '\n' + hint,
                       this);
    return true;
  }
  return QLabel::event(event);
}

}  // namespace kv::ui
