/*
 * These tests drive the request object a host hands to a plugin, from the document string it is
 * built with to the control data it answers with. The request takes over payload lists given to
 * it, exposes its transfer header through the control data, and names that header from the
 * document text when it is constructed. The free functions are checked beside it: the naming of
 * result codes, and the header reading, which must give the same name as the constructor for the
 * same document.
 */
#include "HostAnfrage.h"

#include <string>

#include <gtest/gtest.h>

#include "Datenteil.h"
#include "Ergebniscodes.h"

namespace {

namespace iface = vemo::plugin2::iface;

// A payload list that counts its deletions.
class ZaehlendeListe : public iface::INutzdaten {
 public:
  // Keeps only a reference, so the counter must outlive the list; the destructor writes to it.
  explicit ZaehlendeListe(int& geloescht) : geloescht_(geloescht) {}
  ~ZaehlendeListe() override { ++geloescht_; }
  void dump() override {}

 private:
  int& geloescht_;
};

TEST(HostAnfrageTest, OwnsDocumentAndPayloadList) {
  // Declared outside the inner block, because the request deletes its last list when that block
  // ends.
  int geloescht = 0;
  {
    tesk::host::HostVerarbeitungsanfrage anfrage("<Pellor/>");
    EXPECT_EQ(anfrage.getXml(), "<Pellor/>");
    EXPECT_EQ(anfrage.getNutzdaten(), nullptr);
    EXPECT_FALSE(anfrage.hatDatenTeilPosition());
    // Offset 1 skips the "<" and the 6 characters after it are "Pellor".
    anfrage.setDatenTeilPosition(anfrage.getXml().data() + 1, 6);
    EXPECT_TRUE(anfrage.hatDatenTeilPosition());
    EXPECT_EQ(std::string(anfrage.datenTeilAnfang(), anfrage.datenTeilLaenge()), "Pellor");
    anfrage.setNutzdaten(new ZaehlendeListe(geloescht));
    anfrage.setNutzdaten(new ZaehlendeListe(geloescht));
    EXPECT_EQ(geloescht, 1);  // the first list went when the second came
    EXPECT_NE(anfrage.getNutzdaten(), nullptr);
  }
  // Leaving the block destroyed the request and with it the second list: 1 + 1 = 2.
  EXPECT_EQ(geloescht, 2);
}

TEST(HostAnfrageTest, ControlDataWithAndWithoutProcessingFlags) {
  tesk::host::HostVerarbeitungsanfrage mit("x");
  mit.kontrolle().bearbeitungsflags.insert("VEMO_VALIDIERE_OHNE_FREIGABEDATUM");
  mit.kontrolle().testfall = true;
  iface::IControlData* daten = mit.getControlData();
  // Support for flags is found by dynamic_cast, so null here would mean that the control data do
  // not offer the second interface.
  auto* daten2 = dynamic_cast<iface::IControlData2*>(daten);
  ASSERT_NE(daten2, nullptr);
  EXPECT_TRUE(daten2->isBearbeitungsflagGesetzt("VEMO_VALIDIERE_OHNE_FREIGABEDATUM"));
  EXPECT_FALSE(daten2->isBearbeitungsflagGesetzt("ANDERS"));
  EXPECT_TRUE(daten->isTestfall());
  EXPECT_EQ(daten->getDatenart(), "Tesk");
  EXPECT_EQ(daten->getEinreichungsdaten()->getHerstellerId(), "12345");

  // The setters write through to kontrolle().kopf itself, which is why the values can be read back
  // there without a further call.
  daten->getTransferHeader()->setEmpfaenger("Bayern");
  daten->getTransferHeader()->setEmpfaengerId("L");
  EXPECT_EQ(mit.kontrolle().kopf.empfaenger, "Bayern");
  EXPECT_EQ(mit.kontrolle().kopf.empfaengerId, "L");

  // With false the control data lack the flag interface, but the header is still the request's own
  // object, compared here by address.
  tesk::host::HostVerarbeitungsanfrage ohne("x", false);
  EXPECT_EQ(dynamic_cast<iface::IControlData2*>(ohne.getControlData()), nullptr);
  EXPECT_EQ(ohne.getControlData()->getTransferHeader(), &ohne.kontrolle().kopf);
}

TEST(HostAnfrageTest, ResultCodeNames) {
  // Codes are matched exactly: 610301176 has a name while its neighbour 610301177 falls back to
  // "unknown", as does the negative code.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "ok"},           {610001002, "errors"},          {610301006, "unreadable-document"},
      {610301170, "receipt-reference"}, {610301176, "receipt-reference"}, {610301177, "unknown"},
      {610301252, "no-data-part"},      {610501004, "pdf-not-writable"},  {-1, "unknown"},
  };
  for (const auto& [code, name] : cases) EXPECT_STREQ(tesk::host::ergebnisName(code), name) << code;
}

// The request names the transfer by the data type of the document's transfer header.
TEST(HostAnfrageTest, TheTransferIsNamedByTheDataTypeOfItsHeader) {
  // The data type stands second in this header, so a reader that looks only at the first child
  // would fail.
  const std::string kopf = "<TransferHeader version=\"11\"><Verfahren>V</Verfahren><DatenArt>Tesk</DatenArt></TransferHeader>";
  // Each pair is a document and the name expected from it; an empty name stands for no usable data
  // type. Surrounding white space goes and inner runs shrink to one blank, so "\n  Tesk \t
  // Probe\r\n" gives "Tesk Probe". Of two data types the first counts.
  const std::pair<std::string, std::string> cases[] = {
      {"<Pellor xmlns=\"urn:t\">" + kopf + "<DatenTeil/></Pellor>", "Tesk"},
      // A prefix, entities and a character reference are the parser's business.
      {"<p:Pellor xmlns:p=\"urn:t\"><p:TransferHeader><p:DatenArt>A&amp;B&#228;</p:DatenArt></p:TransferHeader></p:Pellor>",
       "A&B\xc3\xa4"},
      // The header is read to its end and no further: what follows may be broken.
      {"<Pellor>" + kopf + "<DatenTeil><x></Pellor>", "Tesk"},
      {"<Pellor><TransferHeader><DatenArt>Eins</DatenArt><DatenArt>Zwei</DatenArt></TransferHeader></Pellor>", "Eins"},
      {"<Pellor><TransferHeader><DatenArt/></TransferHeader></Pellor>", ""},
      {"<Pellor><TransferHeader><DatenArt>\n  Tesk \t Probe\r\n</DatenArt></TransferHeader></Pellor>", "Tesk Probe"},
      {"<Pellor><TransferHeader><Verfahren>V</Verfahren></TransferHeader><DatenArt>X</DatenArt></Pellor>", ""},
      // Only the header that stands first is read.
      {"<Pellor><Vorspann/><TransferHeader><DatenArt>X</DatenArt></TransferHeader></Pellor>", ""},
      {"<Pellor><DatenTeil>" + kopf + "</DatenTeil></Pellor>", ""},
      {"<TransferHeader><DatenArt>X</DatenArt></TransferHeader>", ""},
      {"<Pellor><TransferHeader><DatenArt>Tesk</DatenArt>", ""},
      {"<Pellor><TransferHeader><DatenArt>Tesk</Daten></TransferHeader></Pellor>", ""},
      {"<!DOCTYPE Pellor [<!ENTITY a \"Tesk\">]><Pellor><TransferHeader><DatenArt>&a;</DatenArt></TransferHeader></Pellor>",
       ""},
      {"", ""},
      {"x", ""},
  };
  // Broken and empty documents go through the constructor too: it must leave the name empty and
  // not throw.
  for (const auto& [dokument, name] : cases) {
    EXPECT_EQ(tesk::host::leseDatenArt(dokument), name) << dokument;
    EXPECT_EQ(tesk::host::HostVerarbeitungsanfrage(dokument).kontrolle().kopf.name, name) << dokument;
  }
}

}  // namespace
