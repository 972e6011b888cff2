#pragma once
// Entries of the procedure list (proflst.asc): one line per instrumented
// routine, "[+]number,unit-class.name[#n][(chain)];path;line". An older list
// is read back so that activation marks carry over to the new one.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "instrumenter/probe_texts.h"

namespace kv {

class TUTF8Stream;

struct ProcedureListEntry {
  bool active = false;
  int number = 0;
  std::string name;  // unit-class.name with suffix and chain, as written
  std::string path;
  std::string rest;  // everything after the path's ";" (the line number)
};

// Splits one list line; nullopt when it is not an entry.
std::optional<ProcedureListEntry> ParseProcedureListLine(std::string_view line);

// An entry of the previous list, keyed as the activation lookup compares it:
// upper-cased unit, class ("---" when the name has no dot) and method.
struct PreviousEntry {
  std::string unit;
  std::string klass;
  std::string method;
  bool active = false;
};

PreviousEntry PreviousEntryFrom(const ProcedureListEntry& entry);

// The activation marks of the previous list, looked up per routine: the
// first entry of a name decides. A hash index, since both the list and the
// routines asking may number tens of thousands.
class PreviousMarks {
 public:
  // Only the first entry of each name counts.
  void Add(const PreviousEntry& entry);
  bool Empty() const { return marks_.empty(); }
  // The mark of unit, class (with or without its dot; empty means "---") and
  // name, compared upper-cased; false when no entry has that name.
  bool Marked(std::string_view unit, std::string_view klass, std::string_view name) const;

 private:
  std::unordered_map<std::string, bool> marks_;
};

// The first entry of a profiling run: routine 1, the interface unit's
// message-loop wrapper, at its line in the interface unit's source.
std::string FirstProcedureListEntry(ClassLibrary library, std::string_view outputDir);

}  // namespace kv
