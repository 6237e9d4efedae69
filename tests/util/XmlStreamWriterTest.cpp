/*
 * Pins the exact bytes that the writer appends to a string owned by the caller. Calls are made in
 * document order, and the writer keeps the open elements and the known prefixes between them. The
 * output is compared as a whole and, except in the misuse test, also parsed back by xmllint, so
 * that a separate parser confirms the escaping.
 */
#include "util/xml/XmlStreamWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>

#include "common/Xmllint.h"

namespace {

using vemo::util::xml::XmlStreamWriter;
using vemo::util::xml::XmlStreamWriterException;

using test_common::xmllint;

TEST(XmlStreamWriterTest, SelectListLayout) {
  std::string out;
  XmlStreamWriter w(out, "UTF-8", true);
  // Must come before the first element: the namespace is written as xmlns on the root, and one set
  // later is not written.
  w.setDefaultNamespace("http://example.org/ns");
  w.writeStartDocument();
  w.writeStartElement("VemoGetAuswahlListen");
  w.writeStartElement("AuswahlListe");
  w.writeTextElement("Feldkennung", "Kz09");
  w.writeTextElement("ListenElement", "1");
  w.writeTextElement("ListenElement", "a<b&c");
  w.writeEndElement();
  // Closes the root, which is still open here, and adds no line break after it.
  w.writeEndDocument();
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<VemoGetAuswahlListen xmlns=\"http://example.org/ns\">\r\n"
            "\t<AuswahlListe>\r\n"
            "\t\t<Feldkennung>Kz09</Feldkennung>\r\n"
            "\t\t<ListenElement>1</ListenElement>\r\n"
            "\t\t<ListenElement>a&lt;b&amp;c</ListenElement>\r\n"
            "\t</AuswahlListe>\r\n"
            "</VemoGetAuswahlListen>");
  EXPECT_EQ(xmllint(out, "--noout"), "");
  // The default namespace applies to the elements, so a plain name in the XPath would not match;
  // local-name() does.
  EXPECT_EQ(xmllint(out, "--xpath 'string(//*[local-name()=\"ListenElement\"][2])'"), "a<b&c");
}

TEST(XmlStreamWriterTest, EscapingParsesBack) {
  std::string out;
  XmlStreamWriter w(out, "UTF-8", false);
  w.writeStartElement("r");
  w.writeAttribute("a", "x\"y<&>'");
  w.writeCharacters("t>&<");
  // "]]>" would end the section early, so it is split after "]]" and the ">" opens a second
  // section.
  w.writeCData("a]]>b");
  // A comment may not contain "--" or end in "-", so a space follows the hyphen in both places.
  w.writeComment("c-->d--");
  w.writeProcessingInstruction("pi", "p?>q");
  // The tag stays open for attributes until the next content is written, so k still lands in e.
  w.writeEmptyElement("e");
  w.writeAttribute("k", "v");
  w.writeTextElement("empty", "");
  // A start and an end call give a tag pair even without content, while an empty text element
  // collapses to one tag.
  w.writeStartElement("s");
  w.writeEndElement();
  w.writeEndDocument();
  EXPECT_EQ(out,
            "<r a=\"x&quot;y&lt;&amp;&gt;'\">t&gt;&amp;&lt;<![CDATA[a]]]]><![CDATA[>b]]><!--c- -&gt;d- - -->"
            "<?pi p?&gt;q?><e k=\"v\"/><empty/><s></s></r>");
  EXPECT_EQ(xmllint(out, "--xpath 'string(/r/@a)'"), "x\"y<&>'");
  EXPECT_EQ(xmllint(out, "--xpath 'string(/r/text()[1])'"), "t>&<");
  EXPECT_EQ(xmllint(out, "--xpath 'string(/r)'"), "t>&<a]]>b");
}

TEST(XmlStreamWriterTest, NamespacesAndPrefixes) {
  std::string out;
  XmlStreamWriter w(out, "UTF-8", false);
  w.setDefaultNamespace("urn:d");
  w.setPrefix("p", "urn:p");
  w.writeStartElement("urn:d", "root");
  w.writeNamespace("p", "urn:p");
  w.writeStartElement("urn:p", "child");
  w.writeAttribute("urn:p", "a", "1");
  // This form takes the prefix directly, so q needs no setPrefix beforehand.
  w.writeEmptyElement("q", "urn:q", "x");
  w.writeNamespace("q", "urn:q");
  // A namespace without a known prefix throws and leaves no trace in the output.
  EXPECT_THROW(w.writeStartElement("urn:unknown", "y"), XmlStreamWriterException);
  w.writeEndDocument();
  EXPECT_EQ(out, "<root xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:child p:a=\"1\"><q:x xmlns:q=\"urn:q\"/></p:child></root>");
  EXPECT_EQ(xmllint(out, "--noout"), "");
}

TEST(XmlStreamWriterTest, Misuse) {
  std::string out;
  XmlStreamWriter w(out, "UTF-8", true);
  EXPECT_THROW(w.writeAttribute("a", "b"), XmlStreamWriterException);
  EXPECT_THROW(w.writeEndElement(), XmlStreamWriterException);
  w.writeEndDocument();  // nothing open: nothing written
  EXPECT_EQ(out, "");
  w.writeStartElement("x");
  w.setDefaultNamespace("urn:late");  // after the first element: never written
  w.writeTextElement("y", "1");
  try {
    // Closes x, since writeTextElement has already closed y. The message checked below shows that
    // the attribute call threw, not this one.
    w.writeEndElement();
    w.writeAttribute("a", "b");
    FAIL();
  } catch (const XmlStreamWriterException& e) {
    EXPECT_STREQ(e.what(), "Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist");
  }
  try {
    w.writeEndElement();
    FAIL();
  } catch (const XmlStreamWriterException& e) {
    EXPECT_STREQ(e.what(), "Fehler beim schreiben eines Elementendes: Es gibt kein offenes Element.");
  }
  EXPECT_EQ(out, "<x>\r\n\t<y>1</y>\r\n</x>");
}

}  // namespace
