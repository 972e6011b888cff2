#include "runtime/fatal_stop.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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

void StopProgram() {
  // Only the console streams: flushing every stream would lock each one, and a
  // thread blocked reading stdin holds its lock.
  std::fflush(stdout);
  std::fflush(stderr);
  StopProgramFromSignal();
}

void StopProgramFromSignal() { std::quick_exit(kFatalExitCode); }

void StopWithMessage(std::string_view text) {
  // Several threads may meet a fatal condition at once (the threads beyond the
  // table's size, say): the first one reports and ends the process, the others
  // wait for that end instead of repeating the message.
  static std::atomic<bool> stopping{false};
  if (stopping.exchange(true)) {
    for (;;) ::pause();
  }
  ShowRuntimeMessage(text);
  StopProgram();
}

}  // namespace kv
