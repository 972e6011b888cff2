/*
 * Reorders a directory's file names so that project files come first with the selected main
 * program at the head, and without the multiple-projects option drops every other project file.
 */
#include "project/project_file_order.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "project/source_kinds.h"

namespace kv {

std::vector<std::string> OrderProjectFiles(std::vector<std::string> names, std::string_view mainFileName,
                                           bool multipleProjects) {
  const std::string selected = ToUpperAscii(mainFileName);
  auto IsProjectFile = [&](const std::string& name) {
    return IsProgramSourceName(name) || ToUpperAscii(name) == selected;
  };
  // The partition is stable, so both groups keep their order.
  std::stable_partition(names.begin(), names.end(), IsProjectFile);
  auto found = std::find_if(names.begin(), names.end(),
                            [&](const std::string& name) { return ToUpperAscii(name) == selected; });
  // Only the main file moves: [a.dpr, Main.dpr, x.pas] becomes [Main.dpr, a.dpr, x.pas].
  if (found != names.end()) std::rotate(names.begin(), found, found + 1);
  if (!multipleProjects) {
    // The main file matches in any case and is never removed.
    std::erase_if(names, [&](const std::string& name) {
      return IsProjectFile(name) && ToUpperAscii(name) != selected;
    });
  }
  return names;
}

}  // namespace kv
