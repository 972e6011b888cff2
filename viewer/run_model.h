#pragma once
// Everything one load of a measurement run leaves behind: the method table, the
// sort index, the procedure map, totals, run flags and the tables the load fills.
// The loader (result_loader.h) refills it; every other viewer model reads it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/method_record.h"
#include "viewer/result_grid.h"
#include "viewer/value_format.h"

namespace kv {

// What "Load and View" and run navigation hand to the loader.
struct LoadSettings {
  std::string FDateiPfad;     // the result file (.txt)
  std::string FHistoryPfad;   // history file to compare with
  bool FHistoryBearb = false; // compare with history
  double CorrConst = 0;       // speed index of the emulated computer (0 = off)
  double CorrMHZ = 0;         // clock rate of the emulated computer (0 = off)
  double emulationFactor = 0; // other index / local index (0 = no scaling)
  double ignoriere = 0;       // exclusion threshold in microseconds (0 = off)
  bool NamensFilter = false;
  std::string FilterName;
  bool tsWarn = true;         // setting TSWARN: show the time-stamp warning
};

// Messages a load produces; a window shows them, the terminal prints them.
class LoadNotifier {
 public:
  virtual ~LoadNotifier() = default;
  // Status panel text of each step.
  virtual void Progress(std::string_view text) {}
  // A message box (threads, undefined methods, bad numbers).
  virtual void Message(std::string_view text) {}
  // The time-stamp warning window.
  virtual void TimeStampWarning() {}
};

struct RunModel {
  RunModel();

  LoadSettings settings;
  ValueFormatter fmt;  // display options and the effective MHz

  // records[1..N] loaded methods in name order, records[N+1..N+E] never called.
  std::vector<TMessDaten> records;
  int N = 0;
  int emptyrows = 0;
  std::vector<int32_t> index;         // sort index over 1..N
  std::vector<int32_t> ProcIndexMap;  // routine number -> record number, or -1
  // The caller and callee lists of all loaded records, one after the other
  // (TMessDaten::calledAt, callingAt): one table instead of two fixed lists per
  // record keeps the records small.
  std::vector<TCallEntry> callEntries;

  int64_t rtsumme = 0;
  int64_t histsumme = 0;
  int64_t waitTime = 0;
  int minPass = 0, maxPass = 0, aktpass = 1;
  int MaxUnit = 0;
  double runMhz = 1;
  bool callGraphData = false;
  bool minMaxData = false;  // header says MINMAXON: min/max switches available
  bool Threads = false, ThreadsGemeldet = false;
  bool MischMasch = false, MischMaschGemeldet = false;
  bool HistoryVorh = false;
  bool neverCalledAvailable = false;
  std::string zeiteinheit;  // "CPU-cycles " in cycle mode
  std::string CPUArt, zeitverbrauch, totalHint, RunKommentar, messlaufstr;
  std::string statusText;  // status panel
  int dateianzeige = 0;

  // Tables filled by the load. The rankings are taken before the filters.
  ResultGrid maxRTFull, maxRTShort, maxCallsFull, maxCallsShort;
  ResultGrid maxRTChildFull, maxRTChildShort, classes, units, startPoints;

  // Details table sort state.
  int sortCode = 2;
  bool Reverse = false;

  // Record n: 1..N+E, or the placeholders 65502 and 65503.
  TMessDaten& Record(int n);
  const TMessDaten& Record(int n) const;
  bool IsRecord(int n) const;
  void ResetIndex();
  // The text of column 1..14 of record n as the tables show it.
  std::string CellText(int n, int column) const { return kv::CellText(Record(n), column, fmt); }
  // A record's callers (the methods that called it) and callees.
  std::span<TCallEntry> Callers(TMessDaten& r) { return List(r.calledAt, r.anzcalled); }
  std::span<const TCallEntry> Callers(const TMessDaten& r) const { return List(r.calledAt, r.anzcalled); }
  std::span<TCallEntry> Callees(TMessDaten& r) { return List(r.callingAt, r.anzcalling); }
  std::span<const TCallEntry> Callees(const TMessDaten& r) const { return List(r.callingAt, r.anzcalling); }

 private:
  std::span<TCallEntry> List(uint32_t at, int32_t count) {
    return count > 0 ? std::span<TCallEntry>(callEntries.data() + at, static_cast<std::size_t>(count))
                     : std::span<TCallEntry>();
  }
  std::span<const TCallEntry> List(uint32_t at, int32_t count) const {
    return const_cast<RunModel*>(this)->List(at, count);
  }

  TMessDaten unknownPlaceholder_;
  TMessDaten filteredPlaceholder_;
};

}  // namespace kv
