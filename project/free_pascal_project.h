#pragma once
// A Free Pascal project as it comes: a Lazarus project (.lpi, or a .lpr with
// its .lpi beside it), or a plain program source (.lpr, .pp, .p, .pas, .dpr)
// with its directories and symbols given on the command line. Gives the
// same ProjectSettings a Delphi project gives, with the symbols of the
// installed fpc and how to compile the program.
#include <string>
#include <vector>

#include "project/free_pascal_symbols.h"
#include "project/macro_expansion.h"
#include "project/project_settings.h"

namespace kv {

struct FreePascalProjectRequest {
  std::string projectFile;  // .lpi or a program source
  std::string buildMode;    // of an .lpi; empty: the project's active mode
  // What a project file would give, from the command line (added to an .lpi's).
  std::vector<std::string> unitPaths;
  std::vector<std::string> includePaths;
  std::vector<std::string> defines;
  std::string outputDir;  // where the program is written
  std::string mode;       // delphi, objfpc, fpc, tp; empty: the project's
  FreePascalTarget target;
  std::string lazarusDir;  // $(LazarusDir); empty when unknown
};

// .lpi, .lpr, .pp and .p name a Free Pascal project (a .pas or .dpr only
// when the user says so).
bool NamesFreePascalProject(const std::string& projectFile);

// The Lazarus project file for `projectFile`: itself when it is one, the
// .lpi beside a program of the same name, else empty.
std::string LazarusProjectFileFor(const std::string& projectFile);

// Where Lazarus is installed: $LAZARUSDIR, else the usual Debian places;
// empty when none is there.
std::string LazarusDirectory();

// Reads the project. An .lpi that is missing, malformed or lacks the build
// mode asked for gives an error text and no usable settings (projectFile empty).
ProjectReadResult ReadFreePascalProject(const FreePascalProjectRequest& request, const MacroEnvironment& env);

}  // namespace kv
