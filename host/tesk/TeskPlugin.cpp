// The set-up shared by "tesk info", "tesk schema" and "tesk selectlist".
#include "TeskPlugin.h"

#include <exception>
#include <ostream>

#include "Befehle.h"
#include "HostFacilities.h"

namespace tesk::cli {

namespace {

// Reads a decimal option value from 0 to bis. The length and digit tests come first, so std::stoi
// sees one or two digits and cannot throw: with bis 5, "05" gives 5, while "6", "-1" and "100" are
// usage errors.
int32_t zahl(const std::string& text, const char* option, int32_t bis) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(text) > bis)
    throw Nutzungsfehler(std::string(option) + " wants a number from 0 to " + std::to_string(bis) + ", not '" + text +
                         "'");
  return std::stoi(text);
}

}  // namespace

// The trailing true marks an option as repeatable; leseEinrichtung reads those with alle() and the
// others with wert().
std::vector<Option> pluginOptionen() {
  return {
      {"--module", "PATH", "the module to load (default: the one beside this program)"},
      {"--setting", "KEY=VALUE", "a setting of the host's settings facility", true},
      {"--log-level", "0..5", "write the module's log lines from this level on to stderr (default 5: none)"},
      {"--without-facility", "1|3|4|8|9", "the host offers no such facility (settings, files, progress, log, "
                                          "log-level query)", true},
  };
}

// Takes the list by value, so a command can extend the result of pluginOptionen() in one
// expression.
std::vector<Option> mitOption(std::vector<Option> optionen, Option weitere) {
  optionen.push_back(std::move(weitere));
  return optionen;
}

namespace {

// The checked option values, collected in full before mitPlugin changes any facility.
struct Einrichtung {
  std::string modul;
  std::vector<std::pair<std::string, std::string>> einstellungen;
  int32_t schwelle = 5;
  std::vector<int32_t> ohne;
};

Einrichtung leseEinrichtung(const Aufruf& aufruf, const Umgebung& umgebung) {
  Einrichtung e;
  const std::string* modul = aufruf.wert("--module");
  if (modul != nullptr && modul->empty()) throw Nutzungsfehler("--module needs a path");
  e.modul = modul != nullptr ? *modul : umgebung.standardModul;
  for (const std::string& s : aufruf.alle("--setting")) {
    const std::size_t gleich = s.find('=');
    // The first '=' splits: "a=b=c" sets a to "b=c", and "a=" sets an empty value. An empty key is
    // refused.
    if (gleich == std::string::npos || gleich == 0) throw Nutzungsfehler("--setting wants KEY=VALUE, not '" + s + "'");
    e.einstellungen.emplace_back(s.substr(0, gleich), s.substr(gleich + 1));
  }
  if (const std::string* stufe = aufruf.wert("--log-level")) e.schwelle = zahl(*stufe, "--log-level", 5);
  for (const std::string& f : aufruf.alle("--without-facility")) {
    const int32_t id = zahl(f, "--without-facility", 9);
    // zahl checks only the range 0 to 9; the numbers in between that name no facility are refused
    // here.
    if (id != 1 && id != 3 && id != 4 && id != 8 && id != 9)
      throw Nutzungsfehler("--without-facility wants 1, 3, 4, 8 or 9, not '" + f + "'");
    e.ohne.push_back(id);
  }
  return e;
}

}  // namespace

int mitPlugin(const Aufruf& aufruf, Umgebung& umgebung,
              int (*arbeit)(const host::PluginModul&, const Aufruf&, Umgebung&)) {
  // Stays outside the try block: Nutzungsfehler is a std::exception, so the handler below would
  // otherwise report a bad option as a failure of the work.
  const Einrichtung e = leseEinrichtung(aufruf, umgebung);
  // The facilities are set up before the module looks any of them up.
  host::resetFacilities();
  for (const auto& [key, value] : e.einstellungen) host::setSetting(key, value);
  for (int32_t id : e.ohne) host::setFacilityEnabled(id, false);
  host::pluginLog().setThreshold(e.schwelle);
  host::pluginLog().setStream(&umgebung.err);
  int status = kAbbruch;
  try {
    const host::PluginModul modul(e.modul);
    status = arbeit(modul, aufruf, umgebung);
  } catch (const std::exception& ex) {
    // Flushed first so that output already written comes before the error line when both streams
    // go to the same place.
    umgebung.aus.flush();
    umgebung.err << "tesk: " << einzeilig(ex.what()) << '\n';
  }
  // The log outlives this call and must not keep a pointer to the caller's stream. The module is
  // destroyed at the end of the try block, so the stream is still attached while it goes.
  host::pluginLog().setStream(nullptr);
  return status;
}

}  // namespace tesk::cli
