/*
 * Checks tax numbers in their internal 13-digit form and converts them to and from a state's
 * display form, with layout, negative patterns and check digit procedure supplied by reference
 * data. pruefe and steuernummerCheckDigit differ in the shape they demand and in who decides on
 * the tax office; both then run pruefeGeformte. Invalid input yields codes or a message, whereas
 * unusable reference data raise exceptions, of which konvertiereNachIntern turns the runtime
 * errors into its message. BundessteuernummerVerifier takes the same path with its own pattern and
 * a single error code.
 */
#include "formats/verifiers/SteuernummerVerifier.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "formats/FeldtypVordefiniertHilfen.h"
#include "engine/iface/IDefdatenSteuernummer.h"

namespace pellorrules_49_0 {

using feldtyp_hilfen::passt;
using feldtyp_hilfen::ziffernWert;

// Returned as it stands; the placeholder for the field name is not filled in here.
const std::string SteuernummerVerifier::FEHLERTEXT =
    "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.";
const std::string SteuernummerVerifier::FEHLERTEXT_NUR_GUELTIGE = "Konvertiere nur gültige Steuernummmern.";

namespace {

const char* const KEINE_DEFDATEN =
    "Die Convert-Methode im SteuernummerVerifier benoetigt eine gueltige defdatenSteuernummer! "
    "(IMetafeld::convert)";

// Thirteen ASCII digits, the shape every tax number has once it has passed its pattern.
bool dreizehnZiffern(const std::string& wert) {
  return wert.size() == 13 && std::all_of(wert.begin(), wert.end(), feldtyp_hilfen::istZiffer);
}

// The shape of internesMuster() without running the pattern: thirteen digits, the fifth a 0.
bool hatInterneForm(const std::string& wert) { return dreizehnZiffern(wert) && wert[4] == '0'; }

IFormatierung& formatierungVon(IDefdatenSteuernummer& defdaten, int landesnummer) {
  IFormatierung* f = defdaten.getFormatierung(landesnummer);
  if (!f)
    throw std::runtime_error("Die Referenzdaten liefern keine Formatierung fuer die Landesnummer " +
                             std::to_string(landesnummer) + ".");
  return *f;
}

// Group lengths of a layout as a 13-digit number needs them; anything else is broken reference
// data.
struct Stellen {
  int finanzamt;
  int bezirk;
  int unterscheidung;
};

Stellen stellenVon(IFormatierung& f) {
  const Stellen s{f.getStellenFinanzamt(), f.getStellenBezirk(), f.getStellenUnterscheidungsnummer()};
  // District and distinguishing number share the digits at index 5 to 11, so together they may
  // take seven at most; index 12 is the check digit. The office has the first four. These limits
  // keep the substr positions in pruefeGeformte and konvertiereNachOberflaeche inside a 13-digit
  // value.
  if (s.finanzamt < 1 || s.finanzamt > 4 || s.bezirk < 1 || s.unterscheidung < 0 ||
      s.bezirk + s.unterscheidung > 7)
    throw std::runtime_error("Die Formatierung der Referenzdaten hat ungueltige Stellenzahlen.");
  return s;
}

// Adds up the leading digits as the named procedure demands and compares the result with the
// thirteenth. An unknown name yields false, which pruefeGeformte reports as 1005. The caller
// guarantees thirteen digits, twelve factors and at most twelve summands, as the indexing here
// does not test them.
bool pruefzifferStimmt(const std::string& name, const std::vector<int>& f, const std::vector<int>& s,
                       const std::string& wert) {
  auto dig = [&](std::size_t i) { return static_cast<std::int64_t>(wert[i] - '0'); };
  const std::int64_t pz = dig(12);
  std::int64_t summe = 0;
  if (name == "11er-Verfahren") {
    for (std::size_t i = 0; i < 12; ++i) summe += dig(i) * f[i];
    const std::int64_t r = summe % 11;
    // A remainder of 1 would need 10 as check digit, so such a number fails whatever its last
    // digit is.
    return r == 0 ? pz == 0 : pz == 11 - r;
  }
  if (name == "2er-Verfahren") {
    // Only as many digits take part as there are summands. With digit 7, summand 5 and factor 8,
    // the 12 is cut to 2, 2 * 8 gives 16 and its digit sum 7 is added.
    for (std::size_t i = 0; i < s.size(); ++i) {
      const std::int64_t basis = static_cast<std::int64_t>(s[i]) + dig(i);
      if (basis < 0) throw std::domain_error("Parameter ist negativ.");
      std::int64_t y = (basis % 10) * f[i];
      while (y > 9) {
        std::int64_t quersumme = 0;
        for (; y > 0; y /= 10) quersumme += y % 10;
        y = quersumme;
      }
      summe += y;
    }
    const std::int64_t r = summe % 10;
    return r == 0 ? pz == 0 : pz == 10 - r;
  }
  if (name == "modifiziertes 11er-Verfahren") {
    for (std::size_t i = 0; i < 12; ++i) {
      std::int64_t p = f[i] * dig(i);
      // This differs from the digit sum for products from 20 on: 27 counts as 7 + 1 = 8, not 9.
      if (p >= 10) p = p % 10 + 1;
      summe += p;
    }
    const std::int64_t r = summe % 10;
    return r == 0 ? pz == 0 : pz == 10 - r;
  }
  if (name == "11er-Verfahren-NRW") {
    for (std::size_t i = 0; i < 12; ++i) summe += f[i] * dig(i);
    // The remainder itself is the check digit here, so a remainder of 10 fits no digit.
    return pz == summe % 11;
  }
  return false;
}

}  // namespace

SteuernummerVerifier& SteuernummerVerifier::instance() {
  static SteuernummerVerifier verifier;
  return verifier;
}

const RegexPattern& SteuernummerVerifier::internesMuster() {
  static const RegexPattern muster("([0-9]{2})([0-9]{2})0[0-9]{8}", 0);
  return muster;
}

const RegexPattern& SteuernummerVerifier::bundesMuster() {
  static const RegexPattern muster("91160[0-9]{8}", 0);
  return muster;
}

const RegexPattern& SteuernummerVerifier::anzeigeMuster(const std::string& text) { return RegexCache::get(text); }

int SteuernummerVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) {
  if (!hatInterneForm(wert)) return 1001;
  if (!defdaten) return 0;
  const int finanzamtsnummer = ziffernWert(wert.substr(0, 4));
  return pruefeGeformte(wert, *defdaten, defdaten->istGueltigeFinanzamtsnummer(finanzamtsnummer));
}

int SteuernummerVerifier::steuernummerCheckDigit(const std::string& wert, IDefdatenSteuernummer* defdaten,
                                                 const RegexPattern& muster, bool finanzamtGueltig) {
  // The null test comes first, so without reference data even a misshapen value gives 0, unlike in
  // pruefe.
  if (!defdaten) return 0;
  if (!passt(muster, wert)) return 1001;
  return pruefeGeformte(wert, *defdaten, finanzamtGueltig);
}

int SteuernummerVerifier::pruefeGeformte(const std::string& wert, IDefdatenSteuernummer& defdaten,
                                         bool finanzamtGueltig) {
  // Both patterns in use begin with the four digits of the tax office.
  if (!finanzamtGueltig) return 1002;
  // Both patterns already guarantee this; the test protects the fixed positions below should a
  // caller pass another pattern.
  if (!dreizehnZiffern(wert)) return 1002;
  const int finanzamtsnummer = ziffernWert(wert.substr(0, 4));
  const int landesnummer = ziffernWert(wert.substr(0, 2));

  const Stellen stellen = stellenVon(formatierungVon(defdaten, landesnummer));
  const int bezirksnummer = ziffernWert(wert.substr(5, static_cast<std::size_t>(stellen.bezirk)));
  if (bezirksnummer == 0) return 1003;

  // The patterns come from the reference data; each distinct text is compiled once per process.
  for (const auto& [musterText, beschreibung] : defdaten.getNegativmuster(landesnummer)) {
    const RegexPattern* negativ = nullptr;
    try {
      negativ = &RegexCache::get(musterText);
    } catch (const std::runtime_error&) {
      // Raised anew with the pattern's text, so that the entry can be found in the reference data.
      throw std::runtime_error("Das Negativmuster \"" + musterText + "\" hat eine ungueltige Syntax.");
    }
    if (passt(*negativ, wert)) return 1004;
  }

  IPruefziffernverfahrenDefinition* verfahren =
      defdaten.getPruefziffernverfahren(landesnummer, finanzamtsnummer, bezirksnummer);
  if (!verfahren)
    throw std::runtime_error("Die Referenzdaten liefern kein Pruefziffernverfahren fuer die Landesnummer " +
                             std::to_string(landesnummer) + ".");
  const std::string name = verfahren->getBezeichnung();
  const std::vector<int> faktoren = verfahren->getFaktoren();
  if (faktoren.size() != 12)
    throw std::runtime_error(
        "Der Array mit den im Pruefziffernverfahren notwendigen Faktoren hat nicht die erwartete Laenge 12.");
  const std::vector<int> summanden = verfahren->getSummanden();
  // Fewer than twelve summands are allowed; more would index past the factors.
  if (summanden.size() > 12)
    throw std::runtime_error(
        "Der Array mit den im Pruefziffernverfahren notwendigen Summanden ist laenger als 12.");
  return pruefzifferStimmt(name, faktoren, summanden, wert) ? 0 : 1005;
}

KonvertierungsErgebnis SteuernummerVerifier::konvertiereNachIntern(const std::string& wert,
                                                                   IDefdatenSteuernummer* defdaten) {
  if (!defdaten) throw std::runtime_error(KEINE_DEFDATEN);
  const auto at = wert.find('@');
  if (at == std::string::npos || at + 1 == wert.size()) return {wert, FEHLERTEXT};
  const std::string landText = wert.substr(at + 1);
  int landesnummer = 0;
  // The number after "@" selects the layout from which the pattern is built, so it has to be read
  // before the value can be matched; the pattern then demands exactly two digits there.
  if (!feldtyp_hilfen::leseGanzeZahl(landText, landesnummer)) return {wert, FEHLERTEXT};
  try {
    IFormatierung& f = formatierungVon(*defdaten, landesnummer);
    const int stellenFinanzamt = f.getStellenFinanzamt();
    const std::string text = f.getPraefix() + "([0-9]{" + std::to_string(stellenFinanzamt) + "})" +
                             f.getTrenner1() + "([0-9]{" + std::to_string(f.getStellenBezirk()) + "})" +
                             f.getTrenner2() + "([0-9]{" + std::to_string(f.getStellenUnterscheidungsnummer()) +
                             "})" + f.getTrenner3() + "([0-9]{1})@([0-9]{2})";
    const RegexPattern& muster = anzeigeMuster(text);
    RegexMatcher m(muster, wert);
    if (!m.matches()) return {wert, FEHLERTEXT};
    // 4 - stellenFinanzamt must not go negative, as the cast would turn it into a huge count.
    if (stellenFinanzamt < 0 || stellenFinanzamt > 4) return {wert, FEHLERTEXT};
    const std::string finanzamt =
        std::to_string(landesnummer).substr(0, static_cast<std::size_t>(4 - stellenFinanzamt)) + m.group(1);
    // For state 28 with three office digits only the leading 2 is prepended, so "815" gives 2815
    // and passes, while "715" gives 2715 and is refused.
    if (finanzamt.size() < 2 || finanzamt.compare(0, 2, landText) != 0) return {wert, FEHLERTEXT};
    return {finanzamt + "0" + m.group(2) + m.group(3) + m.group(4), ""};
  } catch (const std::runtime_error&) {
    return {wert, FEHLERTEXT};
  }
}

KonvertierungsErgebnis SteuernummerVerifier::konvertiereNachOberflaeche(const std::string& wert,
                                                                       IDefdatenSteuernummer* defdaten) {
  if (!defdaten) throw std::runtime_error(KEINE_DEFDATEN);
  const int id = pruefe(wert, defdaten);
  if (id >= 1001 && id <= 1005) return {wert, FEHLERTEXT_NUR_GUELTIGE};
  IFormatierung& f = formatierungVon(*defdaten, ziffernWert(wert.substr(0, 2)));
  const Stellen s = stellenVon(f);
  const auto b = static_cast<std::size_t>(s.bezirk);
  const auto u = static_cast<std::size_t>(s.unterscheidung);
  // With group lengths 2, 3 and 4, 1127012345678 yields the groups 27, 123, 4567 and 8, then
  // "@11". The 0 at index 4 is left out, and konvertiereNachIntern puts it back.
  std::string anzeige = f.getPraefix() + wert.substr(static_cast<std::size_t>(4 - s.finanzamt),
                                                     static_cast<std::size_t>(s.finanzamt));
  anzeige += f.getTrenner1() + wert.substr(5, b) + f.getTrenner2() + wert.substr(5 + b, u) + f.getTrenner3() +
             wert.substr(5 + b + u) + "@" + wert.substr(0, 2);
  return {anzeige, ""};
}

BundessteuernummerVerifier& BundessteuernummerVerifier::instance() {
  static BundessteuernummerVerifier verifier;
  return verifier;
}

int BundessteuernummerVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) {
  if (!defdaten) return 0;
  // The office counts as valid from the start, and whichever error code comes back is reduced to
  // 301. As the pattern begins with 91, that is taken as the state number, so the reference data
  // must supply a layout and a procedure for it, or a well-formed value ends in an exception.
  const int r = SteuernummerVerifier::instance().steuernummerCheckDigit(
      wert, defdaten, SteuernummerVerifier::bundesMuster(), true);
  return r != 0 ? 301 : 0;
}

}  // namespace pellorrules_49_0
