#pragma once
// The grid of chosen activating methods: a marker column (">>" on the row
// chosen for removal) and unit, class and method. It always shows 32 rows,
// the most "Add" fills; a procedure list that marks more shows them all.
#include <string>
#include <vector>

#include "viewer/ui/result_table_model.h"

namespace kv::shell {

struct ChosenMethod {
  std::string unit;
  std::string klass;  // "---" for a routine outside a class
  std::string method;
};

class ChosenMethodsModel : public ui::ResultTableModel {
 public:
  static constexpr int kRows = 32;

  explicit ChosenMethodsModel(QObject* parent = nullptr);

  int Count() const { return static_cast<int>(chosen_.size()); }
  const ChosenMethod& At(int row) const { return chosen_.at(row); }
  // Same unit, class and method, ignoring case.
  bool Contains(const ChosenMethod& method) const;
  // Appends a row, beyond kRows too (a list read from the file).
  void Append(ChosenMethod method);
  // Takes out row `row` (0-based); the rows below move up.
  void RemoveAt(int row);
  void Clear();
  // The row marked for removal (0-based), or -1 for none.
  int Removal() const { return removal_; }
  void SetRemoval(int row);
  // The load failed: the two lines of the message instead of entries.
  void ShowError(std::string first, std::string second);
  // Header of column 1, 2 or 3 (unit, class, method) in the window's language.
  void SetHeader(int column, std::string text);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  std::string CellText(int row, int column) const override;
  TCellStyle CellStyle(int row, int column) const override;
  std::string HeaderText(int column) const override;

 private:
  std::vector<ChosenMethod> chosen_;
  int removal_ = -1;
  std::string error_[2];
  std::string headers_[4]{" M ", "Unit", "Class", "Method"};
};

}  // namespace kv::shell
