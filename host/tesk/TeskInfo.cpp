// "tesk info [KEY]": what the module reports when it is initialised, and its processing
// information.
#include <ostream>

#include "Befehle.h"
#include "TeskPlugin.h"

namespace tesk::cli {

namespace {

namespace iface = vemo::plugin2::iface;

// The keys a host asks the processing-information service for.
const char* const kSchluessel[] = {"isBetaVersion",
                                   "verfahren",
                                   "datenArt",
                                   "allowNonAuthenticatedTransmission",
                                   "allowAuthenticatedTransmission",
                                   "allowPrinting",
                                   "validateXmlFull",
                                   "allowMultipleData",
                                   "validReceiver"};

// Runs under mitPlugin, which has loaded the module and closes it afterwards. With a KEY it prints
// the bare value and nothing else, so a script can take the output as it is; without one it prints
// versions, services and processing information in turn.
int zeige(const host::PluginModul& modul, const Aufruf& aufruf, Umgebung& umgebung) {
  const std::unique_ptr<iface::IProcessingInfoService> info = modul.verarbeitungsinfo();
  if (!info) throw host::ModulFehler("the module gave no processing-information service");
  if (!aufruf.operanden.empty()) {
    const std::string& key = aufruf.operanden.front();
    std::string wert;
    // An unknown key is an answer and yields kMitFehlern, whereas a missing service is thrown and
    // ends as kAbbruch in mitPlugin.
    if (!info->get(key, wert)) {
      umgebung.err << "tesk: " << key << ": not known to the module\n";
      return kMitFehlern;
    }
    umgebung.aus << wert << '\n';
    return kOhneFehler;
  }
  const host::HostRegistry& registry = modul.registry();
  const char* const namen[] = {"product version", "file version", "required host version"};
  // Versions are matched to labels by position, and the bound 3 is the length of namen: with two
  // versions the last label is not printed, and a fourth version would be left out.
  for (std::size_t i = 0; i < registry.versionen().size() && i < 3; ++i)
    umgebung.aus << namen[i] << ": " << registry.versionen()[i] << '\n';
  for (const host::Registrierung& r : registry.registrierungen()) {
    umgebung.aus << "service " << r.typ << ": " << r.fabrik << ", plug-in " << r.plugin << '\n';
    for (const auto& [key, value] : r.info) umgebung.aus << "  " << key << " = " << value << '\n';
  }
  umgebung.aus << "processing information:\n";
  for (const char* key : kSchluessel) {
    std::string wert;
    // A key the module does not answer is skipped without a message and does not change the exit
    // status.
    if (info->get(key, wert)) umgebung.aus << "  " << key << " = " << wert << '\n';
  }
  return kOhneFehler;
}

}  // namespace

int info(const Aufruf& aufruf, Umgebung& umgebung) { return mitPlugin(aufruf, umgebung, zeige); }

}  // namespace tesk::cli
