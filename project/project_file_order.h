#pragma once
// Several project files in one directory (a program and its DLLs): the
// selected project file leads the directory's file list, and the others are
// processed too only with the "Program + DLL's / Mult. DLL's" option.
#include <string_view>
#include <vector>
#include <string>

namespace kv {

// Project files (".dpr" or ".lpr", any case, and the main program
// `mainFileName` whatever its extension) to the front in their order, the
// main program first; without `multipleProjects` every other project file
// leaves the list.
std::vector<std::string> OrderProjectFiles(std::vector<std::string> names, std::string_view mainFileName,
                                           bool multipleProjects);

}  // namespace kv
