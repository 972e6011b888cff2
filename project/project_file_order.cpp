#include "project/project_file_order.h"

#include <algorithm>

#include "common/ascii_text.h"

namespace kv {
namespace {

bool IsProjectFile(const std::string& name) { return ToUpperAscii(name).ends_with(".DPR"); }

}  // namespace

std::vector<std::string> OrderProjectFiles(std::vector<std::string> names, std::string_view projectName,
                                           bool multipleProjects) {
  std::stable_partition(names.begin(), names.end(), IsProjectFile);
  const std::string selected = ToUpperAscii(projectName) + ".DPR";
  auto found = std::find_if(names.begin(), names.end(),
                            [&](const std::string& name) { return ToUpperAscii(name) == selected; });
  if (found != names.end()) std::rotate(names.begin(), found, found + 1);
  if (!multipleProjects) {
    std::erase_if(names, [&](const std::string& name) {
      return IsProjectFile(name) && ToUpperAscii(name) != selected;
    });
  }
  return names;
}

}  // namespace kv
