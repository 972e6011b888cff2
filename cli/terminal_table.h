#pragma once
// Viewer tables as aligned text for a terminal.
#include <ostream>

#include "viewer/result_grid.h"

namespace kv {

// Prints the grid's shown columns, each as wide as its widest cell (counted in
// characters, not bytes): text columns 1..3 left-aligned, the others right-aligned.
// Rows after the header whose cells are all empty are left out.
void PrintTable(const ResultGrid& grid, std::ostream& out);

// Display width of UTF-8 text: one per character; a stray byte counts as one.
std::size_t DisplayWidth(const std::string& text);

}  // namespace kv
