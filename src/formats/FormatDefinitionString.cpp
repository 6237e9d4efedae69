/*
 * Checks, converts and compares text fields, from free text with pattern and length limits to
 * enumerations. Four constructors bring the kinds into one set of members: plain text, a closed
 * enumeration with optional display texts and categories, an open enumeration, and an enumeration
 * read from a cached table. validate then tests the pattern or, without one, the permitted values,
 * followed by line breaks and length. The two value maps serve konvertiere, the list in werteWert
 * gives vergleiche its order, and the category data answers the lookups at the end.
 */
#include "formats/FormatDefinitionString.h"

#include <algorithm>
#include <stdexcept>

#include "formats/DarstellungsEinstellungen.h"
#include "formats/FehlerLookup.h"
#include "formats/FehlerMeldung.h"
#include "formats/Fehlerschluessel.h"
#include "formats/FeldWertKontext.h"
#include "util/Conversion.h"
#include "values/Regex.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

const std::string kString = "String";
const std::string kEnumeration = "Enumeration";
const std::string kOffen = "NichtAbgeschlosseneEnumeration";

std::string text(const char* t) { return t != nullptr ? t : ""; }

// The array ends with a null entry; a null pointer gives an empty list.
std::vector<std::string> liste(TextListe l) {
  std::vector<std::string> result;
  for (; l != nullptr && *l != nullptr; ++l) result.emplace_back(*l);
  return result;
}

std::string dezimal(int n) { return vemo::util::toString(n); }

const std::vector<std::string>& spalte(const Tabelle& tabelle, const std::string& name) {
  const auto it = tabelle.find(name);
  if (it == tabelle.end()) throw std::out_of_range("invalid map<K, T> key");
  return it->second;
}

// Checks the row explicitly, since operator[] with an index past the end is undefined behaviour.
const std::string& zelle(const std::vector<std::string>& spalte, std::size_t r) {
  if (r >= spalte.size()) throw std::out_of_range("invalid vector subscript");
  return spalte[r];
}

const std::string& leererText() {
  static const std::string leer;
  return leer;
}

}  // namespace

FormatDefinitionString::FormatDefinitionString(const FormatParameterString& p)
    : feldtypText(kString),
      minLaenge(p.minLaenge),
      maxLaenge(p.maxLaenge),
      minLaengeMeta(p.minLaengeMeta),
      maxLaengeMeta(p.maxLaengeMeta),
      muster(text(p.muster)),
      fehlertext(text(p.fehlertext)),
      mehrzeilig(p.mehrzeilig),
      ohneKonvertierung(p.ohneKonvertierung) {
  feldtyp = feldtypText;
  if (!fehlertext.empty()) fehlertextWert = fehlertext;
  // A minimum of -1 means that none was given. It is published as 1, while minLaenge keeps the -1
  // and so switches off the length test in validate.
  minLaengeWert = minLaenge == -1 ? 1 : minLaenge;
  maxLaengeWert = maxLaenge;
}

FormatDefinitionString::FormatDefinitionString(const FormatParameterEnumeration& p)
    : feldtypText(kEnumeration), fehlertext(text(p.fehlertext)), sValue(text(p.sValue)) {
  feldtyp = feldtypText;
  minLaengeWert = 1;
  maxLaengeWert = -1;
  fehlertextWert = fehlertext;
  const std::vector<std::string> werte = liste(p.werte);
  if (p.oberflaechenwerte != nullptr) {
    oberflaechenwerte = liste(p.oberflaechenwerte);
    oberflaechenwerteWert = oberflaechenwerte;
  }
  werteWert = werte;
  wertMenge.insert(werte.begin(), werte.end());
  // Values and display texts belong together by position. If the lists differ in length, the
  // surplus entries get no pair.
  for (std::size_t i = 0; i < werte.size() && i < oberflaechenwerte.size(); ++i) {
    setzeWertZuOberflaechenwert(werte[i], oberflaechenwerte[i]);
  }
  if (p.kategorien != nullptr) {
    kategorieSpalten = liste(p.kategorien);
    const std::vector<std::string> matrix = liste(p.kategorieMatrix);
    for (std::size_t i = 0; i < werte.size(); ++i) {
      auto& inner = kategorieWerte[werte[i]];
      for (std::size_t j = 0; j < kategorieSpalten.size(); ++j) {
        // The matrix is stored row by row, one row per value. With 3 categories, value 2 and
        // category 1 are found at 2 * 3 + 1 = 7. A matrix that is too short raises out_of_range.
        inner[kategorieSpalten[j]] = zelle(matrix, i * kategorieSpalten.size() + j);
      }
    }
  } else {
    // Gives each value an empty entry, so that the published map lists all values even without
    // categories.
    for (const std::string& w : werte) kategorieWerte[w];
  }
  kategorieWerteWert = kategorieWerte;
  sValueWert = sValue;
}

// The values are only published through getWert. wertMenge stays empty, so validate accepts values
// outside the list.
FormatDefinitionString::FormatDefinitionString(const FormatParameterNichtAbgeschlosseneEnumeration& p)
    : feldtypText(kOffen), maxLaenge(p.maxLaenge), maxLaengeMeta(p.maxLaenge) {
  feldtyp = feldtypText;
  minLaengeWert = 1;
  maxLaengeWert = maxLaenge;
  if (p.werte != nullptr) werteWert = liste(p.werte);
}

FormatDefinitionString::FormatDefinitionString(const FormatParameterAnzeigeTabelle& p, const ITableCache& tabellen)
    : feldtypText(kEnumeration), minLaenge(1), fehlertext(text(p.fehlertext)) {
  feldtyp = feldtypText;
  minLaengeWert = 1;
  maxLaengeWert = -1;
  fehlertextWert = fehlertext;
  // Only the address is kept, so the table in the cache must outlive this format;
  // getOberflaechenwert still reads from it later.
  anzeigeTabelle = &tabellen.getTable(text(p.tabellenName));
  const Tabelle& tabelle = *anzeigeTabelle;
  schluesselSpalte = text(p.schluesselSpalte);
  // For a key column "Land" the display texts come from "Land_Display" if the table has it,
  // otherwise the key is its own display text.
  anzeigeSpalte = tabelle.count(schluesselSpalte + "_Display") != 0 ? schluesselSpalte + "_Display" : schluesselSpalte;
  kategorieSpalten = liste(p.kategorieSpalten);

  const std::vector<std::string>& schluessel = spalte(tabelle, schluesselSpalte);
  std::vector<std::string> werte;
  for (std::size_t r = 0; r < schluessel.size(); ++r) {
    Zeile zeile;
    // Collects the columns whose names begin with the key column's name, such as "Land",
    // "Land_Display" and "Land.Name" for "Land".
    for (const auto& [name, zellen] : tabelle) {
      // Cells past a shorter column's end stay out; the consistency check below reports it.
      if (name.compare(0, schluesselSpalte.size(), schluesselSpalte) == 0 && r < zellen.size()) {
        zeile[name] = zellen[r];
      }
    }
    std::vector<std::string> kategorien;
    for (const std::string& k : kategorieSpalten) kategorien.push_back(zelle(spalte(tabelle, k), r));
    // Rows with the same category values share one entry, and the vector's order follows
    // kategorieSpalten.
    zeilenNachKategorien[kategorien].push_back(std::move(zeile));
    // A key may occur in several rows, once per category combination for instance; it enters the
    // list only the first time, which keeps the table's order.
    if (wertMenge.insert(schluessel[r]).second) werte.push_back(schluessel[r]);
  }
  werteWert = werte;

  if (anzeigeSpalte != schluesselSpalte) {
    const std::vector<std::string>& anzeige = spalte(tabelle, anzeigeSpalte);
    // The loop below reads both columns with the same row index and without a bounds check, so
    // their lengths must agree.
    if (anzeige.size() != schluessel.size()) {
      throw std::invalid_argument("Inconsistent table for columns " + schluesselSpalte + " and " + anzeigeSpalte);
    }
    std::set<std::string> gesehen;
    for (std::size_t r = 0; r < schluessel.size(); ++r) {
      setzeWertZuOberflaechenwert(schluessel[r], anzeige[r]);
      // One display text per key, taken from its first row, keeps this list parallel to the list
      // of values.
      if (gesehen.insert(schluessel[r]).second) oberflaechenwerte.push_back(anzeige[r]);
    }
    oberflaechenwerteWert = oberflaechenwerte;
  }
}

FormatDefinitionString::~FormatDefinitionString() = default;

// emplace does not overwrite an existing entry, so a repeated value or display text keeps its
// earlier pairing.
void FormatDefinitionString::setzeWertZuOberflaechenwert(const std::string& wert, const std::string& anzeige) {
  wertZuOberflaechenwert.emplace(wert, anzeige);
  oberflaechenwertZuWert.emplace(anzeige, wert);
}

const boost::any* FormatDefinitionString::getWert(const std::string& key) const {
  if (key == "MinLaenge") return &minLaengeWert;
  if (key == "MaxLaenge") return &maxLaengeWert;
  if (key == "Feldtyp") return &feldtyp;
  if (key == "Fehlertext") return &fehlertextWert;
  if (key == "EnumerationWerte") return &werteWert;
  if (key == "EnumerationOberflaechenwerte") return &oberflaechenwerteWert;
  if (key == "EnumerationCategoryValues") return &kategorieWerteWert;
  // An empty sValue is treated like an unknown key and yields leererWert.
  if (key == "SValue" && feldtypText == kEnumeration && !sValue.empty()) return &sValueWert;
  return &leererWert;
}

std::string FormatDefinitionString::getFehlertext() const {
  return fehlertext.empty() ? formalErrorText(86) : fehlertext;
}

int FormatDefinitionString::validate(FeldWertKontext& kontext, const IMetaDataValidierung*) const {
  const std::string& w = kontext.getWert();
  if (!muster.empty()) {
    // The compiled pattern is fetched on first use. Several threads may do so at once, each
    // storing the pointer it received; the release store and acquire load make the pattern visible
    // along with the pointer. The entry in RegexCache must live as long as this format.
    const RegexPattern* kompiliert = musterKompiliert.load(std::memory_order_acquire);
    if (kompiliert == nullptr) {
      kompiliert = &RegexCache::get(muster);
      musterKompiliert.store(kompiliert, std::memory_order_release);
    }
    RegexMatcher matcher(*kompiliert, w);
    if (!matcher.matches()) {
      // The error text is passed on even if it is empty, whereas the enumeration branch below
      // falls back to text 86 through getFehlertext.
      return reportFieldFormalError(fehlerschluessel::stringFalschesMuster, resolvePatternErrorText(fehlertext, kontext),
                                    kontext);
    }
  } else if (!wertMenge.empty() && feldtypText != kOffen) {
    const DarstellungsEinstellungen* d = kontext.getDarstellung();
    bool bekannt;
    // With conversion switched on the value arrives as a display text, so the internal value is
    // rejected unless it happens to be a display text too.
    if (d != nullptr && d->isKonvertiereEnumerationen() && !wertZuOberflaechenwert.empty()) {
      bekannt = std::find(oberflaechenwerte.begin(), oberflaechenwerte.end(), w) != oberflaechenwerte.end();
    } else {
      bekannt = wertMenge.count(w) != 0;
    }
    if (!bekannt) {
      return reportFieldFormalError(fehlerschluessel::stringFalschesMuster,
                                    resolvePatternErrorText(getFehlertext(), kontext), kontext);
    }
  }
  // Two byte searches: a search for either character would test the pair at every byte.
  if (!mehrzeilig && (w.find('\n') != std::string::npos || w.find('\r') != std::string::npos)) {
    return reportFieldFormalError(fehlerschluessel::stringMitNewline, formalErrorText(48), kontext);
  }
  // A text has no more code points than bytes, and one that is not empty at least one: the code
  // points are counted only where those bounds leave the length checks open.
  const bool maxEntschieden = maxLaenge < 1 || w.size() <= static_cast<std::size_t>(maxLaenge);
  // Length 1 is met by any non-empty text, so no counting is needed for it.
  const bool minEntschieden = minLaenge <= 0 || (minLaenge == 1 && !w.empty());
  if (maxEntschieden && minEntschieden) return 0;
  // Needed when the bytes exceed the limit but the characters may not: five letters, two of them
  // umlauts, take 7 bytes and still fit a maximum of 5.
  const std::size_t n = StringUtil::utf8Length(w);
  if (minLaenge > 0 && n < static_cast<std::size_t>(minLaenge)) {
    return reportFieldFormalError(fehlerschluessel::stringZuKurz,
                                  StringUtil::replaceAll(formalErrorText(46), "<minLength>", dezimal(minLaenge)), kontext);
  }
  if (maxLaenge >= 1 && n > static_cast<std::size_t>(maxLaenge)) {
    return reportFieldFormalError(fehlerschluessel::stringZuLang,
                                  StringUtil::replaceAll(formalErrorText(47), "<maxLength>", dezimal(maxLaenge)), kontext);
  }
  return 0;
}

std::string FormatDefinitionString::konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung,
                                                bool zurAnzeige, IDefdatenSteuernummer*) const {
  // The maps are filled only where display texts exist, so plain text and open enumerations come
  // back unchanged.
  if (wertZuOberflaechenwert.empty() || darstellung == nullptr || !darstellung->isKonvertiereEnumerationen()) {
    return wert;
  }
  const auto& map = zurAnzeige ? wertZuOberflaechenwert : oberflaechenwertZuWert;
  const auto it = map.find(wert);
  // A value without a counterpart is returned as it is and left to validate.
  return it != map.end() ? it->second : wert;
}

int FormatDefinitionString::vergleiche(const std::string& a, const std::string& b) const {
  // The pointer form of any_cast gives null instead of throwing when no list was stored, as for
  // plain text.
  const auto* werte = boost::any_cast<std::vector<std::string>>(&werteWert);
  if (werte != nullptr && feldtypText != kOffen && !werte->empty()) {
    // The position in the list is the rank. An unknown value gets the list's size and so sorts
    // after the known ones; two unknown values compare equal.
    const auto pa = std::find(werte->begin(), werte->end(), a) - werte->begin();
    const auto pb = std::find(werte->begin(), werte->end(), b) - werte->begin();
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
  }
  return vergleicheOhneGrossKlein(a, b);
}

std::set<std::string> FormatDefinitionString::getEnumerationWerteZuKategorien(
    const std::vector<std::string>& kategorien) const {
  std::set<std::string> result;
  if (anzeigeTabelle == nullptr) return result;
  // The whole vector is the key, so the caller must give a value for each category column, in the
  // order of kategorieSpalten.
  const auto it = zeilenNachKategorien.find(kategorien);
  if (it == zeilenNachKategorien.end()) return result;
  for (const Zeile& zeile : it->second) {
    const auto cell = zeile.find(schluesselSpalte);
    if (cell != zeile.end()) result.insert(cell->second);
  }
  return result;
}

// Returns a reference into the table, into kategorieWerte or to the static empty text, so no
// temporary is involved. Not found and an empty cell look the same to the caller.
const std::string& FormatDefinitionString::getOberflaechenwert(const std::string& wert, const std::string& name) const {
  if (anzeigeTabelle != nullptr) {
    const auto schluessel = anzeigeTabelle->find(schluesselSpalte);
    if (schluessel == anzeigeTabelle->end()) return leererText();
    const auto pos = std::find(schluessel->second.begin(), schluessel->second.end(), wert);
    if (pos == schluessel->second.end()) return leererText();
    // Additional columns are named after the key column, a point and the requested name: "Land"
    // and "Name" give "Land.Name". The first row with the value counts.
    const auto s = anzeigeTabelle->find(schluesselSpalte + "." + name);
    const std::size_t r = static_cast<std::size_t>(pos - schluessel->second.begin());
    // The columns may differ in length, so the row found in the key column is checked against this
    // one as well.
    if (s == anzeigeTabelle->end() || r >= s->second.size()) return leererText();
    return s->second[r];
  }
  const auto inner = kategorieWerte.find(wert);
  if (inner == kategorieWerte.end()) return leererText();
  const auto cell = inner->second.find(name);
  return cell != inner->second.end() ? cell->second : leererText();
}

}  // namespace pellorrules_49_0
