/*
 * Checks how an attendant copies the properties of a printed field into the local variable store.
 * The export mode is read from the attendant's own variables in onStart(), so it has to be set
 * before that call; onField() then writes variables that the tests read back through run.locals.
 * In mapping mode the names are translated and some properties are held back, otherwise they keep
 * their own names. Problems show up only as lines in the host log.
 */
#include "print/attendant/PropertyPublisherAttendant.h"

#include <gtest/gtest.h>

#include <string>

#include "print/PrintRunDoubles.h"

namespace {

namespace p2 = vemo::print2;
using Names = p2::DataItemSetVeMoData2;
using printtest::PrintRun;

constexpr int kLogWarning = 3;
constexpr int kLogError = 4;

// Format and reference id are filled in so that their absence in mapping mode means something, and
// the three indices give the variables numbered 1 to 3.
p2::BaseIntrusivePtr<p2::DataItemDataField> kz83() {
  return printtest::field(printtest::Feld("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", "12,50", "GeldBetragMitCent")
                              .decimals(2)
                              .kennzahl("83")
                              .referenzId("R1")
                              .indices({1, 1, 1}));
}

// An attendant after onStart with the configuration "exportModus" (none for "-").
struct Publisher {
  p2::PropertyPublisherAttendant attendant;
  // With "-" the variable is not set at all, which differs from setting an unknown text. The state
  // may stay null as long as only the mode or the name translation is tested.
  explicit Publisher(const std::string& modus, p2::FormatState* state = nullptr) {
    if (modus != "-") attendant.getVariables()->setStringVariable("exportModus", modus);
    attendant.onStart(state, nullptr);
  }
};

TEST(PropertyPublisherAttendant, ExportModeFromTheConfiguration) {
  // Mode 1 already holds before onStart().
  EXPECT_EQ(p2::PropertyPublisherAttendant().getExportModus(), 1);
  EXPECT_EQ(Publisher("MAPPING").attendant.getExportModus(), 2);
  EXPECT_EQ(Publisher("mapping").attendant.getExportModus(), 2);
  // Case is ignored but blanks are not: the trailing blank keeps the text from matching, and the
  // mode falls back to 1.
  EXPECT_EQ(Publisher("Mapping ").attendant.getExportModus(), 1);
  EXPECT_EQ(Publisher("DURCHREICHEN").attendant.getExportModus(), 1);
  EXPECT_EQ(Publisher("-").attendant.getExportModus(), 1);
}

TEST(PropertyPublisherAttendant, MappedNames) {
  Publisher publisher("MAPPING");
  // translated is true for held-back properties too; they are recognised by the published name
  // "wird.nicht.exportiert". Only an unknown property gives false, with the name left empty.
  struct Case {
    std::string property;
    bool translated;
    std::string published;
  };
  const Case cases[] = {
      {Names::getPropertyFeldkennung(), true, "feld.kennung"},
      {Names::getPropertyKennzahl_ignoriert(), true, "feld.kennzahlIgnoriert"},
      {Names::getPropertyLfdnr_vordruck(), true, "feld.lfdnrvordruck"},
      {Names::getPropertyWertlaenge(), true, "feld.wert.laenge"},
      {Names::getPropertyAnzahlnachkommastellen(), true, "feld.anzahlNachkommastellen"},
      {Names::getPropertyIndex(), true, "feld.index."},
      {Names::getPropertyIndex() + "3", true, "feld.index.3"},
      {Names::getPropertyFeldformat(), true, "wird.nicht.exportiert"},
      {Names::getPropertyReferenzId(), true, "wird.nicht.exportiert"},
      {"Unbekannt", false, ""},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so a name from the previous one cannot pass as the result.
    std::string published;
    EXPECT_EQ(publisher.attendant.translatePropertyName(c.property, published), c.translated) << c.property;
    EXPECT_EQ(published, c.published) << c.property;
  }
}

TEST(PropertyPublisherAttendant, MappingModePublishesUnderFieldNames) {
  // Created before the publisher, because its constructor resets the log and puts both stores into
  // the state that onStart() receives.
  PrintRun run;
  Publisher publisher("MAPPING", &run.state);
  // The temporary pointer from kz83() lives until the end of this statement and so keeps the field
  // alive during the call.
  publisher.attendant.onField(&run.state, nullptr, kz83().get());
  EXPECT_EQ(run.local("feld.kennung"), "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83");
  EXPECT_EQ(run.local("feld.wert"), "12,50");
  EXPECT_EQ(run.local("feld.kennzahl"), "83");
  EXPECT_TRUE(run.locals->hasVariable("feld.index.1"));
  EXPECT_TRUE(run.locals->hasVariable("feld.index.3"));
  // Suppressed without a line.
  EXPECT_FALSE(run.locals->hasVariable(Names::getPropertyFeldformat()));
  EXPECT_FALSE(run.locals->hasVariable(Names::getPropertyReferenzId()));
  EXPECT_FALSE(run.locals->hasVariable("wird.nicht.exportiert"));
  EXPECT_TRUE(tesk::host::pluginLog().lines().empty());
}

TEST(PropertyPublisherAttendant, PassThroughPublishesEveryPropertyUnderItsName) {
  PrintRun run;
  Publisher publisher("-", &run.state);
  // Without a configured mode the same field is published in full, including the format and
  // reference id that mapping mode holds back.
  publisher.attendant.onField(&run.state, nullptr, kz83().get());
  EXPECT_EQ(run.local(Names::getPropertyWert()), "12,50");
  EXPECT_TRUE(run.locals->hasVariable(Names::getPropertyFeldformat()));
  EXPECT_TRUE(run.locals->hasVariable(Names::getPropertyReferenzId()));
  EXPECT_TRUE(run.locals->hasVariable(Names::getPropertyIndex() + "2"));
  EXPECT_FALSE(run.locals->hasVariable("feld.wert"));
}

TEST(PropertyPublisherAttendant, UnmappedAndUntypedProperties) {
  PrintRun run;
  Publisher publisher("MAPPING", &run.state);
  // One property for each route: an unknown name, an int, an unsigned and a bool. The suffix in 3u
  // matters, because it selects the unsigned value that getUnsignedVariable() reads back below.
  p2::BaseIntrusivePtr<p2::DataItem> item(new p2::DataItem(
      "/a", {{"Unbekannt", p2::DataItemPropertyValue("x")},
             {Names::getPropertyMzi(), p2::DataItemPropertyValue(2)},
             {Names::getPropertyUntersachbereich(), p2::DataItemPropertyValue(3u)},
             {Names::getPropertySonderdruck(), p2::DataItemPropertyValue(true)}}));
  p2::BaseIntrusivePtr<p2::DataItemDataField> field(new p2::DataItemDataField(printtest::Feld("/a").info, item));
  publisher.attendant.onField(&run.state, nullptr, field.get());
  EXPECT_TRUE(printtest::logged(
      kLogError, "Fehlende Information, worunter die Property [Unbekannt] veroeffentlicht werden soll - wird ignoriert"));
  EXPECT_FALSE(run.locals->hasVariable("Unbekannt"));
  int mzi = 0;
  unsigned usb = 0;
  EXPECT_TRUE(run.locals->getIntVariable("feld.mzi", mzi));
  EXPECT_EQ(mzi, 2);
  EXPECT_TRUE(run.locals->getUnsignedVariable("feld.untersachbereich", usb));
  EXPECT_EQ(usb, 3u);
  // The name is mapped, but a bool is not an expected type here, so the property is skipped with a
  // warning instead of an error.
  EXPECT_FALSE(run.locals->hasVariable("feld.sonderdruck"));
  EXPECT_TRUE(printtest::logged(kLogWarning, "Unerwartete Typinformation, Property nicht exportiert: " +
                                                 Names::getPropertySonderdruck()));
}

TEST(PropertyPublisherAttendant, AFieldThatIsNoDataItem) {
  PrintRun run;
  Publisher publisher("MAPPING", &run.state);
  p2::BaseIntrusivePtr<p2::DataField> plain(new p2::DataField(printtest::Feld("/a", "1").info));
  publisher.attendant.onField(&run.state, nullptr, plain.get());
  publisher.attendant.onField(&run.state, nullptr, nullptr);
  // One line for the plain field and one for the null pointer; both are turned away before
  // anything is published.
  EXPECT_EQ(printtest::logLines(kLogError).size(), 2u);
  EXPECT_TRUE(printtest::logged(kLogError,
                                "Fehler: aufruf mit DataField, das keine DataItem ist! Dieser Iterator kann nur mit "
                                "dem neuen Data API benutzt werden!"));
  EXPECT_FALSE(run.locals->hasVariable("feld.wert"));
}

}  // namespace
