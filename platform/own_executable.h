#pragma once
// The path of the running program's own executable file (what Windows gives
// as the module file name): the files a program ships with lie beside it.
#include <string>

namespace kv {

// Empty when it cannot be found out.
std::string OwnExecutablePath();

}  // namespace kv
