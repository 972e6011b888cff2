#include "runtime/fatal_stop.h"

#include <unistd.h>

#include <string>

namespace kv {

void ShowRuntimeMessage(std::string_view text) {
  std::string line = "Zantrovel: ";
  bool lastWasBreak = false;
  for (char c : text) {
    const bool isBreak = c == '\r' || c == '\n';
    if (isBreak && !lastWasBreak) line += ' ';
    if (!isBreak) line += c;
    lastWasBreak = isBreak;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line += '\n';
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void StopProgram() { ::_exit(kFatalExitCode); }

void StopWithMessage(std::string_view text) {
  ShowRuntimeMessage(text);
  StopProgram();
}

}  // namespace kv
