/*
 * Loads a procedure list file into a table for editing activation marks and writes it back. Each
 * line is parsed into an entry with a padded, upper-cased sort key. The line's original text, line
 * ending and read mark are kept, so Text rebuilds the file exactly except for the "+" marks.
 * order_ holds entry indices sorted by key; SetActivating walks it, and Save writes only after a
 * successful Load.
 */
#include "instrumenter/procedure_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "common/ascii_text.h"
#include "common/line_split.h"
#include "common/qualified_name.h"
#include "common/whole_file.h"
#include "runtime/shell_sort.h"

namespace kv {
namespace {

constexpr std::size_t kUnitWidth = 40;
constexpr std::size_t kUnitAndClassWidth = 80;

std::string KeyOf(const ProcedureTableEntry& e) {
  std::string key = e.unit;
  // Short parts are padded and long ones kept whole: unit "Main", class "TForm1", method "Click"
  // gives "MAIN", 36 blanks, "TFORM1", 34 blanks, "CLICK". Keys thus order by unit, then class,
  // then method.
  if (key.size() < kUnitWidth) key.resize(kUnitWidth, ' ');
  key += e.klass;
  if (key.size() < kUnitAndClassWidth) key.resize(kUnitAndClassWidth, ' ');
  key += e.method;
  return ToUpperAscii(key);
}

// One line as an entry; false when it is none. The number's text may carry a
// sign ("+" is also the mark), the name ends at the first ";".
bool ParseEntry(std::string_view line, ProcedureTableEntry& e) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view number = line.substr(0, comma);
  if (number.starts_with('+')) number.remove_prefix(1);
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), e.number);
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  const std::string_view rest = line.substr(comma + 1);
  const std::size_t semi = rest.find(';');
  if (semi == std::string_view::npos) return false;
  // The tail keeps its leading ";", so path and line number are reproduced as read.
  e.tail = rest.substr(semi);
  const ListNameParts parts = SplitListName(rest.substr(0, semi));
  e.unit = parts.unit;
  e.klass = parts.klass;
  e.method = parts.method;
  e.activating = line.starts_with('+');
  e.key = KeyOf(e);
  return true;
}

}  // namespace

void ProcedureTable::Clear() {
  entries_.clear();
  lines_.clear();
  order_.clear();
  beyondLimit_.clear();
  loaded_ = false;
}

int ProcedureTable::Load(const std::string& path) {
  Clear();
  std::string data;
  // A read failure returns the negated error code; the table stays cleared and not loaded.
  if (const int err = ReadWholeFile(path, data); err != 0) return -err;
  std::size_t pos = 0;
  while (pos < data.size()) {
    if (Count() == kMaxEntries) {
      // Lines past kMaxEntries are not parsed; their raw text is appended unchanged when the table
      // is written.
      beyondLimit_ = data.substr(pos);
      break;
    }
    const std::size_t start = pos;
    const std::string_view line = NextLine(data, pos);
    ProcedureTableEntry entry;
    if (!ParseEntry(line, entry)) {
      // One bad line discards all entries read so far and returns -1, so no partial table remains.
      Clear();
      return -1;
    }
    entry.index = Count();
    // The second part is the bytes NextLine moved past after the line's text, its line ending.
    lines_.push_back({std::string(line), data.substr(start + line.size(), pos - start - line.size()),
                      entry.activating});
    entries_.push_back(std::move(entry));
  }
  loaded_ = true;
  order_.resize(entries_.size());
  for (int i = 0; i < Count(); ++i) order_[i] = i;
  if (Count() > 1) {
    ShellSort(order_.data(), 0, Count() - 1,
              [this](int a, int b) { return entries_[a].key < entries_[b].key; });
  }
  return Count();
}

bool ProcedureTable::SetActivating(std::string_view unit, std::string_view klass, std::string_view method,
                                   bool on) {
  const std::string_view wantedClass = klass.empty() ? std::string_view("---") : klass;
  // Scans in key order and changes only the first entry whose three parts match
  // case-insensitively; an empty class matches "---".
  for (int i : order_) {
    ProcedureTableEntry& e = entries_[i];
    if (EqualsIgnoringAsciiCase(e.unit, unit) && EqualsIgnoringAsciiCase(e.klass, wantedClass) &&
        EqualsIgnoringAsciiCase(e.method, method)) {
      e.activating = on;
      return true;
    }
  }
  return false;
}

std::string ProcedureTable::Text() const {
  std::string text;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Line& line = lines_[i];
    std::string_view unmarked = line.text;
    // The stored text still holds the "+" it was read with; it is cut and set again from
    // activating, so "+7,..." switched off writes "7,...".
    if (line.readMarked) unmarked.remove_prefix(1);
    if (entries_[i].activating) text += '+';
    text.append(unmarked).append(line.lineEnd);
  }
  return text + beyondLimit_;
}

int ProcedureTable::Save(const std::string& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -errno;
  // The file must exist and a Load must have succeeded before anything is written.
  if (!loaded_) return -EINVAL;
  // Replacing the file would go round its missing write permission: a file
  // without write bits is read-only, for root too.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return -EACCES;
  if (::access(path.c_str(), W_OK) != 0) return -errno;
  const int err = WriteWholeFileLike(path, Text(), st);
  return -err;
}

}  // namespace kv
