#pragma once
// Which file names are Pascal sources a run processes, by extension (any
// case, exactly: ".pas~" or ".pass" are not sources). Delphi writes programs
// as .dpr and units as .pas; Free Pascal and Lazarus also use .lpr for
// programs and .pp or .p for units (and for programs, which only their
// heading tells apart).
#include <string>
#include <string_view>

namespace kv {

// .dpr and .lpr: a program or library by its extension alone.
bool IsProgramSourceName(std::string_view name);
// .pas, .pp and .p.
bool IsUnitSourceName(std::string_view name);
// .dpk.
bool IsPackageSourceName(std::string_view name);
// A program or a unit.
bool IsPascalSourceName(std::string_view name);
// Whether the file's first word (after comments and blanks) is "program" or
// "library", in any case: a .pp or .pas program, which its name cannot tell.
bool HasProgramHeading(const std::string& path);
// Names only Free Pascal and Lazarus use: .lpr, .pp, .p and the .lpi project.
bool IsFreePascalOnlyName(std::string_view name);

}  // namespace kv
