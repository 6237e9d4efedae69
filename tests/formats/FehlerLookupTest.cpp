/*
 * Checks the German error texts from the JSON document that holds them to the messages recorded on
 * a result. The document is loaded on demand; formalErrorText then finds a text by number and
 * verifierErrorText by key and id, with the German placeholder names already replaced. The loaded
 * texts are shared by the whole process. Tests that swap the document through setDocumentSource
 * therefore hold a BuiltInDocument, and swapping the source also makes the next lookup load again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "common/FormatsTestDoubles.h"
#include "formats/FehlerLookup.h"
#include "formats/FehlerMeldung.h"
#include "formats/FeldWertKontext.h"

using namespace pellorrules_49_0;
using namespace formats_test;
namespace pt = boost::property_tree;

namespace {

// Parses the JSON separately from the lookup code, so tests see the raw rows, including those that
// no lookup can reach.
pt::ptree parsedDocument() {
  pt::ptree root;
  std::istringstream in(buildErrorTextDocument());
  pt::read_json(in, root);
  return root;
}

// Restores the built-in document when a test has replaced it.
struct BuiltInDocument {
  // Restoring in a destructor also covers a test that an ASSERT leaves early. Without it, later
  // tests would look up their texts in a faulty document.
  ~BuiltInDocument() { fehlertexte_testing::setDocumentSource(nullptr); }
};

}  // namespace

TEST(ErrorTextDocument, HasTheRowsOfEveryKindOnce) {
  const pt::ptree root = parsedDocument();
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root.begin()->first, "formalErrors");
  const pt::ptree& rows = root.get_child("formalErrors");
  // The total is the sum of the three kinds counted below: 86 numbered rows, 29 verifier rows and
  // 32 rows with neither, which makes 147.
  EXPECT_EQ(rows.size(), 147u);
  EXPECT_EQ(root.get_child("parameters").size(), 24u);

  std::map<int, int> numbers;
  std::set<std::pair<std::string, int>> pairs;
  int verifierRows = 0, neither = 0;
  for (const auto& r : rows) {
    // get_optional gives an empty result both when the child is absent and when its text does not
    // convert to int.
    const auto number = r.second.get_optional<int>("runtimeFormalError");
    const auto id = r.second.get_optional<int>("feldTypVordefiniertFehlerId");
    EXPECT_FALSE(number && id);
    ASSERT_TRUE(r.second.get_optional<std::string>("errorKey"));
    ASSERT_TRUE(r.second.get_optional<std::string>("errorText"));
    ASSERT_TRUE(r.second.get_optional<std::string>("description"));
    if (number) ++numbers[*number];
    if (id) {
      ++verifierRows;
      // One errorKey may occur with several ids, so the pair must be unique and not the key alone.
      EXPECT_TRUE(pairs.insert({r.second.get<std::string>("errorKey"), *id}).second)
          << r.second.get<std::string>("errorKey") << " " << *id;
    }
    if (!number && !id) ++neither;
  }
  // The size is checked before the loop because numbers[n] inserts a zero for a missing number and
  // would change the size.
  EXPECT_EQ(numbers.size(), 86u);
  for (int n = 1; n <= 86; ++n) EXPECT_EQ(numbers[n], 1) << n;
  EXPECT_EQ(verifierRows, 29);
  EXPECT_EQ(neither, 32);
}

TEST(ErrorTextDocument, NoGermanPlaceholderSurvivesTheConversion) {
  const pt::ptree root = parsedDocument();
  std::vector<std::string> german;
  // The German names come from the document's own parameter list, so a placeholder added there is
  // checked without a change to this test.
  for (const auto& p : root.get_child("parameters")) german.push_back(p.second.get<std::string>("name"));
  ASSERT_EQ(german.size(), 24u);
  std::vector<std::string> texts;
  for (int n = 1; n <= 86; ++n) texts.push_back(formalErrorText(n));
  for (const auto& r : root.get_child("formalErrors")) {
    if (const auto id = r.second.get_optional<int>("feldTypVordefiniertFehlerId")) {
      texts.push_back(verifierErrorText(r.second.get<std::string>("errorKey"), *id));
    }
  }
  // This covers 86 texts found by number and 29 found by key and id. Rows with neither have no
  // lookup and are left out.
  for (const std::string& text : texts) {
    for (const std::string& g : german) EXPECT_EQ(text.find(g), std::string::npos) << g << " in " << text;
    EXPECT_EQ(text.find("DezimalTrenner"), std::string::npos) << text;
  }
}

TEST(ErrorTextLookup, TextsByNumberAreByteExact) {
  // Umlauts are written as UTF-8 bytes. Some literals are split after an escape because a hex
  // escape takes in all following hex digits: in "\x9F" "er" the e would otherwise become part of
  // the number.
  const std::map<int, std::string> expected = {
      {1, "Das Feld '$<fieldName>$' darf nur einen ganzzahligen Wert enthalten."},
      {3, "Das Feld '$<fieldName>$' muss vom Format '0<decimalSeparator><zeros>' oder "
          "'-0<decimalSeparator><zeros>' mit genau <numberOfDecimalPlaces> Nachkommastellen sein. Leerzeichen "
          "oder <decimalSeparatorInvalid> sind nicht zul\xC3\xA4ssig."},
      {4, "Das Feld '$<fieldName>$' muss eine Zahl mit <numberOfDecimalPlaces> bis <maxNumberOfDecimalPlaces> "
          "Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zul\xC3\xA4ssig."},
      {8, "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte m\xC3\xBCssen "
          "ohne Vorzeichen eingetragen werden."},
      {10, "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte m\xC3\xBCssen "
           "ohne Vorzeichen eingetragen werden."},
      {13, "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen enthalten."},
      {15, "Der im Feld '$<fieldName>$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F" "er als 0 sein."},
      {20, "Der im Feld '$<fieldName>$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F" "er oder gleich <minValue> sein."},
      {38, "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive "
           "Betr\xC3\xA4ge m\xC3\xBCssen ohne Vorzeichen eingegeben werden."},
      {46, "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten."},
      {49, "'$<fieldName>$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur '<trueValue>' (f\xC3\xBCr Ja) oder "
           "'<falseValue>' (f\xC3\xBCr Nein) eingetragen werden."},
      {51, "Das Datum im Feld '$<fieldName>$' ist nicht g\xC3\xBCltig. (Erforderliches Format: <dateFormat>)."},
      {64, "Der Datumsbereich im Feld '$<fieldName>$' beschreibt kein g\xC3\xBCltiges Datumsintervall, da das Ende "
           "des Datumsbereiches vor dem Anfang des Datumsbereiches liegt. (Erforderliches Format: "
           "<timeIntervalFormat>)."},
      {66, "Das Feld '$<fieldName>$' befindet sich auf einem Vordruck mit ung\xC3\xBCltiger Nummer."},
      {80, "F\xC3\xBCr das Feld '<fieldPathName>' wurden <numberOfIndicesSpecified> Indices spezifiziert, aber "
           "<numberOfIndicesExpected> Indices erwartet."},
      {82, "Die Instanznummer f\xC3\xBCr Kontext '<groupName>' wurde mit <groupIndexSpecified> spezifiziert, es "
           "sind aber maximal <maxGroupIndex> erlaubt."},
      {85, "Sie haben angegeben, dass Sie Angaben f\xC3\xBCr '$<fieldName>.Value$' machen m\xC3\xB6" "chten, haben aber "
           "au\xC3\x9F" "er der Angabe im Feld '$<fieldName>$' keine weiteren Angaben get\xC3\xA4tigt."},
      {86, "Das Feld '$Feld$' enth\xC3\xA4lt einen ung\xC3\xBCltigen Wert."},
  };
  for (const auto& [n, text] : expected) EXPECT_EQ(formalErrorText(n), text) << n;
}

TEST(ErrorTextLookup, TextsByKeyAndId) {
  EXPECT_EQ(verifierErrorText("ungueltigeIDNummer", 703),
            "Feld '$<fieldName>$': Ung\xC3\xBCltige Identifikationsnummer.");
  EXPECT_EQ(verifierErrorText("testIDNummer", 705),
            "Feld '$<fieldName>$' ist eine Test-Identifikationsnummer und nur f\xC3\xBCr den Testbetrieb "
            "zugelassen.");
  EXPECT_EQ(verifierErrorText("ungueltigeIBAN", 604),
            "Feld '$<fieldName>$': Ung\xC3\xBCltige IBAN: Die Pr\xC3\xBC" "fziffernberechnung zur angegebenen IBAN "
            "f\xC3\xBChrt zu einer abweichenden Pr\xC3\xBC" "fziffer.");
  EXPECT_EQ(verifierErrorText("ungueltigesLaenderkuerzel", 12),
            "Feld '$<fieldName>$': Ung\xC3\xBCltiges L\xC3\xA4nderk\xC3\xBCrzel: Das L\xC3\xA4nderk\xC3\xBCrzel ist "
            "ung\xC3\xBCltig oder wird aktuell im PELLOR-Verfahren nicht unterst\xC3\xBCtzt.");

  // The id has to belong to the key: testIDNummer is found with 705 but not with 704.
  EXPECT_THROW(verifierErrorText("testIDNummer", 704), std::runtime_error);
  try {
    // 46 is a valid formal number, yet it is unknown here, because formal numbers and verifier ids
    // are looked up separately.
    verifierErrorText("stringZuKurz", 46);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unbekannte Kombination aus errorKey 'stringZuKurz' und fehlerId '46'\n");
  }
  try {
    // 87 is one past the last number. The line break at the end belongs to the message.
    formalErrorText(87);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unbekannte fehlerId '87'\n");
  }
  EXPECT_THROW(formalErrorText(-1), std::runtime_error);
}

TEST(ErrorTextLookup, UtilLookupDropsTheFieldPrefix) {
  const UtilFehlerLookup util;
  // The leading "Feld '...': " up to the colon is cut off, leaving only the sentence after it.
  EXPECT_EQ(util.getFehlertext("ungueltigesEinheitswertAktenzeichen", 1601),
            "Sie haben ein ung\xC3\xBCltiges Aktenzeichen angegeben.");
  // This text contains a colon too, but it does not begin with "Feld '", so nothing is cut.
  EXPECT_EQ(util.getFehlertext("ungueltigesDatumMMJJ", 401),
            "Das Datum im Feld '$<fieldName>$' ist nicht g\xC3\xBCltig. (Erforderliches Format: MM.JJ).");
  // "Feld ...' ist eine ..." has no colon and stays whole.
  EXPECT_EQ(util.getFehlertext("testIDNummer", 705).rfind("Feld '", 0), 0u);
  EXPECT_EQ(util.getFehlertext(46), formalErrorText(46));
  // Id 0 gives an empty text before the key matters, so even the unknown key "x" raises no error.
  EXPECT_EQ(util.getFehlertext("x", 0), "");
}

TEST(ErrorTextConversion, StepsRunInOrder) {
  // This complete sentence is handled as a special case and gets $Feld$. The next input shares
  // only part of it and takes the ordinary renaming to fieldName.
  EXPECT_EQ(convertErrorTextPlaceholders("Das Feld '$<FeldName>$' enthält einen ungültigen Wert."),
            "Das Feld '$Feld$' enthält einen ungültigen Wert.");
  EXPECT_EQ(convertErrorTextPlaceholders("x '$<FeldName>$' enthält"), "x '$<fieldName>$' enthält");
  // The first name is a prefix of the second. Replacing it without regard to the closing bracket
  // would leave a broken "numberOfDecimalPlacesBis".
  EXPECT_EQ(convertErrorTextPlaceholders("<AnzahlNachkommastellen>/<AnzahlNachkommastellenBis>"),
            "<numberOfDecimalPlaces>/<maxNumberOfDecimalPlaces>");
  // NullWert is not renamed but replaced by the literal 0, while the decimal separator stays a
  // placeholder to be filled in later.
  EXPECT_EQ(convertErrorTextPlaceholders("<NullWert> 0<DezimalTrenner>00"), "0 0<decimalSeparator>00");
}

TEST(FormalErrorReporting, RecordsUnderTheFormalRulePath) {
  TestErgebnis ergebnis;
  TestDaten daten;
  TestIdentifier id("Kz10");
  const FeldWertKontext kontext("wert", &id, &ergebnis, false, nullptr, nullptr, nullptr, &daten);
  // The placeholder is replaced by the field's path both inside and outside the dollar signs, and
  // the dollar signs themselves stay.
  EXPECT_EQ(reportFieldFormalError("zahlZuLang", "F '$<fieldName>$' <fieldName>", kontext), 1);
  ASSERT_EQ(ergebnis.fehler.size(), 1u);
  EXPECT_EQ(ergebnis.fehler[0].regelPfad, "formalePruefung");
  EXPECT_EQ(ergebnis.fehler[0].meldungsId, "zahlZuLang");
  EXPECT_EQ(ergebnis.fehler[0].text, "F '$/Pfad/Kz10$' /Pfad/Kz10");
  // testIDNummer returns 2 where the other keys tried here return 1, so callers can tell a test
  // number from an ordinary error.
  EXPECT_EQ(reportFieldFormalError("testIDNummer", "t", kontext), 2);

  // The dollar signs stay around the field path but disappear around the value.
  EXPECT_EQ(resolvePatternErrorText("$Feld$ hat $Feld.Wert$", kontext), "$/Pfad/Kz10$ hat wert");

  // The fourth argument is now true: the return codes stay the same, but nothing is recorded. The
  // shared result keeps the two entries from the first context.
  const FeldWertKontext still("wert", &id, &ergebnis, true, nullptr, nullptr, nullptr, &daten);
  EXPECT_EQ(reportFieldFormalError("feldLeer", "t", still), 1);
  EXPECT_EQ(reportFieldFormalError("testIDNummer", "t", still), 2);
  EXPECT_EQ(ergebnis.fehler.size(), 2u);
}

namespace {

// If the search text is not found, the text comes back unchanged. A changed spelling in the
// built-in document would then show up as "(loaded)" in place of the expected message.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t p = text.find(from);
  if (p != std::string::npos) text.replace(p, from.size(), to);
  return text;
}

std::string syntaxError() { return "{\"formalErrors\": [ {"; }
std::string noFormalErrors() { return "{\"parameters\": []}"; }
std::string rowWithoutText() { return "{\"formalErrors\": [ {\"runtimeFormalError\": 1, \"errorKey\": \"\"} ]}"; }
std::string idTwice() {
  return replaceOnce(buildErrorTextDocument(), "\"feldTypVordefiniertFehlerId\": 102",
                     "\"feldTypVordefiniertFehlerId\": 101");
}
// Gives a row the id -1, which must be the only id of its key, although that key already has
// another one.
std::string anyIdAfterOthers() {
  return replaceOnce(buildErrorTextDocument(), "\"feldTypVordefiniertFehlerId\": 102",
                     "\"feldTypVordefiniertFehlerId\": -1");
}
std::string otherIdAfterAny() {
  // The first e-mail row has id -1; a second e-mail row with id 5 follows it.
  return replaceOnce(buildErrorTextDocument(), "\"formalErrors\": [",
                     "\"formalErrors\": [ {\"feldTypVordefiniertFehlerId\": -1, \"errorKey\": \"k\", "
                     "\"errorText\": \"a\"}, {\"feldTypVordefiniertFehlerId\": 5, \"errorKey\": \"k\", "
                     "\"errorText\": \"b\"},");
}
std::string numberTwice() {
  return replaceOnce(buildErrorTextDocument(), "\"runtimeFormalError\": 2,", "\"runtimeFormalError\": 1,");
}
std::string numberMissing() {
  // A number that is not a whole integer counts as absent, so only 85 rows are numbered.
  return replaceOnce(buildErrorTextDocument(), "\"runtimeFormalError\": 2,", "\"runtimeFormalError\": 2.5,");
}

// The counters are at file level because the source functions take no arguments, and atomic
// because lookups may come from several threads. The postfix increment makes only the first call
// after a reset return the broken document.
std::atomic<int> flakyCalls{0};
std::string failsFirst() { return flakyCalls++ == 0 ? syntaxError() : buildErrorTextDocument(); }

std::atomic<int> countingCalls{0};
std::string counting() {
  ++countingCalls;
  return buildErrorTextDocument();
}

// The lookup of number 1 is what triggers the load. Number 0 would not do, since it is answered
// without any document.
std::string loadError(fehlertexte_testing::DocumentSource source) {
  fehlertexte_testing::setDocumentSource(source);
  try {
    formalErrorText(1);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(loaded)";
}

const std::string kPrefix = "Fehler beim Initialisieren der Fehlertexte: ";

}  // namespace

TEST(ErrorTextLoading, FaultyDocumentsFailWithTheirMessages) {
  BuiltInDocument restore;
  // Only the prefix is compared for these documents, and the rest of the message is left open.
  EXPECT_EQ(loadError(syntaxError).rfind(kPrefix, 0), 0u);
  EXPECT_EQ(loadError(noFormalErrors).rfind(kPrefix, 0), 0u);
  EXPECT_EQ(loadError(rowWithoutText).rfind(kPrefix, 0), 0u);
  // The row must be refused for its missing text, before the check that all numbers are present.
  EXPECT_NE(loadError(rowWithoutText), kPrefix + "Nicht für alle RuntimeFormalErrorEnum ist ein Eintrag vorhanden.");
  EXPECT_EQ(loadError(idTwice), kPrefix + "Mehrmals verwendete feldTypVordefiniertFehlerId 101");
  const std::string anyMustBeAlone =
      kPrefix + "feldTypVordefiniertFehlerId ERRORKEY_VERWENDET_KEINE_FEHLERIDS muß einziger Eintrag in der "
                "FehlerIdZuFehlertextMap sein";
  // Both orders are refused with the same message: -1 after another id, and another id after -1.
  EXPECT_EQ(loadError(anyIdAfterOthers), anyMustBeAlone);
  EXPECT_EQ(loadError(otherIdAfterAny), anyMustBeAlone);
  // Number 1 now occurs twice and 2 not at all. The duplicate is the error that gets reported.
  EXPECT_EQ(loadError(numberTwice), kPrefix + "Mehrmals verwendeter runtimeFormalError 1");
  EXPECT_EQ(loadError(numberMissing), kPrefix + "Nicht für alle RuntimeFormalErrorEnum ist ein Eintrag vorhanden.");
}

TEST(ErrorTextLoading, ZeroNeedsNoDocument) {
  BuiltInDocument restore;
  fehlertexte_testing::setDocumentSource(syntaxError);
  EXPECT_EQ(formalErrorText(0), "");
  EXPECT_EQ(verifierErrorText("ungueltigeIBAN", 0), "");
  // Confirms that the broken source is really in place, so the empty texts above came without a
  // load.
  EXPECT_THROW(formalErrorText(1), std::runtime_error);
}

TEST(ErrorTextLoading, AFailedLoadIsRetriedByTheNextLookup) {
  BuiltInDocument restore;
  // The counter must be reset before the source is installed, or a repeated run in the same
  // process would never meet the failing call.
  flakyCalls = 0;
  fehlertexte_testing::setDocumentSource(failsFirst);
  EXPECT_THROW(formalErrorText(74), std::runtime_error);
  EXPECT_EQ(formalErrorText(74), "Der Wert des Feldes '$<fieldName>$' darf kein Leerstring sein.");
  EXPECT_EQ(verifierErrorText("ungueltigeBIC", 101).rfind("Feld '$<fieldName>$': Ung", 0), 0u);
  // The first call fails and the second one loads. The verifier lookup adds no third call, because
  // both kinds of text come from one load.
  EXPECT_EQ(flakyCalls.load(), 2);
}

TEST(ErrorTextLoading, ConcurrentFirstLookupsLoadOnce) {
  BuiltInDocument restore;
  countingCalls = 0;
  fehlertexte_testing::setDocumentSource(counting);
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < 8; ++i) {
    // i is captured by value because the loop goes on changing it while the threads run; good is
    // shared by reference.
    threads.emplace_back([&good, i] {
      if (formalErrorText(1 + i) == formalErrorText(1 + i) && !formalErrorText(1 + i).empty()) ++good;
    });
  }
  // The joins must come before the test ends: they complete the count in good and keep the
  // restoring destructor from swapping the source under a running lookup.
  for (auto& t : threads) t.join();
  EXPECT_EQ(good.load(), 8);
  // Eight threads with up to three lookups each share a single load of the document.
  EXPECT_EQ(countingCalls.load(), 1);
}
