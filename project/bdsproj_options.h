#pragma once
// Values of a .bdsproj project file: each lives in an element named like its
// section and identified by a Name attribute, inside a container element of
// the same name: <Compiler><Compiler Name="A">8</Compiler>...</Compiler>.
#include <string>
#include <string_view>

#include "project/xml_document.h"

namespace kv {

// The first non-empty value of `name` in a `section` container; empty when none.
std::string ReadSectionValue(const XmlElement& root, std::string_view section, std::string_view name);

}  // namespace kv
