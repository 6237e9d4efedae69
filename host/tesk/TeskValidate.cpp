#include "TeskValidate.h"

#include <limits.h>
#include <unistd.h>

#include <charconv>
#include <exception>
#include <memory>

#include "HostDienste.h"
#include "HostErgebnis.h"
#include "HostLogger.h"
#include "HostZeit.h"
#include "Nutzdatei.h"
#include "ValidatorModul.h"
#include "engine/iface/ValidierungsModus.h"

namespace tesk::cli {

namespace {

// Message texts may hold line breaks (parser messages); a message stays one line.
std::string einzeilig(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::optional<int> leseZahl(const std::string& text) {
  int wert = 0;
  const char* ende = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), ende, wert);
  if (text.empty() || ec != std::errc() || ptr != ende) return std::nullopt;
  return wert;
}

// The directory of the running program, empty when unknown.
std::string programmVerzeichnis() {
  char pfad[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", pfad, sizeof pfad - 1);
  if (n <= 0) return std::string();
  std::string text(pfad, static_cast<std::size_t>(n));
  const auto pos = text.rfind('/');
  return pos == std::string::npos ? std::string() : text.substr(0, pos);
}

}  // namespace

std::optional<host::HostIdentifier> leseFeldpfad(const std::string& text) {
  const auto auf = text.find('[');
  if (auf == std::string::npos || auf == 0 || text.back() != ']') return std::nullopt;
  const std::string name = text.substr(0, auf);
  if (name.find(']') != std::string::npos) return std::nullopt;
  const std::string liste = text.substr(auf + 1, text.size() - auf - 2);
  std::vector<int> indices;
  std::string::size_type start = 0;
  for (;;) {
    const auto komma = liste.find(',', start);
    const auto teil = liste.substr(start, komma == std::string::npos ? std::string::npos : komma - start);
    const auto zahl = leseZahl(teil);
    if (!zahl) return std::nullopt;
    indices.push_back(*zahl);
    if (komma == std::string::npos) break;
    start = komma + 1;
  }
  return host::HostIdentifier(name, indices, -2);
}

std::optional<ValidateOptionen> leseOptionen(const std::vector<std::string>& argumente, std::string& fehler) {
  ValidateOptionen o;
  bool zeitGesehen = false, artGesehen = false, umfangGesehen = false, modulGesehen = false, ohneGesehen = false;
  const auto einmal = [&](bool& gesehen, const std::string& name) {
    if (gesehen) fehler = name + " given twice";
    gesehen = true;
    return fehler.empty();
  };
  for (std::size_t i = 0; i < argumente.size(); ++i) {
    const std::string& a = argumente[i];
    const auto wert = [&]() -> const std::string* {
      if (i + 1 >= argumente.size()) {
        fehler = a + " needs a value";
        return nullptr;
      }
      return &argumente[++i];
    };
    if (a == "--reference-time") {
      const std::string* w = wert();
      if (w == nullptr || !einmal(zeitGesehen, a)) return std::nullopt;
      o.referenzZeit = host::leseReferenzzeit(*w);
      if (!o.referenzZeit) {
        fehler = "--reference-time wants YYYY-MM-DDTHH:MM:SS, not '" + *w + "'";
        return std::nullopt;
      }
    } else if (a == "--rule-kind" || a == "--scope") {
      const std::string* w = wert();
      const bool art = a == "--rule-kind";
      if (w == nullptr || !einmal(art ? artGesehen : umfangGesehen, a)) return std::nullopt;
      const auto zahl = leseZahl(*w);
      const int hoechste = art ? 3 : 2;
      if (!zahl || *zahl < 0 || *zahl > hoechste || w->size() != 1) {
        fehler = a + (art ? " wants 0, 1, 2 or 3" : " wants 0, 1 or 2") + ", not '" + *w + "'";
        return std::nullopt;
      }
      (art ? o.regelArt : o.pruefUmfang) = *zahl;
    } else if (a == "--select") {
      const std::string* w = wert();
      if (w == nullptr) return std::nullopt;
      auto id = leseFeldpfad(*w);
      if (!id) {
        fehler = "--select wants a field path with indexes such as "
                 "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83[1,1,1,1], not '" + *w + "'";
        return std::nullopt;
      }
      o.auswahl.push_back(std::move(*id));
    } else if (a == "--no-reference-data") {
      if (!einmal(ohneGesehen, a)) return std::nullopt;
      o.referenzdaten = false;
    } else if (a == "--module") {
      const std::string* w = wert();
      if (w == nullptr || !einmal(modulGesehen, a)) return std::nullopt;
      if (w->empty()) {
        fehler = "--module needs a path";
        return std::nullopt;
      }
      o.modul = *w;
    } else if (a.size() > 1 && a[0] == '-') {
      fehler = "unknown option " + a;
      return std::nullopt;
    } else if (!o.nutzdaten.empty()) {
      fehler = "more than one payload file";
      return std::nullopt;
    } else {
      o.nutzdaten = a;
    }
  }
  if (o.nutzdaten.empty()) {
    fehler = "no payload file given";
    return std::nullopt;
  }
  return o;
}

int validate(const ValidateOptionen& optionen, const std::string& standardModul, std::ostream& aus,
             std::ostream& err) {
  std::string text;
  try {
    text = host::leseNutzdatenDatei(optionen.nutzdaten);
  } catch (const std::exception& e) {
    err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  }

  host::HostLogger log;
  host::HostErgebnis ergebnis;
  std::unique_ptr<pellorrules_49_0::IDefdatenSteuernummer> referenzdaten;
  const std::string modulPfad = optionen.modul.empty() ? standardModul : optionen.modul;
  try {
    host::XmlBibliothek xml;
    host::ValidatorModul modul(modulPfad);
    pellorrules_49_0::IKqValidator& validator = modul.validator();

    host::GeleseneNutzdaten nutzdaten;
    try {
      host::leseNutzdaten(validator, text, nutzdaten, &log);
    } catch (const std::exception& e) {
      err << "tesk: " << optionen.nutzdaten << ": not a readable payload: " << einzeilig(e.what()) << '\n';
      return kAbbruch;
    }
    for (const auto& [code, meldung] : nutzdaten.strukturfehler)
      err << "tesk: warning: " << optionen.nutzdaten << ": " << code << ": " << einzeilig(meldung) << '\n';

    pellorrules_49_0::ValidierungsModus modus(optionen.referenzZeit ? *optionen.referenzZeit
                                                                    : host::lokaleZeitJetzt());
    modus.regelArt = optionen.regelArt;
    modus.pruefUmfang = optionen.pruefUmfang;
    if (optionen.referenzdaten) {
      referenzdaten = host::erzeugeReferenzdaten();
      modus.defdatenSteuernummer = referenzdaten.get();
    }
    const pellorrules_49_0::ApplikationsBedingungen bedingungen;
    try {
      if (optionen.auswahl.empty()) {
        validator.checkAll(nutzdaten.daten, bedingungen, ergebnis, modus, log);
      } else {
        pellorrules_49_0::IdentifierSelection auswahl;
        for (const auto& id : optionen.auswahl) auswahl.insert(&id);
        validator.check(nutzdaten.daten, auswahl, bedingungen, ergebnis, modus, log);
      }
    } catch (const std::exception& e) {
      for (const auto& befund : ergebnis.befunde()) aus << host::befundZeile(befund) << '\n';
      err << "tesk: the check failed: " << einzeilig(e.what()) << '\n';
      return kAbbruch;
    }
  } catch (const std::exception& e) {
    err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  } catch (...) {
    err << "tesk: the check failed with an unknown exception\n";
    return kAbbruch;
  }
  for (const auto& befund : ergebnis.befunde()) aus << host::befundZeile(befund) << '\n';
  aus.flush();
  return ergebnis.getAnzahlFehler() > 0 ? kMitFehlern : kOhneFehler;
}

int hauptprogramm(int argc, char** argv, std::ostream& aus, std::ostream& err) {
  std::vector<std::string> argumente(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (argumente.size() == 1 && (argumente[0] == "--help" || argumente[0] == "-h")) {
    aus << kAufruf << '\n';
    return kOhneFehler;
  }
  if (argumente.empty() || argumente[0] != "validate") {
    err << "tesk: " << (argumente.empty() ? std::string("no verb given") : "unknown verb '" + argumente[0] + "'")
        << "; " << kAufruf << '\n';
    return kAbbruch;
  }
  argumente.erase(argumente.begin());
  if (argumente.size() == 1 && (argumente[0] == "--help" || argumente[0] == "-h")) {
    aus << kAufruf << '\n';
    return kOhneFehler;
  }
  std::string fehler;
  const auto optionen = leseOptionen(argumente, fehler);
  if (!optionen) {
    err << "tesk: " << fehler << "; " << kAufruf << '\n';
    return kAbbruch;
  }
  const std::string verzeichnis = programmVerzeichnis();
  const std::string standardModul =
      (verzeichnis.empty() ? std::string(".") : verzeichnis) + "/" + TESK_MODULE_RELATIVE;
  return validate(*optionen, standardModul, aus, err);
}

}  // namespace tesk::cli
