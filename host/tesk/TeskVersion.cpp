// "tesk --version": the command's version, then what the module tells of itself.
#include <exception>
#include <optional>
#include <ostream>

#include <boost/any.hpp>

#include "Befehle.h"
#include "HostDienste.h"
#include "PluginHost.h"
#include "ValidatorModul.h"
#include "engine/iface/IMetaDatenartVZApp.h"

namespace tesk::cli {

namespace {

// The version texts the module's plug-in side reports to the host's registry when it is
// initialised: product version, file version, required host version.
struct PluginVersionen {
  std::string produkt;
  std::string datei;
  std::string host;
};

// Initialises the module against the host library's registry and keeps what it reports.
std::optional<PluginVersionen> pluginVersionen(const std::string& pfad) {
  const host::PluginModul modul(pfad);
  const std::vector<std::string>& v = modul.registry().versionen();
  if (v.size() != 3) return std::nullopt;
  return PluginVersionen{v[0], v[1], v[2]};
}

std::string text(pellorrules_49_0::IKqValidator& validator, const std::string& schluessel) {
  const boost::any wert = validator.getInfo(schluessel);
  const auto* s = boost::any_cast<std::string>(&wert);
  return s != nullptr ? *s : std::string("?");
}

}  // namespace

int version(const Aufruf& aufruf, Umgebung& umgebung) {
  if (!aufruf.hat("--version")) throw Nutzungsfehler("no command given");
  const std::string* modulOption = aufruf.wert("--module");
  if (modulOption != nullptr && modulOption->empty()) throw Nutzungsfehler("--module needs a path");
  const std::string pfad = modulOption != nullptr ? *modulOption : umgebung.standardModul;

  umgebung.aus << "tesk " << TESK_VERSION << '\n';
  try {
    host::XmlBibliothek xml;
    host::ValidatorModul modul(pfad);
    pellorrules_49_0::IKqValidator& validator = modul.validator();
    umgebung.aus << "module: " << pfad << '\n'
                 << "declaration: " << text(validator, "Datenart") << ' ' << text(validator, "VZ")
                 << " of application " << text(validator, "Anwendung") << ", declaration version "
                 << text(validator, "Version") << ", application version " << text(validator, "AppVersion") << '\n';
    if (auto* meta = validator.getMeta()) umgebung.aus << "validator: " << meta->getName() << '\n';
    if (const auto plugin = pluginVersionen(pfad))
      umgebung.aus << "plug-in: product version " << plugin->produkt << ", file version " << plugin->datei
                   << ", host version " << plugin->host << '\n';
  } catch (const std::exception& e) {
    umgebung.aus.flush();
    umgebung.err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  }
  return kOhneFehler;
}

}  // namespace tesk::cli
