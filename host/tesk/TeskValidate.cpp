// The command "validate": reads one payload, checks it with the declaration module's
// stand-alone validator and prints the findings.
#include <charconv>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "Befehle.h"
#include "HostDaten.h"
#include "HostDienste.h"
#include "HostErgebnis.h"
#include "HostLogger.h"
#include "HostZeit.h"
#include "ValidatorModul.h"
#include "engine/iface/ValidierungsModus.h"

namespace tesk::cli {

namespace {

// The checked command line. The defaults 3 and 2 are also the highest values leseOptionen accepts
// for --rule-kind and --scope.
struct ValidateOptionen {
  std::optional<boost::posix_time::ptime> referenzZeit;
  int regelArt = 3;
  int pruefUmfang = 2;
  std::vector<host::HostIdentifier> auswahl;
  bool referenzdaten = true;
  // Empty when --module is absent; pruefe then takes the standard module, which leseOptionen does
  // not get to see.
  std::string modul;
  std::string nutzdaten;  // a file, or "-" for standard input
};

// The whole text must be one number. std::from_chars stops at the first foreign character, so "1x"
// fails on ptr != ende; a leading '+' or blank and a value too large for int fail through ec.
std::optional<int> leseZahl(const std::string& text) {
  int wert = 0;
  const char* ende = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), ende, wert);
  if (text.empty() || ec != std::errc() || ptr != ende) return std::nullopt;
  return wert;
}

// An index of a field path: decimal, 0 or more (0 keeps the meaning identifier matching gives it).
std::optional<int> leseIndex(const std::string& text) {
  const auto zahl = leseZahl(text);
  if (!zahl || *zahl < 0) return std::nullopt;
  return zahl;
}

// The display form that tesk prints, "/Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1]": every
// level a non-empty name with exactly one index. Nothing when a level lacks its index or has
// more than one.
std::optional<host::HostIdentifier> leseAnzeigePfad(const std::string& text) {
  if (text.empty() || text.front() != '/') return std::nullopt;
  std::string name;
  std::vector<int> indices;
  std::string::size_type start = 0;
  // start stands on the '/' of the level being read. For "/A[1]/B[2]" the first pass finds the
  // brackets at 2 and 4, takes "A" and 1 and moves start to 5; the second ends the loop with the
  // name "/A/B" and the indexes 1 and 2.
  while (start < text.size()) {
    // One level: "/" name "[" index "]".
    const auto auf = text.find('[', start + 1);
    if (auf == std::string::npos) return std::nullopt;
    const auto zu = text.find(']', auf);
    if (zu == std::string::npos) return std::nullopt;
    const std::string ebene = text.substr(start + 1, auf - start - 1);
    // A '/' inside the level means that an earlier level had no index: in "/A/B[1]" the text up to
    // the bracket is "A/B".
    if (ebene.empty() || ebene.find_first_of("/]") != std::string::npos) return std::nullopt;
    const auto index = leseIndex(text.substr(auf + 1, zu - auf - 1));
    if (!index) return std::nullopt;
    name += "/" + ebene;
    indices.push_back(*index);
    start = zu + 1;
    // After ']' comes the next level or the end, so a second index as in "/A[1][2]" is refused
    // here.
    if (start < text.size() && text[start] != '/') return std::nullopt;
  }
  return host::HostIdentifier(name, indices, -2);
}

// A field path with indexes, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83[1,1,1,1]": the
// name, then one or more comma-separated indexes in brackets, one per level; or the same
// occurrence in the display form, "/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz83[1]".
// Nothing when malformed, when the two forms are mixed or when an index is negative.
std::optional<host::HostIdentifier> leseFeldpfad(const std::string& text) {
  const auto auf = text.find('[');
  // An empty text has no '[' and returns before text.back() is evaluated, which needs at least one
  // character.
  if (auf == std::string::npos || auf == 0 || text.back() != ']') return std::nullopt;
  // A bracket before the last level's: the display form.
  if (text.find(']') != text.size() - 1) return leseAnzeigePfad(text);
  // "/A/B[1,2]" gives the name "/A/B" and the indexes 1 and 2, the same identifier as "/A[1]/B[2]"
  // in the display form. A path of a single level, "/A[1]", fits both forms and is read here.
  const std::string name = text.substr(0, auf);
  const std::string liste = text.substr(auf + 1, text.size() - auf - 2);
  std::vector<int> indices;
  std::string::size_type start = 0;
  for (;;) {
    const auto komma = liste.find(',', start);
    const auto teil = liste.substr(start, komma == std::string::npos ? std::string::npos : komma - start);
    // An empty part, from "[]", "[1,,2]" or a trailing comma, is no number and makes the whole
    // path malformed.
    const auto index = leseIndex(teil);
    if (!index) return std::nullopt;
    indices.push_back(*index);
    if (komma == std::string::npos) break;
    start = komma + 1;
  }
  return host::HostIdentifier(name, indices, -2);
}

// Turns the arguments into checked values and throws Nutzungsfehler on the first bad one, before
// the document is read or the module loaded.
ValidateOptionen leseOptionen(const Aufruf& aufruf) {
  ValidateOptionen o;
  if (const std::string* w = aufruf.wert("--reference-time")) {
    o.referenzZeit = host::leseReferenzzeit(*w);
    if (!o.referenzZeit) throw Nutzungsfehler("--reference-time wants YYYY-MM-DDTHH:MM:SS, not '" + *w + "'");
  }
  for (const char* name : {"--rule-kind", "--scope"}) {
    const std::string* w = aufruf.wert(name);
    if (w == nullptr) continue;
    // One loop serves both options; art chooses the upper limit, the wording of the message and
    // the field that is set.
    const bool art = name == std::string("--rule-kind");
    const auto zahl = leseZahl(*w);
    // The size test refuses spellings such as "01" or "-0", which leseZahl accepts as numbers in
    // range.
    if (!zahl || *zahl < 0 || *zahl > (art ? 3 : 2) || w->size() != 1)
      throw Nutzungsfehler(std::string(name) + (art ? " wants 0, 1, 2 or 3" : " wants 0, 1 or 2") + ", not '" +
                           *w + "'");
    (art ? o.regelArt : o.pruefUmfang) = *zahl;
  }
  for (const std::string& w : aufruf.alle("--select")) {
    auto id = leseFeldpfad(w);
    if (!id)
      throw Nutzungsfehler("--select wants a field path with indexes of 0 or more such as "
                           "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83[1,1,1,1] or, one index per level, "
                           "/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz83[1], not '" + w + "'");
    o.auswahl.push_back(std::move(*id));
  }
  o.referenzdaten = !aufruf.hat("--no-reference-data");
  if (const std::string* w = aufruf.wert("--module")) {
    if (w->empty()) throw Nutzungsfehler("--module needs a path");
    o.modul = *w;
  }
  o.nutzdaten = aufruf.operanden.front();
  return o;
}

// Reads the document, loads the module, reads the payload and runs the check. Whatever prevents a
// complete check ends in kAbbruch, so 0 and 1 are returned only after a check that ran to its end.
int pruefe(const ValidateOptionen& optionen, Umgebung& umgebung) {
  std::ostream& aus = umgebung.aus;
  std::ostream& err = umgebung.err;
  const std::string quelle = dokumentName(optionen.nutzdaten);
  std::string text;
  try {
    text = leseDokument(optionen.nutzdaten, umgebung);
  } catch (const std::exception& e) {
    err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  }

  // log, ergebnis and referenzdaten are declared before the module and so outlive it: it works
  // with them during the check, and the findings are printed after it has gone.
  host::HostLogger log;
  host::HostErgebnis ergebnis;
  std::unique_ptr<pellorrules_49_0::IDefdatenSteuernummer> referenzdaten;
  const std::string modulPfad = optionen.modul.empty() ? umgebung.standardModul : optionen.modul;
  try {
    host::XmlBibliothek xml;
    // A document of the wrong kind is turned away before the module is loaded.
    if (falscheDokumentart(text, quelle, false, err)) return kAbbruch;
    host::ValidatorModul modul(modulPfad);
    pellorrules_49_0::IKqValidator& validator = modul.validator();

    host::GeleseneNutzdaten nutzdaten;
    try {
      // Has its own handler so that a bad payload is reported with the name of its source, apart
      // from failures to load the module.
      host::leseNutzdaten(validator, text, nutzdaten, &log);
    } catch (const std::exception& e) {
      err << "tesk: " << quelle << ": not a readable payload: " << einzeilig(e.what()) << '\n';
      return kAbbruch;
    }
    // Structural errors are warnings: the check still runs, and they do not count in the exit
    // status, which rests on ergebnis alone.
    for (const auto& [code, meldung] : nutzdaten.strukturfehler)
      err << "tesk: warning: " << quelle << ": " << code << ": " << einzeilig(meldung) << '\n';

    // Without --reference-time the check uses the current local time, so a repeatable run needs
    // the option.
    pellorrules_49_0::ValidierungsModus modus(optionen.referenzZeit ? *optionen.referenzZeit
                                                                    : host::lokaleZeitJetzt());
    modus.regelArt = optionen.regelArt;
    modus.pruefUmfang = optionen.pruefUmfang;
    if (optionen.referenzdaten) {
      referenzdaten = host::erzeugeReferenzdaten();
      // modus receives a bare pointer; referenzdaten keeps the ownership and must live until the
      // check is over.
      modus.defdatenSteuernummer = referenzdaten.get();
    }
    const pellorrules_49_0::ApplikationsBedingungen bedingungen;
    try {
      // No --select means that everything is checked, not nothing.
      if (optionen.auswahl.empty()) {
        validator.checkAll(nutzdaten.daten, bedingungen, ergebnis, modus, log);
      } else {
        pellorrules_49_0::IdentifierSelection auswahl;
        // The loop must go by reference: the selection is given the addresses of the elements in
        // optionen.auswahl, and the address of a loop copy would be stale after each pass.
        for (const auto& id : optionen.auswahl) auswahl.insert(&id);
        validator.check(nutzdaten.daten, auswahl, bedingungen, ergebnis, modus, log);
      }
    } catch (const std::exception& e) {
      // Findings gathered before the failure are still printed, but the status is kAbbruch because
      // the list may be incomplete.
      for (const auto& befund : ergebnis.befunde()) aus << host::befundZeile(befund) << '\n';
      err << "tesk: the check failed: " << einzeilig(e.what()) << '\n';
      return kAbbruch;
    }
  } catch (const std::exception& e) {
    err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  } catch (...) {
    // Reached when something other than a std::exception is thrown; no findings are printed on
    // this path.
    err << "tesk: the check failed with an unknown exception\n";
    return kAbbruch;
  }
  // The module has been destroyed by now, so the findings must not refer to anything that belongs
  // to it.
  for (const auto& befund : ergebnis.befunde()) aus << host::befundZeile(befund) << '\n';
  aus.flush();
  // Findings that are not counted as errors are printed but leave the status at kOhneFehler.
  return ergebnis.getAnzahlFehler() > 0 ? kMitFehlern : kOhneFehler;
}

}  // namespace

// The options are read outside the handlers in pruefe, so a Nutzungsfehler reaches the caller as a
// usage error.
int validate(const Aufruf& aufruf, Umgebung& umgebung) { return pruefe(leseOptionen(aufruf), umgebung); }

}  // namespace tesk::cli
