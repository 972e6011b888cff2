#include "project/project_file_order.h"

#include <algorithm>

namespace kv {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return upper;
}

bool IsProjectFile(const std::string& name) { return Upper(name).ends_with(".DPR"); }

}  // namespace

std::vector<std::string> OrderProjectFiles(std::vector<std::string> names, std::string_view projectName,
                                           bool multipleProjects) {
  std::stable_partition(names.begin(), names.end(), IsProjectFile);
  const std::string selected = Upper(projectName) + ".DPR";
  auto found = std::find_if(names.begin(), names.end(),
                            [&](const std::string& name) { return Upper(name) == selected; });
  if (found != names.end()) std::rotate(names.begin(), found, found + 1);
  if (!multipleProjects) {
    std::erase_if(names, [&](const std::string& name) {
      return IsProjectFile(name) && Upper(name) != selected;
    });
  }
  return names;
}

}  // namespace kv
