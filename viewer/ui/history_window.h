#pragma once
// The small window a Ctrl+click on a table row opens: the method's historic
// Av. RT and Av. RT *, laid over the row under those two columns.
#include <QWidget>

#include "viewer/ui/window_texts.h"

class QLabel;

namespace kv::ui {

class THistForm : public QWidget {
 public:
  explicit THistForm(QWidget* parent = nullptr);
  // Fills the two panels, each text followed by one blank.
  void SetzeZeit(const QString& averageRT, const QString& averageRTChild);
  // Widths of the two panels and where the window's left edge goes.
  void Place(QPoint topLeft, int width, int leftWidth, int rightWidth);
  QString LeftText() const;
  QString RightText() const;

  const WindowTexts& Texts() const { return texts_; }
  void SprachenEinstellen() { texts_.Retext(); }

 private:
  WindowTexts texts_{"HistForm"};
  QLabel* left_;
  QLabel* right_;
};

}  // namespace kv::ui
