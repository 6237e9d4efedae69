// Identification numbers, economic identification numbers, tax office numbers, criminal case file
// numbers, e-mail addresses, state abbreviations and short dates: every input gives one of the
// verifier's ids and no exception.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/iface/IDefdatenSteuernummer.h"
#include "formats/IFeldtypVordefiniert.h"

namespace {

using namespace pellorrules_49_0;

// Runs the fuzzer's bytes as one text through eight verifiers looked up by type name, first with
// fixed office data and then with a null pointer. For each pair, erwarte checks the returned id
// and then both conversions, and aborts on the first breach. Nothing here catches exceptions, so
// one thrown by a verifier, or by the two getters that throw on purpose, ends the run as a
// finding. The data object has no fields, so no state passes from one input to the next.
class Defdaten : public IDefdatenSteuernummer {
 public:
  IFormatierung* getFormatierung(int) override { throw std::runtime_error("keine Formatierung"); }
  // Even numbers pass and odd ones fail, so input can reach both outcomes: 2802 is accepted, 2801
  // is not.
  bool istGueltigeFinanzamtsnummer(int fa) override { return fa % 2 == 0; }
  IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int, int, int) override {
    throw std::runtime_error("kein Verfahren");
  }
  std::string getLandesbezeichnung(std::string& b, int) override { return b; }
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int) override { return {}; }
  bool istGueltigesLaenderkuerzel(const std::string& k) override { return k == "BW"; }
  bool istGueltigesAktenzeichenFinanzamt(int) override { return false; }
};

// Id 0 is accepted for every type, so ids lists just the others: "EMail" may return 0 or 501, and
// 502 aborts. Both conversions must give the text back unchanged, even when the check rejected it.
void erwarte(const char* typ, const std::string& wert, IDefdatenSteuernummer* d, std::initializer_list<int> ids) {
  IFeldtypVordefiniert& v = createFeldtypVordefiniert(typ);
  const int id = v.pruefe(wert, d);
  bool bekannt = id == 0;
  for (int i : ids) bekannt = bekannt || id == i;
  if (!bekannt) std::abort();
  if (v.konvertiereNachIntern(wert, d).wert != wert) std::abort();
  if (v.konvertiereNachOberflaeche(wert, d).wert != wert) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string wert(reinterpret_cast<const char*>(data), size);
  static Defdaten defdaten;
  IDefdatenSteuernummer* const mitDaten = &defdaten;
  // Both list elements need the same static type for the braced list to deduce, hence the
  // base-class pointer and the cast of nullptr.
  for (IDefdatenSteuernummer* d : {mitDaten, static_cast<IDefdatenSteuernummer*>(nullptr)}) {
    erwarte("IDNr", wert, d, {701, 702, 703, 704, 705});
    erwarte("WirtschaftsIdentifikationsnummer", wert, d, {1701, 1702});
    erwarte("Bundesfinanzamtsnummer", wert, d, {201, 202});
    erwarte("StrafAktenzeichen", wert, d, {1801, 1802});
    erwarte("EMail", wert, d, {501});
    erwarte("Laenderkuerzel", wert, d, {801});
    erwarte("DATUM_MMJJ", wert, d, {401});
    erwarte("DATUM_TTMMJJ", wert, d, {401});
  }
  return 0;
}
