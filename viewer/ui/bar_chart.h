#pragma once
// The bar chart beside a short ranking table: one bar per rank, its length
// the rank's rounded percentage.
#include <vector>

#include <QWidget>

namespace kv::ui {

class TPaintBoxG : public QWidget {
 public:
  explicit TPaintBoxG(QWidget* parent = nullptr);
  // Percentages by rank 1..12 (more are ignored); an empty list clears the chart.
  void SetValues(const std::vector<int>& percentages);
  const std::vector<int>& Values() const { return werte_; }
  // Bar r (1-based) as painted at the current size; empty without values.
  QRect BarRect(int rank) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int> werte_;
};

}  // namespace kv::ui
