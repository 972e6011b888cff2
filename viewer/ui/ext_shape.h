#pragma once
// A method node of the call graph and the critical path: a rounded rectangle
// with the unit, class and method in three rows, shortened to fit, its pen
// colour telling caller from callee.
#include <functional>

#include <QWidget>

namespace kv::ui {

enum class TShapeStil { stSlowCaller, stCaller, stCalled, stSlowCalled };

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

  int FIndex = 0;  // record number of the method shown
  int tag = 0;     // column number in the call graph
  // Mouse button released on the node.
  std::function<void(TExtShape&, Qt::MouseButton)> onReleased;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  static constexpr int kPenWidth = 2;
  QString texts_[3];
  TShapeStil stil_ = TShapeStil::stSlowCalled;
  bool recursive_ = false;
};

}  // namespace kv::ui
