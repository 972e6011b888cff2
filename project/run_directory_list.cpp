/*
 * Forms the ordered directories and files a run processes. FormRunDirectoryList joins the search
 * path with the user library path when asked, and replaces the IDE macro and environment macros.
 * It resolves each entry against the project directory and drops excluded entries (see
 * FormExclusions), duplicates, missing directories, write-protected ones and those below the
 * program files folders. Any entry that cannot be resolved ends the whole list as stopped. Files
 * come from TDirString, and the project directory's files are reordered by OrderProjectFiles.
 */
#include "project/run_directory_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "common/run_texts.h"
#include "platform/wine_prefix.h"
#include "project/directory_lister.h"
#include "project/path_list.h"
#include "project/project_file_order.h"

namespace kv {
namespace {

// Leading spaces are trimmed and empty entries dropped: "a; b;;" gives {"a", "b"}. Trailing spaces
// are kept.
std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> entries;
  std::size_t begin = 0;
  while (begin <= list.size()) {
    std::size_t end = list.find(';', begin);
    if (end == std::string_view::npos) end = list.size();
    std::string_view entry = list.substr(begin, end - begin);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    if (!entry.empty()) entries.emplace_back(entry);
    begin = end + 1;
  }
  return entries;
}

// Example: "a\\\\b//c" becomes "a/b/c".
std::string CollapseSeparators(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string out;
  for (char c : path)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  return out;
}

std::string WithTrailingSeparator(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Resolved against the project directory, with "/" and a trailing "/".
std::optional<std::string> Canonical(const std::string& entry, const std::string& projectDir) {
  // Gives nullopt when ResolvePathEntry cannot resolve the entry.
  std::optional<std::string> resolved = ResolvePathEntry(CollapseSeparators(entry), projectDir);
  if (!resolved) return std::nullopt;
  return WithTrailingSeparator(AnchorPathEntry(*resolved, projectDir));
}

struct Exclusions {
  std::vector<std::string> exact;    // folded, trailing "/"
  std::vector<std::string> subtree;  // folded, trailing "/"

  // dir must end in "/" like the stored entries. A subtree entry "/p/lib/" excludes "/p/lib/" and
  // also "/p/lib/x/".
  bool Excludes(const std::string& dir) const {
    const std::string folded = FoldPathText(dir);
    for (const std::string& e : exact)
      if (folded == e) return true;
    for (const std::string& s : subtree)
      if (folded.starts_with(s)) return true;
    return false;
  }
};

Exclusions FormExclusions(const RunDirectoryRequest& request, const MacroEnvironment& env) {
  std::string text = request.excludedDirectories;
  // A ';' is added only when the project list lacks one, so the two lists do not run together.
  if (!text.empty() && text.back() != ';') text += ';';
  text += request.globalExcludedDirectories;
  text = ExpandEnvironmentMacros(ReplaceMacro(text, request.ideMacro, request.ideRootOnDisk), env);
  // When resolution fails, the unresolved text is kept.
  text = NormalisePathList(ResolvePathList(text, request.projectDir).value_or(text));

  Exclusions exclusions;
  for (std::string entry : SplitList(text)) {
    // Example: "lib\*" becomes the subtree entry for "lib". The same form is also added as an
    // exact entry.
    bool subtree = entry.ends_with("/*") || entry.ends_with("\\*");
    if (subtree) entry.resize(entry.size() - 2);
    std::optional<std::string> dir = Canonical(entry, request.projectDir);
    // An exclusion that cannot be resolved is dropped silently, unlike a candidate entry, which
    // stops the list.
    if (!dir) continue;
    // Both as written and where it lies on the disk (a drive letter mapped).
    for (const std::string& form : {*dir, WithTrailingSeparator(PathOnDisk(request.winePrefix, *dir))}) {
      exclusions.exact.push_back(FoldPathText(form));
      if (subtree) exclusions.subtree.push_back(FoldPathText(form));
    }
  }
  return exclusions;
}

void Report(const MacroEnvironment& env, const LocalisedText& text, const std::string& dir) {
  if (!env.report) return;
  env.report("*** " + Localised(text) + " " + dir);
  env.report("");
}

// Folded, "/"-ended, links resolved: how two paths on the disk compare.
std::string ComparablePath(const std::string& path) {
  std::error_code ec;
  // When canonicalisation fails, the path is compared as given.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return FoldPathText(WithTrailingSeparator(ec ? path : canonical.string()));
}

bool IsBelowProgramFiles(const std::string& dir, const RunDirectoryRequest& request) {
  if (request.programFilesFolders.empty()) return false;
  const std::string folded = ComparablePath(dir);
  // The project the user named is processed wherever it lies.
  if (folded.starts_with(ComparablePath(request.projectDir))) return false;
  for (const std::string& folder : request.programFilesFolders)
    if (folded.starts_with(ComparablePath(folder))) return true;
  return false;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// No write permission bit (as a read-only file), or none for this user.
bool IsWriteProtected(const std::string& dir) {
  struct stat info {};
  // A directory that cannot be stat'ed counts as write-protected. A writable one also needs write
  // and search access for this user.
  if (::stat(dir.c_str(), &info) != 0) return true;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(dir.c_str(), W_OK | X_OK) != 0;
}

}  // namespace

RunDirectoryList FormRunDirectoryList(const RunDirectoryRequest& request, const MacroEnvironment& env) {
  RunDirectoryList list;
  std::string candidates = request.searchPath;
  if (request.profileLibraryPath && !request.userLibraryPath.empty())
    candidates += ";" + request.userLibraryPath;
  candidates = ExpandEnvironmentMacros(ReplaceMacro(candidates, request.ideMacro, request.ideRootOnDisk), env);
  const Exclusions exclusions = FormExclusions(request, env);
  const std::string projectDir = WithTrailingSeparator(request.projectDir);

  for (const std::string& entry : SplitList(candidates)) {
    // An undefined variable was reported when it was expanded.
    if (entry.find("!(") != std::string::npos) continue;
    std::optional<std::string> dir = Canonical(entry, request.projectDir);
    // Stopping here returns the directories gathered so far, with stopped set.
    if (!dir) {
      list.stopped = true;
      list.stopMessage = Localised(run_text::kCannotResolve) + " " + entry;
      if (env.report) env.report("*** " + list.stopMessage);
      return list;
    }
    if (exclusions.Excludes(*dir)) continue;
    // A project written on Windows names directories in any case and by drive.
    std::string onDisk = PathOnDisk(request.winePrefix, *dir);
    // The trailing "/" is removed so RunDirectory.path has none; the size check keeps "/".
    if (onDisk.size() > 1 && onDisk.back() == '/') onDisk.pop_back();
    // The disk form is checked too, so an exclusion written by drive letter or in another case
    // still applies.
    if (onDisk != *dir && exclusions.Excludes(WithTrailingSeparator(onDisk))) continue;
    bool seen = false;
    // Duplicates are compared in the disk form, case-sensitively.
    for (const RunDirectory& taken : list.directories) seen = seen || taken.path == onDisk;
    // A directory named twice is processed once.
    if (seen) continue;
    if (!IsDirectory(onDisk)) {
      Report(env, run_text::kDirectoryMissing, onDisk);
      continue;
    }
    // Every file is rewritten through a backup name beside it; the IDE's and
    // vendors' installations are never rewritten.
    if (IsWriteProtected(onDisk) || IsBelowProgramFiles(onDisk, request)) {
      Report(env, run_text::kDirectoryWriteProtected, onDisk);
      continue;
    }
    TDirString lister;
    lister.SetAttribute(request.processReadOnly ? TDirString::kReadOnly : 0);
    lister.SetPackages(request.packages);
    lister.SetDirectory(onDisk);
    std::vector<std::string> files = lister.Names();
    // Only the project directory's files are reordered, around the main file, whose name defaults
    // to the project name plus ".dpr".
    if (WithTrailingSeparator(onDisk) == projectDir)
      files = OrderProjectFiles(std::move(files),
                                request.mainFileName.empty() ? request.projectName + ".dpr" : request.mainFileName,
                                request.multipleProjects);
    list.fileCount += files.size();
    list.directories.push_back({onDisk, std::move(files)});
  }
  return list;
}

}  // namespace kv
