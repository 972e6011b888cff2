#pragma once
// The program's start, from the command line to the main window's message
// loop, as one function that tests can run in-process.
#include <QStringList>

namespace kv::shell {

// `arguments` without the program's name. Returns the program's exit code.
int RunProgram(const QStringList& arguments);

}  // namespace kv::shell
