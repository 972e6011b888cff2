/*
 * Turns the proflst.asc list into the shared routine tables. Each usable line gives a routine
 * number, a name and a record, and the text after its semicolon is copied to the .tx3 file as
 * "number,text". When the list opens, the waiting routine is registered after it and becomes
 * gHighestRoutine, and then method groups are built if inherited calls are measured.
 * ReadDeactivationList needs gNames filled, because it matches .swo lines against them by exact
 * name.
 */
#include "runtime/procedure_list.h"

#include <sys/stat.h>

#include <charconv>
#include <unordered_map>

#include "common/qualified_name.h"
#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "runtime/executable_path.h"
#include "runtime/fatal_stop.h"
#include "runtime/runtime_state.h"
#include "runtime/timing_core.h"

namespace kv {
namespace {

// At most this many '+' marks make a routine activating; any later mark is still stripped but has
// no effect.
constexpr int kMaxActivatingMethods = 16;
constexpr const char* kWaitingName = "Mevlor-Waiting.Functions";

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes an optional leading '+' and needs from_chars to consume the whole text: "+12" gives 12,
// while "12 " or an empty field fail and the line is skipped.
bool ParseNumber(std::string_view text, long long& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last;
}

// The first line for a number wins.
void RegisterRoutine(std::int32_t number, std::string_view name, bool activating) {
  if (!gNames[number].empty()) return;
  gNames[number] = name;
  ResetRoutineCounters(number);
  RoutineRecord& r = gRoutines[number];
  r.GrossSum = 0;
  r.Group = 0;
  r.Called = 0;
  r.Deactivated = 0;
  r.Number = number;
  r.Activating = activating ? 1 : 0;
  r.SortKey = SortKeyOf(name);
}

// The dot before the method part of "Unit-Class.Method" (unit names may
// hold dots themselves), or npos.
std::size_t MethodDotOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  const std::size_t from = dash == std::string_view::npos ? 0 : dash + 1;
  // The search starts after the first '-', so a dot inside the unit part is never taken; the
  // offset is added back so the result indexes the full name.
  const std::size_t dot = ClassDotOf(name.substr(from));
  return dot == std::string_view::npos ? dot : from + dot;
}

// Routines whose method part (the text after the class's dot) is the same share
// a group: a call between two of them on one object is an inherited call.
void BuildMethodGroups() {
  std::unordered_map<std::string_view, std::int16_t> groups;
  std::int16_t counter = 0;
  // First pass clears every group and stops the program on a name whose method part is empty, such
  // as "U-C.".
  for (std::int32_t d = 0; d <= gHighestRoutine; ++d) {
    gRoutines[d].Group = 0;
    const std::size_t dot = MethodDotOf(gNames[d]);
    if (dot != std::string::npos && dot + 1 == gNames[d].size())
      StopWithMessage("File proflst.asc contains error: Empty methode name");
  }
  gRoutines[kWaitingRoutine].Group = -2;
  // The bound leaves out gHighestRoutine, which at this point is the waiting routine given -2 just
  // above.
  for (std::int32_t d = 0; d < gHighestRoutine; ++d) {
    if (gRoutines[d].Group != 0) continue;
    const std::string& name = gNames[d];
    const std::size_t dot = MethodDotOf(name);
    if (dot == std::string::npos) continue;
    const std::string_view method = std::string_view(name).substr(dot + 1);
    // The keys view into gNames, so those strings must not change while the map lives; the first
    // routine with a new method part opens the next group, e.g. "U-A.Run" gets 1 and a later
    // "U-B.Run" joins it.
    auto [it, added] = groups.try_emplace(method, 0);
    if (added) {
      // Groups are 16 bit; beyond that a routine simply has none.
      if (counter == INT16_MAX) {
        groups.erase(it);
        continue;
      }
      it->second = ++counter;
    }
    gRoutines[d].Group = it->second;
  }
}

}  // namespace

std::uint8_t SortKeyOf(std::string_view name) {
  // Upper-casing makes the key ignore case, e.g. "ab" gives 2*65+66-64 = 132; missing characters
  // count as 0, so "" gives (0-64)&0xFF = 192.
  const unsigned c1 = name.size() > 0 ? static_cast<unsigned char>(UpperAscii(name[0])) : 0;
  const unsigned c2 = name.size() > 1 ? static_cast<unsigned char>(UpperAscii(name[1])) : 0;
  return static_cast<std::uint8_t>((2 * c1 + c2 - 64) & 0xFF);
}

void LoadProcedureList() {
  gHighestRoutine = 0;
  const std::string listPath = ExecutableDirectory() + "proflst.asc";
  // If the list cannot be opened, execution goes on with no routine named, gHighestRoutine stays 0
  // and no .tx3 is made.
  TUTF8Stream list(listPath, 0);
  if (list.IOResult != 0) {
    ShowRuntimeMessage("ERROR at file access [" + listPath + "]\rNo measurement results will be stored!");
    return;
  }
  const std::string tx3Path = ResultBaseName() + ".tx3";
  // Emptying .tx3 first stops the program before any line is read if the file cannot be written;
  // its text is collected and written out whole at the end.
  if (WriteWholeFile(tx3Path, "") != 0) StopWithMessage("ERROR at file access [" + tx3Path + "]");
  TUTF8Stream tx3(tx3Path, 2);

  int marked = 0;
  bool firstLine = true;
  std::string line;
  while (!list.Eof()) {
    list.ReadLn(line);
    if (list.IOResult == 2) break;
    std::string_view rest(line);
    // An editor may have put a byte order mark in front of the first line.
    if (firstLine && rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    firstLine = false;
    bool activating = false;
    // A lone "+" is not taken as a mark.
    if (rest.size() > 1 && rest[0] == '+') {
      rest.remove_prefix(1);
      if (gOptions.AutoStart == 2 && marked < kMaxActivatingMethods) {
        activating = true;
        ++marked;
      }
    }
    const std::size_t comma = rest.find(',');
    long long value = 0;
    // A line with no comma or a non-numeric first field is skipped without notice, but a numbered
    // line with no semicolon stops the program.
    if (comma == std::string_view::npos || !ParseNumber(rest.substr(0, comma), value)) continue;
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos)
      StopWithMessage("Please re-profile this program with Zantrovel V12.0 or above");
    // Only the low 16 bits are kept: 65537 becomes 1 and -1 becomes 65535, which must then pass
    // the kHighestListedRoutine check.
    const std::int32_t number = static_cast<std::int32_t>(static_cast<unsigned long long>(value) & 0xFFFF);
    if (number > kHighestListedRoutine) StopWithMessage("Too many procedures");
    tx3.Write(rest.substr(0, comma));
    tx3.Write(',');
    tx3.WriteLn(rest.substr(semicolon + 1));
    // A semicolon before the comma gives an empty name.
    const std::string_view name =
        semicolon > comma ? rest.substr(comma + 1, semicolon - comma - 1) : std::string_view();
    RegisterRoutine(number, name, activating);
    if (number > gHighestRoutine) gHighestRoutine = number;
  }
  RegisterRoutine(kWaitingRoutine, kWaitingName, false);
  tx3.WriteLn(std::string("65501,") + kWaitingName + ";     ");
  // Set here whatever the list held, so the waiting routine is the upper bound of every later loop
  // over 0..gHighestRoutine.
  gHighestRoutine = kWaitingRoutine;
  if (WriteWholeFile(tx3Path, tx3.Content()) != 0)
    StopWithMessage("ERROR at file access [" + tx3Path + "]");

  if (gOptions.Inherited) BuildMethodGroups();
}

void ReadDeactivationList() {
  const std::string path = ResultBaseName() + ".swo";
  struct stat st;
  // With no .swo file nothing is deactivated; a file that exists but cannot be opened stops the
  // program.
  if (::stat(path.c_str(), &st) != 0) return;
  TUTF8Stream swo(path, 0);
  if (swo.IOResult != 0) StopWithMessage("ERROR at file access [" + path + "]");
  std::unordered_map<std::string_view, std::int32_t> byName;
  // Walking downward means the lowest number wins when two routines share a name.
  for (std::int32_t n = gHighestRoutine; n >= 0; --n)
    if (!gNames[n].empty()) byName[gNames[n]] = n;
  std::string line;
  while (!swo.Eof()) {
    swo.ReadLn(line);
    if (swo.IOResult == 2) break;
    // Lines shorter than two characters never match a routine.
    if (line.size() < 2) continue;
    const auto it = byName.find(line);
    if (it != byName.end()) gRoutines[it->second].Deactivated = 1;
  }
}

}  // namespace kv
