/*
 * A 20-pixel-high tool window that stays on top without taking focus, holding two sunken,
 * right-aligned panels side by side. SetzeZeit writes the panels' texts, and Place takes every
 * width from its caller and moves the window.
 */
#include "viewer/ui/history_window.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv::ui {

THistForm::THistForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  texts_.Text(this, "Form", "History");
  // The window appears without taking activation from the window beneath it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setStyleSheet(QStringLiteral("background: #c0c0c0;"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  left_ = new QLabel(this);
  right_ = new QLabel(this);
  for (QLabel* panel : {left_, right_}) {
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(panel);
  }
  setFixedHeight(20);
}

void THistForm::SetzeZeit(const QString& averageRT, const QString& averageRTChild) {
  // The trailing space keeps the right-aligned text off the panel's frame.
  left_->setText(averageRT + ' ');
  right_->setText(averageRTChild + ' ');
}

void THistForm::Place(QPoint topLeft, int width, int leftWidth, int rightWidth) {
  left_->setFixedWidth(leftWidth);
  right_->setFixedWidth(rightWidth);
  setFixedWidth(width);
  move(topLeft);
}

QString THistForm::LeftText() const { return left_->text(); }
QString THistForm::RightText() const { return right_->text(); }

}  // namespace kv::ui
