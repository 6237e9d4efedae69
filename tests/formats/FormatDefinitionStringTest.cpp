/*
 * Exercises the text format in its variants: plain text with lengths and patterns, closed
 * enumerations, open enumerations and enumerations read from a display table. Values go through
 * pruefe for the formal check, or straight to konvertiere, vergleiche and getWert. An enumeration
 * pairs internal values with display values, and the KonvertiereEnumerationen setting decides
 * which of the two the check accepts. Table enumerations read their lists from a cache built in
 * memory by TabellenCache, which has to exist before the format is constructed. The last test
 * builds formats through the factory by numeric code.
 */
#include <gtest/gtest.h>

#include <memory>

#include <zlib.h>

#include <boost/any.hpp>

#include "common/FormatCheck.h"
#include "formats/FormatDefinitionString.h"

using namespace pellorrules_49_0;
using namespace formats_test;

namespace {

// Entries of this list and of kAnzeige belong together by position, for example 12 and Dezember.
// Both end with a null pointer, since no length is passed, so an entry added to one needs a
// partner in the other.
const char* const kWerte[] = {"01", "02", "12", "19", "41", nullptr};
const char* const kAnzeige[] = {"Januar", "Februar", "Dezember", "Kalenderjahr", "I. Kalendervierteljahr", nullptr};
// In the reported text $Feld$ is replaced by the field path and $Feld.Wert$ by the rejected value.
const char* const kFehlertext = "Die im Feld '$Feld$' get\xC3\xA4tigte Eingabe '$Feld.Wert$' ist ung\xC3\xBCltig.";

// A minLaenge of -1 means that no lower limit was given; the format then reports 1. maxLaenge
// fills two places of the parameter struct.
FormatDefinitionString text(int minLaenge, int maxLaenge, const char* muster = "", const char* fehlertext = "",
                            bool mehrzeilig = false) {
  return FormatDefinitionString(
      FormatParameterString{minLaenge, maxLaenge, 1, maxLaenge, muster, fehlertext, mehrzeilig, false});
}

// Builds n characters of two bytes each, so a limit that counted bytes would be reached after half
// as many characters.
std::string umlaute(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "\xC3\xA4";
  return t;
}

}  // namespace

TEST(FormatDefinitionString, LengthsLineBreaksAndPatterns) {
  const auto f = text(-1, 20);
  EXPECT_EQ(boost::any_cast<int>(*f.getWert("MinLaenge")), 1);
  EXPECT_EQ(boost::any_cast<int>(*f.getWert("MaxLaenge")), 20);
  EXPECT_EQ(f.getMinLaenge(), 1);
  // A property that is not set, or a name the format does not know, yields an empty any that can
  // still be dereferenced.
  EXPECT_TRUE(f.getWert("SValue")->empty());
  EXPECT_TRUE(f.getWert("Fehlertext")->empty());
  EXPECT_TRUE(f.getWert("Unbekannt")->empty());
  EXPECT_EQ(f.getTypCode(), 1);

  // Twenty characters are 40 bytes here and still fit a limit of 20.
  EXPECT_EQ(pruefe(f, umlaute(20)).ergebnis, 0);
  const Pruefung lang = pruefe(f, umlaute(21));
  EXPECT_EQ(lang.schluessel, "stringZuLang");
  EXPECT_EQ(lang.text, "Das Feld '$/Pfad/X$' darf maximal 20 Zeichen enthalten.");
  // A lower bound counts characters, not bytes.
  EXPECT_EQ(pruefe(text(2, 10), umlaute(1)).schluessel, "stringZuKurz");
  EXPECT_EQ(pruefe(text(2, 10), umlaute(2)).ergebnis, 0);
  EXPECT_EQ(pruefe(text(1, 10), "a").ergebnis, 0);
  // A lone carriage return counts as a line break, just like the newline further down.
  const Pruefung umbruch = pruefe(f, "a\rb");
  EXPECT_EQ(umbruch.schluessel, "stringMitNewline");
  // The literal is split after \xBC because the following c would otherwise be read as another hex
  // digit of the escape.
  EXPECT_EQ(umbruch.text, "Das Feld '$/Pfad/X$' darf keine Zeilenumbr\xC3\xBC" "che enthalten.");
  EXPECT_EQ(pruefe(text(-1, 20, "", "", true), "a\nb").ergebnis, 0);
  EXPECT_EQ(pruefe(text(5, 20), "abcd").text, "Das Feld '$/Pfad/X$' muss mindestens 5 Zeichen enthalten.");

  // The format's own text replaces the general message when the pattern does not match, with
  // $Feld$ filled in.
  const auto plz = text(-1, 5, "[0-9]{5}", "Das Feld '$Feld$' muss eine f\xC3\xBCnfstellige Zahl sein.");
  EXPECT_EQ(pruefe(plz, "12345").ergebnis, 0);
  const Pruefung muster = pruefe(plz, "1234");
  EXPECT_EQ(muster.schluessel, "stringFalschesMuster");
  EXPECT_EQ(muster.text, "Das Feld '$/Pfad/X$' muss eine f\xC3\xBCnfstellige Zahl sein.");
  // A matching value is still held to its length.
  EXPECT_EQ(pruefe(text(-1, 3, "[0-9]+"), "12345").schluessel, "stringZuLang");
  // A top-level alternative must match the whole value too.
  const auto kz09 = text(5, 95, "([0-9]{5})|([0-9]{5}\\*.{0,85}\\*.{0,85}\\*.{0,85}\\*.{0,85}\\*.{0,85})", "x");
  EXPECT_EQ(pruefe(kz09, "12345").ergebnis, 0);
  EXPECT_EQ(pruefe(kz09, "12345*a*b*c*d*e").ergebnis, 0);
  EXPECT_EQ(pruefe(kz09, "12345x").schluessel, "stringFalschesMuster");
  EXPECT_EQ(pruefe(kz09, "x12345").schluessel, "stringFalschesMuster");
  // Bad UTF-8 does not match a pattern.
  EXPECT_EQ(pruefe(text(-1, 10, ".+", "x"), "\xC3").schluessel, "stringFalschesMuster");
}

TEST(FormatDefinitionString, ClosedEnumerationInBothForms) {
  const FormatDefinitionString e(FormatParameterEnumeration{kFehlertext, kWerte, kAnzeige, nullptr, nullptr, "s"});
  const DarstellungsInformation konvertiert = info({{"KonvertiereEnumerationen", "j"}});
  EXPECT_EQ(pruefe(e, "01").ergebnis, 0);
  const Pruefung januar = pruefe(e, "Januar");
  EXPECT_EQ(januar.schluessel, "stringFalschesMuster");
  EXPECT_EQ(januar.text, "Die im Feld '$/Pfad/X$' get\xC3\xA4tigte Eingabe 'Januar' ist ung\xC3\xBCltig.");
  // With conversion switched on, the check accepts the display value and refuses the internal one,
  // the reverse of the case above.
  EXPECT_EQ(pruefe(e, "Januar", konvertiert).ergebnis, 0);
  EXPECT_EQ(pruefe(e, "01", konvertiert).schluessel, "stringFalschesMuster");

  const DarstellungsEinstellungen d('.', konvertiert, 2024);
  const DarstellungsEinstellungen ohne('.', DarstellungsInformation(), 2024);
  EXPECT_EQ(e.konvertiere("12", &d, true, nullptr), "Dezember");
  EXPECT_EQ(e.konvertiere("Dezember", &d, false, nullptr), "12");
  // A value outside the list is returned unchanged, so the user's input is not lost in conversion.
  EXPECT_EQ(e.konvertiere("99", &d, true, nullptr), "99");
  EXPECT_EQ(e.konvertiere("12", &ohne, true, nullptr), "12");

  EXPECT_LT(e.vergleiche("12", "19"), 0);
  EXPECT_LT(e.vergleiche("19", "41"), 0);
  // Unlisted values sort behind listed ones, and two unlisted values rank equal. A result of 0
  // therefore does not prove that the texts are the same.
  EXPECT_GT(e.vergleiche("77", "41"), 0);
  EXPECT_EQ(e.vergleiche("77", "88"), 0);
  EXPECT_EQ(boost::any_cast<std::string>(*e.getWert("SValue")), "s");
  EXPECT_EQ(boost::any_cast<std::vector<std::string>>(*e.getWert("EnumerationOberflaechenwerte")).size(), 5u);

  // Without its own text the enumeration reports text 86.
  const FormatDefinitionString ohneText(FormatParameterEnumeration{"", kWerte, nullptr, nullptr, nullptr, ""});
  EXPECT_EQ(pruefe(ohneText, "03").text, "Das Feld '$/Pfad/X$' enth\xC3\xA4lt einen ung\xC3\xBCltigen Wert.");
  EXPECT_TRUE(ohneText.getWert("SValue")->empty());
}

TEST(FormatDefinitionString, CategoriesOfAnEnumeration) {
  const char* const werte[] = {"a", "b", nullptr};
  const char* const kategorien[] = {"farbe", "groesse", nullptr};
  // The matrix is stored row by row, one row per value and one column per category. For b and
  // groesse the index is 1 * 2 + 1 = 3, which is gross.
  const char* const matrix[] = {"rot", "klein", "blau", "gross", nullptr};
  const FormatDefinitionString e(FormatParameterEnumeration{"", werte, nullptr, kategorien, matrix, ""});
  EXPECT_EQ(e.getOberflaechenwert("b", "groesse"), "gross");
  EXPECT_EQ(e.getOberflaechenwert("c", "groesse"), "");
  const auto& kat = boost::any_cast<const FormatDefinitionString::KategorieWerte&>(*e.getWert("EnumerationCategoryValues"));
  EXPECT_EQ(kat.at("a").at("farbe"), "rot");

  // Two values and two categories need four entries. With three, the constructor throws, so a
  // format with a partly filled matrix does not come into being.
  const char* const kurz[] = {"rot", "klein", "blau", nullptr};
  try {
    FormatDefinitionString f(FormatParameterEnumeration{"", werte, nullptr, kategorien, kurz, ""});
    FAIL();
  } catch (const std::out_of_range& ex) {
    EXPECT_STREQ(ex.what(), "invalid vector subscript");
  }
}

TEST(FormatDefinitionString, OpenEnumerationAndTextOrder) {
  // The listed values do not restrict the input here, but the length limit of 10 and the ban on
  // line breaks still apply.
  const FormatDefinitionString offen(FormatParameterNichtAbgeschlosseneEnumeration{10, kWerte});
  EXPECT_EQ(pruefe(offen, "beliebig").ergebnis, 0);
  EXPECT_EQ(pruefe(offen, "zu lang fuer zehn").schluessel, "stringZuLang");
  EXPECT_EQ(pruefe(offen, "a\nb").schluessel, "stringMitNewline");
  EXPECT_EQ(boost::any_cast<std::string>(*offen.getWert("Feldtyp")), "NichtAbgeschlosseneEnumeration");
  EXPECT_EQ(offen.getMaxLaenge(), 10);

  const auto f = text(-1, 20);
  // Text order ignores case, and a text that is a prefix of another comes first.
  EXPECT_EQ(f.vergleiche("abc", "ABC"), 0);
  EXPECT_EQ(f.vergleiche("a", "ab"), -1);
  EXPECT_EQ(f.vergleiche("b", "A"), 1);
  // Bytes above 0x7F compare as negative signed values.
  EXPECT_EQ(f.vergleiche("\xC3\xA4", "z"), -1);
  EXPECT_EQ(offen.vergleiche("41", "01"), 1);
}

namespace {

// Packs CSV text into a compressed table and opens a cache on it. The cache is built from pointers
// into the other two members. It is declared last, so it is destroyed before them; keep that
// order.
struct TabellenCache {
  explicit TabellenCache(const std::string& csv) {
    // compressBound gives the largest size the output can need. compress then writes the real size
    // back into size, and the second resize cuts the buffer to it.
    uLongf size = compressBound(static_cast<uLong>(csv.size()));
    daten.resize(size);
    compress(daten.data(), &size, reinterpret_cast<const Bytef*>(csv.data()), static_cast<uLong>(csv.size()));
    daten.resize(size);
    deskriptor[0] = {"tab", csv.size(), daten.size(), daten.data()};
    // The entry with a null name ends the array, as the constructor is not given a count.
    deskriptor[1] = {nullptr, 0, 0, nullptr};
    cache = std::make_unique<ITableCache>(deskriptor);
  }
  std::vector<unsigned char> daten;
  TabellenDeskriptor deskriptor[2];
  std::unique_ptr<ITableCache> cache;
};

}  // namespace

TEST(FormatDefinitionString, DisplayTableEnumeration) {
  // Key 1 appears in two rows with different display texts and different Art values, which the
  // expectations below rely on.
  const TabellenCache t("K;K_Display;K.lang;Art\n1;Eins;one;x\n2;Zwei;two;y\n1;Uno;uno;y\n");
  const char* const kategorien[] = {"Art", nullptr};
  const FormatDefinitionString e(FormatParameterAnzeigeTabelle{"", "tab", "K", kategorien}, *t.cache);
  // A repeated key is listed once and keeps the display text of its first row: Eins, not Uno.
  EXPECT_EQ(boost::any_cast<std::vector<std::string>>(*e.getWert("EnumerationWerte")),
            (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(boost::any_cast<std::vector<std::string>>(*e.getWert("EnumerationOberflaechenwerte")),
            (std::vector<std::string>{"Eins", "Zwei"}));
  // The category lookup does take the later row into account: the third row ties key 1 to y, so y
  // yields both keys while x yields 1 alone.
  EXPECT_EQ(e.getEnumerationWerteZuKategorien({"y"}), (std::set<std::string>{"1", "2"}));
  EXPECT_EQ(e.getEnumerationWerteZuKategorien({"x"}), (std::set<std::string>{"1"}));
  EXPECT_TRUE(e.getEnumerationWerteZuKategorien({"z"}).empty());
  // The name lang is resolved through the column K.lang. An unknown key or an unknown name gives
  // an empty string instead of an exception.
  EXPECT_EQ(e.getOberflaechenwert("2", "lang"), "two");
  EXPECT_EQ(e.getOberflaechenwert("3", "lang"), "");
  EXPECT_EQ(e.getOberflaechenwert("2", "fehlt"), "");
  EXPECT_EQ(pruefe(e, "2").ergebnis, 0);
  EXPECT_EQ(pruefe(e, "3").schluessel, "stringFalschesMuster");
  EXPECT_EQ(pruefe(e, "Zwei", info({{"KonvertiereEnumerationen", "j"}})).ergebnis, 0);

  try {
    FormatDefinitionString f(FormatParameterAnzeigeTabelle{"", "fehlt", "K", nullptr}, *t.cache);
    FAIL();
  } catch (const std::out_of_range& ex) {
    EXPECT_STREQ(ex.what(), "invalid map<K, T> key");
  }
  const char* const fehlendeKategorie[] = {"Nix", nullptr};
  EXPECT_THROW(FormatDefinitionString(FormatParameterAnzeigeTabelle{"", "tab", "K", fehlendeKategorie}, *t.cache),
               std::out_of_range);

  // Two header columns named alike make the key column longer than the display column.
  const TabellenCache schief("K;K;K_Display\n1;2;Eins\n");
  try {
    FormatDefinitionString f(FormatParameterAnzeigeTabelle{"", "tab", "K", nullptr}, *schief.cache);
    FAIL();
  } catch (const std::invalid_argument& ex) {
    EXPECT_STREQ(ex.what(), "Inconsistent table for columns K and K_Display");
  }
}

TEST(FormatDefinitionFactory, BuildsEveryKnownCode) {
  const FormatParameter zahl = {.zahl = {false, true, false, 7, 0, 0, -1, 1, 7, 7, false, "", ""}};
  const FormatParameter string = {.string = {-1, 10, 1, 10, "", "", false, false}};
  const FormatParameter datum = {.datum = {"yyyyMMdd", true, 0}};
  const FormatParameter bereich = {.datumBereich = {"yyyyMMdd", true, "-", 0}};
  const FormatParameter ja = {.ja = {"1"}};
  const FormatParameter janein = {.jaNein = {"1", "2"}};
  const FormatParameter vordefiniert = {.vordefiniert = {13, 13, "Steuernummer"}};
  const FormatParameter enumeration = {.enumeration = {"", kWerte, kAnzeige, nullptr, nullptr, ""}};
  const FormatParameter offen = {.nichtAbgeschlosseneEnumeration = {5, nullptr}};
  // The code tells the factory which member of the parameter to read, so the two must match in
  // every pair.
  const std::vector<std::pair<int, const FormatParameter*>> faelle = {
      {0, &zahl}, {1, &string}, {2, &datum}, {3, &bereich}, {4, &ja},
      {5, &janein}, {6, &vordefiniert}, {7, &enumeration}, {8, &offen}};
  // Codes 7 and 8 report type 1, because both enumerations are string formats. The type code
  // therefore does not lead back to the factory code.
  const int typCodes[] = {0, 1, 2, 3, 4, 5, 6, 1, 1};
  for (std::size_t i = 0; i < faelle.size(); ++i) {
    std::unique_ptr<IFormatDefinition> f(createFormatDefinition(faelle[i].first, faelle[i].second, nullptr));
    ASSERT_NE(f, nullptr) << faelle[i].first;
    EXPECT_EQ(f->getTypCode(), typCodes[i]);
  }
  // Codes 10 and -1 give a null pointer, which a caller has to test for. Code 9 without a third
  // argument throws instead.
  EXPECT_EQ(createFormatDefinition(10, &zahl, nullptr), nullptr);
  EXPECT_EQ(createFormatDefinition(-1, &zahl, nullptr), nullptr);
  EXPECT_THROW(createFormatDefinition(9, &zahl, nullptr), std::runtime_error);
}
