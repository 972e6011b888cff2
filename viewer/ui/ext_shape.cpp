/*
 * Draws a node as a white rounded rectangle with a 2-pixel pen and three centred rows of unit,
 * class and method, each cut by ShortenToFit to the inner width. SetValues and SwitchHint both
 * rebuild the tooltip through UpdateHint from the texts, words, tag and enabled state. A tag or
 * enabled state changed after those calls therefore keeps the old hint until the next one. Only
 * releases inside the node reach onReleased.
 */
#include "viewer/ui/ext_shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace kv::ui {

namespace {

QFont NodeFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  return font;
}

}  // namespace

QString ShortenToFit(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  // Prefixes are tried from longest to shortest, so the first that fits is the longest; for a
  // 10-character text, lengths 9 down to 4 are tried.
  for (qsizetype length = text.size() - 1; length > 3; --length) {
    const QString shortened = text.left(length) + QStringLiteral("..");
    if (metrics.horizontalAdvance(shortened) <= width) return shortened;
  }
  // Texts too wide at every tried length, and short texts that do not fit, end as three characters
  // plus "..", even if that is wider than width.
  return text.left(3) + QStringLiteral("..");
}

TExtShape::TExtShape(QWidget* parent) : QWidget(parent) { setFont(NodeFont()); }

void TExtShape::SetValues(const QString& unit, const QString& klass, bool recursive,
                          const QString& method) {
  texts_[0] = unit;
  texts_[1] = klass;
  texts_[2] = method;
  recursive_ = recursive;
  UpdateHint();
  update();
}

void TExtShape::SwitchHint(bool on, const NodeHintWords& words) {
  hintEnab_ = on;
  hintWords_ = words;
  UpdateHint();
}

void TExtShape::UpdateHint() {
  // No hint is shown while hints are off, or for empty nodes and placeholders.
  if (!hintEnab_ || texts_[0].isEmpty() || texts_[0].startsWith('-')) {
    setToolTip(QString());
    return;
  }
  // Only enabled nodes offer the left-click line.
  QString hint = isEnabled() ? hintWords_.leftClick + '\n' : QString();
  hint += ' ' + texts_[0] + " \n " + texts_[1] + " \n " + texts_[2] + ' ';
  if (recursive_) hint += '(' + hintWords_.recursive + ") ";
  // Every node opens its source on a right click; only those of column 0 say so.
  if (tag == 0) hint += '\n' + hintWords_.rightClick;
  setToolTip(hint);
}

void TExtShape::SetStil(TShapeStil stil) {
  stil_ = stil;
  update();
}

void TExtShape::Reset() {
  // FIndex 0 marks that no method is shown.
  SetValues({}, {}, false, {});
  FIndex = 0;
  hide();
}

QColor TExtShape::PenColour() const {
  switch (stil_) {
    case TShapeStil::stSlowCaller: return QColor(0x00, 0x80, 0x00);  // green
    case TShapeStil::stCaller: return QColor(0x00, 0xff, 0x00);      // lime
    case TShapeStil::stCalled: return QColor(0x00, 0x00, 0xff);      // blue
    case TShapeStil::stSlowCalled: break;
  }
  return QColor(0x00, 0x00, 0x80);  // navy
}

QStringList TExtShape::ShownTexts() const {
  const QFontMetrics metrics(font());
  // The inner width leaves the pen on both sides plus 3 pixels; a width of 113 gives 106.
  const int areaWidth = width() - 2 * kPenWidth - 3;
  QStringList shown;
  for (const QString& text : texts_) shown << ShortenToFit(text, metrics, areaWidth);
  return shown;
}

void TExtShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(PenColour(), kPenWidth));
  painter.setBrush(Qt::white);
  const qreal half = kPenWidth / 2.0;
  painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 8, 8);
  const int left = kPenWidth + 2;
  const int areaWidth = width() - 2 * kPenWidth - 3;
  // A height of 49 gives three rows of (49 - 6) / 3 = 14 pixels.
  const int rowHeight = (height() - 3 * kPenWidth) / 3;
  const QStringList shown = ShownTexts();
  for (int row = 0; row < 3; ++row) {
    // A recursive method's name is drawn in maroon.
    painter.setPen(row == 2 && recursive_ ? QColor(0x80, 0x00, 0x00) : QColor(Qt::black));
    // Each row after the first moves down by one more pixel, kPenWidth / 2.
    const QRect area(left, kPenWidth + row * rowHeight + (row > 0 ? kPenWidth / 2 : 0), areaWidth,
                     rowHeight);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, shown[row]);
  }
}

void TExtShape::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the node's rectangle, after a drag, is ignored.
  if (onReleased && rect().contains(event->position().toPoint())) onReleased(*this, event->button());
  QWidget::mouseReleaseEvent(event);
}

}  // namespace kv::ui
