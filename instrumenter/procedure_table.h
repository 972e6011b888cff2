#pragma once
// The procedure list (proflst.asc) as the activating-methods editor edits it:
// every line split into unit, class and method, sorted by a padded key for the
// unit / class / method tree, and written back with changed "+" marks only.
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct ProcedureTableEntry {
  // Upper-cased unit padded with blanks to 40, class padded to 80 in all, method.
  std::string key;
  std::string unit;
  std::string klass;  // "---" when the name has no class
  std::string method;
  std::string tail;   // from the line's first ";" to its end
  int number = 0;
  bool activating = false;
  int index = 0;      // line position in the file, from 0
};

class ProcedureTable {
 public:
  // Routine numbers end at 65499, and 65501 names the waiting routine: no list
  // holds more lines than that.
  static constexpr int kMaxEntries = 65501;

  // Reads `path` and sorts the entries by key. Returns the entry count; -1
  // when a line is no entry (no ";" after its number's ","); -errno when the
  // file cannot be read. On failure the table is empty.
  int Load(const std::string& path);
  void Clear();

  int Count() const { return static_cast<int>(entries_.size()); }
  // The entries in key order.
  const ProcedureTableEntry& At(int sorted) const { return entries_[order_[sorted]]; }

  // Sets or clears the mark of the first entry (in key order) of unit, class
  // and method, compared ignoring case; an empty class matches "---". False
  // when no entry has that name.
  bool SetActivating(std::string_view unit, std::string_view klass, std::string_view method, bool on);

  // The file's text with the current marks, lines in file order: a line whose
  // mark did not change comes back byte for byte, line end included.
  std::string Text() const;
  // Writes Text() over `path` in one piece (the old file stays whole until the
  // new one replaces it, owner and permission bits kept). Returns 0 or -errno;
  // -EACCES for a file the user may not write, which is left as it is;
  // -EINVAL when no list was loaded.
  int Save(const std::string& path) const;

 private:
  struct Line {
    std::string text;     // as read, without the line end
    std::string lineEnd;  // "\r\n", "\n", "\r" or "" for a last line without one
    bool readMarked = false;
  };
  std::vector<ProcedureTableEntry> entries_;  // file order
  std::vector<Line> lines_;                   // beside entries_
  std::vector<int> order_;                    // key order, as positions in entries_
  // What follows the last entry the table takes: kept for writing back.
  std::string beyondLimit_;
  bool loaded_ = false;
};

}  // namespace kv
