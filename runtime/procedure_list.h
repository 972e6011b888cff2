#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// Reads proflst.asc beside the executable: names and activating marks of the
// routine numbers, the source-location file .tx3 and, with INHERITED, the
// method-name groups. Malformed lists stop the program with a message.
void LoadProcedureList();

// Marks the routines named in the .swo file as deactivated.
void ReadDeactivationList();

// Result ordering key of a name (a rough grouping by unit, not alphabetical).
std::uint8_t SortKeyOf(std::string_view name);

}  // namespace kv
