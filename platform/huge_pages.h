#pragma once
// Large tables that are filled at once (the viewer's records and call lists,
// some 80 MB for the largest runs) fault in page by page; backed by huge pages
// they fault in a few dozen steps.
#include <cstddef>

namespace kv {

// Advises the system to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages. Only advice: nothing changes where the system ignores it.
void AdviseHugePages(void* data, std::size_t bytes);

}  // namespace kv
