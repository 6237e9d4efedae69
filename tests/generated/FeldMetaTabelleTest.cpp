// The declaration's constant tables: row numbering, unique names, paths, type codes, marks, SbKz
// records, group table, descriptor and permitted characters.

#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>

using namespace vemo_tesk_2024;

namespace {

// Makes a null pointer comparable: building a std::string from null is undefined, and the marker
// keeps null distinct from an empty text in comparisons and map keys.
std::string text(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// Linear search that returns a pointer into the table, or null for an unknown name. The tests
// below dereference the result at once, so renaming a field they look up crashes the test run
// instead of giving a readable failure.
const FeldMetaEintrag* zeileNach(const std::string& uniqueName) {
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    if (uniqueName == kFeldMetaTabelle[i].uniqueName) {
      return &kFeldMetaTabelle[i];
    }
  }
  return nullptr;
}

// The group path that encloses a field: the XPath without its last step.
std::string elternPfad(const std::string& xpath) { return xpath.substr(0, xpath.rfind('/')); }

}  // namespace

// A row's number must equal its position, so inserting a row means renumbering the ones after it.
// The table holds one more row than kFeldAnzahl, an end row read here at index kFeldAnzahl.
TEST(FeldMetaTabelle, RowsAreNumberedByPositionAndEndWithTheEndRow) {
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    const FeldMetaEintrag& z = kFeldMetaTabelle[i];
    EXPECT_EQ(z.interneNr, static_cast<int32_t>(i));
    ASSERT_NE(z.xpath, nullptr) << "row " << i;
    ASSERT_NE(z.uniqueName, nullptr) << "row " << i;
    EXPECT_NE(z.formatParameter, nullptr) << "row " << i;
    // Type code 10 is reserved for the end row, so a loop may stop on it as well as on a null
    // path.
    EXPECT_NE(z.typCode, 10) << "row " << i;
  }
  const FeldMetaEintrag& ende = kFeldMetaTabelle[kFeldAnzahl];
  EXPECT_EQ(ende.xpath, nullptr);
  EXPECT_EQ(ende.uniqueName, nullptr);
  EXPECT_EQ(ende.typCode, 10);
  EXPECT_EQ(ende.formatParameter, nullptr);
  // The end row has number 0, just like the first field, so the number cannot serve to recognise
  // the end.
  EXPECT_EQ(ende.interneNr, 0);
  EXPECT_EQ(ende.maxZeile, 0);
  EXPECT_EQ(ende.hierarchyLevel4UsbMapping, -1);
  EXPECT_EQ(ende.sbKzAnzahl, 0);
  EXPECT_EQ(ende.sbKz, nullptr);

  EXPECT_EQ(text(kFeldMetaTabelle[0].xpath), "/Anmeldungssteuern/Erstellungsdatum");
  EXPECT_EQ(text(kFeldMetaTabelle[125].xpath), "/Anmeldungssteuern/QTP/Transferaufgabe");
}

// insert reports false in second when the value is already present, which names the duplicate in
// the failure message. The sizes then also fix the number of fields at 126.
TEST(FeldMetaTabelle, UniqueNamesAndPathsAreUnique) {
  std::set<std::string> namen, pfade;
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    EXPECT_TRUE(namen.insert(kFeldMetaTabelle[i].uniqueName).second) << kFeldMetaTabelle[i].uniqueName;
    EXPECT_TRUE(pfade.insert(kFeldMetaTabelle[i].xpath).second) << kFeldMetaTabelle[i].xpath;
  }
  EXPECT_EQ(namen.size(), 126u);
  EXPECT_EQ(pfade.size(), 126u);
}

// Ties three things together for each field: its path, its unique name and the group table. The
// last step of the path must be the unique name without a numeric suffix, and the rest must be a
// listed group.
TEST(FeldMetaTabelle, PathIsGroupPathPlusNameWithoutDisambiguatingSuffix) {
  std::set<std::string> gruppen;
  for (std::size_t i = 0; i < kGruppenAnzahl; ++i) {
    gruppen.insert(kGruppenTabelle[i].pfad);
  }
  // Only an underscore with one digit from 0 to 3 at the very end is cut: Name_2 becomes Name,
  // while Kz23_Begruendung stays whole. A fifth field of the same element name, with suffix _4,
  // would need a wider range.
  const std::regex suffix("_[0-3]$");
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    const std::string xpath = kFeldMetaTabelle[i].xpath;
    const std::string element = std::regex_replace(std::string(kFeldMetaTabelle[i].uniqueName), suffix, "");
    EXPECT_EQ(xpath.substr(xpath.rfind('/') + 1), element) << xpath;
    // A field whose enclosing path is missing from the group table fails here, so a new group has
    // to be entered there too.
    EXPECT_EQ(gruppen.count(elternPfad(xpath)), 1u) << "no group for " << xpath;
  }
  EXPECT_EQ(text(zeileNach("Kz23_Begruendung")->xpath), "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz23_Begruendung");
  EXPECT_EQ(text(zeileNach("Name_2")->xpath), "/Anmeldungssteuern/Steuerfall/Mandant/Name");
  EXPECT_EQ(text(zeileNach("Email_0")->xpath), "/Anmeldungssteuern/DatenLieferant/Email");
}

// Tallies the type codes and two text columns, with null counted under its own key. Changing a
// field's type or mark moves two counts at once, one down and one up.
TEST(FeldMetaTabelle, CountsOfTypeCodesAndMarks) {
  std::map<int, int> codes;
  std::map<std::string, int> eingefuegt, zeile;
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    ++codes[kFeldMetaTabelle[i].typCode];
    ++eingefuegt[text(kFeldMetaTabelle[i].eingefuegtKennzeichen)];
    ++zeile[text(kFeldMetaTabelle[i].vordruckZeilennummer)];
  }
  // Compares the whole map, so an unexpected type code fails as well as a wrong count. The counts
  // add up to the 126 fields: 66 + 51 + 2 + 5 + 1 + 1.
  EXPECT_EQ(codes, (std::map<int, int>{{0, 66}, {1, 51}, {2, 2}, {4, 5}, {6, 1}, {7, 1}}));
  EXPECT_EQ(eingefuegt, (std::map<std::string, int>{{"", 110}, {"E", 12}, {"J", 1}, {"S", 3}}));
  // Only the two most frequent values are pinned; the other 31 rows are left open. Indexing a
  // missing key yields 0, which then shows as a mismatch.
  EXPECT_EQ(zeile[""], 54);
  EXPECT_EQ(zeile["28"], 41);
}

// Fixes the columns that have the same value in every row, so the first field to need another
// value fails here and is named by the trace.
TEST(FeldMetaTabelle, ColumnsSharedByEveryRow) {
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    const FeldMetaEintrag& z = kFeldMetaTabelle[i];
    SCOPED_TRACE(z.uniqueName);
    EXPECT_EQ(z.maxZeile, 1);
    // text makes this stricter than a test for emptiness: the column must hold an empty string,
    // and a null pointer fails. Other columns, such as annotationen, must be null instead.
    EXPECT_EQ(text(z.formatKennzeichen), "");
    EXPECT_EQ(text(z.sonderdruck), "");
    EXPECT_FALSE(z.ersteSeiteFeld);
    EXPECT_FALSE(z.transientField);
    EXPECT_FALSE(z.explicitlyMandatory);
    EXPECT_EQ(z.indexFieldRequired4SbKzQuery, nullptr);
    EXPECT_FALSE(z.indexField);
    EXPECT_EQ(z.hierarchyLevel4UsbMapping, -1);
    EXPECT_EQ(z.sbKzRepetition1Anzahl, 0);
    EXPECT_EQ(z.sbKzRepetition1, nullptr);
    EXPECT_EQ(z.annotationen, nullptr);
    EXPECT_NE(z.eingefuegtKennzeichen, nullptr);
    EXPECT_NE(z.vordruckZeilennummer, nullptr);
  }
}

// Compares addresses, not contents: each row has to point to one of the shared blocks that suit
// its type code. A separate block with the same values would fail.
TEST(FeldMetaTabelle, FormatBlockMatchesTypeCode) {
  // A new text block must be added to this set before a field of type code 1 may use it.
  const std::set<const FormatParameter*> texte = {
      &kText10, &kText12, &kText13, &kText15, &kText20, &kText30,  &kText33,           &kText34,      &kText40,
      &kText45, &kText50, &kText60, &kText70, &kText89, &kText180, &kTextPostleitzahl, &kTextZiffern, &kTextKz09};
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    const FeldMetaEintrag& z = kFeldMetaTabelle[i];
    SCOPED_TRACE(z.uniqueName);
    switch (z.typCode) {
      case 0:
        // Type code 0 covers amounts and whole numbers alike, so the code alone does not tell
        // which block applies. The lookups after the loop settle it for Kz86 and Kz90.
        EXPECT_TRUE(z.formatParameter == &kBetrag || z.formatParameter == &kGanzzahl);
        break;
      case 1:
        EXPECT_EQ(texte.count(z.formatParameter), 1u);
        break;
      case 2:
        EXPECT_TRUE(z.formatParameter == &kDatumJahrMonatTag || z.formatParameter == &kDatumJahr);
        break;
      case 4:
        EXPECT_EQ(z.formatParameter, &kJa);
        break;
      case 6:
        EXPECT_EQ(z.formatParameter, &kSteuernummer);
        break;
      case 7:
        EXPECT_EQ(z.formatParameter, &kEnumerationZeitraum);
        break;
      default:
        ADD_FAILURE() << "unexpected type code " << z.typCode;
    }
  }
  EXPECT_EQ(zeileNach("Kz86")->formatParameter, &kGanzzahl);
  EXPECT_EQ(zeileNach("Kz90")->formatParameter, &kGanzzahl);
  EXPECT_EQ(zeileNach("Jahr")->formatParameter, &kDatumJahr);
  EXPECT_EQ(zeileNach("Kz09")->formatParameter, &kTextKz09);
  EXPECT_EQ(zeileNach("Kz23_Begruendung")->formatParameter, &kText180);
  EXPECT_EQ(zeileNach("Transferaufgabe")->formatParameter, &kText89);
}

// The blocks in the map differ only in their maximum length. Their minimum is -1 in one column and
// 1 in the Meta column, so the two minimum columns are not interchangeable.
TEST(FeldMetaTabelle, TextBlocksKeepTheirLengthsAndPatterns) {
  const std::map<const FormatParameter*, int> laengen = {
      {&kText10, 10}, {&kText12, 12}, {&kText13, 13}, {&kText15, 15}, {&kText20, 20},
      {&kText30, 30}, {&kText33, 33}, {&kText34, 34}, {&kText40, 40}, {&kText45, 45},
      {&kText50, 50}, {&kText60, 60}, {&kText70, 70}, {&kText89, 89}, {&kText180, 180}};
  for (const auto& [block, n] : laengen) {
    EXPECT_EQ(block->string.minLaenge, -1);
    EXPECT_EQ(block->string.maxLaenge, n);
    EXPECT_EQ(block->string.minLaengeMeta, 1);
    EXPECT_EQ(block->string.maxLaengeMeta, n);
    EXPECT_STREQ(block->string.muster, "");
    EXPECT_STREQ(block->string.fehlertext, "");
  }
  // The Kz09 pattern as the text format applies it (whole value).
  const std::regex kz09(kTextKz09.string.muster);
  // The value is five digits, alone or followed by exactly five stars with text between them.
  // "12345*****" has five empty parts and passes; "12345*a*b" has two stars and fails.
  EXPECT_TRUE(std::regex_match("12345", kz09));
  EXPECT_TRUE(std::regex_match("12345*a*bc*d*e*", kz09));
  EXPECT_TRUE(std::regex_match("12345*****", kz09));
  EXPECT_FALSE(std::regex_match("1234", kz09));
  EXPECT_FALSE(std::regex_match("12345*a*b", kz09));
  // Has the five stars it needs, so the part of 86 characters is what makes it fail.
  EXPECT_FALSE(std::regex_match("12345*" + std::string(86, 'x') + "****", kz09));
  EXPECT_EQ(kTextKz09.string.minLaenge, 5);
  // A postcode may begin with 0, so it has to be kept as text.
  EXPECT_TRUE(std::regex_match("01234", std::regex(kTextPostleitzahl.string.muster)));
  EXPECT_FALSE(std::regex_match("0123a", std::regex(kTextPostleitzahl.string.muster)));
}

// Values and display texts are two parallel arrays, each closed by a null pointer and joined by
// index alone. Adding to one without the other would shift or cut the pairs.
TEST(FeldMetaTabelle, ZeitraumValuesPairWithTheirDisplayValues) {
  std::map<std::string, std::string> paare;
  std::size_t n = 0;
  // n is declared outside the loop because it is needed afterwards: the display array must end at
  // the same index as the values.
  for (; kEnumerationZeitraum.enumeration.werte[n] != nullptr; ++n) {
    ASSERT_NE(kEnumerationZeitraum.enumeration.oberflaechenwerte[n], nullptr);
    paare[kEnumerationZeitraum.enumeration.werte[n]] = kEnumerationZeitraum.enumeration.oberflaechenwerte[n];
  }
  EXPECT_EQ(kEnumerationZeitraum.enumeration.oberflaechenwerte[n], nullptr);
  EXPECT_EQ(n, 17u);
  // The map merges equal keys, so a size equal to n shows that no value occurs twice.
  EXPECT_EQ(paare.size(), 17u);
  EXPECT_EQ(paare["01"], "Januar");
  EXPECT_EQ(paare["03"], "M\xC3\xA4rz");
  EXPECT_EQ(paare["19"], "Kalenderjahr");
  EXPECT_EQ(paare["41"], "I. Kalendervierteljahr");
  EXPECT_EQ(paare["44"], "IV. Kalendervierteljahr");
  EXPECT_EQ(kEnumerationZeitraum.enumeration.kategorien, nullptr);
  EXPECT_STREQ(kEnumerationZeitraum.enumeration.sValue, "");
}

// Checks the records from both sides: a row with count 0 must have a null pointer, a row with a
// record must have exactly one, and the total is fixed at 30.
TEST(FeldMetaTabelle, SbKzRecords) {
  int mitSatz = 0;
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    const FeldMetaEintrag& z = kFeldMetaTabelle[i];
    SCOPED_TRACE(z.uniqueName);
    if (z.sbKzAnzahl == 0) {
      EXPECT_EQ(z.sbKz, nullptr);
      continue;
    }
    ++mitSatz;
    ASSERT_EQ(z.sbKzAnzahl, 1);
    ASSERT_NE(z.sbKz, nullptr);
    // Every index slot holds -1.
    for (int32_t index : z.sbKz->indices) {
      EXPECT_EQ(index, -1);
    }
    EXPECT_STREQ(z.sbKz->sbKz, "11");
    // Only plain Kennzahl fields ("Kz" and two digits) carry a record; its text is the number.
    const std::string name = z.uniqueName;
    ASSERT_TRUE(std::regex_match(name, std::regex("Kz[0-9]{2}")));
    std::string nummer = name.substr(2);
    // The record's text is the number without its leading zero: Kz09 gives "09", then "9", while
    // Kz42 stays "42". Just one zero is removed.
    if (nummer[0] == '0') {
      nummer.erase(0, 1);
    }
    EXPECT_EQ(std::string(z.sbKz->sbKzText), nummer);
  }
  EXPECT_EQ(mitSatz, 30);

  EXPECT_STREQ(zeileNach("Kz42")->sbKz->sbKz, "11");
  EXPECT_STREQ(zeileNach("Kz42")->sbKz->sbKzText, "42");
  EXPECT_STREQ(zeileNach("Kz09")->sbKz->sbKzText, "9");
  // These names begin like plain fields but carry a suffix or no number, so they must have no
  // record.
  for (const char* ohne : {"Kz42_Vorjahr", "Kz42_lfdJahr", "Kz42_Folgejahr", "Kz23_Begruendung", "Steuernummer"}) {
    EXPECT_EQ(zeileNach(ohne)->sbKzAnzahl, 0) << ohne;
  }
}

// Because parents come first, the table can be processed in one pass from top to bottom.
TEST(GruppenTabelle, ParentsPrecedeChildrenAndAllRowsShareTheirLimits) {
  std::set<std::string> gesehen;
  for (std::size_t i = 0; i < kGruppenAnzahl; ++i) {
    const GruppenEintrag& g = kGruppenTabelle[i];
    ASSERT_NE(g.pfad, nullptr);
    const std::string pfad = g.pfad;
    const std::string eltern = elternPfad(pfad);
    // The root has an empty parent path, as its only slash is at position 0. A deeper group must
    // find its parent among the rows already read.
    EXPECT_TRUE(eltern.empty() || gesehen.count(eltern) == 1) << pfad;
    EXPECT_TRUE(gesehen.insert(pfad).second) << pfad;
    EXPECT_EQ(g.maxIndex, 1);
    EXPECT_STREQ(g.indexFields, "");
    EXPECT_EQ(g.maxUsb, -1);
    EXPECT_STREQ(g.usbIndexFeldPfad, "");
    EXPECT_EQ(g.annotationen, nullptr);
  }
  EXPECT_EQ(kGruppenTabelle[kGruppenAnzahl].pfad, nullptr);
  EXPECT_STREQ(kGruppenTabelle[0].pfad, "/Anmeldungssteuern");
  EXPECT_STREQ(kGruppenTabelle[kGruppenAnzahl - 1].pfad, "/Anmeldungssteuern/QTP");
}

// Fixes the year, names and flags of the declaration. The two namespaces are compared by their
// ending only, so the part before it may differ.
TEST(Deskriptor, NameFieldsAndFlags) {
  EXPECT_STREQ(kDeskriptor.generatorVersion, "49.3.0");
  EXPECT_EQ(kDeskriptor.dezimaltrenner, '.');
  EXPECT_STREQ(kDeskriptor.datenart, "Tesk");
  EXPECT_EQ(kDeskriptor.vzJahr, 2024);
  EXPECT_EQ(kDeskriptor.zeitraumJahr, 2024);
  EXPECT_STREQ(kDeskriptor.anwendung, "vemo");
  EXPECT_TRUE(kDeskriptor.vzBasiert);
  EXPECT_TRUE(kDeskriptor.a12dv);
  EXPECT_EQ(kDeskriptor.annotationen, nullptr);
  const std::string dvl = kDeskriptor.dvlNamespace;
  const std::string anhaenge = kDeskriptor.anhaengeNamespace;
  // Needs a namespace at least as long as the ending. With a shorter one the subtraction wraps
  // round and substr throws out_of_range.
  EXPECT_EQ(dvl.substr(dvl.size() - std::strlen("/pellor/pelloranmeldung/tesk/v2024")),
            "/pellor/pelloranmeldung/tesk/v2024");
  EXPECT_EQ(anhaenge.substr(anhaenge.size() - std::strlen("/pellor/anhaenge/simple/v1")), "/pellor/anhaenge/simple/v1");
}

TEST(ErlaubteZeichen, RangesHold188CodeUnits) {
  std::set<char16_t> zeichen;
  char16_t vorher = 0;
  for (const TabZeichenBereich& b : kErlaubteZeichen) {
    EXPECT_LE(b.von, b.bis);
    // Strictly greater, so ranges may neither touch at a shared character nor go backwards. vorher
    // starts at 0, which also bars a range that begins with the null character.
    EXPECT_GT(b.von, vorher);  // ascending and disjoint
    vorher = b.bis;
    // The counter is wider than 16 bits, so a range ending at the highest code unit could still
    // finish instead of wrapping to 0.
    for (char32_t c = b.von; c <= b.bis; ++c) {
      zeichen.insert(static_cast<char16_t>(c));
    }
  }
  // As the ranges do not overlap, the set size equals the sum of their widths. Widening a range
  // means changing kErlaubteZeichenAnzahl and the 188 below.
  EXPECT_EQ(zeichen.size(), kErlaubteZeichenAnzahl);
  EXPECT_EQ(zeichen.size(), 188u);
  for (char16_t c : {u'\n', u'\r', u' ', u'~', u'\u00E4', u'\u00DF', u'\u20AC', u'\u0152', u'\u017E'}) {
    EXPECT_EQ(zeichen.count(c), 1u) << static_cast<int>(c);
  }
  // Neighbours of permitted characters that must stay out: a tab is refused although line feed and
  // carriage return pass, and U+007F although "~" just before it passes.
  for (char16_t c : {u'\t', u'\u007F', u'\u00A0', u'\u00A4', u'\u0100', u'\u2013'}) {
    EXPECT_EQ(zeichen.count(c), 0u) << static_cast<int>(c);
  }
}
