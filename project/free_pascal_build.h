#pragma once
// How a Free Pascal project is compiled: what a Lazarus project file or the
// command line gives beyond the symbols and directories every project has.
#include <string>
#include <vector>

namespace kv {

struct FreePascalBuild {
  bool used = false;               // a Free Pascal project (.lpi, .lpr, .pp, or asked for)
  std::string lpiFile;             // the Lazarus project file, when there is one
  std::string buildMode;           // the .lpi build mode read
  std::vector<std::string> buildModes;  // every build mode of the .lpi, in file order
  std::vector<std::string> packages;  // Lazarus packages the .lpi requires
  std::string mode;                // fpc's -M: delphi, objfpc, fpc, tp (empty: the compiler's default)
  std::string targetFile;          // the program the build writes, full path
  std::string unitOutputDir;       // -FU; empty: beside the sources
  std::vector<std::string> unitDirs;     // -Fu, absolute, the project directory not among them
  std::vector<std::string> includeDirs;  // -Fi, absolute
  std::vector<std::string> defines;      // -d, as given
  // Further compiler options of the project (syntax and check switches,
  // custom options other than -d, -u, -Fu, -Fi, -FU, -o, -M).
  std::vector<std::string> options;
};

}  // namespace kv
