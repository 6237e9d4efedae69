// The read operation of the data-processing service on small transfer documents built here.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include "HostAnfrage.h"
#include "HostFacilities.h"
#include "PluginHost.h"
#include "plugin/DataProcessingService.h"
#include "plugin/JVDDaten.h"
#include "plugin/JVDErklDaten.h"
#include "plugin/JvdLoggerAdapter.h"
#include "plugin/PluginEntry.h"
#include "plugin/TransferReader.h"

namespace {

using vemo::jvd2::JVDDaten;
using vemo::jvd2::JVDNutzdatenListe;
using Lines = std::vector<std::pair<int32_t, std::string>>;

// The parts of one Nutzdatenblock, held as raw XML text. The defaults alone give a block that
// reads with code 0, so a test changes just the part it is about. The strings are pasted in
// unescaped, which lets a test put markup, comments or broken structure into them.
struct Block {
  std::string ticket = "T1";
  // Goes in after the ticket, inside NutzdatenHeader, so a test can append sibling elements such
  // as Hersteller or Zusatz here.
  std::string header = "<Empfaenger id=\"F\">9198</Empfaenger>";
  // Holds the Nutzdaten tags themselves, not just their content: an empty string gives a block
  // without payload, and two copies give a block with two.
  std::string nutzdaten =
      "<Nutzdaten><Anmeldungssteuern art=\"Tesk\" version=\"2024\"><Steuerfall><Quivelbogen><Kz09>12345</Kz09>"
      "</Quivelbogen></Steuerfall></Anmeldungssteuern></Nutzdaten>";
};

// Joins the blocks into one document. decl is placed inside the XML declaration after the version;
// an empty decl leaves a well-formed declaration that names no encoding.
std::string transfer(const std::vector<Block>& blocks, const std::string& decl = "encoding=\"UTF-8\"") {
  std::string doc = "<?xml version=\"1.0\" " + decl +
                    "?><Pellor xmlns=\"http://www.pellor.de/pellorxml/schema/v11\">"
                    "<TransferHeader version=\"11\"><Verfahren>PellorAnmeldung</Verfahren></TransferHeader><DatenTeil>";
  // No separators are written between blocks, so the text after the DatenTeil start tag begins
  // directly with the first Nutzdatenblock. The position checks rely on this.
  for (const Block& b : blocks)
    doc += "<Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>" + b.ticket + "</NutzdatenTicket>" +
           b.header + "</NutzdatenHeader>" + b.nutzdaten + "</Nutzdatenblock>";
  return doc + "</DatenTeil></Pellor>";
}

// Fixture for reads through the service. The host facilities (log, progress reports, settings) are
// reached through free functions and shared by the tests, while the request of the last read stays
// in the fixture for inspection.
class TransferReadTest : public ::testing::Test {
 protected:
  // Resetting before and after keeps log lines and progress reports of one test out of the exact
  // comparisons of the next.
  void SetUp() override { ::tesk::host::resetFacilities(); }
  void TearDown() override { ::tesk::host::resetFacilities(); }

  // Runs the service's read operation on the document.
  int32_t read(const std::string& doc) {
    // The request is a member because the result list and the data part's position are looked up
    // through it after the service is gone. A further read replaces it, so references taken from
    // liste() must not be used past the next call.
    request = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(doc);
    // A new service is built for each call, so nothing carries over between reads except the
    // shared host facilities.
    vemo::tesk::TeskDataProcessingService service(vemo::jvd2::getValidatorInstance(), vemo::tesk::PrintTemplate{},
                                                  vemo::jvd2::servicePropertyList(),
                                                  std::make_unique<::tesk::host::HostKontext>());
    return service.read(*request, 0);
  }
  // Gives null when the read left no payload list, as the cast of a null pointer is null. It needs
  // an earlier read(), since before that there is no request to ask.
  JVDNutzdatenListe* liste() { return dynamic_cast<JVDNutzdatenListe*>(request->getNutzdaten()); }
  // The level-4 lines of the read itself (the runtime's own lines, "JVD  ...", left out).
  static Lines errors() {
    Lines out;
    // rfind with start position 0 can match at the beginning only, so this is a prefix test: a
    // line that has "JVD  " further inside is still kept.
    for (const auto& line : ::tesk::host::pluginLog().lines())
      if (line.first == 4 && line.second.rfind("JVD  ", 0) != 0) out.push_back(line);
    return out;
  }
  // Turns each report into {phase, done, total}, so a whole sequence can be compared in one
  // expectation. {10, 1, 3} means phase 10 with one of three blocks done.
  static std::vector<std::vector<int32_t>> progress() {
    std::vector<std::vector<int32_t>> out;
    for (const auto& r : ::tesk::host::progressReports()) out.push_back({r.phase, r.done, r.total});
    return out;
  }

  // Empty until the first read().
  std::unique_ptr<::tesk::host::HostVerarbeitungsanfrage> request;
};

TEST_F(TransferReadTest, ThreeGoodBlocks) {
  std::vector<Block> blocks(3);
  // The receiver has blanks and a line break around its number, and the Info elements are spread
  // over two Zusatz elements; both are checked below.
  blocks[0].header =
      "<Empfaenger id=\"L\">  9198\n</Empfaenger><Hersteller><ProduktName>Lohn</ProduktName>"
      "<ProduktVersion>1.0</ProduktVersion></Hersteller><DatenLieferant>Lieferant &amp; Co</DatenLieferant>"
      "<Zusatz><Info>erste</Info><Info>zweite</Info></Zusatz><Zusatz><Info>dritte</Info></Zusatz>";
  blocks[1].ticket = "T2";
  blocks[1].header = "<Empfaenger>9201</Empfaenger>";
  blocks[2].ticket = "T3";
  // doviId and referenzId are reference attributes. They must not disturb the values, and they
  // must not count as values either.
  blocks[2].nutzdaten =
      "<Nutzdaten><Anmeldungssteuern art=\"Tesk\" version=\"2024\" doviId=\"d1\"><Steuerfall><Quivelbogen>"
      "<Kz09 referenzId=\"r\">1</Kz09><Kz83>2</Kz83></Quivelbogen></Steuerfall></Anmeldungssteuern></Nutzdaten>";
  const std::string doc = transfer(blocks);
  ASSERT_EQ(read(doc), 0);
  // Three blocks give four reports: one with nothing done before the first block, then one after
  // each finished block.
  EXPECT_EQ(progress(), (std::vector<std::vector<int32_t>>{{10, 0, 3}, {10, 1, 3}, {10, 2, 3}, {10, 3, 3}}));
  EXPECT_EQ(errors(), Lines());
  // Asserted, not just expected, because the lines below dereference the list.
  ASSERT_NE(liste(), nullptr);
  ASSERT_EQ(liste()->size(), 3u);

  const JVDDaten& a = liste()->at(0);
  // The block index in the path counts from 1, while at() counts from 0: at(0) has
  // Nutzdatenblock[1].
  EXPECT_EQ(a.getBlockPfad(), "/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]");
  EXPECT_EQ(a.getNutzdatenTicket(), "T1");
  EXPECT_EQ(a.getHeaderVersion(), "11");
  EXPECT_EQ(a.getEmpfaengerId(), "L");
  // Header text is not trimmed: the two leading blanks and the line break come through unchanged.
  EXPECT_EQ(a.getEmpfaenger(), "  9198\n");
  EXPECT_EQ(a.getProduktName(), "Lohn");
  EXPECT_EQ(a.getProduktVersion(), "1.0");
  EXPECT_EQ(a.getDatenLieferant(), "Lieferant & Co");
  // The Info texts of both Zusatz elements end up in one flat list in document order; which Zusatz
  // a text came from is not kept.
  EXPECT_EQ(const_cast<JVDDaten&>(a).getZusatzInfo(), (std::vector<std::string>{"erste", "zweite", "dritte"}));
  EXPECT_EQ(a.getNutzdatenArt(), "Tesk");
  EXPECT_EQ(a.getNutzdatenVersion(), "2024");
  // The identifier takes the path without indices and one index per step, here four steps and four
  // ones. The path starts at the payload's root element, not at Nutzdaten.
  EXPECT_EQ(const_cast<JVDDaten&>(a).getWert(
                vemo::jvd2::JVDIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09", {1, 1, 1, 1})),
            "12345");

  const JVDDaten& b = liste()->at(1);
  EXPECT_EQ(b.getBlockPfad(), "/Pellor[1]/DatenTeil[1]/Nutzdatenblock[2]/Nutzdaten[1]");
  // A missing id attribute gives an empty string, not an error.
  EXPECT_EQ(b.getEmpfaengerId(), "");
  EXPECT_EQ(b.getEmpfaenger(), "9201");
  EXPECT_TRUE(const_cast<JVDDaten&>(b).getZusatzInfo().empty());

  const JVDDaten& c = liste()->at(2);
  EXPECT_EQ(c.getBlockPfad(), "/Pellor[1]/DatenTeil[1]/Nutzdatenblock[3]/Nutzdaten[1]");
  // Kz09 and Kz83 make two values; the attributes in this payload add none.
  EXPECT_EQ(c.getWertAnzahl(), 2u);
  EXPECT_TRUE(c.getDoviDaten().isEmpty());  // the plain read keeps no receipt-reference data

  ASSERT_TRUE(request->hatDatenTeilPosition());
  // The range is the content between the DatenTeil tags, so it starts with the first block's start
  // tag.
  const std::string datenTeil(request->datenTeilAnfang(), request->datenTeilLaenge());
  EXPECT_EQ(datenTeil.rfind("<Nutzdatenblock>", 0), 0u);
  // The reported pointer must point into the request's own text, not into a copy made while
  // reading. The offset is searched in doc, which has the same bytes as the request's text.
  EXPECT_EQ(request->datenTeilAnfang(), request->getXml().data() + doc.find("<Nutzdatenblock>"));
}

TEST_F(TransferReadTest, FailuresAndTheirLogLines) {
  // Used near the end of this test, where the block without a version sits between two good ones.
  const std::string ohneVersion =
      "<Nutzdaten><Anmeldungssteuern art=\"Tesk\"><Steuerfall/></Anmeldungssteuern></Nutzdaten>";
  // One failing document with the result code and the level-4 lines it must give. Empty lines mean
  // that the lines are not compared.
  struct Case {
    const char* name;
    std::string doc;
    int32_t code;
    Lines lines;
  };
  Block zwei, leer, ohneNutzdaten, vorfahr, zweiWurzeln;
  // Two complete Nutzdaten elements in one block, to be told apart from two roots inside one
  // Nutzdaten, which zweiWurzeln has.
  zwei.nutzdaten = Block().nutzdaten + Block().nutzdaten;
  leer.nutzdaten = "<Nutzdaten/>";
  ohneNutzdaten.nutzdaten = "";
  // The prefix p is bound on Nutzdaten. The transfer as a whole is well-formed, but the text
  // inside Nutzdaten uses a prefix that it does not declare.
  vorfahr.nutzdaten = "<Nutzdaten xmlns:p=\"urn:p\"><p:Anmeldungssteuern art=\"Tesk\" version=\"2024\"/></Nutzdaten>";
  zweiWurzeln.nutzdaten =
      "<Nutzdaten><Anmeldungssteuern art=\"Tesk\" version=\"2024\"/><Anmeldungssteuern/></Nutzdaten>";
  // The messages count blocks from 1, so the payload missing from the second block is reported for
  // block 2. The malformed document is cut after 200 characters, which falls inside the first
  // block's start tag: the DatenTeil start tag ends at character 191, and nine more follow.
  const Case cases[] = {
      {"no data part",
       "<Pellor><TransferHeader/></Pellor>",
       610301252,
       {{4, "Keinen DatenTeil in den XML-Daten gefunden"}}},
      {"no block",
       "<Pellor><DatenTeil>  </DatenTeil></Pellor>",
       610301006,
       {{4, "Kein Nutzdatenblock in den XML-Daten gefunden"}}},
      {"two payloads",
       transfer({zwei}),
       610301109,
       {{4, "Mehrere Nutzdaten-Elemente innerhalb des 1. Nutzdatenblocks gefunden"}}},
      {"no payload",
       transfer({Block(), ohneNutzdaten}),
       610301006,
       {{4, "Kein Nutzdaten-Element innerhalb des 2. Nutzdatenblock gefunden"}}},
      {"empty payload",
       transfer({leer}),
       610001001,
       {{4, "Laufzeitfehler aufgetreten, Nachricht: Die uebergebenen Nutzdaten duerfen nicht leer sein"}}},
      {"latin-9",
       transfer({Block()}, "encoding=\"ISO-8859-15\""),
       610301006,
       {{4,
         "Fehler beim Lesen der XML-Daten: Falsches Encoding der XML-Daten: \"ISO-8859-15\". Erwartetes "
         "Encoding ist \"UTF-8\""}}},
      {"malformed document", transfer({Block()}).substr(0, 200), 610301006, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::tesk::host::resetFacilities();
    EXPECT_EQ(read(c.doc), c.code);
    // The malformed case has its code checked but not its lines.
    if (!c.lines.empty()) {
      EXPECT_EQ(errors(), c.lines);
    }
    // A failed read must leave no partial list behind, even where an earlier block was good, as in
    // the case without a payload in block 2.
    EXPECT_EQ(request->getNutzdaten(), nullptr);
  }
  // The data part's position is reported before the blocks are looked for.
  read("<Pellor><DatenTeil>  </DatenTeil></Pellor>");
  ASSERT_TRUE(request->hatDatenTeilPosition());
  // The range may be without any block: here it is just the two blanks between the tags.
  EXPECT_EQ(std::string(request->datenTeilAnfang(), request->datenTeilLaenge()), "  ");
  read("<Pellor><TransferHeader/></Pellor>");
  // Without a DatenTeil there is no place to report, so the request must stay without a position.
  EXPECT_FALSE(request->hatDatenTeilPosition());

  // A payload is parsed on its own: a prefix bound only on an ancestor is unbound there.
  for (const Block& b : {vorfahr, zweiWurzeln}) {
    ::tesk::host::resetFacilities();
    EXPECT_EQ(read(transfer({b})), 610301006);
    // Other level-4 lines may come first, so just the last one is checked, and of that the fixed
    // beginning; the rest of the message is left open.
    const Lines e = errors();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.back().second.rfind("XMLException aufgetreten, Nachricht: Fehler beim Parsen des zXMLs: ", 0), 0u)
        << e.back().second;
    EXPECT_EQ(request->getNutzdaten(), nullptr);
  }

  // The second of three blocks without a version: no list, progress up to the second block.
  ::tesk::host::resetFacilities();
  // The good blocks around the bad one show that one failing block fails the whole read.
  std::vector<Block> drei(3);
  drei[1].nutzdaten = ohneVersion;
  EXPECT_EQ(read(transfer(drei)), 610301006);
  // First comes a line with the number of errors, then a line with the code and text of the error.
  EXPECT_EQ(errors(), (Lines{{4, "Das Einlesen durch den JVD-Reader hat 1 Fehler geliefert: "},
                             {4,
                              "Einlesefehler: Code VersionNotSet; Text \"The version information for the model "
                              "is not set.\""}}));
  // The failed block is not reported as done: the sequence stops at 1 of 3, and the third block
  // adds nothing.
  EXPECT_EQ(progress(), (std::vector<std::vector<int32_t>>{{10, 0, 3}, {10, 1, 3}}));
  EXPECT_EQ(request->getNutzdaten(), nullptr);
}

// Pins the order, levels and nesting of the trace lines for one block: the payload's scope at
// level 1 lies inside the scope of the whole read at level 2.
TEST_F(TransferReadTest, ScopeAndStepLines) {
  ASSERT_EQ(read(transfer({Block()})), 0);
  Lines lines = ::tesk::host::pluginLog().lines();
  const Lines expected = {
      {2, "{{ Einstieg >>vemo::jvd2::readNutzdaten<<"},
      {2, "Lese DatenTeil..."},
      {2, "Lese mit JVD-XML Reader"},
      {1, "{{ Einstieg >>vemo::jvd2::readXml<<"},
      {1, "nutzdatenIdx=1"},
      {1, "Beginne einlesen XML..."},
      {1, "Ende einlesen XML."},
      {1, "}} Ausstieg >>vemo::jvd2::readXml<<"},
      {2, "}} Ausstieg >>vemo::jvd2::readNutzdaten<<"},
  };
  // The runtime's own lines ("JVD  ...") may come between.
  Lines own;
  // The entry and exit lines of the vemo::tesk scopes around the read are dropped too, so what
  // remains are the lines of the vemo::jvd2 functions in their order.
  for (const auto& line : lines)
    if (line.second.rfind("JVD  ", 0) != 0 && line.second.rfind("{{ Einstieg >>vemo::tesk", 0) != 0 &&
        line.second.rfind("}} Ausstieg >>vemo::tesk", 0) != 0)
      own.push_back(line);
  EXPECT_EQ(own, expected);
}

// The lines of the one block's payload read, from its entry line to its exit line.
Lines readXmlLines() {
  // Gives the part of the log that a read of a whole transfer and a direct call of readXml have in
  // common, so the two can be compared. With several blocks the sections would simply be joined.
  Lines out;
  bool inside = false;
  for (const auto& line : ::tesk::host::pluginLog().lines()) {
    // The flag is set before the line is stored and cleared after it, so both marker lines belong
    // to the result.
    if (line.second == "{{ Einstieg >>vemo::jvd2::readXml<<") inside = true;
    if (inside) out.push_back(line);
    if (line.second == "}} Ausstieg >>vemo::jvd2::readXml<<") inside = false;
  }
  return out;
}

// Payloads at the edges of what the transfer's own parse can stand for.
std::vector<std::string> besondereNutzdaten() {
  // Just the root's start tag. inhalt brings the matching end tag, so the two must be used
  // together or inhalt put after another start tag of the same name.
  const std::string wurzel = "<Anmeldungssteuern xmlns=\"urn:n\" art=\"Tesk\" version=\"2024\">";
  // Covers a resolved reference (1&2), text joined with a CDATA section (5<6>) and a repeated
  // element (Kz42 twice).
  const std::string inhalt =
      "<Steuerfall><Quivelbogen><Kz09>1&amp;2</Kz09><Kz42>5<![CDATA[<6>]]></Kz42>"
      "<Kz42>7</Kz42></Quivelbogen></Steuerfall></Anmeldungssteuern>";
  // The cases vary what stands around the root (white space, comments, a processing instruction,
  // character references, CDATA, a byte-order mark, a second root), then its attributes and
  // prefixes, a missing version, a name of 1100 characters, a nested Nutzdaten, a four-byte
  // character and a payload of blanks alone. Some of these need not be readable; the tests compare
  // outcomes and do not assume success.
  return {
      "<Anmeldungssteuern version=\"2024\"><Eigen>9</Eigen></Anmeldungssteuern><!-- nachher -->",
      "\n  " + wurzel + inhalt + "\n",
      "<!-- vorher -->" + wurzel + inhalt,
      "<?pi x?>" + wurzel + inhalt,
      wurzel + inhalt + "&#32;",
      "&#10;" + wurzel + inhalt,
      wurzel + inhalt + "<Zweite/>",
      "<![CDATA[ ]]>" + wurzel + inhalt,
      "\xEF\xBB\xBF" + wurzel + inhalt,
      std::string("<Anmeldungssteuern xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ") +
          "xsi:schemaLocation=\"a\" version=\"2024\">" + inhalt,
      "<Anmeldungssteuern version=\"2024\" aus:attr=\"1\">" + inhalt,
      "<aus:Anmeldungssteuern version=\"2024\"><Kz09>1</Kz09></aus:Anmeldungssteuern>",
      "<Anmeldungssteuern art=\"Tesk\">" + inhalt,
      "<Anmeldungssteuern version=\"2024\" fremd=\"x\"><Kz09 alias=\"a\" weiter=\"b\">1</Kz09></Anmeldungssteuern>",
      "<Anmeldungssteuern version=\"2024\"><Anhaenge version=\"2\"><Anhang><Name>n</Name></Anhang></Anhaenge>"
      "<Kz09 xmlns=\"\">3</Kz09></Anmeldungssteuern>",
      "<Anmeldungssteuern version=\"2024\"><" + std::string(1100, 'L') + ">1</" + std::string(1100, 'L') +
          "></Anmeldungssteuern>",
      "<Anmeldungssteuern version=\"2024\"><Nutzdaten><Kz09>1</Kz09></Nutzdaten><Kz09>\xF0\x9F\x98\x80</Kz09>"
      "</Anmeldungssteuern>",
      "  ",
  };
}

// The transfer's read takes the payloads from its own parse where that gives what reading the
// payload's text gives; every payload here must end up as reading the text alone ends up: the
// same values, control texts, result code and log lines, also with the debug switch on.
TEST_F(TransferReadTest, PayloadsReadAsTheirTextsAlone) {
  const std::vector<std::string> payloads = besondereNutzdaten();
  for (const bool debug : {false, true}) {
    for (const std::string& payload : payloads) {
      SCOPED_TRACE(payload + (debug ? " (debug)" : ""));
      ::tesk::host::resetFacilities();
      // Set after the reset here and again before the second read, so both reads run under the
      // same setting.
      if (debug) ::tesk::host::setSetting(vemo::jvd2::JvdLoggerAdapter::kDebugSchalter, "true");
      Block block;
      block.nutzdaten = "<Nutzdaten>" + payload + "</Nutzdaten>";
      // The outer element declares a prefix that the payload's text alone does not know.
      std::string doc = transfer({block});
      // The 8 is the length of the searched text including its blank, so the start tag keeps its
      // other attributes. It needs that text in the document, since replace throws when given the
      // position of a failed search.
      doc.replace(doc.find("<Pellor "), 8, "<Pellor xmlns:aus=\"urn:aus\" ");
      const int32_t code = read(doc);
      // Taken before the next reset, because the second read writes its lines to the same log.
      const Lines lines = readXmlLines();

      ::tesk::host::resetFacilities();
      if (debug) ::tesk::host::setSetting(vemo::jvd2::JvdLoggerAdapter::kDebugSchalter, "true");
      ::tesk::host::HostKontext host;
      const std::unique_ptr<pellorrules_49_0::IXMLReader> reader(vemo::jvd2::createZXMLReader());
      // Built with the same path as the transfer's first block, so both sides describe the same
      // place.
      JVDDaten allein("/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]");
      // Block number 1 matches the transfer's one block. The number appears in the log as
      // nutzdatenIdx=1, so another value would make the lines differ.
      const int32_t codeAllein =
          vemo::jvd2::readXml(&host, payload.data(), payload.size(), 1, reader.get(), "", allein, false);
      EXPECT_EQ(code, codeAllein);
      EXPECT_EQ(lines, readXmlLines());
      // After a failure there is no list to compare; that both sides failed alike has been checked
      // by now.
      if (code != 0) continue;
      ASSERT_NE(liste(), nullptr);
      // Still the result of the transfer read: the direct readXml call filled allein and left the
      // fixture's request alone.
      JVDDaten& gelesen = liste()->at(0);
      EXPECT_EQ(gelesen.getWerte(), allein.getWerte());
      EXPECT_EQ(gelesen.getNutzdatenVersion(), allein.getNutzdatenVersion());
      EXPECT_EQ(gelesen.getNutzdatenArt(), allein.getNutzdatenArt());
      EXPECT_EQ(gelesen.getAnhaengeVersion(), allein.getAnhaengeVersion());
    }
  }
}

// Payloads taken from the transfer's parse and payloads read from their texts follow one another in
// one transfer: each block holds what its own text gives, nothing of the payload before it.
TEST_F(TransferReadTest, BlocksOfOneTransferReadAsTheirTextsAlone) {
  ::tesk::host::HostKontext host;
  // One reader serves all the direct reads here, so these too run one after another on the same
  // object.
  const std::unique_ptr<pellorrules_49_0::IXMLReader> reader(vemo::jvd2::createZXMLReader());
  std::vector<Block> blocks;
  std::vector<JVDDaten::Werte> erwartet;
  for (const std::string& payload : besondereNutzdaten()) {
    JVDDaten allein;
    // Payloads that fail on their own are left out, since one failing block would make the whole
    // transfer fail. blocks and erwartet grow together, so index i means the same payload in both.
    if (vemo::jvd2::readXml(&host, payload.data(), payload.size(), 1, reader.get(), "", allein, false) != 0) continue;
    Block block;
    block.nutzdaten = "<Nutzdaten>" + payload + "</Nutzdaten>";
    blocks.push_back(block);
    erwartet.push_back(allein.getWerte());
  }
  // Keeps the test from passing on few or no blocks if most of the payloads stopped being
  // readable.
  ASSERT_GT(blocks.size(), 5u);
  std::string doc = transfer(blocks);
  doc.replace(doc.find("<Pellor "), 8, "<Pellor xmlns:aus=\"urn:aus\" ");
  ASSERT_EQ(read(doc), 0);
  ASSERT_NE(liste(), nullptr);
  ASSERT_EQ(liste()->size(), erwartet.size());
  for (std::size_t i = 0; i < erwartet.size(); ++i) EXPECT_EQ(liste()->at(i).getWerte(), erwartet[i]) << i;
}

// A request that claims a document of 5 GiB: it must be refused before anything is read.
class GrosseAnfrage : public vemo::plugin2::iface::IProcessingRequest {
 public:
  // The view claims 5 * 2^30 = 5368709120 bytes over a literal of nine characters. This is valid
  // just as long as nobody reads past the literal, so the length must be checked before the
  // content is touched. The shift is done in std::size_t because 5 << 30 does not fit a 32-bit
  // int.
  std::string_view getXml() const override { return std::string_view(text_, std::size_t{5} << 30); }
  vemo::plugin2::iface::IControlData* getControlData() override { return nullptr; }
  vemo::plugin2::iface::INutzdaten* getNutzdaten() override { return nullptr; }
  // Takes ownership and frees the object at once, since this request keeps no result.
  void setNutzdaten(vemo::plugin2::iface::INutzdaten* n) override { delete n; }
  void setDatenTeilPosition(const char*, uint32_t) override { positionGesetzt = true; }
  // Lets the test see that the read gave up before it looked for the data part.
  bool positionGesetzt = false;

 private:
  const char* text_ = "<Pellor/>";
};

// Calls readNutzdaten without the service, to reach arguments that the fixture's read() does not
// offer: a null reader, the declaration variant and a request of another type.
TEST_F(TransferReadTest, DirectCallsOfTheReader) {
  GrosseAnfrage gross;
  ::tesk::host::HostKontext host;
  const std::unique_ptr<pellorrules_49_0::IXMLReader> reader(vemo::jvd2::createZXMLReader());
  // 5368709120 is above the limit of 4294967295, the largest 32-bit unsigned value; the position
  // callback also takes its length as uint32_t.
  EXPECT_EQ(vemo::jvd2::readNutzdaten(&host, gross, "", reader.get(), false), 610301006);
  EXPECT_FALSE(gross.positionGesetzt);
  EXPECT_EQ(errors(), (Lines{{4,
                              "Fehler beim Lesen der XML-Daten: Das Dokument ist mit 5368709120 Bytes zu gross, "
                              "erlaubt sind hoechstens 4294967295 Bytes"}}));

  ::tesk::host::resetFacilities();
  ::tesk::host::HostVerarbeitungsanfrage anfrage(transfer({Block(), Block()}));
  // A missing reader has a code of its own, different from that of unreadable XML.
  EXPECT_EQ(vemo::jvd2::readNutzdaten(&host, anfrage, "", nullptr, false), 610301001);
  EXPECT_EQ(errors(), (Lines{{4, "Kein JVD-Reader vorhanden"}}));
  // The first report has gone out by then, with the total of 2: the blocks are counted before the
  // missing reader is noticed.
  EXPECT_EQ(progress(), (std::vector<std::vector<int32_t>>{{10, 0, 2}}));

  // The declaration variant builds JVDZErklDaten blocks.
  EXPECT_EQ(vemo::jvd2::readNutzdaten(&host, anfrage, "", reader.get(), true), 0);
  // The same request is used again after the failed call, so a failure must not spoil it for a
  // later read.
  auto* liste = dynamic_cast<JVDNutzdatenListe*>(anfrage.getNutzdaten());
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(liste->size(), 2u);
  // The second block is checked for its dynamic type, as the list hands its blocks out by their
  // base type.
  EXPECT_NE(dynamic_cast<vemo::jvd2::JVDZErklDaten*>(&liste->at(1)), nullptr);
  // Unlike the plain read, the declaration variant leaves the block path empty.
  EXPECT_EQ(liste->at(1).getBlockPfad(), "");

  // The module never starts the XML parser library: with the library down the read fails cleanly.
  xercesc::XMLPlatformUtils::Terminate();
  tesk::host::resetFacilities();
  // Fails with the code for unreadable XML and a log line, instead of an exception that would
  // leave the function.
  EXPECT_EQ(vemo::jvd2::readNutzdaten(&host, anfrage, "", reader.get(), false), 610301006);
  EXPECT_EQ(errors(), (Lines{{4,
                              "Fehler beim Lesen der XML-Daten: Fehler beim Einlesen der XML-Daten: die "
                              "XML-Bibliothek ist nicht gestartet"}}));
  // Balances the Terminate call above. Without it, later reads in this process would find the
  // library down.
  xercesc::XMLPlatformUtils::Initialize();

  // Without the progress facility the read goes on all the same.
  const std::size_t berichte = progress().size();
  ::tesk::host::setFacilityEnabled(vemo::plugin2::iface::kFacilityProgressReporter, false);
  // The number of reports was taken before the facility was switched off and must be unchanged
  // after a successful read.
  EXPECT_EQ(vemo::jvd2::readNutzdaten(&host, anfrage, "", reader.get(), false), 0);
  EXPECT_EQ(progress().size(), berichte);
}

// A request that fails while the read hands it the data part's position.
class FailingRequest : public ::tesk::host::HostVerarbeitungsanfrage {
 public:
  // standardError chooses what is thrown: true gives a std::runtime_error, false a plain int.
  FailingRequest(std::string document, bool standardError)
      : HostVerarbeitungsanfrage(std::move(document)), standardError_(standardError) {}
  void setDatenTeilPosition(const char*, uint32_t) override {
    if (standardError_) throw std::runtime_error("Position nicht speicherbar");
    // An int is not a std::exception, so a handler for that type does not catch it; the read
    // operation needs a catch-all as well.
    throw 42;
  }

 private:
  bool standardError_;
};

// What the reading itself does not answer never leaves the read operation: it becomes 610001001
// with a log line naming the failure.
TEST_F(TransferReadTest, AnyOtherFailureOfTheReadIsARuntimeError) {
  for (const bool standardError : {true, false}) {
    ::tesk::host::pluginLog().clear();
    // The fixture's read() builds its own kind of request, so the service is set up by hand here
    // with the same arguments.
    FailingRequest failing(transfer({Block()}), standardError);
    vemo::tesk::TeskDataProcessingService service(vemo::jvd2::getValidatorInstance(), vemo::tesk::PrintTemplate{},
                                                  vemo::jvd2::servicePropertyList(),
                                                  std::make_unique<::tesk::host::HostKontext>());
    EXPECT_EQ(service.read(failing, 0), 610001001);
    // The text of a std::exception goes into the message; for anything else a fixed text takes its
    // place.
    EXPECT_EQ(errors(), (Lines{{4, standardError ? "Laufzeitfehler aufgetreten, Nachricht: Position nicht speicherbar"
                                                 : "Laufzeitfehler aufgetreten, Nachricht: unbekannte Ausnahme"}}));
    EXPECT_EQ(failing.getNutzdaten(), nullptr);
  }
}

// A UTF-8 byte-order mark before the document is read over: the blocks, their payloads and the
// data part's position are those of the document without it, and a declared encoding other than
// UTF-8 is refused as before.
TEST_F(TransferReadTest, Utf8ByteOrderMarkBeforeTheDocument) {
  const std::string bom = "\xEF\xBB\xBF";
  std::vector<Block> blocks(2);
  blocks[1].ticket = "T2";
  // An empty declaration gives a document that names no encoding, which must read as UTF-8 just
  // like the one that names it.
  for (const std::string& decl : {std::string("encoding=\"UTF-8\""), std::string()}) {
    SCOPED_TRACE(decl);
    ::tesk::host::resetFacilities();
    const std::string doc = bom + transfer(blocks, decl);
    ASSERT_EQ(read(doc), 0);
    EXPECT_EQ(errors(), Lines());
    ASSERT_NE(liste(), nullptr);
    ASSERT_EQ(liste()->size(), 2u);
    EXPECT_EQ(liste()->at(1).getNutzdatenTicket(), "T2");
    EXPECT_EQ(liste()->at(1).getWert(
                  vemo::jvd2::JVDIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09", {1, 1, 1, 1})),
              "12345");
    ASSERT_TRUE(request->hatDatenTeilPosition());
    // doc begins with the mark, so the offset found includes its three bytes: positions count from
    // the start of the request's text, not from the first character after the mark.
    EXPECT_EQ(request->datenTeilAnfang(), request->getXml().data() + doc.find("<Nutzdatenblock>"));
  }
  ::tesk::host::resetFacilities();
  // The mark does not override the declaration: the result is the same refusal as for a document
  // without the mark.
  EXPECT_EQ(read(bom + transfer(blocks, "encoding=\"ISO-8859-15\"")), 610301006);
  EXPECT_EQ(errors(), (Lines{{4,
                              "Fehler beim Lesen der XML-Daten: Falsches Encoding der XML-Daten: \"ISO-8859-15\". "
                              "Erwartetes Encoding ist \"UTF-8\""}}));
}

// Header values as written and with markup: a comment is left out, a CDATA section gives its
// text, references are resolved; an empty element gives the empty value.
TEST_F(TransferReadTest, HeaderValuesWithMarkupAreTheirText) {
  std::vector<Block> blocks(2);
  // The comment splits the text into two pieces that must be joined again to T1.
  blocks[0].ticket = "T<!-- x -->1";
  // Expected results: the id becomes a<b, the receiver 91<98> with the CDATA text taken literally,
  // and the version 1.0, since &#x31; is the digit 1.
  blocks[0].header =
      "<Empfaenger id=\"a&lt;b\">91<![CDATA[<98>]]></Empfaenger><Hersteller><ProduktName></ProduktName>"
      "<ProduktVersion>&#x31;.0</ProduktVersion></Hersteller><DatenLieferant>Lief<!-- & -->erant</DatenLieferant>";
  blocks[1].ticket = "T2";
  // A plain header after the odd one, without Hersteller: its product name must be empty and not
  // left over from the block before.
  blocks[1].header = "<Empfaenger id=\"F\">9198</Empfaenger><DatenLieferant>Lieferant</DatenLieferant>";
  ASSERT_EQ(read(transfer(blocks)), 0);
  EXPECT_EQ(errors(), Lines());
  ASSERT_NE(liste(), nullptr);
  ASSERT_EQ(liste()->size(), 2u);
  const JVDDaten& a = liste()->at(0);
  EXPECT_EQ(a.getNutzdatenTicket(), "T1");
  EXPECT_EQ(a.getEmpfaengerId(), "a<b");
  EXPECT_EQ(a.getEmpfaenger(), "91<98>");
  EXPECT_EQ(a.getProduktName(), "");
  EXPECT_EQ(a.getProduktVersion(), "1.0");
  EXPECT_EQ(a.getDatenLieferant(), "Lieferant");
  const JVDDaten& b = liste()->at(1);
  EXPECT_EQ(b.getNutzdatenTicket(), "T2");
  EXPECT_EQ(b.getEmpfaengerId(), "F");
  EXPECT_EQ(b.getEmpfaenger(), "9198");
  EXPECT_EQ(b.getProduktName(), "");
  EXPECT_EQ(b.getDatenLieferant(), "Lieferant");
}

// The payload reader behind an interface of its own: the read then takes every block's header
// and payload from the whole block query over the text, as it does for any other reader.
class UmwegLeser : public pellorrules_49_0::IXMLReader {
 public:
  // Keeps a reference and no copy, so the wrapped reader must outlive this object.
  explicit UmwegLeser(const pellorrules_49_0::IXMLReader& leser) : leser_(leser) {}
  void read(const std::string& payload, const pellorrules_49_0::ZXMLReadTargets& targets,
            pellorrules_49_0::ILogger* logger, pellorrules_49_0::ZXMLErrorList& errors) const override {
    // Passes everything on unchanged, so payload results are equal and a difference between the
    // two ways can come from the transfer read alone.
    leser_.read(payload, targets, logger, errors);
  }

 private:
  const pellorrules_49_0::IXMLReader& leser_;
};

// What a read tells: its code, every log line, the progress, the data part's place and each
// block's header values, payload path and number of values.
struct Gelesen {
  int32_t code = 0;
  Lines lines;
  std::vector<std::vector<int32_t>> progress;
  // Offset of the data part in the request's text; -1 means that no position was reported, which
  // differs from an offset of 0.
  long datenTeil = -1;
  std::size_t datenTeilLaenge = 0;
  // One list of strings per block in the fixed order that lies writes; empty when the read gave no
  // list.
  std::vector<std::vector<std::string>> bloecke;
};

// Headers read from the parse's events (or, where the events leave a doubt, by the block query
// once more) against headers read by the block query alone: the same values, codes, messages,
// progress and ranges, for plain headers and for every odd form a header may take.
TEST_F(TransferReadTest, HeadersFromTheEventsAreThoseOfTheBlockQuery) {
  // The cases below cut this text by length: the start tag has 11 characters and the end tag 12,
  // so substr(11, size - 23) is the content alone, and substr(11) drops just the start tag to put
  // something before the content. A change of these tags needs other numbers there.
  const std::string nutzdaten = Block().nutzdaten;
  // The default namespace and the prefix p differ, so prefixed elements have the same local names
  // as the plain ones but another namespace.
  const std::string pellor = "<Pellor xmlns=\"urn:pellor\" xmlns:p=\"urn:p\"><TransferHeader version=\"11\"/>";
  // kopf replaces whatever stands before the root: the XML declaration by default, or nothing, or
  // blanks.
  const auto dokument = [&](const std::string& bloecke, const std::string& kopf = "<?xml version=\"1.0\"?>") {
    return kopf + pellor + "<DatenTeil>" + bloecke + "</DatenTeil></Pellor>";
  };
  const auto block = [&](const std::string& header) {
    return "<Nutzdatenblock>" + header + nutzdaten + "</Nutzdatenblock>";
  };
  // A header with all the values that are compared, used where the structure around it is what
  // matters.
  const std::string voll =
      "<NutzdatenHeader version=\"11\"><NutzdatenTicket>T1</NutzdatenTicket><Empfaenger id=\"F\">9198</Empfaenger>"
      "<Hersteller><ProduktName>Lohn</ProduktName><ProduktVersion>1.0</ProduktVersion></Hersteller>"
      "<DatenLieferant>Lieferant</DatenLieferant><Zusatz><Info>a</Info><Info>b</Info></Zusatz></NutzdatenHeader>";
  // The name of each case goes into the failure message. The order matters: entries 1 and 5 are
  // picked by index after the loop. The last entry cuts 20 of the 21 characters of the two closing
  // tags, so the document ends in a lone < after a complete block.
  const std::vector<std::pair<const char*, std::string>> faelle = {
      {"plain", dokument(block(voll) + block(voll) + "\n  " + block(voll))},
      {"markup, comments, CDATA, references, PIs in values",
       dokument(block("<NutzdatenHeader version=\"1&#x31;\"><NutzdatenTicket>T<!-- x -->1<?pi a?></NutzdatenTicket>"
                      "<Empfaenger id=\"a&lt;b&amp;c\">91<![CDATA[<9&amp;8>]]><b>x</b></Empfaenger><Hersteller>"
                      "<ProduktName><x/>N</ProduktName><ProduktVersion>&#x20AC;</ProduktVersion></Hersteller>"
                      "<DatenLieferant>L<!-- & -->&apos;</DatenLieferant>"
                      "<Zusatz><Info>1<!-- k --></Info><Info>&lt;<![CDATA[&]]></Info></Zusatz></NutzdatenHeader>"))},
      {"attributes as written",
       dokument(block("<NutzdatenHeader  a=\"v\"\n version = '1>2' ><Empfaenger\tid='\"'/></NutzdatenHeader>") +
                block("<NutzdatenHeader version=\"\" x=\"version\"><Empfaenger xid=\"1\" id=\"a\tb\"/>"
                      "</NutzdatenHeader>"))},
      {"empty elements",
       dokument(block("<NutzdatenHeader><NutzdatenTicket/><Empfaenger id=\"E\"/><Hersteller/><Zusatz><Info/></Zusatz>"
                      "</NutzdatenHeader>"))},
      {"prefixed and namespaced elements",
       dokument("<p:Nutzdatenblock><p:NutzdatenHeader version=\"11\"><p:NutzdatenTicket>T</p:NutzdatenTicket>"
                "<Empfaenger xmlns=\"urn:e\" id=\"i\">E</Empfaenger><p:Hersteller><ProduktName>P</ProduktName>"
                "</p:Hersteller></p:NutzdatenHeader><p:Nutzdaten>" +
                nutzdaten.substr(11, nutzdaten.size() - 23) + "</p:Nutzdaten></p:Nutzdatenblock>")},
      {"first of a name and the paths' depths",
       dokument(block("<NutzdatenHeader><NutzdatenTicket>T1<NutzdatenTicket>T0</NutzdatenTicket></NutzdatenTicket>"
                      "<NutzdatenTicket>T2</NutzdatenTicket><Empfaenger>E1</Empfaenger><Empfaenger id=\"2\">E2"
                      "</Empfaenger><Hersteller><x><ProduktName>tief</ProduktName></x><ProduktVersion>V1"
                      "</ProduktVersion><ProduktVersion>V2</ProduktVersion></Hersteller><Hersteller><ProduktName>"
                      "zweiter</ProduktName></Hersteller><Info>ohne Zusatz</Info><Zusatz><x><Info>tief</Info></x>"
                      "</Zusatz><DatenLieferant>D1</DatenLieferant><Zusatz><Info>z</Info></Zusatz><DatenLieferant>"
                      "D2</DatenLieferant></NutzdatenHeader>"))},
      {"header after the payload, none, and one inside the payload",
       dokument("<Nutzdatenblock>" + nutzdaten + voll + "</Nutzdatenblock>" + block("") +
                "<Nutzdatenblock><Nutzdaten><NutzdatenHeader version=\"9\"/>" + nutzdaten.substr(11) +
                "</Nutzdatenblock>")},
      {"headers outside the blocks", "<?xml version=\"1.0\"?><Pellor><NutzdatenHeader version=\"1\"/><DatenTeil>" +
                                         block(voll) + "<x>" + block(voll) + "</x></DatenTeil><DatenTeil>" +
                                         block(voll) + "</DatenTeil></Pellor>"},
      {"a second header", dokument(block(voll + "<NutzdatenHeader version=\"2\"/>") + block(voll))},
      {"a prefixed attribute", dokument(block("<NutzdatenHeader p:version=\"12\" version=\"11\"/>") + block(voll))},
      {"a prefixed id", dokument(block("<NutzdatenHeader><Empfaenger p:id=\"1\" id=\"2\"/></NutzdatenHeader>"))},
      {"a declaration on the header",
       dokument(block("<NutzdatenHeader xmlns:q=\"urn:q\" version=\"3\"><q:NutzdatenTicket>Q</q:NutzdatenTicket>"
                      "</NutzdatenHeader>"))},
      {"no XML declaration", dokument(block(voll) + block(voll), "")},
      {"a declaration after white space", dokument(block(voll), "  ")},
      {"a byte-order mark", "\xEF\xBB\xBF" + dokument(block(voll))},
      {"two payloads", dokument(block(voll) + block(voll + nutzdaten))},
      {"no payload", dokument(block(voll) + "<Nutzdatenblock>" + voll + "</Nutzdatenblock>")},
      {"no block", dokument("")},
      {"no data part", "<?xml version=\"1.0\"?><Pellor><Nutzdatenblock>" + voll + "</Nutzdatenblock></Pellor>"},
      {"malformed after a block", dokument(block(voll)).substr(0, dokument(block(voll)).size() - 20)},
  };

  const std::unique_ptr<pellorrules_49_0::IXMLReader> zxml(vemo::jvd2::createZXMLReader());
  // Both ways share one payload reader; the wrapper differs from it just in its type.
  const UmwegLeser umweg(*zxml);
  // Runs one read on a fresh log and a fresh request and copies out what can be seen of it, since
  // request and list end with the call.
  const auto lies = [&](const std::string& doc, const pellorrules_49_0::IXMLReader& leser) {
    ::tesk::host::resetFacilities();
    ::tesk::host::HostKontext host;
    ::tesk::host::HostVerarbeitungsanfrage anfrage(doc);
    Gelesen g;
    g.code = vemo::jvd2::readNutzdaten(&host, anfrage, "", &leser, false);
    g.lines = ::tesk::host::pluginLog().lines();
    g.progress = progress();
    if (anfrage.hatDatenTeilPosition()) {
      // Stored as an offset because the two reads compared have requests of their own, whose text
      // lies at different addresses.
      g.datenTeil = anfrage.datenTeilAnfang() - anfrage.getXml().data();
      g.datenTeilLaenge = anfrage.datenTeilLaenge();
    }
    // The cast gives null for a failed read, so bloecke stays empty and the failure shows in code
    // and lines.
    if (auto* liste = dynamic_cast<JVDNutzdatenListe*>(anfrage.getNutzdaten())) {
      for (std::size_t i = 0; i < liste->size(); ++i) {
        JVDDaten& b = liste->at(i);
        // Nine fixed entries: the seven header values, then the payload path and the number of
        // values.
        std::vector<std::string> werte = {b.getHeaderVersion(), b.getNutzdatenTicket(),  b.getEmpfaenger(),
                                          b.getEmpfaengerId(),  b.getProduktName(),      b.getProduktVersion(),
                                          b.getDatenLieferant(), b.getBlockPfad(),       std::to_string(b.getWertAnzahl())};
        // The number of Info entries varies, so they come last, and the prefix sets them apart
        // from the fixed entries.
        for (const std::string& info : b.getZusatzInfo()) werte.push_back("Info " + info);
        g.bloecke.push_back(werte);
      }
    }
    return g;
  };
  for (const auto& [name, doc] : faelle) {
    SCOPED_TRACE(name);
    // The two results should be equal even where the read fails, so the cases need no expected
    // values of their own.
    const Gelesen ereignisse = lies(doc, *zxml);
    const Gelesen abfrage = lies(doc, umweg);
    EXPECT_EQ(ereignisse.code, abfrage.code);
    EXPECT_EQ(ereignisse.lines, abfrage.lines);
    EXPECT_EQ(ereignisse.progress, abfrage.progress);
    EXPECT_EQ(ereignisse.datenTeil, abfrage.datenTeil);
    EXPECT_EQ(ereignisse.datenTeilLaenge, abfrage.datenTeilLaenge);
    EXPECT_EQ(ereignisse.bloecke, abfrage.bloecke);
  }

  // The odd values as the block query gives them.
  const Gelesen g = lies(faelle[1].second, *zxml);
  ASSERT_EQ(g.code, 0);
  ASSERT_EQ(g.bloecke.size(), 1u);
  // Child elements and processing instructions stay in a value as markup. A comment is dropped
  // from the ticket and the supplier but kept in an Info text. &#x20AC; becomes its three UTF-8
  // bytes.
  EXPECT_EQ(g.bloecke[0], (std::vector<std::string>{"11", "T1<?pi a?>", "91<9&amp;8><b>x</b>", "a<b&c", "<x/>N",
                                                    "\xE2\x82\xAC", "L'",
                                                    "/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]", "1",
                                                    "Info 1<!-- k -->", "Info <&"}));
  const Gelesen tief = lies(faelle[5].second, *zxml);
  ASSERT_EQ(tief.bloecke.size(), 1u);
  // The first element of a name counts, even when it lacks something: E1 has no id, so the id is
  // empty although the second receiver has one. Likewise the product name is empty: the first
  // Hersteller has it just one level too deep, and the second is not asked. Of the three Info
  // texts z alone counts, the one directly inside a Zusatz.
  EXPECT_EQ(tief.bloecke[0], (std::vector<std::string>{"", "T1<NutzdatenTicket>T0</NutzdatenTicket>", "E1", "", "",
                                                       "V1", "D1",
                                                       "/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]", "1",
                                                       "Info z"}));
}

}  // namespace
