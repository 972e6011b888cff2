#pragma once
// The command line the IDE add-in starts the program with:
//   korvantis PROJECT-PATH [switch] [switch] [/C=configuration]
// The path may hold blanks and then arrives as several parameters; the
// switches count only at the end of the line.
#include <optional>
#include <string>
#include <vector>

namespace kv::shell {

enum class CommandLineMode { None = 0, Profile = 1, Clean = 2, View = 3 };

struct CommandLine {
  std::string projectPath;
  std::string versionSwitch;  // "/D" + number, as given
  std::string modeSwitch;     // "/PROFILE", "/CLEAN" or "/VIEW", upper-cased
  std::string configuration;  // from "/C=", "Debug"/"Release" normalised
  // 1 no version switch, 2 version switch only, 3 version and mode switch.
  int level = 1;

  // The version number after "/D" (code + 2); nothing when it is no number.
  std::optional<int> VersionNumber() const;
  // The mode the switch names; None unless the level is 3.
  CommandLineMode Mode() const;
  // "path  /Dnn /PROFILE /C=name": the parameters as a message shows them.
  std::string Echo() const;
};

// `params` without the program's name.
CommandLine ReadCommandLine(const std::vector<std::string>& params);

}  // namespace kv::shell
