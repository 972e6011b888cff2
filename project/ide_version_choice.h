#pragma once
// Which IDE version a project is read for when the user names none: the
// newest installed one that can open the project's options file. A .dproj
// says through its ProjectVersion which IDE wrote it; older IDEs cannot
// open it, newer ones can.
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct IdeVersionChoice {
  int code = 26;
  std::string reason;  // why this one, for the user
};

// The oldest version code that opens a .dproj of this ProjectVersion
// ("19.5"); 9 (the first .dproj IDE) for an empty or unknown text.
int OldestCodeOpening(std::string_view projectVersion);

// `installedCodes`: the versions installed (any order, may be empty).
IdeVersionChoice ChooseIdeVersion(const std::string& projectFile, const std::vector<int>& installedCodes);

}  // namespace kv
