/*
 * Checks the functions that turn codes of the form into printed German texts or into other codes.
 * They are called with plain arguments and need no print run. Keys they don't know give an empty
 * text, zero or "Schlüssel unbekannt", depending on the function, and the tables pin down which.
 */
#include "print/attendant/CodeTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vemo::print2;

// Path prefix put before each field name, since the label function gets the whole path and not
// just its last part.
const std::string kQb = "/Anmeldungssteuern/Steuerfall/Quivelbogen/";

TEST(KirchensteuerLabel, LabelsByFieldAndState) {
  struct Case {
    std::string field;
    int state;
    std::string label;
  };
  // The state picks the name of the tax and the suffix adds the year: Kz64_Vorjahr in state 26
  // gives the Frankfurt name plus ": Vorjahr". The same field in state 24 has no label, so the
  // result is empty.
  const Case cases[] = {
      {"Kz64_Vorjahr", 26, "Israelitische Kultussteuer Frankfurt: Vorjahr"},
      {"Kz64_lfdJahr", 26, "Israelitische Kultussteuer Frankfurt: laufendes Jahr"},
      {"Kz64_Folgejahr", 10, "Israelitische Kultussteuer: Folgejahr"},
      {"Kz64", 26, "Israelitische Kultussteuer Frankfurt"},
      {"Kz64", 55, "Jüdische Kultussteuer"},
      {"Kz64", 30, "Israelitische / Jüdische Kultussteuer"},
      {"Kz64", 41, "Jüdische Gemeindesteuer"},
      {"Kz64", 92, "Israelitische Bekenntnissteuer"},
      {"Kz64_Vorjahr", 24, ""},
      {"Kz70", 26, ""},
      {"Kz70", 24, "Arbeiterkammerbeiträge"},
      {"Kz70", 10, "Beiträge zur Arbeitskammer"},
      {"Kz70_x", 24, ""},  // only the field itself
      {"Kz68_lfdJahr", 24, "Beiträge zur Arbeitnehmerkammer: laufendes Jahr"},
      {"Kz68", 27, "Freireligiöse Landesgemeinde Pfalz"},
      {"Kz68_Vorjahr", 26, ""},
      {"Kz83", 26, ""},
      {"Kz64", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kirchensteuerLabel(kQb + c.field, c.state), c.label) << c.field << " " << c.state;
  }
}

// "2613" with receiver "F" gives 26. Blanks and line breaks around both arguments are ignored, and
// another receiver kind such as "L" gives 0.
TEST(KirchensteuerLabel, StateNumberFromTheReceiver) {
  EXPECT_EQ(landesNummer("F", "2613"), 26);
  EXPECT_EQ(landesNummer(" F\n", " 2613\n"), 26);
  EXPECT_EQ(landesNummer("L", "2613"), 0);
  // Not a number: no state, never an exception out of the print.
  EXPECT_EQ(landesNummer("F", "26x3"), 0);
  EXPECT_EQ(landesNummer("F", ""), 0);
  // Twenty nines do not fit into a 64-bit integer, so overflow must end in 0 like other unreadable
  // input.
  EXPECT_EQ(landesNummer("F", "99999999999999999999"), 0);
}

TEST(CodeTexts, Rechtsform) {
  EXPECT_EQ(rechtsformText("35"), "Gesellschaft mit beschränkter Haftung");
  EXPECT_EQ(rechtsformText("12"),
            "Sonstige(r) Einzelgewerbetreibende(r) (außer Hausgewerbetreibende oder "
            "gleichgestellte Person nach dem Heimarbeitergesetz)");
  EXPECT_EQ(rechtsformText("99"), "Sonstige ausländische Rechtsform");
  EXPECT_EQ(rechtsformText("x"), "Schlüssel unbekannt");
  EXPECT_EQ(rechtsformText(""), "Schlüssel unbekannt");
  // A gap in the key list is treated like text that is no key.
  EXPECT_EQ(rechtsformText("10"), "Schlüssel unbekannt");
}

// A key is valid for certain years, so the pairs sit on both sides of a change: "06" is known in
// 2011 and unknown in 2012, "24" unknown in 2005 and known in 2006. For "03" the year changes only
// the spelling.
TEST(CodeTexts, ReligionByYear) {
  EXPECT_EQ(religionText("06", 2011), "evangelisch-uniert");
  EXPECT_EQ(religionText("06", 2012), "Schlüssel unbekannt");
  EXPECT_EQ(religionText("03", 2024), "Römisch-katholisch");
  EXPECT_EQ(religionText("03", 2000), "römisch-katholisch");
  EXPECT_EQ(religionText("24", 2006), "jüdische Gemeinde Hamburg");
  EXPECT_EQ(religionText("24", 2005), "Schlüssel unbekannt");
  EXPECT_EQ(religionText("20", 1999), "Schlüssel unbekannt");
  EXPECT_EQ(religionText("25", 2011), "Schlüssel unbekannt");
  EXPECT_EQ(religionText("29", 2012), "Nordrhein-Westfalen: Israelitisch (jüdisch)");
  EXPECT_EQ(religionText("30", 2024), "Schlüssel unbekannt");
  // An empty text here, not "Schlüssel unbekannt": the key is told apart from an unknown one.
  EXPECT_EQ(religionText("10", 2024), "");
  EXPECT_EQ(sonstigeReligionText(2012), "Sonstige");
  EXPECT_EQ(sonstigeReligionText(2011), "sonstige");
}

// The accepted segments move up by 20 and keep their leading zero, as in 0100402 to 0100422.
// 0100409 and 0100422 lie just outside the accepted 0100410 to 0100421 and give an empty string.
TEST(CodeTexts, FreeReligionSegment) {
  EXPECT_EQ(freieReligionSegment("0100402"), "0100422");
  EXPECT_EQ(freieReligionSegment("0100410"), "0100430");
  EXPECT_EQ(freieReligionSegment("0100421"), "0100441");
  EXPECT_EQ(freieReligionSegment("0101002"), "0101022");
  EXPECT_EQ(freieReligionSegment("0101021"), "0101041");
  EXPECT_EQ(freieReligionSegment("0100422"), "");
  EXPECT_EQ(freieReligionSegment("0100409"), "");
  EXPECT_EQ(freieReligionSegment("Kz64"), "");
}

}  // namespace
