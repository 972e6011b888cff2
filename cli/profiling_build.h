#pragma once
// How `run` builds the instrumented program: with lazbuild for a Lazarus
// project when it is installed (the .lpi says how, as in the IDE), else with
// fpc and the project's paths, mode and options.
#include <string>
#include <vector>

#include "project/project_settings.h"

namespace kv::cli {

// lazbuild for the .lpi's build mode, when the project has an .lpi and
// lazbuild is in PATH; -dPROFILE reaches fpc through a small compiler script
// (lazbuild takes no compiler options, and the user's .lpi is never written).
// Empty when lazbuild is not there or the script could not be written.
std::vector<std::string> LazbuildCommand(const ProjectSettings& settings);

// fpc with -dPROFILE and the project's settings; compiled units go to
// `unitOutputDir`.
std::vector<std::string> FpcCommand(const ProjectSettings& settings, const std::string& unitOutputDir);

}  // namespace kv::cli
