/*
 * Parses one ';'-separated routine line of a result file. ParseRunField reads field 1 on its own.
 * ParseMethodLine skips that field and fills a TMessDaten with the names, percentages, call count
 * and times, then the routine number and two call lists. The entries are appended to a shared
 * vector, and the record stores where each list starts. MethodFieldProblem turns a failed field
 * number into error text.
 */
#include "viewer/method_line.h"

#include <algorithm>
#include <limits>
#include <string>

#include "viewer/field_cursor.h"

namespace kv {

bool ParseRunField(std::string_view line, RunField& out) {
  std::string_view field = line.substr(0, line.find(';'));
  out.startMark = !field.empty() && field.front() == '+';
  // The marks are peeled in the order '-', '+', '-': "+-12" sets startMark and gives run 12, and
  // "-7" gives 7.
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

bool ReadCallList(FieldCursor& cursor, int32_t& count, uint32_t& at,
                  std::vector<TCallEntry>& entries) {
  auto countField = cursor.Next();
  if (!countField) return false;
  auto n = ParseInt64(*countField);
  // Counts range from 0 to kCallListSize. at is taken before appending, so the list occupies
  // entries[at, at + count).
  if (!n || *n < 0 || *n > kCallListSize) return false;
  count = static_cast<int32_t>(*n);
  at = static_cast<uint32_t>(entries.size());
  for (int i = 0; i < count; ++i) {
    auto nrValue = cursor.NextInt();
    // Each number is read only if the one before it was, so the first missing number stops the
    // entry.
    auto callsValue = nrValue ? cursor.NextInt() : std::nullopt;
    auto timeValue = callsValue ? cursor.NextInt() : std::nullopt;
    if (!timeValue) return false;
    // Only the routine number must fit int32; calls and time are stored as read.
    if (*nrValue < std::numeric_limits<int32_t>::min() ||
        *nrValue > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    entries.push_back({static_cast<int32_t>(*nrValue), *callsValue, *timeValue});
  }
  return true;
}

}  // namespace

std::string MethodFieldProblem(int field) {
  static constexpr const char* kFields[] = {
      "",           "a run number",  "a unit name", "a class name", "a method name", "a percentage",
      "a call count", "a time",      "a time",      "a time",       "a time",        "a time",
      "a time",     "a time",        "a time",      "a percentage", "a routine number"};
  // Index 0 is empty so that 1-based field numbers index directly; field 7 gives "not a time or no
  // ';' after it". Every other number is reported as a call-list problem.
  if (field >= 1 && field <= 16) return std::string("not ") + kFields[field] + " or no ';' after it";
  return "not a well-formed caller or callee list (a count of at most 16, then three numbers per entry)";
}

MethodLineResult ParseMethodLine(std::string_view line, const ValueFormatter& fmt,
                                 TMessDaten& rec, std::vector<TCallEntry>& entries, int* failedField) {
  FieldCursor cursor(line, ';');
  // The field at fault is the one where the cursor stands, or the one just
  // taken when its text did not parse.
  auto fail = [&](MethodLineResult result, bool taken = false) {
    if (failedField != nullptr) {
      // at is the cursor's offset in the line, capped at the line length. Counting the ';' before
      // it gives the field number: after field 6 is taken and fails, six ';' precede the cursor,
      // giving 7 - 1 = 6.
      const std::size_t at = std::min(static_cast<std::size_t>(cursor.Rest().data() - line.data()), line.size());
      *failedField = 1 + static_cast<int>(std::count(line.begin(), line.begin() + at, ';')) - (taken ? 1 : 0);
    }
    return result;
  };
  cursor.Next();  // the run field, read by ParseRunField
  auto unit = cursor.Next();
  auto klass = cursor.Next();
  auto method = cursor.Next();
  if (!unit || !klass || !method) return fail(MethodLineResult::malformed);
  rec.Text(ColUnit) = std::string(*unit);
  rec.Text(ColClass) = std::string(*klass);
  rec.Text(ColMethod) = std::string(*method);

  // Fields 5..14: %, calls, then eight times; field 15: % *.
  for (int column = ColPercent; column <= ColPercentChild; ++column) {
    auto field = cursor.Next();
    if (!field) {
      // The last numeric field may end the line; then the call-graph part is missing.
      if (column != ColPercentChild) return fail(MethodLineResult::malformed);
      field = cursor.Rest();
      cursor = FieldCursor(std::string_view(), ';');
    }
    if (column == ColPercent || column == ColPercentChild) {
      auto pct = ParseDecimal(*field);
      if (!pct) return fail(MethodLineResult::malformed, true);
      rec.Value(column) = *pct;
      (column == ColPercent ? rec.percentText : rec.percentChildText) = fmt.PercentFromFile(*field);
      continue;
    }
    auto value = ParseInt64(*field);
    if (!value) return fail(MethodLineResult::malformed, true);
    rec.Value(column) = static_cast<double>(*value);
    // The Wert fields keep the exact integers, while Value holds them as double.
    if (column == ColCalls) rec.WertCompCalls = *value;
    if (column == ColRTSum) rec.WertCompRT = *value;
    if (column == ColRTSumChild) rec.WertCompRTCh = *value;
  }

  // Call-graph part: [+]number; callers; callees.
  auto number = cursor.Next();
  // This result leaves failedField unset.
  if (!number) return MethodLineResult::noCallGraphPart;
  rec.RekAufruf = !number->empty() && number->front() == '+';
  if (rec.RekAufruf) number->remove_prefix(1);
  auto nr = ParseInt64(*number);
  if (!nr) return fail(MethodLineResult::malformed, true);
  // The negative check comes before the upper bound so that negative numbers get their own result.
  if (*nr < 0) return fail(MethodLineResult::negativeNumber, true);
  if (*nr >= kProcMapSize) return fail(MethodLineResult::malformed, true);
  rec.ProzNr = static_cast<int32_t>(*nr);
  // The two lists are read in order. On failure, the entries already appended stay in the shared
  // vector.
  if (!ReadCallList(cursor, rec.anzcalled, rec.calledAt, entries)) return fail(MethodLineResult::malformed);
  if (!ReadCallList(cursor, rec.anzcalling, rec.callingAt, entries)) return fail(MethodLineResult::malformed);
  return MethodLineResult::ok;
}

}  // namespace kv
