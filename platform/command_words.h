#pragma once
// A command line as the user writes it in a setting ("code -g %f:%l") split
// into program arguments the way a POSIX shell splits words, without a shell
// ever running it: blanks separate words, '...' keeps everything, "..."
// keeps all but \" \\ \$ \`, a backslash outside quotes keeps the next
// character. Nothing is expanded.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Nothing when a quote is not closed or the line ends in a lone backslash.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view line);

}  // namespace kv
