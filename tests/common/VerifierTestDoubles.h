/*
 * Gives tests one shared instance of the real data and, beside it, doubles whose answers are plain
 * public fields. A test sets the fields of TestDefdaten, including the layout and the procedure
 * nested in it, and the code under test reads them back through the interface. Layout and
 * procedure go out as pointers into that object, so it must outlive their use, and a field changed
 * later shows in the next call.
 */
#pragma once
// Reference data for the verifier tests: the project's own data, and a small configurable stand-in
// for the cases the real data never produce (unknown procedures, broken factor lists ...).
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SteuernummerReferenzdaten.h"
#include "engine/iface/IDefdatenSteuernummer.h"

namespace verifier_test {

using namespace pellorrules_49_0;

// Built on the first call and shared from then on, so changes made through the reference stay
// visible to later tests in the same process.
inline tesk::host::SteuernummerReferenzdaten& referenzdaten() {
  static tesk::host::SteuernummerReferenzdaten daten;
  return daten;
}

class TestFormatierung : public IFormatierung {
 public:
  int getStellenBezirk() override { return bezirk; }
  int getStellenFinanzamt() override { return finanzamt; }
  int getZusatzangabe() override { return 0; }
  int getStellenUnterscheidungsnummer() override { return unterscheidung; }
  std::string getPraefix() override { return praefix; }
  std::string getTrenner1() override { return trenner1; }
  std::string getTrenner2() override { return trenner2; }
  std::string getTrenner3() override { return trenner3; }

  int finanzamt = 2, bezirk = 3, unterscheidung = 4;
  std::string praefix, trenner1 = "/", trenner2 = "/", trenner3;
};

class TestVerfahren : public IPruefziffernverfahrenDefinition {
 public:
  std::string getBezeichnung() override { return name; }
  std::vector<int> getFaktoren() override { return faktoren; }
  std::vector<int> getSummanden() override { return summanden; }

  std::string name = "11er-Verfahren";
  std::vector<int> faktoren = {0, 5, 4, 3, 0, 2, 7, 6, 5, 4, 3, 2};
  std::vector<int> summanden;
};

// Every office valid, one layout and one procedure for every state; unknown states (outside
// `laender`) throw like the host's data do.
class TestDefdaten : public IDefdatenSteuernummer {
 public:
  // An empty laender accepts any number; with laender = {5}, 5 gets the layout and 9 throws. The
  // caller must not delete the result, which is a member.
  IFormatierung* getFormatierung(int landesnummer) override {
    if (!laender.empty() && !laender.count(landesnummer)) throw std::runtime_error("unbekanntes Land");
    return &formatierung;
  }
  // Null admits any office, while a set, even an empty one, admits just its members. The set is
  // not owned and must stay alive.
  bool istGueltigeFinanzamtsnummer(int fa) override { return !finanzaemter || finanzaemter->count(fa); }
  IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int, int, int) override { return &verfahren; }
  std::string getLandesbezeichnung(std::string& b, int) override { return b = "Testland"; }
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int) override { return negativ; }
  bool istGueltigesLaenderkuerzel(const std::string& k) override { return kuerzel.count(k) != 0; }
  bool istGueltigesAktenzeichenFinanzamt(int fa) override { return aktenzeichenAemter.count(fa) != 0; }

  TestFormatierung formatierung;
  TestVerfahren verfahren;
  std::set<int> laender;
  const std::set<int>* finanzaemter = nullptr;
  std::vector<std::pair<std::string, std::string>> negativ;
  std::set<std::string> kuerzel = {"BW", "BY", "BE", "BB", "HB", "HH", "HE", "MV",
                                   "NI", "NW", "RP", "SL", "SN", "ST", "SH", "TH"};
  // Unlike a null finanzaemter, this set left empty admits no office.
  std::set<int> aktenzeichenAemter;
};

}  // namespace verifier_test
