#pragma once
// The runtime's message box and its stop of the host process. On Linux a
// message is one line on stderr, "Zantrovel: <text>", line breaks of the text
// turned into blanks.
#include <string_view>

namespace kv {

// The exit code of every stop after a fatal message (EX_SOFTWARE of
// sysexits.h): the host process failed and must not report success.
constexpr int kFatalExitCode = 70;

void ShowRuntimeMessage(std::string_view text);

// Ends the host process at once, without its destructors and atexit handlers:
// a stop can come from inside a probe with the tables half updated. It ends
// through quick_exit, whose handlers the interface unit uses to write out the
// console output that the program still holds in its buffers; C stdio's stdout
// and stderr are flushed before.
[[noreturn]] void StopProgram();

// The same from a signal handler, where fflush is not safe: the bytes waiting
// in stdout's and stderr's buffers are written out directly (with glibc), and
// the quick-exit handlers must be async-signal-safe.
[[noreturn]] void StopProgramFromSignal();

[[noreturn]] void StopWithMessage(std::string_view text);

}  // namespace kv
