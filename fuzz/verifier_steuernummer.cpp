// Tax numbers and federal tax numbers: every input gives one of the verifier's ids, converts
// without an exception, and a valid number survives the round trip through the display form.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/iface/IDefdatenSteuernummer.h"
#include "formats/verifiers/SteuernummerVerifier.h"

namespace {

using namespace pellorrules_49_0;

// Checks the tax number verifiers against a small fixed set of state data. The entry point passes
// each input through the id checks, then through the conversion to the internal form and the one
// to the display form. Defdaten owns one Formatierung and one Verfahren, rewrites them on request
// and hands out pointers to them, so a later request changes what an earlier pointer shows. Any
// broken condition ends in std::abort through pruefe.
class Formatierung : public IFormatierung {
 public:
  int getStellenBezirk() override { return 3; }
  int getStellenFinanzamt() override { return landesnummer >= 90 ? 3 : 2; }
  int getZusatzangabe() override { return 0; }
  int getStellenUnterscheidungsnummer() override { return 4; }
  std::string getPraefix() override { return landesnummer == 30 ? "0" : ""; }
  std::string getTrenner1() override { return "/"; }
  std::string getTrenner2() override { return "/"; }
  std::string getTrenner3() override { return ""; }
  int landesnummer = 0;
};

class Verfahren : public IPruefziffernverfahrenDefinition {
 public:
  std::string getBezeichnung() override { return name; }
  // Indices 0, 1 and 4 are zero here and in the summands, so the two lists must stay aligned at
  // twelve entries.
  std::vector<int> getFaktoren() override { return {0, 0, 512, 256, 0, 128, 64, 32, 16, 8, 4, 2}; }
  std::vector<int> getSummanden() override { return {0, 0, 9, 8, 0, 7, 6, 5, 4, 3, 2, 1}; }
  std::string name;
};

// States 28 (2er-Verfahren), 30, 91 and 92; every other state number is unknown.
class Defdaten : public IDefdatenSteuernummer {
 public:
  IFormatierung* getFormatierung(int land) override {
    if (land != 28 && land != 30 && land != 91 && land != 92) throw std::runtime_error("unbekanntes Land");
    // The layout depends on this number, so it must be set before the pointer is returned: 91
    // gives three office digits, 28 gives two, and 30 also gets the prefix "0".
    formatierung.landesnummer = land;
    return &formatierung;
  }
  bool istGueltigeFinanzamtsnummer(int fa) override {
    // Integer division keeps the leading digits: 2801 / 100 is 28 and passes, 2901 / 100 is 29 and
    // fails.
    const int land = fa / 100;
    return land == 28 || land == 30 || land == 91 || land == 92;
  }
  IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int land, int, int) override {
    static const char* const namen[] = {"2er-Verfahren", "11er-Verfahren", "modifiziertes 11er-Verfahren",
                                        "11er-Verfahren-NRW"};
    // The remainder picks the name: 28 and 92 give index 0, 30 gives 2 and 91 gives 3. None of the
    // four known states reaches index 1.
    verfahren.name = namen[land % 4];
    return &verfahren;
  }
  std::string getLandesbezeichnung(std::string& b, int) override { return b; }
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int) override {
    // The pattern spans 4 + 3 + 1 + 5 = 13 characters, the length of the internal form;
    // 2801099812345 matches it.
    return {{"[0-9]{4}099[89][0-9]{5}", ""}};
  }
  bool istGueltigesLaenderkuerzel(const std::string&) override { return true; }
  bool istGueltigesAktenzeichenFinanzamt(int) override { return true; }

  Formatierung formatierung;
  Verfahren verfahren;
};

void pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string wert(reinterpret_cast<const char*>(data), size);
  static Defdaten defdaten;
  static const std::set<int> ids = {0, 1001, 1002, 1003, 1004, 1005};
  SteuernummerVerifier& v = SteuernummerVerifier::instance();
  pruefe(ids.count(v.pruefe(wert, &defdaten)) == 1);
  pruefe(ids.count(v.pruefe(wert, nullptr)) == 1);
  const int bund = BundessteuernummerVerifier::instance().pruefe(wert, &defdaten);
  pruefe(bund == 0 || bund == 301);

  const KonvertierungsErgebnis intern = v.konvertiereNachIntern(wert, &defdaten);
  // A successful conversion must yield 13 characters; a failed one must hand the input back
  // untouched.
  pruefe(intern.fehlertext.empty() ? intern.wert.size() == 13 : intern.wert == wert);
  const KonvertierungsErgebnis anzeige = v.konvertiereNachOberflaeche(wert, &defdaten);
  // The comparison is with the input itself, so whatever the display conversion accepts must
  // already be in internal form.
  if (anzeige.fehlertext.empty()) pruefe(v.konvertiereNachIntern(anzeige.wert, &defdaten).wert == wert);
  return 0;
}
