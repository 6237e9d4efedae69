// The stand-in host's tax-office reference data: what the built-in data answer and how a faulty
// data text is refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/VerifierTestDoubles.h"

namespace {

using tesk::host::SteuernummerReferenzdaten;
using verifier_test::referenzdaten;

// State numbers are the leading digits of an office number, such as 28 for office 2893. Number 12
// belongs to no state: asking for its format or its check procedure throws, whereas asking for its
// negative patterns gives an empty list.
TEST(SteuernummerReferenzdaten, BuiltInDataAnswerPerState) {
  auto& d = referenzdaten();
  auto* nw = d.getFormatierung(53);
  EXPECT_EQ(nw->getStellenFinanzamt(), 3);
  EXPECT_EQ(nw->getStellenBezirk(), 4);
  EXPECT_EQ(nw->getStellenUnterscheidungsnummer(), 3);
  EXPECT_EQ(d.getFormatierung(30)->getPraefix(), "0");
  EXPECT_EQ(d.getFormatierung(32)->getPraefix(), "2");
  EXPECT_THROW(d.getFormatierung(12), std::runtime_error);
  EXPECT_THROW(d.getPruefziffernverfahren(12, 1200, 1), std::runtime_error);
  EXPECT_EQ(d.getPruefziffernverfahren(51, 5133, 815)->getBezeichnung(), "11er-Verfahren-NRW");
  // Berlin answers its variant A.
  EXPECT_EQ(d.getPruefziffernverfahren(11, 1127, 815)->getFaktoren(),
            (std::vector<int>{0, 0, 0, 0, 0, 7, 6, 5, 8, 4, 3, 2}));
  // ASSERT rather than EXPECT, because the next line reads element 1 and would run past the end of
  // a shorter list.
  ASSERT_EQ(d.verfahrenVon("BE").size(), 2u);
  EXPECT_EQ(d.verfahrenVon("BE")[1].variante, "B");
  EXPECT_EQ(d.getPruefziffernverfahren(28, 2893, 815)->getSummanden().size(), 12u);
  EXPECT_TRUE(d.getPruefziffernverfahren(91, 9181, 815)->getSummanden().empty());
  EXPECT_TRUE(d.istGueltigeFinanzamtsnummer(2893));
  EXPECT_TRUE(d.istGueltigeFinanzamtsnummer(9259));
  // 2894 begins with the known state number 28, but that alone does not make it an accepted
  // office.
  EXPECT_FALSE(d.istGueltigeFinanzamtsnummer(2894));
  EXPECT_FALSE(d.istGueltigeFinanzamtsnummer(815));
  EXPECT_TRUE(d.istGueltigesLaenderkuerzel("NW"));
  EXPECT_FALSE(d.istGueltigesLaenderkuerzel("nw"));
  std::string name;
  // The name comes back twice, as the return value and through the first argument; both are
  // checked.
  EXPECT_EQ(d.getLandesbezeichnung(name, 41), "Thüringen");
  EXPECT_EQ(name, "Thüringen");
  EXPECT_EQ(d.getNegativmuster(91).size(), 2u);
  EXPECT_TRUE(d.getNegativmuster(12).empty());
  EXPECT_EQ(d.kuerzelVon(92), "BY");
  // A state can own several numbers. The reverse lookup maps each to one abbreviation, as 92 to BY
  // above.
  EXPECT_EQ(d.landesnummernVon("NW"), (std::vector<int>{51, 52, 53}));
  // Adding or removing a sample in the built-in data changes these two counts.
  EXPECT_EQ(d.gueltigeBeispiele().size(), 22u);
  EXPECT_EQ(d.ungueltigeBeispiele().size(), 16u);
}

TEST(SteuernummerReferenzdaten, FaultyDataAreRefusedWithTheirLine) {
  const std::string gut =
      "LAND|XX|Testland|77\n"
      "FORMAT|XX||2|/|3|/|4|\n"
      "VERFAHREN|XX|A|11er-Verfahren|0 0 0 0 0 0 0 0 0 0 0 1|\n";
  // Proves the base text loads, so the failures below come from the added record. The braces
  // matter: with parentheses this statement would declare a new variable named gut.
  EXPECT_NO_THROW(SteuernummerReferenzdaten{gut});
  const struct {
    std::string text;
    const char* meldung;
  } faelle[] = {
      {gut + "FINANZAEMTER|XX|7701 77x2\n", "Zeile 4"},
      {gut + "FINANZAEMTER|YY|7701\n", "unbekanntes Land 'YY'"},
      {gut + "FINANZAEMTER|XX|770\n", "nicht vierstellig"},
      {gut + "LAND|ZZ|Zweites|77\n", "Landesnummer 77 doppelt"},
      {gut + "NEGATIV|XX|[0-9]{13}\n", "NEGATIV erwartet 4 Felder"},
      {gut + "BEISPIEL|XX|123|x|\n", "keine 13-stellige Steuernummer"},
      {gut + "UNBEKANNT|XX\n", "unbekannte Satzart"},
      {"LAND|XX|Testland|77\n", "ohne FORMAT"},
      {"LAND|XX|Testland|77\nFORMAT|XX||2|/|3|/|4|\n", "ohne VERFAHREN"},
  };
  for (const auto& f : faelle) {
    try {
      SteuernummerReferenzdaten d(f.text);
      // Not fatal, so the remaining cases still run when one text is wrongly accepted.
      ADD_FAILURE() << f.text;
    } catch (const std::runtime_error& e) {
      // Looks for a fragment, so the rest of the message may change freely.
      EXPECT_NE(std::string(e.what()).find(f.meldung), std::string::npos) << e.what();
    }
  }
}

}  // namespace
