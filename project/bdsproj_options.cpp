#include "project/bdsproj_options.h"

namespace kv {

std::string ReadSectionValue(const XmlElement& root, std::string_view section, std::string_view name) {
  for (const XmlElement* container : ElementsInDocumentOrder(root)) {
    if (container->name != section || container->Attribute("Name") != nullptr) continue;
    for (const XmlElement& entry : container->children) {
      const std::string* entryName = entry.Attribute("Name");
      if (entryName == nullptr || *entryName != name) continue;
      // Only the first entry of that name counts within a section.
      if (!entry.text.empty()) return entry.text;
      break;
    }
  }
  return "";
}

}  // namespace kv
