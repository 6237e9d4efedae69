// Tax numbers and federal tax numbers against the project's reference data of the German states
// and against a configurable stand-in for the cases the data never produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/VerifierTestDoubles.h"
#include "formats/verifiers/SteuernummerVerifier.h"

namespace {

using namespace verifier_test;
using tesk::host::SteuernummerBeispiel;

SteuernummerVerifier& stnr() { return SteuernummerVerifier::instance(); }

bool akzeptiertVariante(const SteuernummerBeispiel& b, const std::string& variante) {
  return b.varianten.empty() || std::find(b.varianten.begin(), b.varianten.end(), variante) != b.varianten.end();
}

TEST(SteuernummerVerifier, DataCoverEveryStateAndEveryProcedure) {
  auto& daten = referenzdaten();
  EXPECT_EQ(daten.kuerzel().size(), 16u);
  std::set<std::string> mitBeispiel, mitFalschem, verfahren;
  for (const auto& b : daten.gueltigeBeispiele()) mitBeispiel.insert(b.kuerzel);
  for (const auto& b : daten.ungueltigeBeispiele()) mitFalschem.insert(b.kuerzel);
  for (const auto& k : daten.kuerzel())
    for (const auto& v : daten.verfahrenVon(k)) verfahren.insert(v.bezeichnung);
  EXPECT_EQ(mitBeispiel.size(), 16u);
  EXPECT_EQ(mitFalschem.size(), 16u);
  EXPECT_EQ(verfahren, (std::set<std::string>{"11er-Verfahren", "2er-Verfahren", "modifiziertes 11er-Verfahren",
                                               "11er-Verfahren-NRW"}));
}

// Berlin answers its procedure variant A; a sample that only variant B accepts fails there.
TEST(SteuernummerVerifier, SamplesOfEveryStateAreValidAndAChangedDigitGives1005) {
  auto& daten = referenzdaten();
  for (const auto& b : daten.gueltigeBeispiele()) {
    SCOPED_TRACE(b.kuerzel + " " + b.intern);
    EXPECT_EQ(stnr().pruefe(b.intern, &daten), akzeptiertVariante(b, "A") ? 0 : 1005);
    std::string geaendert = b.intern;
    geaendert[12] = static_cast<char>('0' + (geaendert[12] - '0' + 1) % 10);
    EXPECT_EQ(stnr().pruefe(geaendert, &daten), 1005);
  }
  for (const auto& b : daten.ungueltigeBeispiele()) {
    SCOPED_TRACE(b.kuerzel + " " + b.intern);
    EXPECT_EQ(stnr().pruefe(b.herkunft, &daten), 0);
    EXPECT_EQ(stnr().pruefe(b.intern, &daten), 1005);
  }
}

// Every variant of every state validates the samples it is marked for.
TEST(SteuernummerVerifier, EveryProcedureVariantValidatesItsSamples) {
  auto& daten = referenzdaten();
  for (const auto& b : daten.gueltigeBeispiele()) {
    for (const auto& v : daten.verfahrenVon(b.kuerzel)) {
      SCOPED_TRACE(b.kuerzel + " " + b.intern + " " + v.variante);
      TestDefdaten test;
      test.verfahren.name = v.bezeichnung;
      test.verfahren.faktoren = v.faktoren;
      test.verfahren.summanden = v.summanden;
      const int landesnummer = std::stoi(b.intern.substr(0, 2));
      IFormatierung* f = daten.getFormatierung(landesnummer);
      test.formatierung.bezirk = f->getStellenBezirk();
      test.formatierung.unterscheidung = f->getStellenUnterscheidungsnummer();
      EXPECT_EQ(stnr().pruefe(b.intern, &test), akzeptiertVariante(b, v.variante) ? 0 : 1005);
    }
  }
}

TEST(SteuernummerVerifier, ConversionsFollowTheStateLayouts) {
  auto& daten = referenzdaten();
  for (const auto& b : daten.gueltigeBeispiele()) {
    if (!akzeptiertVariante(b, "A")) continue;
    SCOPED_TRACE(b.intern);
    const auto intern = stnr().konvertiereNachIntern(b.oberflaeche, &daten);
    EXPECT_EQ(intern.wert, b.intern);
    EXPECT_EQ(intern.fehlertext, "");
    const auto anzeige = stnr().konvertiereNachOberflaeche(b.intern, &daten);
    EXPECT_EQ(anzeige.wert, b.oberflaeche);
    EXPECT_EQ(anzeige.fehlertext, "");
    EXPECT_EQ(stnr().konvertiereNachIntern(anzeige.wert, &daten).wert, b.intern);
  }
}

TEST(SteuernummerVerifier, WithoutReferenceDataOnlyTheShapeCounts) {
  EXPECT_EQ(stnr().pruefe("2893081508152", nullptr), 0);
  EXPECT_EQ(stnr().pruefe("2893081508153", nullptr), 0);  // check digit not looked at
  EXPECT_EQ(stnr().pruefe("2893181508152", nullptr), 1001);  // fifth digit not 0
  EXPECT_EQ(stnr().pruefe("289308150815", nullptr), 1001);
  EXPECT_EQ(stnr().pruefe("28930815081522", nullptr), 1001);
  EXPECT_EQ(stnr().pruefe("2893O81508152", nullptr), 1001);
  EXPECT_EQ(stnr().pruefe("", nullptr), 1001);
  EXPECT_EQ(stnr().pruefe(" 2893081508152", nullptr), 1001);
}

TEST(SteuernummerVerifier, OfficeDistrictAndNegativePatterns) {
  auto& daten = referenzdaten();
  EXPECT_EQ(stnr().pruefe("2893181508152", &daten), 1001);
  EXPECT_EQ(stnr().pruefe("2894081508152", &daten), 1002);  // office 2894 unknown
  EXPECT_EQ(stnr().pruefe("1200081508152", &daten), 1002);  // no state 12
  EXPECT_EQ(stnr().pruefe("2893000008152", &daten), 1003);  // district 000 before anything else
  EXPECT_EQ(stnr().pruefe("5133000000813", &daten), 1003);  // NW: four district digits
  EXPECT_EQ(stnr().pruefe("2893099808152", &daten), 1004);  // district 998
  EXPECT_EQ(stnr().pruefe("9181009908155", &daten), 1004);  // Bayern: district below 100
  EXPECT_EQ(stnr().pruefe("5133008150003", &daten), 1004);  // NW: last four digits below 0009
}

// Negative patterns are compiled once per text: lists that differ from call to call, also in a
// single digit, each give their own answer.
TEST(SteuernummerVerifier, EachCallChecksTheNegativePatternsItIsGiven) {
  TestDefdaten test;
  test.verfahren.name = "2er-Verfahren";
  test.verfahren.faktoren = {0, 0, 512, 256, 0, 128, 64, 32, 16, 8, 4, 2};
  const struct {
    std::vector<std::pair<std::string, std::string>> negativ;
    int erwartet;
  } faelle[] = {
      {{}, 0},
      {{{"2893081508150", "genau diese"}}, 1004},
      {{{"9[0-9]*", "anderes Land"}}, 0},
      {{{"9[0-9]*", "anderes Land"}, {"28[0-9]{11}", "Land 28"}}, 1004},
      {{{"2893081508151", "eine Ziffer anders"}}, 0},
      {{{"2893081508150", "genau diese"}}, 1004},
      {{{"289308150815[0-4]", "Bereich"}}, 1004},
      {{{"289308150815[6-9]", "Bereich"}}, 0},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.negativ.empty() ? std::string("keine") : fall.negativ.back().first);
    test.negativ = fall.negativ;
    EXPECT_EQ(stnr().pruefe("2893081508150", &test), fall.erwartet);
  }
}

TEST(SteuernummerVerifier, ProcedureEdgeCases) {
  TestDefdaten test;
  // 2er-Verfahren without addends: the sum is 0, so only check digit 0 is valid.
  test.verfahren.name = "2er-Verfahren";
  test.verfahren.faktoren = {0, 0, 512, 256, 0, 128, 64, 32, 16, 8, 4, 2};
  EXPECT_EQ(stnr().pruefe("2893081508150", &test), 0);
  EXPECT_EQ(stnr().pruefe("2893081508152", &test), 1005);
  // An unknown procedure name makes every number invalid.
  test.verfahren.name = "12er-Verfahren";
  EXPECT_EQ(stnr().pruefe("2893081508150", &test), 1005);
  // modifiziertes 11er-Verfahren: products of 10 and more count as (p mod 10) + 1.
  test.verfahren.name = "modifiziertes 11er-Verfahren";
  test.verfahren.faktoren = {0, 0, 1, 2, 0, 1, 2, 1, 2, 1, 2, 1};
  EXPECT_EQ(stnr().pruefe("2722081508154", &test), 0);
  // 11er-Verfahren: remainder 1 never validates.
  test.verfahren.name = "11er-Verfahren";
  test.verfahren.faktoren = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  for (char pz = '0'; pz <= '9'; ++pz) EXPECT_EQ(stnr().pruefe(std::string("289308150001") + pz, &test), 1005);
  // 11er-Verfahren-NRW: remainder 10 never validates.
  test.verfahren.name = "11er-Verfahren-NRW";
  test.verfahren.faktoren = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
  for (char pz = '0'; pz <= '9'; ++pz) EXPECT_EQ(stnr().pruefe(std::string("289308150001") + pz, &test), 1005);
}

TEST(SteuernummerVerifier, BrokenReferenceDataThrow) {
  TestDefdaten test;
  test.verfahren.faktoren = {1, 2, 3};
  try {
    stnr().pruefe("2893081508152", &test);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "Der Array mit den im Pruefziffernverfahren notwendigen Faktoren hat nicht die erwartete Laenge 12.");
  }
  // A list of addends longer than 12 is refused like a factor list of the wrong length.
  test.verfahren = TestVerfahren();
  test.verfahren.name = "2er-Verfahren";
  test.verfahren.summanden.assign(13, 1);
  EXPECT_THROW(stnr().pruefe("2893081508152", &test), std::runtime_error);
  test.verfahren.summanden = {-5};
  EXPECT_THROW(stnr().pruefe("2893081508152", &test), std::domain_error);

  test.verfahren = TestVerfahren();
  test.negativ = {{"[0-9", "kaputt"}};
  try {
    stnr().pruefe("2893081508152", &test);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Das Negativmuster \"[0-9\" hat eine ungueltige Syntax.");
  }
}

TEST(SteuernummerVerifier, MalformedDisplayFormsGiveTheErrorText) {
  auto& daten = referenzdaten();
  const std::string F = SteuernummerVerifier::FEHLERTEXT;
  EXPECT_EQ(F, "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.");
  for (const std::string wert :
       {"93/815/08152", "93/815/08152@", "93/815/08152@2x", "93/815/08152@ 28", "93/815/08152@12",
        "93/815/08152@028", "93-815-08152@28", "93/815/0815@28", "281/815/08155@91", "", "@", "@@28"}) {
    SCOPED_TRACE(wert);
    const auto k = stnr().konvertiereNachIntern(wert, &daten);
    EXPECT_EQ(k.wert, wert);
    EXPECT_EQ(k.fehlertext, F);
  }
  EXPECT_EQ(stnr().konvertiereNachIntern("93/815/08152@28", &daten).wert, "2893081508152");
  // The conversion does not check the number itself.
  EXPECT_EQ(stnr().konvertiereNachIntern("93/815/08153@28", &daten).wert, "2893081508153");
}

TEST(SteuernummerVerifier, OnlyValidNumbersAreShown) {
  auto& daten = referenzdaten();
  for (const std::string wert : {"2893081508153", "2894081508152", "abc"}) {
    const auto k = stnr().konvertiereNachOberflaeche(wert, &daten);
    EXPECT_EQ(k.wert, wert);
    EXPECT_EQ(k.fehlertext, "Konvertiere nur gültige Steuernummmern.");
  }
}

TEST(SteuernummerVerifier, ConversionsNeedReferenceData) {
  EXPECT_THROW(stnr().konvertiereNachIntern("93/815/08152@28", nullptr), std::runtime_error);
  EXPECT_THROW(stnr().konvertiereNachOberflaeche("2893081508152", nullptr), std::runtime_error);
}

TEST(SteuernummerVerifier, DisplayPatternsAreCompiledOncePerLayout) {
  auto& a = stnr().anzeigeMuster("([0-9]{2})/x");
  auto& b = stnr().anzeigeMuster("([0-9]{2})/x");
  EXPECT_EQ(&a, &b);
  EXPECT_THROW(stnr().anzeigeMuster("([0-9]{2}"), std::runtime_error);
}

// The verifier is shared: conversions of all layouts from several threads at once agree.
TEST(SteuernummerVerifier, ConcurrentConversionsShareThePatternCache) {
  auto& daten = referenzdaten();
  std::vector<std::thread> threads;
  std::vector<int> fehler(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Each thread has reference data of its own: their layout objects are valid until the next call.
      tesk::host::SteuernummerReferenzdaten eigene;
      for (int runde = 0; runde < 20; ++runde)
        for (const auto& b : daten.gueltigeBeispiele())
          if (stnr().konvertiereNachIntern(b.oberflaeche, &eigene).wert != b.intern) ++fehler[t];
    });
  }
  for (auto& th : threads) th.join();
  for (int f : fehler) EXPECT_EQ(f, 0);
}

// Checks of states with different negative patterns from several threads at once give the
// answers of a single thread; the first use of a pattern may come from any of them.
TEST(SteuernummerVerifierConcurrency, ChecksOfAllStatesShareTheNegativePatterns) {
  auto& daten = referenzdaten();
  std::vector<std::string> werte = {"2893099808152", "9181009908155", "5133008150003",
                                    "2893081508152", "9181081508155", "5133081508159"};
  for (const auto& b : daten.gueltigeBeispiele()) werte.push_back(b.intern);
  for (const auto& b : daten.ungueltigeBeispiele()) werte.push_back(b.intern);
  std::vector<int> erwartet;
  {
    tesk::host::SteuernummerReferenzdaten eigene;
    for (const auto& w : werte) erwartet.push_back(stnr().pruefe(w, &eigene));
  }
  EXPECT_EQ(std::count(erwartet.begin(), erwartet.end(), 1004), 3);
  std::vector<std::thread> threads;
  std::vector<int> abweichungen(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      tesk::host::SteuernummerReferenzdaten eigene;
      for (int runde = 0; runde < 20; ++runde)
        for (std::size_t i = 0; i < werte.size(); ++i) {
          // Each thread walks the values from another start, so that first uses meet.
          const std::size_t k = (i + static_cast<std::size_t>(t) * 3) % werte.size();
          if (stnr().pruefe(werte[k], &eigene) != erwartet[k]) ++abweichungen[t];
        }
    });
  }
  for (auto& th : threads) th.join();
  for (int a : abweichungen) EXPECT_EQ(a, 0);
}

TEST(BundessteuernummerVerifier, ChecksWithTheDataOfState91) {
  auto& daten = referenzdaten();
  auto& v = BundessteuernummerVerifier::instance();
  EXPECT_EQ(v.pruefe("9116081508157", &daten), 0);
  EXPECT_EQ(v.pruefe("9116081508158", &daten), 301);
  EXPECT_EQ(v.pruefe("9117081508157", &daten), 301);  // not 91160
  EXPECT_EQ(v.pruefe("9116000008157", &daten), 301);  // district 000
  EXPECT_EQ(v.pruefe("9181081508155", &daten), 301);  // a valid tax number, but not federal
  for (const std::string wert : {"9117081508157", "", "x"}) EXPECT_EQ(v.pruefe(wert, nullptr), 0);
  EXPECT_EQ(v.konvertiereNachIntern("x@91", &daten).wert, "x@91");
  EXPECT_EQ(v.konvertiereNachOberflaeche("9116081508157", &daten).fehlertext, "");
}

}  // namespace
