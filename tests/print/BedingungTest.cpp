/*
 * Evaluates print conditions and field predicates against a PrintRun whose variable stores the
 * tests fill by hand. The conditions are objects that read global variables through the run's
 * state, while the predicates are free functions that take a field, the state or both. Results
 * come back as a bool, and the reason for a refusal is looked up in the log by level and text.
 * Where a data-set service is needed, withService() has to come first, so the tests call the
 * predicate before and after it.
 */
#include "print/expressions/Basic_Bedingung.h"

#include <gtest/gtest.h>

#include <string>

#include "print/PrintMode.h"
#include "print/PrintRunDoubles.h"
#include "print/iface/PrintException.h"
#include "print/iface/PrintNames.h"

namespace {

namespace p2 = vemo::print2;
using printtest::PrintRun;
using printtest::Feld;

// Levels passed to printtest::logged and logLines; a message is looked for under its level, so a
// text logged at another level does not count.
constexpr int kLogInfo = 1;
constexpr int kLogError = 4;

TEST(PrintMode, ReadFromTheGlobalVariables) {
  PrintRun run;
  EXPECT_EQ(p2::readPrintMode(*run.globals), 0);
  run.globals->setIntVariable(p2::getVEMOPRINT2_CONTEXT_PRINT_MODE(), 2);
  EXPECT_EQ(p2::readPrintMode(*run.globals), 2);
  // Storing a string under the same name hides the earlier 2, and the mode reads as 0, just as
  // when the variable is missing.
  run.globals->setStringVariable(p2::getVEMOPRINT2_CONTEXT_PRINT_MODE(), "2");  // not an int
  EXPECT_EQ(p2::readPrintMode(*run.globals), 0);
}

TEST(Bedingung, WatermarkConditions) {
  // One row of inputs with the expected answers of both conditions. "-" and -1 leave the variable
  // unset, so a missing value is tested apart from an odd one.
  struct Case {
    std::string betriebsmodus;  // "-" for none
    std::string dokumentTyp;
    int printMode;  // -1 for none
    std::string signiert;
    bool vorschau;
    bool nichtFuerFA;
  };
  // The preview rows answer true for mode "client" or "unbekannt" with type "KE" and a print mode
  // other than 2, a missing one included. The second condition needs "client", print mode 2 and
  // exactly "ja": "Ja", "nein" and a missing value all fail. It accepts a missing document type
  // but not "FZD". Comparison is by case, so "Client" matches neither condition.
  const Case cases[] = {
      {"client", "KE", 1, "ja", true, false},       {"client", "KE", 2, "ja", false, true},
      {"client", "KE", 2, "nein", false, false},    {"client", "KE", 2, "-", false, false},
      {"client", "KE", 0, "ja", true, false},       {"client", "KE", -1, "ja", true, false},
      {"client", "KE", 3, "ja", true, false},       {"client", "FZD", 1, "ja", false, false},
      {"client", "FZD", 2, "ja", false, false},     {"server", "KE", 1, "ja", false, false},
      {"server", "KE", 2, "ja", false, false},      {"unbekannt", "KE", 1, "ja", true, false},
      {"unbekannt", "KE", 2, "ja", false, false},   {"-", "KE", 1, "ja", false, false},
      {"Client", "KE", 1, "ja", false, false},      {"client", "-", 2, "ja", false, true},
      {"client", "KE", 2, "Ja", false, false},
  };
  for (const Case& c : cases) {
    PrintRun run;
    if (c.betriebsmodus != "-") run.globals->setStringVariable("export.vemoprint.betriebsmodus", c.betriebsmodus);
    if (c.dokumentTyp != "-") run.globals->setStringVariable("export.dokument.typ", c.dokumentTyp);
    // Zero is written to the store while -1 is not, so both an explicit 0 and an absent mode are
    // covered.
    if (c.printMode >= 0) run.globals->setIntVariable(p2::getVEMOPRINT2_CONTEXT_PRINT_MODE(), c.printMode);
    if (c.signiert != "-") run.globals->setStringVariable("export.steuerfall.istSigniert", c.signiert);
    p2::Bedingung_istVorschau vorschau;
    p2::Bedingung_nichtFuerFABestimmt nichtFuerFA;
    const std::string name = c.betriebsmodus + "/" + c.dokumentTyp + "/" + std::to_string(c.printMode) + "/" + c.signiert;
    EXPECT_EQ(vorschau.evaluate(&run.state, {}), c.vorschau) << name;
    EXPECT_EQ(nichtFuerFA.evaluate(&run.state, {}), c.nichtFuerFA) << name;
  }
}

// Without the global store both conditions throw instead of answering false, and each logs one
// error before that.
TEST(Bedingung, MissingGlobalVariablesEndTheEvaluation) {
  PrintRun run;
  run.state.setVariables(1, nullptr);
  run.state.setVariables(2, nullptr);
  p2::Bedingung_istVorschau vorschau;
  p2::Bedingung_nichtFuerFABestimmt nichtFuerFA;
  // Takes the base class so that both conditions run through the same virtual call and the same
  // checks.
  const auto expectThrown = [&](p2::Basic_Bedingung& condition, const std::string& source) {
    try {
      condition.evaluate(&run.state, {});
      // Reached only when evaluate returned normally, which must fail the test.
      ADD_FAILURE() << source;
    } catch (const p2::PrintException& e) {
      EXPECT_EQ(e.getMessage(), "Keine globalen Variablen gefunden - Bedingung ist Voraschau wird abgebrochen.");
      // Both conditions carry the same message, so the source name in front of it is what tells
      // them apart.
      EXPECT_EQ(e.getExceptionStack(), source + ":33: " + e.getMessage());
    }
  };
  expectThrown(vorschau, "print\\expressions\\Bedingung_istVorschau");
  expectThrown(nichtFuerFA, "print\\expressions\\Bedingung_nichtFuerFABestimmt");
  // Compares the complete list of error lines: two equal entries, one for each evaluation, and
  // nothing else at this level.
  EXPECT_EQ(printtest::logLines(kLogError),
            std::vector<std::string>(2, "Kann auf den Variablenspeciher mit Gueltigkeitsbereich 1 nicht zugreifen - "
                                        "Bedingung wird ignoriert!"));
}

TEST(Bedingung, FieldPredicates) {
  PrintRun run;
  // The two fields differ in what the predicates look at: this one has a Kennzahl, indices ending
  // in 1 and a usb of 0, which counts as present.
  const auto withKz = printtest::field(Feld("/a").kennzahl("83").indices({1, 1, 1}).usb(0));
  const auto plain = printtest::field(Feld("/a").sachbereich("70").indices({1, 2, 3}));
  EXPECT_FALSE(p2::hatKennzahl(nullptr));
  EXPECT_TRUE(p2::hatKennzahl(withKz.get()));
  EXPECT_FALSE(p2::hatKennzahl(plain.get()));
  EXPECT_TRUE(p2::istMziEins(withKz.get()));
  EXPECT_FALSE(p2::istMziEins(plain.get()));
  // Two indices are too few to hold an Mzi, so the answer is false and the reason is logged.
  EXPECT_FALSE(p2::istMziEins(printtest::field(Feld("/a").indices({1, 1})).get()));
  EXPECT_TRUE(printtest::logged(kLogInfo, "kein Mzi"));

  EXPECT_FALSE(p2::hatUsb(withKz.get(), &run.state));  // no data-set service
  EXPECT_TRUE(printtest::logged(kLogError, "Kann Service " + p2::DataSetServiceVeMoDataImpl::getDataSetServiceName() +
                                               " zum Zugriff auf VeMoData nicht auffinden - Bedingung wird ignoriert"));
  run.withService();
  EXPECT_TRUE(p2::hatUsb(withKz.get(), &run.state));
  EXPECT_FALSE(p2::hatUsb(plain.get(), &run.state));
  // The same field that was accepted above is refused once the document type is "KEeU".
  run.globals->setStringVariable("export.dokument.typ", "KEeU");
  EXPECT_FALSE(p2::hatUsb(withKz.get(), &run.state));
}

// Goes through the checks in order: service, current field, its Sachbereich, then the previous
// one. The first three answer false when missing, but a missing previous Sachbereich makes the
// current one new.
TEST(Bedingung, NewSubjectArea) {
  PrintRun run;
  EXPECT_FALSE(p2::istNeuerSachbereich(&run.state));
  run.withService();
  // This pointer holds the service while the raw dataSet pointer below is in use.
  p2::BaseIntrusivePtr<p2::BaseObject> service;
  ASSERT_TRUE(run.state.getService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(), service));
  auto* dataSet = dynamic_cast<p2::DataSetServiceVeMoDataImpl*>(service.get());
  EXPECT_FALSE(p2::istNeuerSachbereich(&run.state));  // no current field
  EXPECT_TRUE(printtest::logged(kLogInfo, "keine Daten vorhanden"));
  dataSet->setCurrentDataField(printtest::field(Feld("/a")));
  EXPECT_FALSE(p2::istNeuerSachbereich(&run.state));
  EXPECT_TRUE(printtest::logged(kLogInfo, "Kein aktueller Sachbereich"));
  dataSet->setCurrentDataField(printtest::field(Feld("/a").sachbereich("70")));
  EXPECT_TRUE(p2::istNeuerSachbereich(&run.state));
  EXPECT_TRUE(printtest::logged(kLogInfo, "Kein vorangangener Sachbereich"));
  run.globals->setStringVariable(p2::getContext_KEY_LETZTER_SB(), "70");
  EXPECT_FALSE(p2::istNeuerSachbereich(&run.state));
  // "70" after "60" is a change, whereas "70" after "70" above was not.
  run.globals->setStringVariable(p2::getContext_KEY_LETZTER_SB(), "60");
  EXPECT_TRUE(p2::istNeuerSachbereich(&run.state));
  EXPECT_TRUE(printtest::logged(kLogInfo, "Aktueller Sachbereich ist=70"));
}

}  // namespace
