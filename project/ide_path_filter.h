#pragma once
// The IDE's own directories and the Windows directory are never processed:
// they leave the project's unit search path and the IDE's library path here.
// Entries are matched on their start, as the IDE writes them ("\" or "/").
#include <string>
#include <string_view>

namespace kv {

struct IdeDirectories {
  int versionCode = 1;
  std::string rootDir;     // the IDE's root as registered (Windows form), empty when unknown
  std::string windowsDir;  // "C:\windows" under Wine, empty when unknown
};

// The unit search path without the IDE's lib, source, ocx and objrepos
// directories (by macro and by root) and without the Windows directory.
std::string RemoveIdeSearchPathEntries(std::string_view searchPath, const IdeDirectories& ide);

// The user part of the IDE's library path: entries below the IDE macro,
// $(BDSCOMMONDIR), $(BDSLIB), $(BDSINCLUDE), the root and the Windows
// directory removed; "$(CONFIG)"/"$(PLATFORM)" replaced; the rest resolved
// against the project directory.
std::string UserLibraryPath(std::string_view libraryPath, const IdeDirectories& ide,
                            std::string_view projectDir, std::string_view configName,
                            std::string_view platformName);

// Replaces "$(CONFIG)" and "$(PLATFORM)" (any case) when the text holds a macro.
std::string ReplaceConfigAndPlatform(std::string_view text, std::string_view configName,
                                     std::string_view platformName);

}  // namespace kv
