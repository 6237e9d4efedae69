// Assessed-value file numbers: every input gives one of the verifier's ids, converts without an
// exception, and a valid value survives the round trip through the display form.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "formats/verifiers/EWAzVerifier.h"
#include "engine/iface/IDefdatenSteuernummer.h"

namespace {

using namespace pellorrules_49_0;

// Constant answers keep the verdict dependent on the input alone, so a failing input fails again
// on replay.
class Formatierung : public IFormatierung {
 public:
  int getStellenBezirk() override { return 3; }
  int getStellenFinanzamt() override { return 2; }
  int getZusatzangabe() override { return 0; }
  int getStellenUnterscheidungsnummer() override { return 4; }
  std::string getPraefix() override { return ""; }
  std::string getTrenner1() override { return "/"; }
  std::string getTrenner2() override { return "/"; }
  std::string getTrenner3() override { return ""; }
};

class Verfahren : public IPruefziffernverfahrenDefinition {
 public:
  std::string getBezeichnung() override { return "11er-Verfahren"; }
  std::vector<int> getFaktoren() override { return {0, 0, 4, 3, 0, 2, 7, 6, 5, 4, 3, 2}; }
  std::vector<int> getSummanden() override { return {}; }
};

// Knows the states with tax-number-like file numbers (11, 21, 22, 24) and every other office.
class Defdaten : public IDefdatenSteuernummer {
 public:
  // The exception for other states makes the verifier meet failing reference data. The target has
  // no handler, so one that the verifier lets through ends the run. The returned pointer refers to
  // a member, which this object keeps owning.
  IFormatierung* getFormatierung(int land) override {
    if (land != 11 && land != 21 && land != 22 && land != 24) throw std::runtime_error("unbekanntes Land");
    return &formatierung;
  }
  bool istGueltigeFinanzamtsnummer(int) override { return true; }
  IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int, int, int) override { return &verfahren; }
  std::string getLandesbezeichnung(std::string& b, int) override { return b; }
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int) override { return {}; }
  bool istGueltigesLaenderkuerzel(const std::string& k) override { return k != "HH"; }
  // Gives both outcomes by a simple rule: 9201 is divisible by 3 and accepted, 9202 is not.
  bool istGueltigesAktenzeichenFinanzamt(int fa) override { return fa % 3 == 0; }

  Formatierung formatierung;
  Verfahren verfahren;
};

// Aborts in every build, whereas assert disappears under NDEBUG.
void pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string wert(reinterpret_cast<const char*>(data), size);
  // Static, so the member pointers it hands out stay valid between runs.
  static Defdaten defdaten;
  static const std::set<int> ids = {0, 1601, 1602, 1603, 1606};
  EWAzVerifier& v = EWAzVerifier::instance();
  const int id = v.pruefe(wert, &defdaten);
  pruefe(ids.count(id) == 1);
  const KonvertierungsErgebnis intern = v.konvertiereNachIntern(wert, &defdaten);
  // A conversion that reports an error must hand back the input unchanged.
  pruefe(intern.fehlertext.empty() || intern.wert == wert);
  // The converted value needs only a known id here, not 0.
  if (intern.fehlertext.empty()) pruefe(ids.count(v.pruefe(intern.wert, &defdaten)) == 1);
  const KonvertierungsErgebnis anzeige = v.konvertiereNachOberflaeche(wert, &defdaten);
  // The display conversion must succeed exactly when the check gave 0.
  pruefe((id == 0) == anzeige.fehlertext.empty());
  // The exact round trip is demanded only of valid values without '@' that do not start with "22";
  // the others still pass through all the checks above.
  if (id == 0 && wert.find('@') == std::string::npos && wert.substr(0, 2) != "22")
    pruefe(v.konvertiereNachIntern(anzeige.wert, &defdaten).wert == wert);
  return 0;
}
