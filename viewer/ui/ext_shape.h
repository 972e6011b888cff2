#pragma once
// A method node of the call graph and the critical path: a rounded rectangle
// with the unit, class and method in three rows, shortened to fit, its pen
// colour telling caller from callee.
#include <functional>

#include <QWidget>

#include "viewer/call_graph.h"

namespace kv::ui {

using TShapeStil = kv::TShapeStil;

// The words of a node's hint in the window's language.
struct NodeHintWords {
  QString leftClick = QStringLiteral("Left click selects times of: ");
  QString recursive = QStringLiteral("Called recursive");
  QString rightClick = QStringLiteral("Right click opens source in editor ");
};

// The longest prefix of at least three characters that, followed by "..", is
// at most `width` pixels wide; the text itself when it fits.
QString ShortenToFit(const QString& text, const QFontMetrics& metrics, int width);

class TExtShape : public QWidget {
 public:
  explicit TExtShape(QWidget* parent = nullptr);

  void SetValues(const QString& unit, const QString& klass, bool recursive, const QString& method);
  void SetStil(TShapeStil stil);
  void Reset();

  TShapeStil Stil() const { return stil_; }
  QColor PenColour() const;
  bool Recursive() const { return recursive_; }
  // The texts as drawn: unit, class, method.
  QStringList ShownTexts() const;

  // Hints on or off, in these words. A node shows its hint only while hints
  // are on and it names a method (placeholders' units start with '-').
  void SwitchHint(bool on, const NodeHintWords& words);
  bool HintEnab() const { return hintEnab_; }

  int FIndex = 0;  // record number of the method shown
  int tag = 0;     // column number in the call graph
  // Mouse button released on the node.
  std::function<void(TExtShape&, Qt::MouseButton)> onReleased;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  static constexpr int kPenWidth = 2;
  void UpdateHint();
  QString texts_[3];
  bool hintEnab_ = false;
  NodeHintWords hintWords_;
  TShapeStil stil_ = TShapeStil::stSlowCalled;
  bool recursive_ = false;
};

}  // namespace kv::ui
