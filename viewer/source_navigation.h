#pragma once
// A right click's way to a source line once the .tx3 lookup has found it:
// the development environment's add-in when one answers, else an editor.
#include <string>

namespace kv {

struct NavigationOutcome {
  bool ok = false;
  std::string message;  // shown to the user either way
};

// Blocks for at most about `timeoutMs` (the add-in's answer) plus the start
// of an editor: call it off the user-interface thread. `windowNumber` is n
// of "ZantrovelInterFace<n>", `configuredEditor` the KORVANTIS_EDITOR value.
NavigationOutcome OpenSourceLocation(const std::string& navigationText, int windowNumber,
                                     const std::string& configuredEditor, int timeoutMs);

}  // namespace kv
