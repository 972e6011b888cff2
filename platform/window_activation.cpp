/*
 * Runs xdotool windowactivate on the window id when DISPLAY is set and non-empty and xdotool is on
 * the PATH, and otherwise returns a message telling the user what to do.
 */
#include "platform/window_activation.h"

#include <cstdlib>

#include "platform/child_process.h"

namespace kv {

WindowActivation ActivateWindow(std::int64_t windowId) {
  const std::string id = std::to_string(windowId);
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0' || !FindInPath("xdotool")) {
    return {false, "bring window " + id + " to the front yourself (needs X11 and xdotool)"};
  }
  if (!CaptureOutput({"xdotool", "windowactivate", id})) {
    return {false, "xdotool could not activate window " + id};
  }
  return {true, "window " + id + " activated"};
}

}  // namespace kv
