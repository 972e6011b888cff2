#pragma once
// Opening a source file at a line without the development environment's
// add-in: the user's editor command (KORVANTIS_EDITOR, with %f for the file
// and %l for the line), else $VISUAL or $EDITOR in a terminal, else the
// desktop's default opener.
#include <string>
#include <string_view>
#include <vector>

#include "viewer/source_location.h"

namespace kv {

struct EditorCommand {
  std::vector<std::string> argv;  // empty: no way to open the file
  std::string how;                // where the command came from, for messages
  std::string problem;            // why argv is empty
};

// The command for `file` at `line`. `configured` is the KORVANTIS_EDITOR
// value (environment first, then the setting); a command without %f gets the
// file as its last argument; "%%" stands for "%".
EditorCommand ChooseEditorCommand(std::string_view configured, const std::string& file, int line);

// The configured editor command: $KORVANTIS_EDITOR, else the stored setting.
std::string ConfiguredEditor(std::string_view storedSetting);

struct SourceOpening {
  bool ok = false;
  std::string message;  // what was done, or why it failed
};

// Opens `position` (a path from .tx3; a Windows path is mapped through the
// Wine prefix's drives) with the chosen command, which runs on by itself.
SourceOpening OpenInEditor(const SourcePosition& position, std::string_view configured);

}  // namespace kv
