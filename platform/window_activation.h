#pragma once
// Bringing another program's window to the front. Linux has no portable way;
// on X11 `xdotool windowactivate` does it where it is installed.
#include <cstdint>
#include <string>

namespace kv {

struct WindowActivation {
  bool done = false;
  std::string message;  // what happened, or why it could not be done
};

WindowActivation ActivateWindow(std::int64_t windowId);

}  // namespace kv
