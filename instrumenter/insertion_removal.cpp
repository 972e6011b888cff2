#include "instrumenter/insertion_removal.h"

#include "instrumenter/probe_texts.h"

namespace kv {

bool IsInsertedLine(std::string_view line) {
  return line.find(kProfileMark) != std::string_view::npos;
}

bool RepairEditedLine(std::string& line, bool dropTextBefore) {
  const std::size_t mark = line.find(kNotProfileMark);
  if (mark == std::string::npos) return false;
  constexpr std::string_view kUsesEdit = "{$ELSE}{},";
  if (line.find(kUsesEdit, mark) != std::string::npos) {
    // A uses clause edit: cut the mark and the appended interface unit. An
    // edit the user changed (no known ending) is left as it stands, so none
    // of the user's text is lost.
    for (std::string_view name : {"Mevlor", "Mevlorc", "Mevlorf"}) {
      const std::string ending = std::string(name) + ";{$ENDIF}";
      const std::size_t from = line.find(kUsesEdit, mark);
      const std::size_t end = line.find(ending, from);
      if (end == std::string::npos) continue;
      line.erase(from, end + ending.size() - from);
      line.erase(mark, kNotProfileMark.size());
      return true;
    }
    return true;
  }
  // A call substitution: the mark and its closing "{$ENDIF}".
  line.erase(dropTextBefore ? 0 : mark, (dropTextBefore ? mark : 0) + kNotProfileMark.size());
  const std::size_t endIf = line.rfind("{$ENDIF}");
  if (endIf != std::string::npos) line.erase(endIf, 8);
  return true;
}

}  // namespace kv
