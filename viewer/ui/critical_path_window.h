#pragma once
// The narrow window beside the call graph that shows, for the method in the
// graph, the chain of its most expensive callees, ten levels at most.
#include <array>
#include <functional>

#include <QWidget>

#include "viewer/run_model.h"
#include "viewer/ui/ext_shape.h"
#include "viewer/ui/window_texts.h"

class QLabel;

namespace kv::ui {

class TCritForm : public QWidget {
 public:
  explicit TCritForm(QWidget* parent = nullptr);

  // Shows the path of record m with the window's top left at (x, y), then
  // centred against the call graph's height; hidden when m calls nothing.
  void KritischenPfadAnzeigen(const RunModel& run, int m, int x, int y);

  // A node was clicked: the call graph shows its method.
  std::function<void(int record)> onShowMethod;
  // Escape in this window: the call graph closes (and hides this window).
  std::function<void()> onEscape;

  TExtShape* Node(int i) const { return nodes_.at(i); }
  QLabel* Continues() const { return continues_; }
  // Records of the nodes inside the client area, from the top.
  std::vector<int> ShownRecords() const;
  int DeskWidth;

  // Its texts belong to the call graph's, which lists them with its own.
  const WindowTexts& Texts() const { return texts_; }
  void SprachenEinstellen() { texts_.Retext(); }

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  WindowTexts texts_{"CallForm"};
  std::array<TExtShape*, 10> nodes_{};
  QLabel* continues_;
};

}  // namespace kv::ui
