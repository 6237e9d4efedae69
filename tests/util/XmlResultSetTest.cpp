#include "util/xml/XmlResultSet.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include "common/Xmllint.h"

namespace {

using namespace vemo::util::xml;

// The document must outlive the result: its values point into it.
XmlResultSet read(const std::string& doc, const XmlQuery& q, const std::string& encoding = "",
                  const std::string& stopPath = "") {
  return readXmlResultSet(doc.data(), doc.size(), q, stopPath, nullptr, encoding);
}

XmlQuery query(std::initializer_list<std::pair<const char*, int>> children) {
  XmlQuery q;
  for (const auto& [path, max] : children) q.addChild(XmlQuery(path, max));
  return q;
}

std::string raw(const XmlResultSet& r, unsigned column, std::size_t n = 0) {
  const auto values = r.getRawValues(column);
  return n < values.size() ? std::string(values[n].data, values[n].length) : "<none>";
}

TEST(XmlResultSetTest, ColumnsValuesAndRanges) {
  const std::string doc =
      "<?xml version=\"1.0\"?>\n<r>\n <a x=\"1\">t&amp;x</a>\n <a/><a></a>"
      "<b  y\t=\r\n'2&gt;>\"' z=\"3\"><c>1</c> <c>2</c></b>\n</r>";
  const XmlResultSet r = read(doc, query({{"r/a", -1}, {"/r/b/@y", -1}, {"r/b/@z", -1}, {"r/b/c", -1}, {"r/x", -1}}));
  ASSERT_EQ(r.getStatusCode(), 0);
  EXPECT_EQ(r.getValueCount(0u), 3u);  // three siblings in document order
  EXPECT_EQ(raw(r, 0, 0), "t&amp;x");
  EXPECT_EQ(raw(r, 0, 1), "");  // empty-element tag
  EXPECT_EQ(raw(r, 0, 2), "");  // start tag directly followed by the end tag
  EXPECT_EQ(r.getValue(0u), "t&x");
  EXPECT_EQ(r.getValues(0u), (std::vector<std::string>{"t&x", "", ""}));
  // Attribute values between the quotes, references as written, TAB/CR/LF around "=".
  EXPECT_EQ(raw(r, 1), "2&gt;>\"");
  EXPECT_EQ(raw(r, 2), "3");
  EXPECT_EQ(r.getValue("/r/b/@y"), "2>>\"");
  EXPECT_EQ(r.getValues(3u), (std::vector<std::string>{"1", "2"}));
  const char* data = nullptr;
  std::size_t length = 0;
  ASSERT_TRUE(r.getElementRange(0u, 0, data, length));
  EXPECT_EQ(std::string(data, length), "<a x=\"1\">t&amp;x</a>");
  ASSERT_TRUE(r.getElementRange(0u, 1, data, length));
  EXPECT_EQ(std::string(data, length), "<a/>");
  ASSERT_TRUE(r.getElementRange(1u, 0, data, length));
  EXPECT_EQ(length, 0u);  // attributes have no element range
  EXPECT_FALSE(r.getElementRange(0u, 3, data, length));
  // Lookups: unknown paths and columns that received nothing are out of range.
  EXPECT_EQ(r.getColumnIndex("r/b/c"), 3);
  EXPECT_EQ(r.getColumnIndex("r/x"), -1);
  EXPECT_FALSE(r.hasValue(4u));
  EXPECT_FALSE(r.hasValue("nothing"));
  EXPECT_EQ(r.getValue(99u), "");
  EXPECT_FALSE(r.getRawValue("nothing", data, length));
}

TEST(XmlResultSetTest, NothingMatches) {
  const XmlResultSet r = read("<r><a>1</a></r>", query({{"a", -1}, {"x/y", -1}}));
  EXPECT_EQ(r.getStatusCode(), 0);
  EXPECT_EQ(r.getColumnCount(), 0u);
  EXPECT_EQ(r.getValueCount(0u), 0u);
  const XmlResultSet sub = r.getSubResult(0u);
  EXPECT_EQ(sub.getStatusCode(), 5);
  EXPECT_EQ(sub.getErrorMessage(), "No results");
}

TEST(XmlResultSetTest, SelectionsByIndexDescendantAndAttribute) {
  const std::string doc = "<r><a id=\"1\">x</a><a id=\"2\">y<id>e</id></a><d><e><a>z</a></e></d></r>";
  const XmlResultSet r = read(doc, query({{"r/a[2]", -1}, {"r//a", -1}, {"r/a/@id", -1}, {"r/a/id", -1}, {"r/d//", -1}}));
  EXPECT_EQ(r.getValueCount(0u), 1u);
  EXPECT_EQ(raw(r, 0), "y<id>e</id>");
  EXPECT_EQ(r.getValues(1u), (std::vector<std::string>{"x", "y<id>e</id>", "z"}));
  EXPECT_EQ(r.getValues(2u), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(r.getValues(3u), (std::vector<std::string>{"e"}));  // the element, not the attribute
  EXPECT_EQ(r.getValueCount(4u), 2u);                            // e and a below d, not d
  EXPECT_THROW(read(doc, query({{"r/a[x]", -1}})), boost::bad_lexical_cast);
}

TEST(XmlResultSetTest, SubResultsStayAligned) {
  const std::string doc =
      "<P><D><B><H><T>t1</T></H><N>n1</N></B><B><N>n2</N></B><B><H><T>t3</T><T>t3b</T></H></B></D></P>";
  XmlQuery block("/P[1]/D[1]/B", -1);
  block.addChild(XmlQuery("H/T", -1));
  block.addChild(XmlQuery("N", 1));
  XmlQuery root;
  root.addChild(block);
  const XmlResultSet r = read(doc, root);
  ASSERT_EQ(r.getStatusCode(), 0);
  ASSERT_EQ(r.getValueCount(0u), 3u);
  const std::vector<XmlResultSet> subs = r.getSubResults(0u);
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(subs[0].getValues(0u), (std::vector<std::string>{"t1"}));
  EXPECT_EQ(subs[0].getValue(1u), "n1");
  EXPECT_FALSE(subs[1].hasValue(0u));  // an empty column for the block without H
  EXPECT_EQ(subs[1].getValue("N"), "n2");
  EXPECT_EQ(subs[2].getValues("H/T"), (std::vector<std::string>{"t3", "t3b"}));
  EXPECT_FALSE(subs[2].hasValue(1u));
  EXPECT_EQ(r.getSubResult(0u).getValue(1u), "n1");
}

TEST(XmlResultSetTest, LimitedParentKeepsChildrenOfLaterOccurrencesOut) {
  const std::string doc = "<r><b><c>1</c></b><b><c>2</c><c>3</c></b></r>";
  XmlQuery b("r/b", 1);
  b.addChild(XmlQuery("c", -1));
  XmlQuery root;
  root.addChild(b);
  const XmlResultSet r = read(doc, root);
  ASSERT_EQ(r.getValueCount(0u), 1u);
  EXPECT_EQ(r.getSubResult(0u).getValues(0u), (std::vector<std::string>{"1"}));
}

TEST(XmlResultSetTest, EarlyStopAndStopPath) {
  // Satisfied after the first match: the broken rest is never read.
  const std::string doc = "<r><a>1</a><a>2</a><broken></r>";
  const XmlResultSet once = read(doc, query({{"r/a", 1}}));
  EXPECT_EQ(once.getStatusCode(), 0);
  EXPECT_EQ(once.getValues(0u), (std::vector<std::string>{"1"}));
  const XmlResultSet all = read(doc, query({{"r/a", -1}}));
  EXPECT_EQ(all.getStatusCode(), 3);
  EXPECT_EQ(all.getValues(0u), (std::vector<std::string>{"1", "2"}));  // kept up to the break
  // The stop path's element and everything behind it stay unread.
  const std::string withStop = "<r><a>1</a><s><a>x</a></s><a>2</a></r>";
  const XmlResultSet stopped = read(withStop, query({{"//a", -1}, {"r", -1}}), "", "r/s");
  EXPECT_EQ(stopped.getStatusCode(), 0);
  EXPECT_EQ(stopped.getValues(0u), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(stopped.hasValue(1u));
}

TEST(XmlResultSetTest, DecodingCommentsAndCData) {
  const std::string doc =
      "<r><a>x&lt;!-- c --&gt;y</a><b>x<!-- c -->y</b><c><![CDATA[a<b&c;<!--n-->]]>&#x1F600;</c>"
      "<d>&#65;&#x41;&amp;&quot;&apos;</d></r>";
  const XmlResultSet r = read(doc, query({{"r/a", -1}, {"r/b", -1}, {"r/c", -1}, {"r/d", -1}}));
  ASSERT_EQ(r.getStatusCode(), 0);
  EXPECT_EQ(r.getValue(0u), "x<!-- c -->y");  // escaped comment text is text
  EXPECT_EQ(r.getValue(1u), "xy");            // a comment is removed
  EXPECT_EQ(r.getValues(1u).front(), "x<!-- c -->y");
  EXPECT_EQ(r.getValue(2u), "a<b&c;<!--n-->\xF0\x9F\x98\x80");  // CDATA as written, U+1F600 in 4 bytes
  EXPECT_EQ(r.getValue(3u), "AA&\"'");
}

TEST(XmlResultSetTest, DecodeEntitiesTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"&#65;", "A"},       {"&#x41;", "A"},     {"&#X41;", ""},         {"a&unknown;b", ""},
      {"&amp", ""},         {"&#65", ""},        {"&#6a;", ""},          {"&#65x;", ""},
      {"&#x110000;", ""},   {"&#xD800;", ""},    {"&#0;", ""},           {"&#99999999999999999999999;", ""},
      {"&#228;", "\xC3\xA4"}, {"&LT;&Gt;", "<>"}, {"<![CDATA[&]]>", "&"}, {"<?pi &?>&amp;", "<?pi &?>&"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(decodeEntities(in, std::strlen(in)), out) << in;
  EXPECT_THROW(decodeEntities("&#;", 3), XmlResultSet::ParseException);
  std::string text = "a<!-->b<!-- x -- y -->c<![CDATA[<!--k-->]]><!-- open";
  stripXmlComments(text);
  EXPECT_EQ(text, "abc<![CDATA[<!--k-->]]>");
}

TEST(XmlResultSetTest, ParseExceptionCarriesPath) {
  const std::string doc = "<r><a x=\"&amp;#;\">&amp;#;</a></r>";
  const XmlResultSet r = read(doc, query({{"r/a/@x", -1}}));
  ASSERT_EQ(raw(r, 0), "&amp;#;");
  // The raw attribute holds an escaped reference; a raw "&#;" can only come from a range that the
  // parser did not check, so feed one through the decoder directly.
  try {
    decodeEntities("&#x;", 4);
    FAIL();
  } catch (const XmlResultSet::ParseException& e) {
    EXPECT_STREQ(e.what(), "Fehler beim Aufloesen einer XML-Entitaet: Zeichen #0 nicht zulaessig bei ");
    EXPECT_EQ(e.getPath(), "");
  }
}

TEST(XmlResultSetTest, EncodingCheck) {
  const std::string body = "<r>x</r>";
  const XmlResultSet none = read(body, query({{"r", -1}}), "UTF-8");
  EXPECT_EQ(none.getStatusCode(), 0);
  EXPECT_FALSE(none.isEncodingDeclared());
  EXPECT_FALSE(read("<?xml version=\"1.0\"?>" + body, query({{"r", -1}}), "UTF-8").isEncodingDeclared());
  const XmlResultSet lower = read("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body, query({{"r", -1}}), " UTF-8\t");
  EXPECT_EQ(lower.getStatusCode(), 0);
  EXPECT_TRUE(lower.isEncodingDeclared());
  const XmlResultSet wrong =
      read("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>" + body, query({{"r", -1}}), "UTF-8");
  EXPECT_EQ(wrong.getStatusCode(), 1);
  EXPECT_EQ(wrong.getErrorMessage(),
            "Falsches Encoding der XML-Daten: \"ISO-8859-15\". Erwartetes Encoding ist \"UTF-8\"");
  EXPECT_EQ(wrong.getColumnCount(), 0u);
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>" + body;
  const XmlResultSet unchecked = read(latin, query({{"r", -1}}));
  EXPECT_EQ(unchecked.getStatusCode(), 0);
  EXPECT_TRUE(unchecked.isEncodingDeclared());
  EXPECT_EQ(unchecked.getValue(0u), "x");
}

TEST(XmlResultSetTest, MalformedInputStatus) {
  const std::string cutDoc = "<r>\n<a>1</a>\n<a>2";
  const XmlResultSet cut = read(cutDoc, query({{"r/a", -1}}));
  EXPECT_EQ(cut.getStatusCode(), 3);
  EXPECT_EQ(cut.getErrorMessage().rfind("Fehler beim Einlesen der XML-Daten in Zeile 3 Spalte ", 0), 0u);
  EXPECT_EQ(cut.getValues(0u), (std::vector<std::string>{"1"}));
  const char* broken[] = {"", "x", "<r>", "<r></s>", "<r a=\"1\" a=\"2\"/>", "<r>&foo;</r>", "<a/><b/>",
                          "<r>\xFF</r>", "<r><![CDATA[x</r>"};
  for (const char* doc : broken) {
    const XmlResultSet r = read(doc, query({{"r", -1}}));
    EXPECT_EQ(r.getStatusCode(), 3) << doc;
    EXPECT_TRUE(r.hasError());
  }
}

TEST(XmlResultSetTest, DoctypeAndEntityBombsRefused) {
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
      "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
      "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
      "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
      "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
      "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
      "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">"
      "]><lolz>&lol9;</lolz>";
  const XmlResultSet bomb = read(laughs, query({{"lolz", -1}}));
  EXPECT_EQ(bomb.getStatusCode(), 3);
  EXPECT_NE(bomb.getErrorMessage().find("DOCTYPE"), std::string::npos);
  EXPECT_EQ(bomb.getColumnCount(), 0u);
  const XmlResultSet external =
      read("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", query({{"r", -1}}));
  EXPECT_EQ(external.getStatusCode(), 3);
  EXPECT_EQ(read("<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/x.dtd\"><r/>", query({{"r", -1}})).getStatusCode(), 3);
}

TEST(XmlResultSetTest, NestingDepthLimit) {
  auto nested = [](int depth) {
    std::string doc;
    for (int i = 0; i < depth; ++i) doc += "<a>";
    for (int i = 0; i < depth; ++i) doc += "</a>";
    return doc;
  };
  const std::string ok = nested(256);
  EXPECT_EQ(read(ok, query({{"//", -1}})).getValueCount(0u), 256u);
  const std::string deep = nested(257);
  const XmlResultSet r = read(deep, query({{"//", -1}}));
  EXPECT_EQ(r.getStatusCode(), 4);
  EXPECT_EQ(r.getErrorMessage(), "Fehler beim Einlesen der XML-Daten: Die Elemente sind tiefer als 256 Ebenen verschachtelt");
  EXPECT_EQ(r.getColumnCount(), 0u);
}

TEST(XmlResultSetTest, NamespaceDeclarations) {
  const std::string doc = "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:a xmlns:q=\"urn:q\" q:x=\"1\">v</p:a><a/></r>";
  const XmlResultSet r = read(doc, query({{"r", -1}, {"r/a", -1}, {"r/a/@x", -1}}));
  ASSERT_EQ(r.getStatusCode(), 0);
  EXPECT_EQ(r.getNamespaceDeclarations(0u).front(), (NamespaceMap{{"", "urn:d"}, {"p", "urn:p"}}));
  const auto a = r.getNamespaceDeclarations(1u);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], (NamespaceMap{{"q", "urn:q"}}));
  EXPECT_EQ(a[1], NamespaceMap());
  EXPECT_EQ(r.getValue(2u), "1");
  EXPECT_EQ(r.getNamespaceDeclarations(2u).front(), (NamespaceMap{{"q", "urn:q"}}));
}

// Declarations of siblings come and go on the same map: each match keeps what its own element declared.
TEST(XmlResultSetTest, SiblingsKeepTheirOwnNamespaceDeclarations) {
  const std::string doc = "<r><a xmlns:p=\"urn:1\"/><a xmlns:p=\"urn:2\" xmlns:q=\"urn:q\"/><a/></r>";
  const auto maps = read(doc, query({{"r/a", -1}})).getNamespaceDeclarations(0u);
  ASSERT_EQ(maps.size(), 3u);
  EXPECT_EQ(maps[0], (NamespaceMap{{"p", "urn:1"}}));
  EXPECT_EQ(maps[1], (NamespaceMap{{"p", "urn:2"}, {"q", "urn:q"}}));
  EXPECT_EQ(maps[2], NamespaceMap());
}

// Occurrences count per parent: a nested element of the same name starts its own count, and the
// outer count goes on behind it.
TEST(XmlResultSetTest, OccurrencesCountPerParent) {
  const std::string doc = "<r><a><a>1</a><a>2</a></a><b/><a>3</a><a><a>4</a></a></r>";
  const XmlResultSet r = read(doc, query({{"r/a[2]", -1}, {"r/a[1]/a[2]", -1}, {"r/a[3]/a[1]", -1}, {"r/a/a", -1}}));
  ASSERT_EQ(r.getStatusCode(), 0);
  EXPECT_EQ(r.getValues(0u), (std::vector<std::string>{"3"}));
  EXPECT_EQ(r.getValues(1u), (std::vector<std::string>{"2"}));
  EXPECT_EQ(r.getValues(2u), (std::vector<std::string>{"4"}));
  EXPECT_EQ(r.getValueCount(3u), 3u);
}

TEST(XmlResultSetTest, SingleValueEntries) {
  EXPECT_EQ(readXmlValue("<r><a>x&amp;y</a><a>2</a></r>", "r/a"), "x&y");
  EXPECT_EQ(readRawXmlValue("<r><a>x&amp;y</a></r>", "r/a"), "x&amp;y");
  EXPECT_EQ(readXmlValue("<r/>", "r/a"), "");
  EXPECT_EQ(readXmlValue("<r><a>1</a><broken>", "r/a"), "1");  // stopped before the break
  try {
    readXmlValue("<r><a>1</a", "r/a");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Fehler beim Lesen der XML-Daten (XPath: r/a): Fehler beim Einlesen", 0), 0u);
  }
}

// The text of the XPath expression as xmllint selects it, or "ERROR".
std::string xmllint(const std::string& document, const std::string& expression) {
  return test_common::xmllint(document, "--xpath '" + expression + "'");
}

TEST(XmlResultSetTest, AgreesWithXmllint) {
  if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
  struct Case {
    std::string doc;
    std::string path;   // our selection
    std::string xpath;  // the same for xmllint
  };
  const std::vector<Case> cases = {
      {"<r><a>1</a><a>x&#x1F600;&#228;</a></r>", "r/a", "/r/a"},
      {"<r><a>t<!-- c -->u<![CDATA[<&>]]>v&lt;w</a></r>", "r/a", "/r/a"},
      {"<r><s><a>deep</a></s><a>top</a></r>", "r//a", "/r//a"},
      {"<r><a id='&quot;1&amp;'/><a id=\"&apos;2\"/></r>", "r/a/@id", "/r/a/@id"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<P><D><B><N>\r\n x\ty </N></B><B><N>2</N></B></D></P>", "P/D/B[2]/N",
       "/P/D/B[2]/N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    const XmlResultSet r = read(c.doc, query({{c.path.c_str(), -1}}));
    ASSERT_EQ(r.getStatusCode(), 0);
    const std::string count = xmllint(c.doc, "count(" + c.xpath + ")");
    ASSERT_EQ(std::to_string(r.getValueCount(0u)), count);
    const std::vector<XmlRange> values = r.getRawValues(0u);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // As getValue decodes the first match: comments removed, references resolved.
      std::string ours(values[i].data, values[i].length);
      stripXmlComments(ours);
      ours = decodeEntities(ours.data(), ours.size());
      // Raw ranges keep a CR of the source, which a parser turns into LF.
      std::string got;
      for (char ch : ours)
        if (ch != '\r') got.push_back(ch);
      EXPECT_EQ(got, xmllint(c.doc, "string((" + c.xpath + ")[" + std::to_string(i + 1) + "])")) << i;
    }
  }
}

// A limited selection with limited children stops in an occurrence beyond its limit as soon as
// its children have what they ask for there; what the result shows is still the first occurrence.
TEST(XmlResultSetTest, EarlyStopInsideAnOccurrenceBeyondTheLimit) {
  const auto limited = [](int b, int c) {
    XmlQuery parent("r/b", b);
    parent.addChild(XmlQuery("c", c));
    XmlQuery root;
    root.addChild(parent);
    return root;
  };
  struct Case {
    const char* doc;
    int b, c;
    int status;
    std::vector<std::vector<std::string>> shown;  // the children's values per shown occurrence
  };
  const std::vector<Case> cases = {
      {"<r><b><c>1</c></b><b><c>2</c></b><broken></r>", 1, 1, 0, {{"1"}}},
      {"<r><b><c>1</c></b><b><c>2</c><c>3</c></b><broken></r>", 1, 2, 0, {{"1"}}},
      {"<r><b><c>1</c></b><b><c>2</c></b><broken></r>", 1, 2, 3, {{"1"}}},  // never two c in one b
      // Each occurrence beyond the limit counts on its own: two c in two b are not two c in one.
      {"<r><b><c>1</c></b><b><c>2</c></b><b><c>3</c></b><broken></r>", 1, 2, 3, {{"1"}}},
      {"<r><b></b><b><c>2</c></b><b><c>3</c></b><broken></r>", 2, 1, 0, {{}, {"2"}}},
      {"<r><b><c>1</c></b><b><c>2</c></b><broken></r>", 1, -1, 3, {{"1"}}},  // no limit: no early stop
  };
  for (const Case& c : cases) {
    const std::string doc = c.doc;
    const XmlResultSet r = read(doc, limited(c.b, c.c));
    EXPECT_EQ(r.getStatusCode(), c.status) << c.doc << " " << c.b << " " << c.c;
    const std::vector<XmlResultSet> subs = r.getSubResults(0u);
    ASSERT_EQ(subs.size(), c.shown.size()) << c.doc;
    EXPECT_EQ(r.getValueCount(0u), c.shown.size()) << c.doc;
    for (std::size_t i = 0; i < subs.size(); ++i) EXPECT_EQ(subs[i].getValues(0u), c.shown[i]) << c.doc << " " << i;
  }
}

// A tap that takes every second block's sub-result, as the sub-result is offered when its block ends.
class Abnehmer : public XmlReadTap {
 public:
  bool takeSubResult(unsigned column, const XmlResultSet& subResult) override {
    angeboten.push_back({column, subResult.getValues(0u), subResult.getValue(1u)});
    return angeboten.size() % 2 == 1;
  }
  struct Angebot {
    unsigned column;
    std::vector<std::string> c;
    std::string d;
  };
  std::vector<Angebot> angeboten;
};

TEST(XmlResultSetTest, TapTakesTheSubResultsOfCompleteMatches) {
  XmlQuery b("/r/b", -1);
  b.addChild(XmlQuery("c", -1));
  b.addChild(XmlQuery("@d", -1));
  XmlQuery q;
  q.addChild(XmlQuery("/r/x", -1));  // no selections of its own: nothing is offered
  q.addChild(b);
  const std::string doc = "<r><x>0</x><b d='1'><c>1</c><c>2</c></b><b/><b d='3'><c>3</c></b><x/><b><c>4</c></b></r>";
  Abnehmer tap;
  const XmlResultSet r = readXmlResultSet(doc.data(), doc.size(), q, "", tap);
  ASSERT_FALSE(r.hasError());
  // Offered in document order, each complete, also an occurrence without children's matches.
  ASSERT_EQ(tap.angeboten.size(), 4u);
  const std::vector<std::vector<std::string>> c = {{"1", "2"}, {}, {"3"}, {"4"}};
  const std::vector<std::string> d = {"1", "", "3", ""};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tap.angeboten[i].column, 1u);
    EXPECT_EQ(tap.angeboten[i].c, c[i]) << i;
    EXPECT_EQ(tap.angeboten[i].d, d[i]) << i;
  }
  // The result keeps every match; a sub-result taken is empty, one declined stays.
  EXPECT_EQ(r.getValueCount(0u), 2u);
  EXPECT_EQ(r.getValueCount(1u), 4u);
  const std::vector<XmlResultSet> subs = r.getSubResults(1u);
  ASSERT_EQ(subs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(subs[i].getColumnCount(), i % 2 == 0 ? 0u : 2u) << i;
    if (i % 2 == 1) {
      EXPECT_EQ(subs[i].getValues(0u), c[i]) << i;
    }
  }

  // A limit below the selection: the read keeps lists beyond it within the sub-results, which are
  // not offered then.
  XmlQuery begrenzt("/r/b", -1);
  begrenzt.addChild(XmlQuery("c", 1));
  XmlQuery q2;
  q2.addChild(begrenzt);
  Abnehmer nichts;
  const XmlResultSet r2 = readXmlResultSet(doc.data(), doc.size(), q2, "", nichts);
  EXPECT_TRUE(nichts.angeboten.empty());
  ASSERT_EQ(r2.getSubResults(0u).size(), 4u);
  EXPECT_EQ(r2.getSubResults(0u)[0].getValues(0u), std::vector<std::string>{"1"});
}

// Element names that follow each other differently from one repetition to the next, also names
// that begin like the one that followed before: each element keeps its own name.
TEST(XmlResultSetTest, NamesInAChangingOrder) {
  XmlQuery b("/r/b", -1);
  for (const char* pfad : {"x", "y", "xy", "y/x", "yz"}) b.addChild(XmlQuery(pfad, -1));
  XmlQuery q;
  q.addChild(b);
  const std::string doc =
      "<r><b><x>1</x><y>2</y></b><b><x>10</x><yz>11</yz></b><b><y>3</y><x>4</x></b>"
      "<b><x>5</x><xy>6</xy><y>7</y></b><b><x>8</x><y><x>9</x></y></b></r>";
  const XmlResultSet r = readXmlResultSet(doc.data(), doc.size(), q);
  ASSERT_FALSE(r.hasError());
  const std::vector<XmlResultSet> bloecke = r.getSubResults(0u);
  using Werte = std::vector<std::string>;
  const std::vector<std::vector<Werte>> erwartet = {{{"1"}, {"2"}, {}, {}, {}},
                                                    {{"10"}, {}, {}, {}, {"11"}},
                                                    {{"4"}, {"3"}, {}, {}, {}},
                                                    {{"5"}, {"7"}, {"6"}, {}, {}},
                                                    {{"8"}, {"<x>9</x>"}, {}, {"9"}, {}}};
  ASSERT_EQ(bloecke.size(), erwartet.size());
  for (std::size_t i = 0; i < bloecke.size(); ++i)
    for (unsigned spalte = 0; spalte < 5; ++spalte)
      EXPECT_EQ(bloecke[i].getValues(spalte), erwartet[i][spalte]) << i << " " << spalte;
}

// An element in which nothing can match is passed over with its namespace declarations; an element
// beside it that matches keeps its own, and so does one whose parent matches too.
TEST(XmlResultSetTest, NamespaceDeclarationsBesideElementsPassedOver) {
  const std::string doc =
      "<r><n xmlns:a=\"urn:a\"><e xmlns:p=\"urn:1\"><f xmlns:g=\"urn:g\"/></e><m xmlns:q=\"urn:2\"/></n>"
      "<n><e xmlns:p=\"urn:3\"/></n><x xmlns:p=\"urn:4\"/></r>";
  const XmlResultSet r = read(doc, query({{"r/n", -1}, {"r/n/m", -1}}));
  ASSERT_EQ(r.getStatusCode(), 0);
  EXPECT_EQ(r.getNamespaceDeclarations(0u), (std::vector<NamespaceMap>{{{"a", "urn:a"}}, {}}));
  EXPECT_EQ(r.getNamespaceDeclarations(1u), (std::vector<NamespaceMap>{{{"q", "urn:2"}}}));
  const XmlResultSet nurN = read(doc, query({{"r/n", -1}}));
  EXPECT_EQ(nurN.getNamespaceDeclarations(0u), (std::vector<NamespaceMap>{{{"a", "urn:a"}}, {}}));
}

}  // namespace

TEST(XmlResultSetTest, TagsLocatedAlikeWhateverThePrologue) {
  // Read as UTF-8 from the first byte, the tags are searched in the text; with another encoding or
  // no declaration the parser's offsets place them: the same ranges.
  const std::string body =
      "<r><!--c--><a>1<!--<x/>--></a><?p <q?><a><![CDATA[<a>]]></a><a/><a>2<b/>3</a><a\n k='v'\n/></r>";
  const std::string prologues[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\"?><!--<r>-->",
                                   "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>", ""};
  for (const std::string& prologue : prologues) {
    SCOPED_TRACE(prologue);
    const std::string doc = prologue + body;
    const XmlResultSet r = read(doc, query({{"r/a", -1}}));
    ASSERT_EQ(r.getStatusCode(), 0);
    ASSERT_EQ(r.getValueCount(0u), 5u);
    const std::vector<std::string> content = {"1<!--<x/>-->", "<![CDATA[<a>]]>", "", "2<b/>3", ""};
    const std::vector<std::string> elements = {"<a>1<!--<x/>--></a>", "<a><![CDATA[<a>]]></a>", "<a/>",
                                               "<a>2<b/>3</a>", "<a\n k='v'\n/>"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(raw(r, 0, i), content[i]);
      const char* data = nullptr;
      std::size_t length = 0;
      ASSERT_TRUE(r.getElementRange(0u, i, data, length));
      EXPECT_EQ(std::string(data, length), elements[i]);
    }
  }
}

// A tap learns whether the read finds the tags by searching back in the text: only for a text
// read as UTF-8 from its first byte that begins with an XML declaration, and so after the read.
TEST(XmlResultSetTest, TapLearnsWhetherTagsAreFoundInTheText) {
  const struct {
    std::string prologue;
    bool inText;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true},
      {"<?xml version=\"1.0\"?>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>", false},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", false},
      {"<!-- c --><?xml-stylesheet href=\"s\"?>", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prologue);
    const std::string doc = c.prologue + "<r><a>1</a></r>";
    XmlReadTap tap;
    const XmlResultSet r = readXmlResultSet(doc.data(), doc.size(), query({{"r/a", -1}}), "", tap);
    ASSERT_EQ(r.getStatusCode(), 0);
    EXPECT_EQ(tap.tagsInText(), c.inText);
  }
  // A read that fails before it has read the document's start tells nothing of the text.
  XmlReadTap tap;
  const std::string ok = "<?xml version=\"1.0\"?><r/>";
  readXmlResultSet(ok.data(), ok.size(), query({{"r/a", -1}}), "", tap);
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><r/>";
  EXPECT_EQ(readXmlResultSet(latin.data(), latin.size(), query({{"r/a", -1}}), "UTF-8", tap).getStatusCode(), 1);
  EXPECT_FALSE(tap.tagsInText());
}

// Counts the elements it hears.
class Zaehler : public XmlReadTap {
 public:
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const, const xercesc::Attributes&) override {
    ++elemente;
  }
  int elemente = 0;
};

// A read with a tap through the whole of a text read as UTF-8 gives what the same read without a
// tap gives: values, ranges, the status and the message of a failure with its position; the tap
// hears every element once.
TEST(XmlResultSetTest, ReadWithATapIsTheReadWithout) {
  XmlQuery b("/r/b", -1);
  b.addChild(XmlQuery("c", -1));
  b.addChild(XmlQuery("@d", -1));
  XmlQuery q;
  q.addChild(b);
  q.addChild(XmlQuery("/r/e[1]", -1));
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string body = "<r><b d='1'><c>1<!--x--></c><c/></b><e>E<![CDATA[<e>]]></e><b><c>2</c></b></r>";
  const std::string docs[] = {
      decl + body,
      "<?xml\tversion='1.0'?>\n" + body + "<!-- after -->\n<?pi?>",
      "<?xml version=\"1.0\"?>" + body + "<x/>",
      decl + body.substr(0, 40),
      decl + "<r><b d='1'><c>1</c></b><b></c></b></r>",
      decl + "<!DOCTYPE r><r/>",
      decl + std::string(300, ' ') + [] {
        std::string tief;
        for (int i = 0; i < 300; ++i) tief += "<r>";
        return tief;
      }(),
      "<?xml ?><r><b/></r>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>" + body,
      "<?xml version=\"1.0\"?>",
      body,
  };
  for (const std::string& doc : docs) {
    SCOPED_TRACE(doc.substr(0, 60));
    Zaehler tap;
    const XmlResultSet mit = readXmlResultSet(doc.data(), doc.size(), q, "UTF-8", tap);
    const XmlResultSet ohne = read(doc, q, "UTF-8");
    EXPECT_EQ(mit.getStatusCode(), ohne.getStatusCode());
    EXPECT_EQ(mit.getErrorMessage(), ohne.getErrorMessage());
    EXPECT_EQ(mit.isEncodingDeclared(), ohne.isEncodingDeclared());
    ASSERT_EQ(mit.getColumnCount(), ohne.getColumnCount());
    EXPECT_EQ(mit.getValueCount(0u), ohne.getValueCount(0u));
    const auto bereiche = [](const XmlResultSet& r, unsigned spalte) {
      std::vector<std::string> out;
      for (std::size_t i = 0;; ++i) {
        const char* data = nullptr;
        std::size_t length = 0;
        if (!r.getElementRange(spalte, i, data, length)) break;
        out.emplace_back(data, length);
      }
      for (const XmlRange& v : r.getRawValues(spalte)) out.emplace_back(v.data, v.length);
      return out;
    };
    EXPECT_EQ(bereiche(mit, 0u), bereiche(ohne, 0u));
    EXPECT_EQ(bereiche(mit, 1u), bereiche(ohne, 1u));
    const std::vector<XmlResultSet> a = mit.getSubResults(0u), o = ohne.getSubResults(0u);
    ASSERT_EQ(a.size(), o.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(bereiche(a[i], 0u), bereiche(o[i], 0u)) << i;
      EXPECT_EQ(bereiche(a[i], 1u), bereiche(o[i], 1u)) << i;
    }
    if (ohne.getStatusCode() == 0) {
      EXPECT_EQ(tap.elemente, 7);  // those of the body
    }
  }
}
