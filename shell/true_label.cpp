/*
 * Draws a plain-text, word-wrapped label itself instead of through QLabel: dark red when enabled,
 * flat grey when disabled.
 */
#include "shell/true_label.h"

#include <QPainter>

namespace kv::shell {

TTrueLabel::TTrueLabel(QWidget* parent) : QLabel(parent) {
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  QPalette colours = palette();
  colours.setColor(QPalette::Active, QPalette::WindowText, QColor(0x80, 0, 0));
  colours.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0x80, 0, 0));
  colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
  setPalette(colours);
}

void TTrueLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (autoFillBackground()) painter.fillRect(rect(), palette().color(backgroundRole()));
  // Inactive is never used for drawing; an enabled label always takes the Active colour.
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::WindowText));
  // At most 255 characters, tabs expanded, words wrapped, "&" drawn as itself.
  painter.drawText(contentsRect(), int(alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs,
                   text().left(255));
}

}  // namespace kv::shell
