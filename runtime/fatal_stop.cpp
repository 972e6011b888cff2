#include "runtime/fatal_stop.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/whole_file.h"

namespace kv {
namespace {

// fflush may lock the stream and allocate, which a signal handler must not:
// the bytes waiting in the buffer are written directly. glibc keeps them
// between _IO_write_base and _IO_write_ptr of a byte-oriented stream.
void WriteOutWaitingBytes(FILE* stream) {
#ifdef __GLIBC__
  if (stream->_mode > 0) return;
  const char* begin = stream->_IO_write_base;
  const char* end = stream->_IO_write_ptr;
  if (begin == nullptr || end <= begin || begin < stream->_IO_buf_base || end > stream->_IO_buf_end) return;
  WriteAllToFd(stream->_fileno, std::string_view(begin, static_cast<std::size_t>(end - begin)));
#else
  (void)stream;
#endif
}

}  // namespace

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
  WriteAllToFd(STDERR_FILENO, line);
}

void StopProgram() {
  // Only the console streams: flushing every stream would lock each one, and a
  // thread blocked reading stdin holds its lock.
  std::fflush(stdout);
  std::fflush(stderr);
  std::quick_exit(kFatalExitCode);
}

void StopProgramFromSignal() {
  WriteOutWaitingBytes(stdout);
  WriteOutWaitingBytes(stderr);
  std::quick_exit(kFatalExitCode);
}

void StopWithMessage(std::string_view text) {
  // Several threads may meet a fatal condition at once: the first one reports
  // and ends the process, the others wait for that end instead of repeating
  // the message.
  static std::atomic<bool> stopping{false};
  if (stopping.exchange(true)) {
    for (;;) ::pause();
  }
  ShowRuntimeMessage(text);
  StopProgram();
}

}  // namespace kv
