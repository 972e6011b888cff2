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

// Ends the host process at once, without running its exit handlers: a stop can
// come from inside a probe with the tables half updated.
[[noreturn]] void StopProgram();

[[noreturn]] void StopWithMessage(std::string_view text);

}  // namespace kv
