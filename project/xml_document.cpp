/*
 * Parses a document held in memory into an XmlElement tree in one forward pass. Run checks the
 * encoding and skips the items before and after the root. ParseElement then recurses into each
 * child and gathers the element's character data, while ParseAttributes and ParseReference decode
 * values. Fail records only the first message and its line, and each step returns false so the
 * failure unwinds to Run, which formats "line N: message". LineAt counts newlines as the position
 * advances, so it relies on positions never moving backwards. ElementsInDocumentOrder flattens a
 * finished tree.
 */
#include "project/xml_document.h"

#include <cstdint>

#include "common/utf8_encode.h"

namespace kv {
namespace {

// Only the four blanks XML allows; other control characters are not blank here.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStart(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Every byte of 0x80 and above is accepted, so UTF-8 encoded non-ASCII names pass without being
  // decoded or checked.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsXmlSpace(text[begin])) ++begin;
  while (end > begin && IsXmlSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

class Parser {
 public:
  explicit Parser(std::string_view doc) : doc_(doc) {}

  XmlParseResult Run() {
    XmlParseResult result;
    if (doc_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    // A UTF-16 byte order mark, or a zero in either of the first two bytes, means a wider
    // encoding; "<" in UTF-16LE, for example, is '<' followed by a zero byte.
    if (doc_.starts_with("\xFE\xFF") || doc_.starts_with("\xFF\xFE") ||
        (doc_.size() >= 2 && (doc_[0] == '\0' || doc_[1] == '\0'))) {
      result.error = "line 1: the file is not UTF-8 text (UTF-16 or UTF-32 is not supported)";
      return result;
    }
    XmlElement root;
    // The && chain stops at the first step that returns false; the second SkipMisc lets comments
    // and processing instructions follow the root.
    if (SkipMisc() && Expect("<", "the document has no root element") && ParseElement(root, 1) &&
        SkipMisc()) {
      // Anything left after that, such as a second root element, is refused.
      if (pos_ < doc_.size())
        Fail("text after the root element");
      else
        result.root = std::move(root);
    }
    // The root is set only on full success, so every other path reports the message Fail recorded.
    if (!result.root) result.error = "line " + std::to_string(errorLine_) + ": " + error_;
    return result;
  }

 private:
  std::string_view doc_;
  std::size_t pos_ = 0;
  std::string error_;
  int errorLine_ = 1;

  // Positions only move forward, so the count goes on from the last question.
  std::size_t countedTo_ = 0;
  int countedLines_ = 1;
  int LineAt(std::size_t at) {
    for (; countedTo_ < at && countedTo_ < doc_.size(); ++countedTo_)
      if (doc_[countedTo_] == '\n') ++countedLines_;
    return countedLines_;
  }

  bool Fail(std::string message) {
    // A later Fail from a caller cannot replace the first, more specific cause.
    if (error_.empty()) {
      error_ = std::move(message);
      errorLine_ = LineAt(pos_);
    }
    return false;
  }

  bool AtEnd() const { return pos_ >= doc_.size(); }
  bool LookingAt(std::string_view text) const { return doc_.substr(pos_).starts_with(text); }

  bool Expect(std::string_view text, std::string_view what) {
    if (!LookingAt(text)) return Fail(std::string(what));
    pos_ += text.size();
    return true;
  }

  void SkipSpace() {
    while (!AtEnd() && IsXmlSpace(doc_[pos_])) ++pos_;
  }

  // Moves past `terminator`; fails when the document ends first.
  bool SkipPast(std::string_view terminator, std::string_view what) {
    std::size_t found = doc_.find(terminator, pos_);
    if (found == std::string_view::npos) return Fail("unterminated " + std::string(what));
    pos_ = found + terminator.size();
    return true;
  }

  // Blanks, comments, processing instructions and a DOCTYPE between elements.
  bool SkipMisc() {
    while (true) {
      SkipSpace();
      if (LookingAt("<?")) {
        if (!SkipPast("?>", "processing instruction")) return false;
      } else if (LookingAt("<!--")) {
        if (!SkipPast("-->", "comment")) return false;
      } else if (LookingAt("<!DOCTYPE")) {
        if (!SkipDoctype()) return false;
      } else {
        return true;
      }
    }
  }

  bool SkipDoctype() {
    int brackets = 0;
    // Starts after the nine characters of "<!DOCTYPE". The bracket count keeps a '>' inside an
    // internal subset from ending it: in <!DOCTYPE a [<!ENTITY b "c">]> only the last '>' ends it.
    // Declarations are skipped, not processed.
    for (pos_ += 9; !AtEnd(); ++pos_) {
      char c = doc_[pos_];
      if (c == '[') ++brackets;
      if (c == ']') --brackets;
      if (c == '>' && brackets <= 0) {
        ++pos_;
        return true;
      }
    }
    return Fail("unterminated DOCTYPE");
  }

  bool ParseName(std::string& name) {
    if (AtEnd() || !IsNameStart(doc_[pos_])) return Fail("a name was expected");
    std::size_t start = pos_;
    while (!AtEnd() && IsNameChar(doc_[pos_])) ++pos_;
    name.assign(doc_.substr(start, pos_ - start));
    return true;
  }

  // Decodes the reference starting at '&'.
  bool ParseReference(std::string& out) {
    std::size_t semicolon = doc_.find(';', pos_);
    // From '&' to ';' may be at most 12 characters, so a reference holds at most 11, which also
    // bounds the digits read below.
    if (semicolon == std::string_view::npos || semicolon - pos_ > 12)
      return Fail("a '&' that starts no reference");
    std::string_view ref = doc_.substr(pos_ + 1, semicolon - pos_ - 1);
    if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "amp") out += '&';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
      // Only a lowercase 'x' marks hexadecimal; "&#x41;" gives 0x41 = 65, the letter 'A'.
      bool hex = ref[1] == 'x';
      std::string_view digits = ref.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      if (digits.empty()) return Fail("empty character reference");
      for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return Fail("bad character reference &" + std::string(ref) + ";");
        code = code * (hex ? 16 : 10) + digit;
        // Checked after each digit, so the value stays at most 0x10FFFF before the next multiply
        // and cannot overflow 32 bits.
        if (code > 0x10FFFF) return Fail("character reference out of range");
      }
      // Zero and the surrogate range are not characters; every other value up to 0x10FFFF is
      // encoded as UTF-8.
      if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        return Fail("character reference to an invalid character");
      AppendUtf8(out, code);
    } else {
      return Fail("unknown entity &" + std::string(ref) + ";");
    }
    pos_ = semicolon + 1;
    return true;
  }

  // Returns with pos_ still on '/>' or '>', which ParseElement consumes.
  bool ParseAttributes(XmlElement& element) {
    while (true) {
      std::size_t before = pos_;
      SkipSpace();
      if (AtEnd()) return Fail("unterminated start tag <" + element.name + ">");
      if (LookingAt("/>") || LookingAt(">")) return true;
      // Refuses an attribute glued to the previous one, as in a="1"b="2"; for the first attribute,
      // the element name's end plays the same part.
      if (pos_ == before) return Fail("blank expected between attributes of <" + element.name + ">");
      std::string name;
      if (!ParseName(name)) return false;
      SkipSpace();
      if (!Expect("=", "'=' expected after attribute " + name)) return false;
      SkipSpace();
      if (AtEnd() || (doc_[pos_] != '"' && doc_[pos_] != '\''))
        return Fail("quoted value expected for attribute " + name);
      char quote = doc_[pos_++];
      std::string value;
      while (true) {
        if (AtEnd()) return Fail("unterminated value of attribute " + name);
        char c = doc_[pos_];
        if (c == quote) break;
        // A raw '<' is not allowed in a value; it must be written as a reference.
        if (c == '<') return Fail("'<' inside the value of attribute " + name);
        if (c == '&') {
          if (!ParseReference(value)) return false;
        } else {
          value += c;
          ++pos_;
        }
      }
      ++pos_;
      // Duplicates are found by a linear scan, and attributes keep document order.
      for (const auto& attribute : element.attributes)
        if (attribute.first == name) return Fail("attribute " + name + " given twice");
      element.attributes.emplace_back(std::move(name), std::move(value));
    }
  }

  // Called after the '<' of a start tag.
  bool ParseElement(XmlElement& element, int depth) {
    // The root is depth 1, so a child at depth 201 is refused before recursing further, which
    // bounds stack use.
    if (depth > kMaxXmlDepth) return Fail("elements nested too deeply");
    element.line = LineAt(pos_);
    if (!ParseName(element.name) || !ParseAttributes(element)) return false;
    if (LookingAt("/>")) {
      pos_ += 2;
      return true;
    }
    // ParseAttributes stopped only at '/>' or '>', so this skips the '>'.
    ++pos_;  // '>'
    std::string text;
    // Character data from between the children is joined into one string: "<a> x <b/> y </a>"
    // gives " x  y ", trimmed to "x  y".
    while (true) {
      if (AtEnd()) return Fail("element <" + element.name + "> is not closed");
      char c = doc_[pos_];
      if (c == '&') {
        if (!ParseReference(text)) return false;
      } else if (c != '<') {
        text += c;
        ++pos_;
      } else if (LookingAt("</")) {
        pos_ += 2;
        std::string closing;
        if (!ParseName(closing)) return false;
        if (closing != element.name)
          return Fail("end tag </" + closing + "> does not match <" + element.name + ">");
        SkipSpace();
        if (!Expect(">", "'>' expected to end </" + closing)) return false;
        element.text = Trimmed(text);
        return true;
      } else if (LookingAt("<!--")) {
        if (!SkipPast("-->", "comment")) return false;
      } else if (LookingAt("<![CDATA[")) {
        // Skips the nine characters of "<![CDATA["; after SkipPast, pos_ is past "]]>", so the
        // content ends three bytes earlier and is appended undecoded.
        std::size_t start = pos_ + 9;
        if (!SkipPast("]]>", "CDATA section")) return false;
        text.append(doc_.substr(start, pos_ - 3 - start));
      } else if (LookingAt("<?")) {
        if (!SkipPast("?>", "processing instruction")) return false;
      } else {
        // Steps past '<' as ParseElement expects; only back() is referenced, so growing the vector
        // does not matter.
        ++pos_;
        element.children.emplace_back();
        if (!ParseElement(element.children.back(), depth + 1)) return false;
      }
    }
  }
};

// Pre-order: each element comes before its children, and siblings keep document order.
void Collect(const XmlElement& element, std::vector<const XmlElement*>& out) {
  out.push_back(&element);
  for (const XmlElement& child : element.children) Collect(child, out);
}

}  // namespace

// Returns the first attribute whose name matches exactly.
const std::string* XmlElement::Attribute(std::string_view attributeName) const {
  for (const auto& attribute : attributes)
    if (attribute.first == attributeName) return &attribute.second;
  return nullptr;
}

XmlParseResult ParseXml(std::string_view document) { return Parser(document).Run(); }

// The pointers point into `root` and stay valid only while that tree is neither changed nor
// destroyed.
std::vector<const XmlElement*> ElementsInDocumentOrder(const XmlElement& root) {
  std::vector<const XmlElement*> out;
  Collect(root, out);
  return out;
}

}  // namespace kv
