// The command "read": runs only the read operation of the module's data-processing service on
// a transfer document and prints, per payload block, the ticket, the header fields, the Zusatz/Info
// texts and the number of values read, then the read's result code; the module's error lines go
// to the error stream.
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Befehle.h"
#include "Datenteil.h"
#include "Ergebniscodes.h"
#include "HostAnfrage.h"
#include "HostDienste.h"
#include "HostFacilities.h"
#include "Nutzdatei.h"
#include "PluginHost.h"

namespace tesk::cli {

namespace {

// The number of values of every block, as the payload list's dump reports them
// ("JVDDaten  Nutzdaten mit N Feldern.", one line per block in block order).
std::vector<std::string> werteJeBlock(vemo::plugin2::iface::INutzdaten& liste) {
  host::PluginLog& log = host::pluginLog();
  const int32_t schwelle = log.threshold();
  const auto vorher = log.lines();
  log.setThreshold(0);
  log.clear();
  liste.dump();
  const auto zeilen = log.lines();
  log.clear();
  log.setThreshold(schwelle);
  // The lines of the run stay in the log; the dump's lines go.
  for (const auto& [stufe, text] : vorher) log.log(stufe, text);
  static const std::string kAnfang = "JVDDaten  Nutzdaten mit ";
  static const std::string kEnde = " Feldern.";
  std::vector<std::string> anzahlen;
  for (const auto& [stufe, text] : zeilen) {
    (void)stufe;
    if (text.rfind(kAnfang, 0) == 0 && text.size() > kAnfang.size() + kEnde.size())
      anzahlen.push_back(text.substr(kAnfang.size(), text.size() - kAnfang.size() - kEnde.size()));
  }
  return anzahlen;
}

void schreibeBloecke(host::HostVerarbeitungsanfrage& anfrage, std::ostream& aus) {
  vemo::plugin2::iface::INutzdaten* liste = anfrage.getNutzdaten();
  if (liste == nullptr || !anfrage.hatDatenTeilPosition()) return;
  const std::vector<std::string> werte = werteJeBlock(*liste);
  const std::vector<host::BlockKopf> koepfe =
      host::leseBlockKoepfe(anfrage.datenTeilAnfang(), anfrage.datenTeilLaenge());
  for (std::size_t i = 0; i < koepfe.size(); ++i) {
    const host::BlockKopf& k = koepfe[i];
    const std::string nummer = std::to_string(i + 1);
    aus << "block\t" << nummer << '\t' << host::alsSpalte(k.ticket) << '\t' << host::alsSpalte(k.version) << '\t'
        << host::alsSpalte(k.empfaengerId) << '\t' << host::alsSpalte(k.empfaenger) << '\t'
        << host::alsSpalte(k.produktName) << '\t' << host::alsSpalte(k.produktVersion) << '\t'
        << host::alsSpalte(k.datenLieferant) << '\t' << (i < werte.size() ? werte[i] : std::string("?")) << '\n';
    for (const std::string& info : k.zusatzInfo) aus << "info\t" << nummer << '\t' << host::alsSpalte(info) << '\n';
  }
}

}  // namespace

int read(const Aufruf& aufruf, Umgebung& umgebung) {
  std::string modulPfad = umgebung.standardModul;
  if (const std::string* w = aufruf.wert("--module")) {
    if (w->empty()) throw Nutzungsfehler("--module needs a path");
    modulPfad = *w;
  }
  const std::string& datei = aufruf.operanden.front();
  const std::string quelle = dokumentName(datei);
  std::string text;
  try {
    text = leseDokument(datei, umgebung, host::kTransferGrenze);
  } catch (const std::exception& e) {
    umgebung.err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  }
  try {
    // The parser library runs before the module is loaded and ends after it is gone; the request
    // (and with it the payload list) goes before the module.
    host::XmlBibliothek xml;
    if (falscheDokumentart(text, quelle, true, umgebung.err)) return kAbbruch;
    host::pluginLog().clear();
    host::pluginLog().setThreshold(kStandardLogStufe);
    int32_t code = 0;
    {
      host::PluginModul modul(modulPfad);
      const auto dienst = modul.datenverarbeitung();
      if (!dienst) throw std::runtime_error("the module offers no data-processing service");
      host::HostVerarbeitungsanfrage anfrage(std::move(text));
      code = dienst->read(anfrage, 0);
      if (code == 0) schreibeBloecke(anfrage, umgebung.aus);
    }
    umgebung.aus << "result\t" << code << '\t' << host::ergebnisName(code) << '\n';
    umgebung.aus.flush();
    schreibeLog(umgebung.err);
    return code == 0 ? kOhneFehler : kErgebnisFehler;
  } catch (const std::exception& e) {
    schreibeLog(umgebung.err);
    umgebung.err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  }
}

}  // namespace tesk::cli
