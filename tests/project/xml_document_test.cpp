/*
 * Tests ParseXml, which either returns a root XmlElement tree or a null root with an error of the
 * form "line N: message". Elements carry a name, attributes looked up by exact name, trimmed text,
 * their start line and their children. ElementsInDocumentOrder flattens a tree in document order.
 * The tests cover a document using most constructs, a table of malformed inputs with their exact
 * messages, the nesting limit, and every truncation of a valid document.
 */
#include "project/xml_document.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(ParseXml, ReadsElementsAttributesAndText) {
  // Starts with a UTF-8 byte order mark and mixes a declaration, a DOCTYPE with an internal
  // subset, comments, entity and character references, an empty element and CDATA.
  XmlParseResult parsed = ParseXml(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE x [ <!ENTITY a \"b\"> ]>\n<!-- c -->\n"
      "<Project a='1' b=\"&lt;&amp;&quot;&#65;&#x42;&#xE9;\">\n"
      "  <Group Condition=\"'$(Base)'!=''\">\n"
      "    <DCC_Define> PROFILE;$(DCC_Define) </DCC_Define>\n"
      "    <Empty/><!-- between --><Data><![CDATA[<raw> & text]]></Data>\n"
      "  </Group>\n"
      "</Project >\n<!-- after -->\n");
  ASSERT_TRUE(parsed.root) << parsed.error;
  const XmlElement& root = *parsed.root;
  EXPECT_EQ(root.name, "Project");
  EXPECT_EQ(*root.Attribute("a"), "1");
  // Character references are written out as UTF-8, so &#xE9; becomes two bytes.
  EXPECT_EQ(*root.Attribute("b"), "<&\"AB\xC3\xA9");
  // Attribute lookup is case-sensitive and gives null when the name is absent.
  EXPECT_EQ(root.Attribute("A"), nullptr);
  ASSERT_EQ(root.children.size(), 1u);
  const XmlElement& group = root.children[0];
  EXPECT_EQ(group.line, 5);
  EXPECT_EQ(*group.Attribute("Condition"), "'$(Base)'!=''");
  ASSERT_EQ(group.children.size(), 3u);
  // Text is trimmed of surrounding blanks, but the macro reference inside is kept as written.
  EXPECT_EQ(group.children[0].text, "PROFILE;$(DCC_Define)");
  EXPECT_EQ(group.children[1].name, "Empty");
  EXPECT_EQ(group.children[2].text, "<raw> & text");
  // The order starts with the root: Project, Group, DCC_Define, Empty, Data.
  std::vector<const XmlElement*> order = ElementsInDocumentOrder(root);
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[1]->name, "Group");
  EXPECT_EQ(order[4]->name, "Data");
}

TEST(ParseXml, MalformedDocumentsGiveAnErrorWithTheLine) {
  struct Case {
    std::string document;
    std::string error;
  };
  const Case cases[] = {
      {"", "line 1: the document has no root element"},
      {"<a>\n<b>\n</a>", "line 3: end tag </a> does not match <b>"},
      {"<a>\n<b>text", "line 2: element <b> is not closed"},
      {"<a x=1/>", "line 1: quoted value expected for attribute x"},
      {"<a x='1' x='2'/>", "line 1: attribute x given twice"},
      {"<a x='1'y='2'/>", "line 1: blank expected between attributes of <a>"},
      {"<a>&nbsp;</a>", "line 1: unknown entity &nbsp;"},
      {"<a>&#xD800;</a>", "line 1: character reference to an invalid character"},
      {"<a>&#99999999;</a>", "line 1: character reference out of range"},
      {"<a>x & y</a>", "line 1: a '&' that starts no reference"},
      {"<a></a><b/>", "line 1: text after the root element"},
      {"<a><!-- open </a>", "line 1: unterminated comment"},
      {"<a><![CDATA[x</a>", "line 1: unterminated CDATA section"},
      {"<a x='<'/>", "line 1: '<' inside the value of attribute x"},
      {"<1a/>", "line 1: a name was expected"},
      {"<a", "line 1: unterminated start tag <a>"},
      {std::string("\xFF\xFE<\0a\0/\0>\0", 8),
       "line 1: the file is not UTF-8 text (UTF-16 or UTF-32 is not supported)"},
      // Three bytes lost from the declaration are not a byte order mark.
      {"ml version=\"1.0\"?><a/>", "line 1: the document has no root element"},
  };
  // Every malformed input must give a null root and exactly its message.
  for (const Case& c : cases) {
    XmlParseResult parsed = ParseXml(c.document);
    EXPECT_FALSE(parsed.root) << c.document;
    EXPECT_EQ(parsed.error, c.error) << c.document;
  }
}

// 100000 open tags are refused with an error instead of being followed.
TEST(ParseXml, DeepNestingIsRefusedNotFollowed) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  XmlParseResult parsed = ParseXml(deep);
  EXPECT_FALSE(parsed.root);
  EXPECT_EQ(parsed.error, "line 1: elements nested too deeply");

  std::string allowed;
  // Exactly kMaxXmlDepth nested levels still parse, so the limit is inclusive.
  for (int i = 0; i < kMaxXmlDepth; ++i) allowed += "<a>";
  for (int i = 0; i < kMaxXmlDepth; ++i) allowed += "</a>";
  EXPECT_TRUE(ParseXml(allowed).root);
}

TEST(ParseXml, EveryTruncationOfAValidDocumentFailsCleanly) {
  const std::string document =
      "<?xml version=\"1.0\"?><P a=\"&amp;\"><G c='x'><K>v&#65;</K><![CDATA[z]]><!--c--></G></P>";
  ASSERT_TRUE(ParseXml(document).root);
  // Each proper prefix, from the empty string up to one byte short, must fail with a message, none
  // with a root.
  for (std::size_t n = 0; n < document.size(); ++n) {
    XmlParseResult parsed = ParseXml(document.substr(0, n));
    EXPECT_FALSE(parsed.root) << n;
    EXPECT_FALSE(parsed.error.empty()) << n;
  }
}

}  // namespace
}  // namespace kv
