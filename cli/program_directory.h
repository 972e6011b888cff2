#pragma once
// The directory korvantis-cli runs from: the runtime files and the language
// files lie beside it, as they lie beside the window program.
#include <string>

namespace kv::cli {

// "." when it cannot be found out.
std::string ProgramDirectory();

}  // namespace kv::cli
