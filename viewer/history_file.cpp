/*
 * Reads a history file of comma-separated per-method lines, compares it with the loaded records,
 * and writes the current records out in the same form. CompareWithHistory first seeds each
 * record's history fields with its current values, so a method the file never names compares equal
 * and gets no mark. Each parsed line then overwrites the history fields of the first record in
 * recordOrder with the same unit, class and method, and adds its time to histsumme. Each record
 * with history calls is then marked faster or slower for its own and child time. SaveHistory
 * writes the six fields that ParseHistoryLine reads back.
 */
#include "viewer/history_file.h"

#include <cmath>
#include <filesystem>

#include "common/utf8_stream.h"
#include "viewer/field_cursor.h"
#include "viewer/number_format.h"
#include "viewer/saturating.h"

namespace kv {

namespace {

// The three names view into the line being parsed, so a HistoryLine is only valid until the next
// ReadLn overwrites that line.
struct HistoryLine {
  std::string_view unit, klass, method;
  int64_t calls = 0, rt = 0, rtChild = 0;
};

bool ParseHistoryLine(std::string_view line, HistoryLine& out) {
  FieldCursor cursor(line, ',');
  auto unit = cursor.Next();
  auto klass = cursor.Next();
  auto method = cursor.Next();
  auto calls = cursor.Next();
  auto rt = cursor.Next();
  if (!unit || !klass || !method || !calls || !rt) return false;
  auto callsValue = ParseInt64(*calls);
  auto rtValue = ParseInt64(*rt);
  // The child time is the whole rest of the line after the fifth comma, not a sixth field of its
  // own.
  auto childValue = ParseInt64(cursor.Rest());
  // A method without calls has no average to compare against.
  if (!callsValue || !rtValue || !childValue || *callsValue <= 0) return false;
  out = {*unit, *klass, *method, *callsValue, *rtValue, *childValue};
  return true;
}

// Marks one of the two comparisons; the expected time scales with the calls.
void Compare(int64_t historyTime, int64_t currentTime, const TMessDaten& rec, double average,
             double threshold, TVergleich& mark, double& change) {
  // Equal times leave both the mark and the change as the caller reset them.
  if (historyTime == currentTime) return;
  double historyAverage = static_cast<double>(historyTime) / static_cast<double>(rec.HCompCalls);
  // The history average is scaled to the current call count: 1000 cycles over 10 calls with 20
  // calls now gives 2000; a current 2600 gives a difference of -600, marked slower when the
  // threshold is below 600.
  double expected = historyAverage * static_cast<double>(rec.WertCompCalls);
  double difference = expected - static_cast<double>(currentTime);
  if (std::fabs(difference) > threshold) {
    mark = difference < 0 ? TVergleich::ergLangsamer : TVergleich::ergSchneller;
  }
  // The change is recorded even when the difference stays under the threshold.
  change = std::fabs(average - RoundHalfEven(historyAverage));
}

}  // namespace

int CompareWithHistory(RunModel& model, const std::vector<int32_t>& recordOrder) {
  // A missing or unopenable file returns 0 before any record is touched, and HistoryVorh stays
  // unset.
  if (!std::filesystem::exists(model.settings.FHistoryPfad)) return 0;
  TUTF8Stream file(model.settings.FHistoryPfad, 0);
  if (file.IOResult != 0) return 0;
  for (int i = 1; i <= model.N; ++i) {
    TMessDaten& r = model.Record(i);
    // Seeding with the current values makes an unmatched record compare equal in Compare.
    r.HCompCalls = r.WertCompCalls;
    r.HCompRT = r.WertCompRT;
    r.HCompRTCh = r.WertCompRTCh;
    r.AvgChange() = 0;
    r.AvgChildChange() = 0;
    r.used = false;
  }
  std::string line;
  while (!file.Eof()) {
    file.ReadLn(line);
    HistoryLine h;
    // Lines before the malformed one have already been applied when -3 is returned.
    if (!ParseHistoryLine(line, h)) return -3;
    model.histsumme = SaturatingAdd(model.histsumme, h.rt);
    for (int n : recordOrder) {
      TMessDaten& r = model.Record(n);
      // Names are compared exactly, including case. Only the first matching record takes the line,
      // and a later line for the same method overwrites an earlier one.
      if (r.Text(ColUnit) == h.unit && r.Text(ColClass) == h.klass && r.Text(ColMethod) == h.method) {
        r.HCompRT = h.rt;
        r.HCompCalls = h.calls;
        r.HCompRTCh = h.rtChild;
        r.used = true;
        break;
      }
    }
  }
  model.HistoryVorh = true;
  // 1 % of the total at this point, the wait time still included.
  double threshold = static_cast<double>(model.rtsumme) / 100;
  // With rtsumme zero, any difference of more than one cycle is marked.
  if (threshold == 0) threshold = 1;
  for (int i = 1; i <= model.N; ++i) {
    TMessDaten& r = model.Record(i);
    r.diffVisuRT = r.diffVisuRTCh = TVergleich::ergUnterschiedKlein;
    if (r.HCompCalls <= 0) continue;  // only a record's own zero-call line; nothing to scale
    Compare(r.HCompRT, r.WertCompRT, r, r.Value(ColAvgRT), threshold, r.diffVisuRT, r.AvgChange());
    Compare(r.HCompRTCh, r.WertCompRTCh, r, r.Value(ColAvgRTChild), threshold, r.diffVisuRTCh,
            r.AvgChildChange());
  }
  return 0;
}

// The check ignores case: "run.HST" is kept, while "run" and "run.hs" get ".hst" appended.
std::string HistoryFileName(std::string chosen) {
  std::string upper = ToUpperAscii(chosen);
  if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".HST") != 0) chosen += ".hst";
  return chosen;
}

// The lines follow the model's current record order. The result is whatever file.Save() reports.
int SaveHistory(const RunModel& model, const std::string& fileName) {
  TUTF8Stream file(fileName, 1);
  for (int i = 1; i <= model.N; ++i) {
    const TMessDaten& r = model.Record(i);
    file.WriteLn(r.Text(ColUnit) + "," + r.Text(ColClass) + "," + r.Text(ColMethod) + "," +
                 std::to_string(r.WertCompCalls) + "," + std::to_string(r.WertCompRT) + "," +
                 std::to_string(r.WertCompRTCh));
  }
  return file.Save();
}

}  // namespace kv
