/*
 * Checks that the content of elements chosen by a path is replaced while the rest of the document
 * is copied unchanged. transformXml handles one path with a fixed text. The registry holds several
 * paths, with functions or fixed texts, and readXmlResultSet applies them in one read, writes the
 * output and records where the replacements lie.
 */
#include "util/xml/XmlTransformation.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "util/xml/XmlResultSet.h"

namespace {

using namespace vemo::util::xml;

TEST(XmlTransformationTest, ReplacesContent) {
  const std::string doc = "<?xml version=\"1.0\"?>\n<r a=\"1\"><p>secret<b>x</b></p><q>keep</q><p>two</p></r>\n";
  // The nested b goes together with the text around it, and both p elements are replaced.
  EXPECT_EQ(transformXml(doc, "r/p", "***"),
            "<?xml version=\"1.0\"?>\n<r a=\"1\"><p>***</p><q>keep</q><p>***</p></r>\n");
  EXPECT_EQ(transformXml(doc, "r/none", "***"), doc);
}

TEST(XmlTransformationTest, EmptyElements) {
  // An empty-element tag becomes start tag, replacement and end tag; with an empty replacement
  // it stays as written. A start tag directly followed by its end tag gets the replacement inside.
  EXPECT_EQ(transformXml("<r><p/><p x=\"1\" /></r>", "r/p", "v"), "<r><p>v</p><p x=\"1\" >v</p></r>");
  EXPECT_EQ(transformXml("<r><p/></r>", "r/p", ""), "<r><p/></r>");
  EXPECT_EQ(transformXml("<r><a/><p></p></r>", "r/p", "v"), "<r><a/><p>v</p></r>");
  // The path matches the local name whatever the prefix, and the new end tag repeats the prefix.
  EXPECT_EQ(transformXml("<r><n:p xmlns:n=\"u\"/></r>", "r/p", "v"), "<r><n:p xmlns:n=\"u\">v</n:p></r>");
}

TEST(XmlTransformationTest, RegistryPositionsAndFunctions) {
  struct Upper : ITransformationFunction {
    std::string apply(const std::string& content) override {
      std::string out = content;
      // The cast is needed because toupper is undefined for negative char values.
      for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return out;
    }
  } upper;
  TransformationRegistry registry;
  // The registry is given a pointer, so upper has to outlive the read. The returned index can be
  // used later to ask for positions.
  EXPECT_EQ(registry.addTransformation("r/a", &upper), 0u);
  EXPECT_EQ(registry.addStaticTransformation("r/b", "-"), 1u);
  const std::string doc = "<r><a>ab</a><b>xyz</b><a>c</a></r>";
  std::string output;
  const XmlResultSet r = readXmlResultSet(doc.data(), doc.size(), XmlQuery(), "", nullptr, "", &registry, &output);
  ASSERT_EQ(r.getStatusCode(), 0);
  EXPECT_EQ(output, "<r><a>AB</a><b>-</b><a>C</a></r>");
  // Pairs of offset and length in the output, not the input: "c" stands at 25 in the document, but
  // "C" at 23, because "xyz" shrank to "-".
  EXPECT_EQ(registry.getPositions("r/a"), (TransformationRegistry::Positions{{6, 2}, {23, 1}}));
  EXPECT_EQ(registry.getPositions(1), (TransformationRegistry::Positions{{15, 1}}));
  EXPECT_TRUE(registry.getPositions("unknown").empty());
  EXPECT_TRUE(registry.getPositions(7).empty());
}

TEST(XmlTransformationTest, ReadErrorThrows) {
  try {
    transformXml("<r><p>x</r>", "r/p", "v");
    FAIL();
  } catch (const std::runtime_error& e) {
    // Only the start of the message is compared, up to the line number; what follows is left open.
    EXPECT_EQ(std::string(e.what()).rfind("Fehler beim Transformieren der XML-Daten (XPath: r/p): Fehler beim Einlesen "
                                          "der XML-Daten in Zeile 1",
                                          0),
              0u);
  }
}

}  // namespace
