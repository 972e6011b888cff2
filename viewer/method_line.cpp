#include "viewer/method_line.h"

#include <limits>

#include "viewer/field_cursor.h"

namespace kv {

bool ParseRunField(std::string_view line, RunField& out) {
  std::string_view field = line.substr(0, line.find(';'));
  out.startMark = !field.empty() && field.front() == '+';
  for (char mark : {'-', '+', '-'}) {
    if (!field.empty() && field.front() == mark) field.remove_prefix(1);
  }
  auto run = ParseInt64(field);
  if (!run || *run < std::numeric_limits<int32_t>::min() ||
      *run > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out.run = *run;
  out.text = std::string(field);
  return true;
}

namespace {

bool ReadCallList(FieldCursor& cursor, int32_t& count, TCallDataA& list) {
  auto countField = cursor.Next();
  if (!countField) return false;
  auto n = ParseInt64(*countField);
  if (!n || *n < 0 || *n > kCallListSize) return false;
  count = static_cast<int32_t>(*n);
  for (int i = 0; i < count; ++i) {
    auto nr = cursor.Next();
    auto calls = cursor.Next();
    auto time = calls ? cursor.Next() : std::nullopt;
    if (!nr || !calls || !time) return false;
    auto nrValue = ParseInt64(*nr);
    auto callsValue = ParseInt64(*calls);
    auto timeValue = ParseInt64(*time);
    if (!nrValue || !callsValue || !timeValue) return false;
    if (*nrValue < std::numeric_limits<int32_t>::min() ||
        *nrValue > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    list.values[i] = {static_cast<int32_t>(*nrValue), *callsValue, *timeValue};
  }
  return true;
}

}  // namespace

MethodLineResult ParseMethodLine(std::string_view line, const ValueFormatter& fmt,
                                 TMessDaten& rec) {
  FieldCursor cursor(line, ';');
  cursor.Next();  // the run field, read by ParseRunField
  auto unit = cursor.Next();
  auto klass = cursor.Next();
  auto method = cursor.Next();
  if (!unit || !klass || !method) return MethodLineResult::malformed;
  rec.Text(ColUnit) = std::string(*unit);
  rec.Text(ColClass) = std::string(*klass);
  rec.Text(ColMethod) = std::string(*method);

  // Fields 5..14: %, calls, then eight times; field 15: % *.
  for (int column = ColPercent; column <= ColPercentChild; ++column) {
    auto field = cursor.Next();
    if (!field) {
      // The last numeric field may end the line; then the call-graph part is missing.
      if (column != ColPercentChild) return MethodLineResult::malformed;
      field = cursor.Rest();
      cursor = FieldCursor(std::string_view(), ';');
    }
    if (column == ColPercent || column == ColPercentChild) {
      auto pct = ParseDecimal(*field);
      if (!pct) return MethodLineResult::malformed;
      rec.Value(column) = *pct;
      rec.Text(column) = fmt.PercentFromFile(*field);
      continue;
    }
    auto value = ParseInt64(*field);
    if (!value) return MethodLineResult::malformed;
    rec.Value(column) = static_cast<double>(*value);
    rec.Text(column) = column == ColCalls ? fmt.Count(rec.Value(column)) : fmt.Time(rec.Value(column));
    if (column == ColCalls) rec.WertCompCalls = *value;
    if (column == ColRTSum) rec.WertCompRT = *value;
    if (column == ColRTSumChild) rec.WertCompRTCh = *value;
  }

  // Call-graph part: [+]number; callers; callees.
  auto number = cursor.Next();
  if (!number) return MethodLineResult::noCallGraphPart;
  rec.RekAufruf = !number->empty() && number->front() == '+';
  if (rec.RekAufruf) number->remove_prefix(1);
  auto nr = ParseInt64(*number);
  if (!nr) return MethodLineResult::malformed;
  if (*nr < 0) return MethodLineResult::negativeNumber;
  if (*nr >= kProcMapSize) return MethodLineResult::malformed;
  rec.ProzNr = static_cast<int32_t>(*nr);
  if (!ReadCallList(cursor, rec.anzcalled, rec.called)) return MethodLineResult::malformed;
  if (!ReadCallList(cursor, rec.anzcalling, rec.calling)) return MethodLineResult::malformed;
  return MethodLineResult::ok;
}

}  // namespace kv
