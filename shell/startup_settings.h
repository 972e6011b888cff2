#pragma once
// What the program settles before any window exists: the command line, the
// language, and which project to open (the command line's, else the one
// remembered in the settings store).
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace kv {
class SettingsStore;
}

namespace kv::shell {

struct StartupProject {
  std::string directory;  // without a trailing separator; empty: none
  std::string name;       // as RememberedProjectName gives it; empty: no project selected
  bool fromCommandLine = false;
  CommandLineMode mode = CommandLineMode::None;
  // Message boxes to show (caption, text), in order.
  std::vector<std::pair<std::string, std::string>> messages;

  bool Selected() const { return !directory.empty() && !name.empty(); }
  // directory/name.dpr (or the named file) in its real case.
  std::string ProjectFile() const;
};

// The project's name in the settings store: a .dpr's without its extension,
// any other kind's (.lpi, .pp) with it.
std::string RememberedProjectName(const std::string& projectFile);

// Steps 3 and 4 of the start: the command-line project when it exists
// (PATH and PROJECT are written then), else the remembered one. Relative
// paths resolve against `currentDir`.
StartupProject ChooseStartupProject(const CommandLine& line, SettingsStore& store,
                                    const std::string& currentDir);

}  // namespace kv::shell
