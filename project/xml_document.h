#pragma once
// A small XML reader for project files: elements, attributes and character
// data, with comments, processing instructions, CDATA and character references.
// No namespaces, no DTD processing (a DOCTYPE is skipped). A malformed
// document gives an error text naming the line; it never throws or crashes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // decoded values
  std::string text;  // character data directly inside, decoded, blanks at both ends trimmed
  std::vector<XmlElement> children;
  int line = 0;

  // The value of an attribute (exact name), or nothing.
  const std::string* Attribute(std::string_view attributeName) const;
};

// Nesting deeper than this is refused rather than followed.
inline constexpr int kMaxXmlDepth = 200;

struct XmlParseResult {
  std::optional<XmlElement> root;
  std::string error;  // "line N: ..." when root is empty
};

// Parses a whole document held in memory. A UTF-8 byte order mark is skipped;
// a UTF-16 or UTF-32 document is refused with an error.
XmlParseResult ParseXml(std::string_view document);

// Every element of the tree in document order (the root first).
std::vector<const XmlElement*> ElementsInDocumentOrder(const XmlElement& root);

}  // namespace kv
