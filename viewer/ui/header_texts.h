#pragma once
// The tables' column headers in the program's language. The core's tables keep
// their English headers, which CSV files and the report command write; the
// windows show these instead. A header marked " *" (values with child times) is
// the translation of its unmarked header followed by " *".
#include <QString>
#include <string>
#include <vector>

#include "viewer/ui/window_texts.h"

namespace kv::ui {

QString LocalisedHeader(const std::string& english);
// The keys the headers are translated under.
std::vector<TextKey> HeaderTextKeys();

}  // namespace kv::ui
