// The host's own reading of a transfer: the block headers of the data part and the kind of a
// document told by its root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Datenteil.h"
#include "Dokumentart.h"

namespace tesk::host {
namespace {

std::vector<BlockKopf> koepfe(const std::string& datenTeil) { return leseBlockKoepfe(datenTeil.data(), datenTeil.size()); }

TEST(Datenteil, HeadersInBlockOrderFirstOccurrenceAndWholeTexts) {
  // Most texts here are decoys. "nicht" marks places that must not be read: a second header, the
  // user data and an Info outside Zusatz. The header under Anderes must not create a block.
  const std::vector<BlockKopf> k = koepfe(
      "<Nutzdatenblock><NutzdatenHeader version=\" 11\">"
      "<NutzdatenTicket>A<!-- no --><?pi no?><![CDATA[<b>]]>&amp;&#x20AC;<x>y</x></NutzdatenTicket>"
      "<NutzdatenTicket>zweites</NutzdatenTicket>"
      "<p:Empfaenger xmlns:p=\"urn:p\" id=\"F\">9181</p:Empfaenger><Empfaenger id=\"L\">BY</Empfaenger>"
      "<Hersteller><ProduktName>Eins</ProduktName><ProduktName>Zwei</ProduktName><ProduktVersion>1</ProduktVersion>"
      "</Hersteller><Hersteller><ProduktVersion>2</ProduktVersion></Hersteller>"
      "<DatenLieferant>\n  Lieferant\n</DatenLieferant>"
      "<Zusatz><Info>a\tb</Info><Info/></Zusatz><Info>nicht</Info><Zusatz><Info>c</Info></Zusatz>"
      "</NutzdatenHeader><NutzdatenHeader version=\"12\"><NutzdatenTicket>nicht</NutzdatenTicket></NutzdatenHeader>"
      "<Nutzdaten><NutzdatenTicket>nicht</NutzdatenTicket></Nutzdaten></Nutzdatenblock>"
      "<Anderes><NutzdatenHeader version=\"13\"/></Anderes>"
      "<Nutzdatenblock><Nutzdaten/></Nutzdatenblock>");
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0].version, " 11");
  // The text is joined from all pieces inside the element: "A", the CDATA "<b>", the decoded "&"
  // and euro sign, and "y" from the child element. The comment and the processing instruction add
  // nothing.
  EXPECT_EQ(k[0].ticket, "A<b>&\xE2\x82\xACy");
  // The first Empfaenger wins although it has a prefix, so elements are matched by local name.
  EXPECT_EQ(k[0].empfaengerId, "F");
  EXPECT_EQ(k[0].empfaenger, "9181");
  EXPECT_EQ(k[0].produktName, "Eins");
  EXPECT_EQ(k[0].produktVersion, "1");
  EXPECT_EQ(k[0].datenLieferant, "\n  Lieferant\n");
  // Here all occurrences count, across both Zusatz elements, and the empty Info keeps its place as
  // an empty string.
  EXPECT_EQ(k[0].zusatzInfo, (std::vector<std::string>{"a\tb", "", "c"}));
  // A block without a header: every field empty.
  EXPECT_EQ(k[1].version, "");
  EXPECT_EQ(k[1].ticket, "");
  EXPECT_TRUE(k[1].zusatzInfo.empty());
  // A block that is never closed is an error, not an empty result.
  EXPECT_THROW(koepfe("<Nutzdatenblock>"), std::runtime_error);
}

// The decision needs no more than the start of the text, so several cases stop right after the
// root's start tag. A byte order mark, comments and prefixes do not matter, and nested Nutzdaten
// wrappers are looked through until another element appears.
TEST(Dokumentart, ToldByTheRootElement) {
  struct Fall {
    const char* text;
    Dokumentart art;
  };
  const Fall faelle[] = {
      {"<?xml version=\"1.0\"?>\n<!-- x --><Pellor xmlns=\"urn:p\"><TransferHeader/>", Dokumentart::Uebertragung},
      {"\xEF\xBB\xBF<p:Pellor xmlns:p=\"urn:p\"/>", Dokumentart::Uebertragung},
      {"<Anmeldungssteuern version=\"2024\">", Dokumentart::Nutzdaten},
      {"<Nutzdaten>\n<Nutzdaten><Anmeldungssteuern/></Nutzdaten></Nutzdaten>", Dokumentart::Nutzdaten},
      // The transfer's root only as the document element; other roots, and text that breaks before
      // its root, are left to the readers.
      {"<Nutzdaten><Pellor/></Nutzdaten>", Dokumentart::Andere},
      {"<Nutzdaten><Fremd><Anmeldungssteuern/></Fremd></Nutzdaten>", Dokumentart::Andere},
      {"<Fremd/>", Dokumentart::Andere},
      {"not xml", Dokumentart::Andere},
      {"<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"http://invalid/a.dtd\"><", Dokumentart::Andere},
      {"", Dokumentart::Andere},
  };
  for (const Fall& f : faelle) EXPECT_EQ(bestimmeDokumentart(f.text), f.art) << f.text;
}

}  // namespace
}  // namespace tesk::host
