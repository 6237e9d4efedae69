// "tesk selectlist [FIELD]": the select lists of one field, or of every field, as the module's
// select-list service answers them.
#include <ostream>

#include "Befehle.h"
#include "Ergebniscodes.h"
#include "TeskPlugin.h"

namespace tesk::cli {

namespace {

int frage(const host::PluginModul& modul, const Aufruf& aufruf, Umgebung& umgebung) {
  const std::unique_ptr<vemo::plugin2::iface::ISelectListService> listen = modul.auswahllisten();
  if (!listen) throw host::ModulFehler("the module gave no select-list service");
  std::string antwort;
  const int32_t code = listen->getSelectList(aufruf.operanden.empty() ? std::string() : aufruf.operanden.front(),
                                             antwort);
  umgebung.aus << antwort;
  if (code == 0) return kOhneFehler;
  umgebung.aus.flush();
  umgebung.err << "tesk: result code " << code << ' ' << host::ergebnisName(code) << '\n';
  return kMitFehlern;
}

}  // namespace

int selectlist(const Aufruf& aufruf, Umgebung& umgebung) { return mitPlugin(aufruf, umgebung, frage); }

}  // namespace tesk::cli
