/*
 * Chooses the IDE version a project is read for, from the options files that sit beside it. Each
 * .dproj, .bdsproj or .dof found (name matched ignoring case) becomes a candidate with a range of
 * codes that open it. A .dproj's lower bound comes from its ProjectVersion through
 * kFirstProjectVersions. The newest installed code inside any candidate's range wins; otherwise
 * the first candidate decides alone. Every outcome carries a readable reason.
 */
#include "project/ide_version_choice.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/whole_file.h"
#include "platform/file_name_case.h"
#include "project/ide_version_table.h"
#include "project/xml_document.h"

namespace kv {
namespace {

// The first ProjectVersion each IDE writes (major, minor) and its code.
struct FirstProjectVersion {
  int major;
  int minor;
  int code;
};
// Rows must stay in ascending (major, minor) order, because OldestCodeOpening keeps the last row
// not above the version.
constexpr std::array<FirstProjectVersion, 16> kFirstProjectVersions = {{
    {12, 0, 10}, {12, 2, 12}, {13, 0, 13}, {14, 0, 14}, {14, 6, 15}, {15, 0, 16}, {15, 4, 17}, {16, 0, 18},
    {17, 0, 19}, {18, 0, 20}, {18, 2, 21}, {18, 3, 22}, {18, 5, 23}, {19, 0, 24}, {19, 3, 25}, {20, 0, 26},
}};

// The ProjectVersion element's text; empty when there is none or the file
// cannot be parsed (reading the project reports that).
std::string ProjectVersionOf(const std::string& dproj) {
  std::string text;
  if (ReadWholeFile(dproj, text) != 0) return "";
  XmlParseResult parsed = ParseXml(text);
  if (!parsed.root) return "";
  // The first ProjectVersion element in document order is used.
  for (const XmlElement* element : ElementsInDocumentOrder(*parsed.root))
    if (element->name == "ProjectVersion") return element->text;
  return "";
}

std::string CaptionOf(int code) {
  const IdeVersion* version = FindIdeVersion(code);
  // An unknown code gives "? (code N)".
  return std::string(version ? version->caption : "?") + " (code " + std::to_string(code) + ")";
}

}  // namespace

int OldestCodeOpening(std::string_view projectVersion) {
  int major = 0;
  int minor = 0;
  const char* end = projectVersion.data() + projectVersion.size();
  auto [p, ec] = std::from_chars(projectVersion.data(), end, major);
  // Text that does not start with a number, including empty text, gives 9. A missing minor counts
  // as 0, so "19" is read as 19.0.
  if (ec != std::errc()) return 9;
  if (p != end && *p == '.') std::from_chars(p + 1, end, minor);
  int code = 9;
  for (const FirstProjectVersion& row : kFirstProjectVersions)
    if (std::pair(major, minor) >= std::pair(row.major, row.minor)) code = row.code;
  return code;
}

IdeVersionChoice ChooseIdeVersion(const std::string& projectFile, const std::vector<int>& installedCodes) {
  const std::filesystem::path dpr(projectFile);
  const std::string dir = dpr.parent_path().string();
  const std::string stem = dpr.stem().string();
  auto optionsFile = [&](OptionsFileKind kind) {
    std::string path = FindFileIgnoringCase(dir, stem + std::string(OptionsFileExtension(kind)));
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? std::filesystem::path(path).filename().string()
                                                      : std::string();
  };
  struct Candidate {
    std::string file;
    int oldest;
    int newest;
    std::string note;
  };
  std::vector<Candidate> candidates;
  if (std::string dproj = optionsFile(OptionsFileKind::Dproj); !dproj.empty()) {
    const std::string version = ProjectVersionOf(dir + "/" + dproj);
    // The upper bound of 26 is the newest code in IdeVersionTable.
    candidates.push_back({dproj, OldestCodeOpening(version), 26,
                          version.empty() ? "" : " (ProjectVersion " + version + ")"});
  }
  if (std::string bdsproj = optionsFile(OptionsFileKind::Bdsproj); !bdsproj.empty())
    candidates.push_back({bdsproj, 7, 8, ""});
  if (std::string dof = optionsFile(OptionsFileKind::Dof); !dof.empty()) candidates.push_back({dof, 1, 5, ""});

  IdeVersionChoice choice;
  if (candidates.empty()) {
    // With no options file the default code, 26, is kept.
    choice.reason = CaptionOf(choice.code) + ": the project has no options file";
    return choice;
  }
  int best = 0;
  const Candidate* opened = nullptr;
  // All candidates are searched together. Because the test is strictly greater, a tie on the same
  // code keeps the earlier candidate, so the .dproj is the one named.
  for (const Candidate& candidate : candidates)
    for (int code : installedCodes)
      if (code >= candidate.oldest && code <= candidate.newest && code > best) {
        best = code;
        opened = &candidate;
      }
  if (opened != nullptr) {
    choice.code = best;
    choice.reason = CaptionOf(best) + ": the newest installed IDE that opens " + opened->file + opened->note;
    return choice;
  }
  // No installed IDE opens it: read it as the IDE that wrote it, when the
  // file says which, else as the newest that opens its kind.
  const Candidate& first = candidates.front();
  // Only a .dproj with a readable ProjectVersion has a note, and it is read as its oldest opener.
  // The others take their range's newest: a lone .dof with nothing installed gives 5.
  choice.code = first.note.empty() ? first.newest : first.oldest;
  choice.reason = CaptionOf(choice.code) + ": no installed IDE opens " + first.file + first.note +
                  (first.note.empty() ? ", read as the newest IDE that can" : ", read as its own IDE");
  return choice;
}

}  // namespace kv
