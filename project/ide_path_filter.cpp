/*
 * Removes the IDE's own directories and the Windows directory from search and library paths with
 * RemovePathEntry, once for each spelling: by macro, by $(DELPHI) as well for later codes, and by
 * registered root. UserLibraryPath then replaces configuration and platform, normalises the list,
 * and resolves what is left against the project directory.
 */
#include "project/ide_path_filter.h"

#include "project/ide_version_table.h"
#include "project/path_list.h"

namespace kv {

std::string RemoveIdeSearchPathEntries(std::string_view searchPath, const IdeDirectories& ide) {
  std::string list(searchPath);
  const std::string macro(IdeMacro(ide.versionCode));
  const bool rootKnown = !ide.rootDir.empty();
  for (const char* sub : {"\\lib", "\\source", "\\ocx", "\\objrepos"}) {
    list = RemovePathEntry(list, macro + sub);
    // Codes above 5 use $(BDS) as their macro, but their paths may still name $(DELPHI), so both
    // spellings are removed.
    if (ide.versionCode > 5) list = RemovePathEntry(list, std::string("$(DELPHI)") + sub);
    if (rootKnown) list = RemovePathEntry(list, ide.rootDir + sub);
  }
  if (!ide.windowsDir.empty()) list = RemovePathEntry(list, ide.windowsDir);
  return list;
}

std::string UserLibraryPath(std::string_view libraryPath, const IdeDirectories& ide,
                            std::string_view projectDir, std::string_view configName,
                            std::string_view platformName) {
  std::string list(libraryPath);
  // The trailing "\" matches every entry under the macro.
  list = RemovePathEntry(list, std::string(IdeMacro(ide.versionCode)) + "\\");
  for (const char* macro : {"$(BDSCOMMONDIR)\\", "$(BDSLIB)\\", "$(BDSINCLUDE)\\"})
    list = RemovePathEntry(list, macro);
  if (!ide.rootDir.empty()) list = RemovePathEntry(list, ide.rootDir + "\\");
  if (!ide.windowsDir.empty()) list = RemovePathEntry(list, ide.windowsDir);
  list = ReplaceConfigAndPlatform(list, configName, platformName);
  // A list left empty by the removals is returned without normalising or resolving.
  if (list.empty()) return list;
  list = NormalisePathList(list);
  while (!list.empty() && list.back() == ';') list.pop_back();
  // If resolving fails, the normalised list is kept unresolved.
  if (std::optional<std::string> resolved = ResolvePathList(list, projectDir)) list = *resolved;
  return NormalisePathList(list);
}

std::string ReplaceConfigAndPlatform(std::string_view text, std::string_view configName,
                                     std::string_view platformName) {
  // Text with no "$(" is returned unchanged, without running either replacement.
  if (text.find("$(") == std::string_view::npos) return std::string(text);
  return ReplaceMacro(ReplaceMacro(text, "$(CONFIG)", configName), "$(PLATFORM)", platformName);
}

}  // namespace kv
