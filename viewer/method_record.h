#pragma once
// One measured method as the viewer holds it, and the numbers reserved in the
// method table and in call-graph entries.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ascii_text.h"
#include "viewer/value_format.h"

namespace kv {

// Routine numbers with a fixed meaning in the viewer.
inline constexpr int kNeverFilteredProc = 65500;  // survives both filters
inline constexpr int kWaitProc = 65501;           // time spent in the wait functions
inline constexpr int kUnknownProc = 65502;        // call-graph target not in this run
inline constexpr int kFilteredProc = 65503;       // call-graph target filtered out

// Records 1..65501 hold loaded and never-called methods; 65502 and 65503 are
// the placeholders named by call-graph entries.
inline constexpr int kMaxMethodRecords = 65501;
inline constexpr int kProcMapSize = 65504;  // routine numbers 0..65503

// A caller or callee list holds at most 16 entries; the 16th folds the rest.
inline constexpr int kCallListSize = 16;
inline constexpr int kFoldedEntry = 15;

// Table columns 1..14 of the 15-column tables (column 0 is the run or rank).
enum Column : int {
  ColUnit = 1,
  ColClass,
  ColMethod,
  ColPercent,
  ColCalls,
  ColMinRT,
  ColAvgRT,
  ColMaxRT,
  ColRTSum,
  ColMinRTChild,
  ColAvgRTChild,
  ColMaxRTChild,
  ColRTSumChild,
  ColPercentChild,
};
inline constexpr int kColumnCount = 15;

struct TCallEntry {
  int32_t nr = 0;      // routine number in the file; record number after loading
  int64_t calls = 0;   // calls (for the folded entry: number of folded methods)
  int64_t time = 0;    // cycles including child methods
};

// Comparison of a method against its history entry.
enum class TVergleich { ergSchneller, ergLangsamer, ergUnterschiedKlein };

// What a record stands for: a loaded method shows all its columns, a
// never-called method only its names, a call-graph placeholder its names and
// 0 calls.
enum class RecordKind : unsigned char { measured, neverCalled, placeholder };

struct TMessDaten {
  // Texts of columns 1..3 (unit, class, method): Text(column).
  std::array<std::string, 3> names;
  // Columns 4 and 14 as the result file wrote them, with the local separator.
  std::string percentText, percentChildText;
  // Slots 1..14: werte[slot - 1]. Slots 1..11 are the values of columns 4..14
  // (times in cycles), 12 the position in name order, 13 and 14 the change of
  // Av. RT and Av. RT * against history. The other columns' texts are made from
  // them when shown (CellText).
  std::array<double, 14> werte{};
  int64_t summe = 0;
  // Caller and callee lists: anz* entries from *At on in RunModel::callEntries.
  int32_t anzcalling = 0;
  int32_t anzcalled = 0;
  uint32_t calledAt = 0;   // callers
  uint32_t callingAt = 0;  // callees
  int64_t WertCompCalls = 0;
  int64_t WertCompRT = 0;
  int64_t WertCompRTCh = 0;
  int64_t HCompCalls = 0;
  int64_t HCompRT = 0;
  int64_t HCompRTCh = 0;
  TVergleich diffVisuRT = TVergleich::ergUnterschiedKlein;
  TVergleich diffVisuRTCh = TVergleich::ergUnterschiedKlein;
  RecordKind kind = RecordKind::measured;
  bool used = false;
  bool StartProc = false;
  bool RekAufruf = false;
  int32_t ProzNr = 0;

  // Unit, class or method (columns 1..3).
  const std::string& Text(int column) const { return names[column - 1]; }
  std::string& Text(int column) { return names[column - 1]; }
  // Numeric value of a column 4..14.
  double Value(int column) const { return werte[column - 4]; }
  double& Value(int column) { return werte[column - 4]; }
  double& NamePosition() { return werte[11]; }
  double NamePosition() const { return werte[11]; }
  double& AvgChange() { return werte[12]; }
  double AvgChange() const { return werte[12]; }
  double& AvgChildChange() { return werte[13]; }
  double AvgChildChange() const { return werte[13]; }
};

// The text of column 1..14 of a record as the tables show it.
std::string CellText(const TMessDaten& r, int column, const ValueFormatter& fmt);

// The name key of a record, appended to `out`: upper-case unit padded to 40,
// + upper-case class, padded to 80, + upper-case method.
void AppendNameKey(std::string& out, std::string_view unit, std::string_view klass,
                   std::string_view method);

}  // namespace kv
