/*
 * Builds the name sort key and the table cell text of method records. AppendNameKey upper-cases
 * unit, class and method into fixed columns. CellText shows names for every record but values only
 * for measured ones.
 */
#include "viewer/method_record.h"

namespace kv {

namespace {

void AppendUpper(std::string& out, std::string_view text) {
  for (char c : text) out += ToUpperAscii(c);
}

}  // namespace

void AppendNameKey(std::string& out, std::string_view unit, std::string_view klass,
                   std::string_view method) {
  const std::size_t start = out.size();
  AppendUpper(out, unit);
  // Unit and class are padded with spaces to 40 and 80 characters from the start, so "Main" is
  // followed by 36 spaces. A longer name is not cut.
  if (out.size() - start < 40) out.resize(start + 40, ' ');
  AppendUpper(out, klass);
  if (out.size() - start < 80) out.resize(start + 80, ' ');
  AppendUpper(out, method);
}

std::string CellText(const TMessDaten& r, int column, const ValueFormatter& fmt) {
  if (column >= ColUnit && column <= ColMethod) return r.Text(column);
  // A placeholder shows "0" calls, and any other unmeasured record shows blank value cells.
  if (r.kind != RecordKind::measured) {
    return r.kind == RecordKind::placeholder && column == ColCalls ? "0" : "";
  }
  switch (column) {
    case ColPercent:
      return r.percentText;
    case ColPercentChild:
      return r.percentChildText;
    case ColCalls:
      return fmt.Count(r.Value(ColCalls));
    default:
      return fmt.Time(r.Value(column));
  }
}

}  // namespace kv
