#pragma once
// Loads a .bdsproj or .dproj file into an XML tree. Missing file, unreadable
// file and malformed XML are told apart, so a bad file is reported, not
// mistaken for an absent one.
#include <optional>
#include <string>

#include "project/xml_document.h"

namespace kv {

struct XmlOptionsFile {
  bool exists = false;
  std::optional<XmlElement> root;  // empty when missing or unreadable
  std::string error;               // why an existing file could not be used
};

XmlOptionsFile LoadXmlOptionsFile(const std::string& path);

}  // namespace kv
