// The per-block steps before and after validation, on blocks built here.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "PluginTestHost.h"
#include "plugin/JVDGepackteWerte.h"
#include "plugin/PluginEntry.h"
#include "plugin/steps/BlockChecks.h"
#include "plugin/steps/MetaLookup.h"
#include "plugin/steps/ReceiverSteps.h"

namespace vemo::jvd2 {
namespace {

class BlockStepsTest : public plugin_test::PluginTest {
 protected:
  int32_t run(INutzdatenProcessingStep& step) { return step.run(*request_.getControlData(), *block_, context_, &sink_); }
  std::vector<std::string> sinkLines() const {
    std::vector<std::string> lines;
    for (const auto& e : sink_.eintraege()) lines.push_back(::tesk::host::eintragZeile(e));
    return lines;
  }

  ::tesk::host::HostVerarbeitungsanfrage request_{"<Pellor/>"};
  std::unique_ptr<JVDDaten> block_ = block("T1");
};

TEST_F(BlockStepsTest, ReservedHeaderInformation) {
  CheckNdhZusatzInfo step;
  EXPECT_EQ(run(step), kRcOk);
  for (const char* ok : {"#", " #!x", "Monat 01"}) block_->addZusatzInfo(ok);
  EXPECT_EQ(run(step), kRcOk);
  block_->addZusatzInfo("#!");
  EXPECT_EQ(run(step), kRcUnlesbaresDokument);
  EXPECT_EQ(logAt(4), std::vector<std::string>{"In einem NutzdatenHeader beginnt der Inhalt eines Zusatz/Info-Elements "
                                                "mit der Zeichenfolge \"#!\"."});
}

// One step serves every block of a transfer: what the metadata say of a name counts for each
// block anew, in the block's own order of fields.
TEST_F(BlockStepsTest, InsertedAndUnknownFieldsInEveryBlock) {
  CheckEingefuegtKennzeichen step(*getValidatorInstance().getMeta());
  const std::string unbekannt =
      "Unbekanntes Feld \"/Anmeldungssteuern/Steuerfall/Unbekannt\" - Meta-Informationen "
      "nicht gefunden, evtl. ist der XML-Datensatz nicht korrekt aufgebaut.";
  const std::string eingefuegt =
      "Nutzdaten enthalten das Feld \"/Anmeldungssteuern/QTP/Transferaufgabe\" mit dem "
      "Eingefuegt-Kennzeichen \"J\" oder \"P\"";
  block_->addWert(field("/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr"), "2024");
  EXPECT_EQ(run(step), kRcOk);
  block_->addWert(field("/Anmeldungssteuern/Steuerfall/Unbekannt"), "1");
  for (int round = 0; round < 2; ++round) EXPECT_EQ(run(step), kRcOk);
  block_->addWert(field("/Anmeldungssteuern/QTP/Transferaufgabe"), "1");
  for (int round = 0; round < 2; ++round) EXPECT_EQ(run(step), kRcEingefuegtKennzeichen);
  EXPECT_EQ(logAt(3), std::vector<std::string>(4, unbekannt));
  EXPECT_EQ(logAt(4), std::vector<std::string>(2, eingefuegt));
  block_ = block("T2");
  EXPECT_EQ(run(step), kRcOk);
  EXPECT_EQ(logAt(3).size(), 4u);
}

// Walks over blocks whose names come in the same order, shifted, swapped or changed at one
// position: every answer is that of its name, and each name is looked up once.
TEST(NamensGedaechtnis, AnswersByNameWhateverThePosition) {
  NamensGedaechtnis<int> gedaechtnis;
  std::map<std::string, int> gefragt;
  const auto antwort = [&](std::size_t position, const std::string& name) {
    return gedaechtnis.antwort(position, name, [&] {
      ++gefragt[name];
      return static_cast<int>(name.size());
    });
  };
  const std::vector<std::vector<std::string>> bloecke = {
      {"/a", "/a/bb", "/a/ccc"},
      {"/a", "/a/bb", "/a/ccc"},
      {"/a/bb", "/a", "/a/ccc"},
      {"/a", "/xxxxx", "/a/ccc"},
      {"/a/ccc"},
      {"/a", "/a/bb", "/a/ccc", "/a/dddd"},
  };
  for (const auto& namen : bloecke)
    for (std::size_t i = 0; i < namen.size(); ++i) EXPECT_EQ(antwort(i, namen[i]), static_cast<int>(namen[i].size()));
  EXPECT_EQ(gefragt,
            (std::map<std::string, int>{{"/a", 1}, {"/a/bb", 1}, {"/a/ccc", 1}, {"/xxxxx", 1}, {"/a/dddd", 1}}));

  // A lookup that throws leaves nothing behind: the name is looked up again.
  EXPECT_THROW(gedaechtnis.antwort(0, "/kaputt", []() -> int { throw std::runtime_error("kaputt"); }),
               std::runtime_error);
  EXPECT_EQ(gedaechtnis.antwort(0, "/kaputt", [] { return 7; }), 7);
  EXPECT_EQ(gedaechtnis.antwort(0, "/a", [] { return -1; }), 2);
}

TEST_F(BlockStepsTest, HeaderTextAgainstItsPermittedValues) {
  CheckContent version("nutzdatenVersion", &JVDDaten::getNutzdatenVersion, "2024", 170, "Text 170");
  CheckContent kind("EmpfaengerId", &JVDDaten::getEmpfaengerId, "F", kRcFalscheEmpfaengerart);
  CheckContent several("x", &JVDDaten::getNutzdatenArt, "A,B:C;", 1, "t");
  struct Case {
    CheckContent* step;
    const char* value;
    int32_t code;
  };
  const auto set = [&](CheckContent* step, const char* v) {
    if (step == &version) block_->setNutzdatenVersion(v);
    if (step == &kind) block_->setEmpfaengerId(v);
    if (step == &several) block_->setNutzdatenArt(v);
  };
  for (const Case& c : {Case{&version, " \r\n2024\t", kRcOk}, Case{&version, "202401", kRcFehler},
                        Case{&version, "", kRcFehler}, Case{&kind, "L", kRcFalscheEmpfaengerart},
                        Case{&kind, "F\n", kRcOk}, Case{&several, "C", kRcOk}, Case{&several, "", kRcOk},
                        Case{&several, "D", kRcFehler}}) {
    set(c.step, c.value);
    EXPECT_EQ(run(*c.step), c.code) << c.value;
  }
  // Only the checks with a finding report to the sink.
  EXPECT_EQ(sinkLines(), (std::vector<std::string>{"note\tT1\t170\tText 170", "note\tT1\t170\tText 170",
                                                    "note\tT1\t1\tt"}));
  EXPECT_TRUE(logged("\"nutzdatenVersion\" ist nicht 2024"));
  EXPECT_TRUE(logged("\"x\" ist nicht A, B, C oder "));
}

TEST_F(BlockStepsTest, TaxNumberAgainstTheTaxOffice) {
  CheckStNr step(field("/Anmeldungssteuern/Steuerfall/Quivelbogen/Steuernummer"));
  const auto stnr = [&](const char* v) { block_->addWert(field("/Anmeldungssteuern/Steuerfall/Quivelbogen/Steuernummer"), v); };
  EXPECT_EQ(run(step), kRcOk);  // no tax number
  stnr(" \n");
  EXPECT_EQ(run(step), kRcOk);
  stnr("9181081508155");
  EXPECT_EQ(run(step), kRcOk);
  block_->setEmpfaenger(" 9181\n");
  EXPECT_EQ(run(step), kRcOk);
  stnr("918");
  EXPECT_EQ(run(step), kRcFehler);
  block_->setEmpfaengerId("L");
  EXPECT_EQ(run(step), kRcOk);
  EXPECT_EQ(sinkLines(), std::vector<std::string>{"note\tT1\t80\tDie Landesnummer des Vorsatzes ist unterschiedlich zur "
                                                  "Steuernummer des ersten Steuerfalles."});
}

class Kz09Test : public BlockStepsTest {
 protected:
  static constexpr const char* kKz09 = "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09";
  std::string value(const char* path) { return block_->getWert(field(path)); }
  AnreichernKennzahl09 step_{field(kKz09)};
};

TEST_F(Kz09Test, VendorNumberAndFillIn) {
  EXPECT_EQ(run(step_), kRcOk);  // no Kz 09
  block_->addWert(field(kKz09), "12345");
  EXPECT_EQ(run(step_), kRcOk);
  block_->addWert(field(kKz09), "54321");
  EXPECT_EQ(run(step_), kRcFehler);
  EXPECT_EQ(sinkLines().back(), "note\tT1\t89\tDie angegebenen Identifikationsnummern des Softwareherstellers in "
                                "Vorsatz und Kz 09 (Satz2) unterscheiden sich.");
  for (const char* parts : {"12345*a*b*c", "99999*a*b*c*d*e*f"}) {
    block_->addWert(field(kKz09), parts);
    EXPECT_EQ(run(step_), kRcOk) << parts;
  }
  EXPECT_EQ(logAt(4), (std::vector<std::string>{"Feld fuer Kennzahl 09 ist nicht korrekt formatiert",
                                                 "Feld fuer Kennzahl 09 ist nicht korrekt formatiert"}));
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Name"), "");

  block_->addWert(field("/Anmeldungssteuern/Steuerfall/Berater/Name"), "");
  block_->addWert(field("/Anmeldungssteuern/Steuerfall/Mandant/Name"), "");
  block_->addWert(field(kKz09), "12345*N*B*089*123*M");
  EXPECT_EQ(run(step_), kRcOk);
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Name"), "");  // present, though empty: kept
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Bezeichnung"), "B");
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Telefon"), "089123");
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Mandant/Name"), "M");  // present and empty: replaced
  block_->addWert(field(kKz09), "99999**X***");
  EXPECT_EQ(run(step_), kRcFehler);
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Bezeichnung"), "B");
}

TEST_F(BlockStepsTest, ReceiverAgainstTheExpectedKind) {
  struct Case {
    const char* expected;
    const char* kind;
    const char* receiver;
    int32_t code;
  };
  const std::vector<Case> cases = {
      {"F", "F", "9181", kRcOk},
      {"F", " F\r\n", "\t9181 ", kRcOk},
      {"F", "F", "91a1", kRcUngueltigesFinanzamt},
      {"F", "F", "9999", kRcUngueltigesFinanzamt},
      {"F", "F", "99999999999", kRcUngueltigesFinanzamt},
      {"F", "L", "BY", kRcFalscheEmpfaengerart},
      {"L", "L", "BY", kRcOk},
      {"L", "L", "XX", kRcUngueltigesLaenderkuerzel},
      {"L", "F", "9181", kRcFalscheEmpfaengerart},
      {"C", "L", "CS", kRcOk},
      {"C", "L", "OP", kRcFalscheEmpfaengerart},
      {"O", "F", "OP", kRcFalscheEmpfaengerart},
      {"O", "L", "OP", kRcOk},
      {"X", "?", "?", kRcOk},
      {"Q", "?", "?", kRcOk},
  };
  for (const Case& c : cases) {
    CheckEmpfaenger step(DataProcessingInfo(iface::PropertyList{{"validReceiver", c.expected}}));
    block_->setEmpfaengerId(c.kind);
    block_->setEmpfaenger(c.receiver);
    EXPECT_EQ(run(step), c.code) << c.expected << " " << c.kind << " " << c.receiver;
  }
  EXPECT_TRUE(logged("Die Pruefung des Elements <Empfaenger> in den Nutzdaten ist deaktiviert"));
  EXPECT_EQ(logAt(3), std::vector<std::string>{"Interner Fehler: Unbekannter Empfaengertyp im NutzdatenHeader erwartet"});
}

TEST_F(BlockStepsTest, ReceiverOfTheTransferHeader) {
  struct Case {
    const char* kind;
    const char* receiver;
    const char* state;
  };
  for (const Case& c : {Case{"F", "9181", "BY"}, Case{"F", "\n2801\n", "BW"}, Case{"F", "xx01", ""},
                        Case{"L", "HE", "HE"}, Case{"L", " HE\r\n", "HE"}}) {
    std::vector<std::unique_ptr<JVDDaten>> blocks;
    blocks.push_back(block("T1", c.kind, c.receiver));
    blocks.push_back(block("T2", "F", "2801"));
    auto request = requestWith(std::move(blocks));
    EXPECT_EQ(AnreichernEmpfaenger().run(*request, context_, &sink_), kRcOk);
    EXPECT_EQ(request->kontrolle().kopf.empfaenger, c.state) << c.receiver;
    EXPECT_EQ(request->kontrolle().kopf.empfaengerId, "L");
  }
  ::tesk::host::HostVerarbeitungsanfrage none("<Pellor/>");
  EXPECT_EQ(AnreichernEmpfaenger().run(none, context_, &sink_), kRcOk);
  EXPECT_EQ(none.kontrolle().kopf.empfaengerId, "");
  EXPECT_TRUE(logged("Es liegen keine Nutzdaten vor"));
}

// A vendor number of five characters is the whole Kz 09 however many bytes its letters take;
// any other length is split into parts.
TEST_F(Kz09Test, FiveCharactersAreCountedNotBytes) {
  struct Case {
    const char* vendor;
    const char* kz09;
    int32_t code;
    bool malformed;
  };
  const std::vector<Case> cases = {
      {"1234ä", "1234ä", kRcOk, false},     {"12345", "1234ä", kRcFehler, false},
      {"äöüßé", "äöüßé", kRcOk, false},     {"12345", "123ä", kRcOk, true},
      {"12345", "1234äö", kRcOk, true},     {"1234ä", "1234ä*N*B*0*1*M", kRcOk, false},
      {"12345", "1234€", kRcFehler, false},
  };
  for (const Case& c : cases) {
    ::tesk::host::pluginLog().clear();
    request_.kontrolle().einreichung.herstellerId = c.vendor;
    block_->addWert(field(kKz09), c.kz09);
    EXPECT_EQ(run(step_), c.code) << c.kz09;
    EXPECT_EQ(logged("Feld fuer Kennzahl 09 ist nicht korrekt formatiert"), c.malformed) << c.kz09;
  }
}

}  // namespace

// An empty Kz 09 is a value (not formatted as required), a missing one is none.
TEST_F(Kz09Test, AnEmptyKz09IsPresent) {
  EXPECT_EQ(run(step_), kRcOk);
  EXPECT_EQ(logAt(1).back(),
            "Feld fuer Kennzahl 09 existiert nicht, es wird davon ausgegangen, dass dies bereits in PellorRules "
            "geprueft worden ist");
  block_->addWert(field(kKz09), "");
  EXPECT_EQ(run(step_), kRcOk);
  EXPECT_EQ(logAt(4), (std::vector<std::string>{"Feld fuer Kennzahl 09 ist nicht korrekt formatiert"}));
}

// The header checks compare their texts without the whitespace around them: spaces, tabs and
// line breaks go at both ends, whitespace inside and other characters stay.
TEST(TrimmedView, OnlyTheWhitespaceAroundTheTextGoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {" \t\r\n", ""}, {"F", "F"}, {"\n 9181 \t", "9181"},
      {" a b ", "a b"}, {"\xC2\xA0x\v ", "\xC2\xA0x\v"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimmedView(text), trimmed) << text;
}

// A walk over a block gives the names of its values in the order of the block's iterator, whether
// the values are held packed (as read) or in the map; the identifier of the value at a place is
// that of the value, also when it is asked for only at some places.
TEST(BlockWalkTest, NamesAndIdentifiersInTheOrderOfTheIterator) {
  JVDGepackteWerte roh;
  JVDDaten gepackt;
  JVDDaten karte;
  const std::vector<std::pair<const char*, std::vector<int>>> werte = {
      {"/A/Kz", {1, 2}}, {"/A/K", {1, 1}}, {"/A/Kz", {1, 10}}, {"/B", {1}}, {"/A/Kz", {1, 1}}};
  for (const auto& [name, indices] : werte) {
    roh.add(name, indices, -2, "w");
    karte.addWert(JVDIdentifier(name, indices), "w");
  }
  gepackt.replaceWerte(roh.geordnet());
  ASSERT_TRUE(gepackt.hatGepackteWerte());
  ASSERT_FALSE(karte.hatGepackteWerte());
  // Name and indices at each place; the identifier is asked for at the places named.
  const auto walk = [](JVDDaten& block, std::set<std::size_t> gefragt) {
    std::vector<std::string> out;
    BlockWalk w(block);
    for (std::size_t i = 0; w.isValid(); w.next(), ++i) {
      out.push_back(w.name());
      if (gefragt.count(i) != 0) out.back() += " " + formatDisplayPath(w.identifier());
    }
    w.next();  // past the end it stays there
    EXPECT_FALSE(w.isValid());
    return out;
  };
  const std::vector<std::string> erwartet = {"/A/K", "/A/Kz /A[1]/Kz[1]", "/A/Kz", "/A/Kz /A[1]/Kz[10]", "/B"};
  for (JVDDaten* block : {&gepackt, &karte}) EXPECT_EQ(walk(*block, {1, 3}), erwartet);
  EXPECT_EQ(walk(gepackt, {}).size(), werte.size());
}

// A tax office number is made of the ASCII digits only: a sign, a space inside, a digit of
// another script or a byte that begins no character makes it no number.
TEST_F(BlockStepsTest, ATaxOfficeNumberIsMadeOfAsciiDigitsOnly) {
  CheckEmpfaenger step(DataProcessingInfo(iface::PropertyList{{"validReceiver", "F"}}));
  block_->setEmpfaengerId("F");
  for (const char* receiver : {"+9181", "91 81", "918\xD9\xA1", "9181\xFF", "\xEF\xBC\x99" "181"}) {
    block_->setEmpfaenger(receiver);
    EXPECT_EQ(run(step), kRcUngueltigesFinanzamt) << receiver;
  }
  block_->setEmpfaenger("9181");
  EXPECT_EQ(run(step), kRcOk);
}

// Past its last value a walk names none: it throws as the block's iterator does, whether the values
// are held packed or in the map.
TEST(BlockWalkTest, PastTheEndTheNameThrows) {
  JVDGepackteWerte roh;
  roh.add("/A/Kz", {1, 1}, -2, "w");
  JVDDaten gepackt;
  gepackt.replaceWerte(roh.geordnet());
  JVDDaten karte;
  karte.addWert(JVDIdentifier("/A/Kz", {1, 1}), "w");
  for (JVDDaten* block : {&gepackt, &karte}) {
    BlockWalk walk(*block);
    ASSERT_TRUE(walk.isValid());
    EXPECT_EQ(walk.name(), "/A/Kz");
    walk.next();
    EXPECT_THROW(walk.name(), std::out_of_range);
  }
}

}  // namespace vemo::jvd2
