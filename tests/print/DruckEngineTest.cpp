// The stand-in print engine: its own codes, the order of the module classes' hooks and the
// fields it walks, and a PDF kept in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DruckEngine.h"
#include "HostAnfrage.h"
#include "print/PrintLibraryTestDoubles.h"
#include "print/iface/XMLConfigComponent.h"

namespace {

namespace p2 = vemo::print2::iface;
using tesk::host::DruckEngine;

std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

// Records its hooks as "name:hook[:field]".
class Recorder : public p2::IteratorAttendant {
 public:
  void onStart(p2::FormatState*, p2::BaseObject*) override { calls().push_back(getName() + ":start"); }
  void onBlockBegin(p2::FormatState*, p2::BaseObject*) override { calls().push_back(getName() + ":block"); }
  void onField(p2::FormatState* state, p2::BaseObject*, p2::DataField* field) override {
    std::string label;
    p2::BaseIntrusivePtr<p2::FormatStateVariables> locals;
    if (state->getVariables(locals, 2)) locals->getStringVariable("feldtext", label);
    calls().push_back(getName() + ":field:" + field->getIdentifier() + ":" + label);
  }
};

const std::string kKonfiguration =
    "<konfigurationen><konfiguration name=\"swhersteller\" typ=\"pdf\">"
    "<komponente name=\"FormatTemplateRenderer\" klasse=\"FormatTemplateRendererIndexed\">"
    "<variable name=\"benutzeKomponenten\" wert=\"B,A\"/></komponente>"
    "<komponente name=\"A\" klasse=\"Recorder\"/><komponente name=\"B\" klasse=\"Recorder\"/>"
    "</konfiguration></konfigurationen>";

std::string vorlage(const std::string& inhalt) {
  return "<?xml version=\"1.0\"?><vemoprint kq-veranlagungszeitraum=\"2024\">" + inhalt + "</vemoprint>";
}

class DruckEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    p2::ObjectFactory::registerClass<Recorder>(factory, "Recorder");
    daten.felder["/a/x"].wert = "1";
    daten.kontrolle = &kontrolle;
    satz.druckInSpeicher = 1;
  }
  int drucke(const std::string& beschreibung) {
    return engine.createPdf(nullptr, &daten, &factory, {}, beschreibung, false, 0, 0);
  }

  p2::ObjectFactory factory;
  tesk_print_test::DruckDaten daten;
  tesk::host::Kontrollsatz satz;
  tesk::host::Kontrolldaten<vemo::plugin2::iface::IControlData> kontrolle{satz};
  DruckEngine engine;
};

TEST_F(DruckEngineTest, OwnCodes) {
  const struct {
    std::string beschreibung;
    int code;
  } cases[] = {
      {"kein XML", 1},
      {"<?xml version=\"1.0\"?><andere/>", 1},
      {"<?xml version=\"1.0\"?><!DOCTYPE vemoprint [<!ENTITY e \"x\">]><vemoprint>&e;</vemoprint>", 1},
      {"<?xml version=\"1.0\"?><!DOCTYPE vemoprint SYSTEM \"file:///etc/passwd\"><vemoprint/>", 1},
      {vorlage(""), 1},  // no configuration of the operating mode
      {vorlage("<registrierklasse klassenname=\"Unbekannt\" elementname=\"x\"/>" + kKonfiguration), 2},
      {vorlage("<konfigurationen><konfiguration name=\"swhersteller\">"
               "<komponente name=\"A\" klasse=\"Unbekannt\"/></konfiguration></konfigurationen>"),
       2},
      {vorlage(kKonfiguration + "<fixierungen><fixierungsklasse klasse=\"Recorder\"/></fixierungen>"), 2},
      {vorlage(kKonfiguration + "<formatvorlagen><bedingtevorlage><bedingung auswerten=\"Unbekannt\"/>"
                                "</bedingtevorlage></formatvorlagen>"),
       2},
  };
  for (const auto& c : cases) EXPECT_EQ(drucke(c.beschreibung), c.code) << c.beschreibung;
  satz.druckInSpeicher = 0;  // a file without a name
  EXPECT_EQ(drucke(vorlage(kKonfiguration)), 3);
  EXPECT_TRUE(engine.speicher().empty());
}

TEST_F(DruckEngineTest, WalksPresentFieldsWithHooksInListOrder) {
  const std::string form =
      "<laufdaten><vordruck name=\"V\" nummer=\"1\"><block name=\"b\">"
      "<feld pfad=\"/a/fehlt\"><variable name=\"feldtext\" wert=\"Fehlt\"/></feld>"
      "<feld pfad=\"/a/x\"><variable name=\"feldtext\" wert=\"Größe\"/></feld>"
      "</block></vordruck></laufdaten>";
  ASSERT_EQ(drucke(vorlage(kKonfiguration + form)), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"B:start", "A:start", "B:block", "A:block", "B:field:/a/x:Größe",
                                               "A:field:/a/x:Größe"}));
  ASSERT_EQ(engine.speicher().size(), 1u);
  EXPECT_EQ(engine.speicher()[0].second.substr(0, 5), "%PDF-");
  EXPECT_TRUE(engine.dateien().empty());
}

}  // namespace
