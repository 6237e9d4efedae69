/*
 * Parses a line-based text once, during construction, into lookup tables for tax number layouts,
 * check-digit procedures and tax offices, then answers queries from them. Both constructors run
 * lese, which splits a line at '|' and lets the first field choose the record type. A LAND record
 * has to come before the records that refer to its abbreviation. Queries by state number go
 * through landVon, which maps the number to an abbreviation and that to the state's entry.
 * Malformed or incomplete data throws out of the constructor, so no half-filled object can be
 * queried.
 */
#include "SteuernummerReferenzdaten.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "embedded/steuernummer_laender_text.h"

namespace tesk::host {

namespace {

// The fields of a line between the separators '|'; the count covers every field, the array the
// first ones (no record has more).
struct Felder {
  // Views into the parsed text, not copies: they are valid only while that text lives, so values
  // that are kept are turned into strings. Fields that the line lacks stay empty views.
  std::array<std::string_view, 9> teil;
  std::size_t anzahl = 0;
  std::string_view operator[](std::size_t i) const { return teil[i]; }
};

// An empty field counts too, also after a trailing separator: "A||" gives three fields. A FORMAT
// line can therefore leave its last separator empty and still reach its nine fields.
Felder felder(std::string_view zeile) {
  Felder f;
  std::string_view::size_type start = 0;
  for (;;) {
    const auto pos = zeile.find('|', start);
    const auto teil = zeile.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    // Surplus fields are counted but not stored, so an overlong line fails the later count check
    // instead of writing past the array.
    if (f.anzahl < f.teil.size()) f.teil[f.anzahl] = teil;
    ++f.anzahl;
    if (pos == std::string_view::npos) return f;
    start = pos + 1;
  }
}

// Calls f with every non-empty part of the text between the separators.
template <class F>
void jedesWort(std::string_view text, char trenner, F&& f) {
  std::string_view::size_type start = 0;
  // Start ends one past the text size after the last part, which stops the loop. With "12  13" the
  // parts are "12" (0 to 2), an empty one at 3 that is skipped, and "13" (4 to 6); start is then 7
  // and exceeds the size 6.
  while (start <= text.size()) {
    auto pos = text.find(trenner, start);
    if (pos == std::string_view::npos) pos = text.size();
    if (pos > start) f(text.substr(start, pos - start));
    start = pos + 1;
  }
}

[[noreturn]] void fehler(int zeile, const std::string& text) {
  throw std::runtime_error("Referenzdaten Steuernummer, Zeile " + std::to_string(zeile) + ": " + text);
}

// The whole field must be the number: "12x" stops before the end, " 12" and "+12" do not parse,
// and a value too large for int sets ec. A leading minus is accepted.
int zahl(std::string_view text, int zeile) {
  int wert = 0;
  const char* anfang = text.data();
  const char* ende = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(anfang, ende, wert);
  if (text.empty() || ec != std::errc() || ptr != ende) fehler(zeile, "keine ganze Zahl: '" + std::string(text) + "'");
  return wert;
}

std::vector<int> zahlen(std::string_view text, int zeile) {
  std::vector<int> werte;
  jedesWort(text, ' ', [&](std::string_view w) { werte.push_back(zahl(w, zeile)); });
  return werte;
}

// Checks the digits as text because 13 of them exceed a 32-bit int, and leading zeros must
// survive.
bool istZiffernfolge(std::string_view text, std::size_t laenge) {
  if (text.size() != laenge) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

SteuernummerReferenzdaten::SteuernummerReferenzdaten() { lese(embedded::steuernummer_laender_text); }

SteuernummerReferenzdaten::SteuernummerReferenzdaten(const std::string& text) { lese(text); }

void SteuernummerReferenzdaten::lese(std::string_view text) {
  int nr = 0;
  // The map's transparent comparison lets it be searched by the view without building a string.
  // The reference stays valid when further states are added, as map nodes do not move.
  auto landFuer = [this](std::string_view kuerzel, int zeilenNr) -> Land& {
    const auto it = laender_.find(kuerzel);
    if (it == laender_.end()) fehler(zeilenNr, "unbekanntes Land '" + std::string(kuerzel) + "'");
    return it->second;
  };
  // A last line without a newline is still read, and a final newline adds no extra line. The
  // counter includes blank and comment lines, so messages match the position in the text.
  for (std::string_view rest = text; !rest.empty();) {
    const auto zeilenende = rest.find('\n');
    std::string_view zeile = rest.substr(0, zeilenende);
    rest = zeilenende == std::string_view::npos ? std::string_view() : rest.substr(zeilenende + 1);
    ++nr;
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    if (zeile.empty() || zeile[0] == '#') continue;
    const auto f = felder(zeile);
    const std::string_view art = f[0];
    // Has to run before a branch reads its fields, since indexing does not check how many the line
    // had.
    auto erwarte = [&](std::size_t anzahl) {
      if (f.anzahl != anzahl)
        fehler(nr, std::string(art) + " erwartet " + std::to_string(anzahl) + " Felder, gefunden " +
                       std::to_string(f.anzahl));
    };
    if (art == "LAND") {
      erwarte(4);
      if (laender_.count(f[1])) fehler(nr, "Land '" + std::string(f[1]) + "' doppelt");
      Land land;
      land.kuerzel = f[1];
      land.name = f[2];
      jedesWort(f[3], ',', [&](std::string_view n) {
        const int landesnummer = zahl(n, nr);
        // A failed insert reveals a number already taken, by another state or earlier in the same
        // list, as in "5,5". Each number thus leads to exactly one state.
        if (!kuerzelNachNummer_.emplace(landesnummer, f[1]).second)
          fehler(nr, "Landesnummer " + std::string(n) + " doppelt");
        land.landesnummern.push_back(landesnummer);
      });
      if (land.landesnummern.empty()) fehler(nr, "keine Landesnummer");
      laender_.emplace(std::string(f[1]), std::move(land));
    } else if (art == "FORMAT") {
      erwarte(9);
      Land& land = landFuer(f[1], nr);
      if (land.hatFormat) fehler(nr, "FORMAT doppelt");
      land.hatFormat = true;
      Formatierung& fm = land.formatierung;
      fm.praefix = f[2];
      fm.stellenFinanzamt = zahl(f[3], nr);
      fm.trenner1 = f[4];
      fm.stellenBezirk = zahl(f[5], nr);
      fm.trenner2 = f[6];
      fm.stellenUnterscheidungsnummer = zahl(f[7], nr);
      fm.trenner3 = f[8];
    } else if (art == "VERFAHREN") {
      erwarte(6);
      Pruefziffernverfahren v;
      v.variante = f[2];
      v.bezeichnung = f[3];
      v.faktoren = zahlen(f[4], nr);
      v.summanden = zahlen(f[5], nr);
      landFuer(f[1], nr).verfahren.push_back(std::move(v));
    } else if (art == "FINANZAEMTER") {
      erwarte(3);
      // Called just to reject an unknown state. The offices go into one list for all states, so a
      // later query cannot tell which state an office belongs to.
      landFuer(f[1], nr);
      jedesWort(f[2], ' ', [&](std::string_view w) {
        const int fa = zahl(w, nr);
        if (fa < 1000 || fa > 9999) fehler(nr, "Finanzamtsnummer " + std::to_string(fa) + " nicht vierstellig");
        finanzaemter_.push_back(fa);
      });
    } else if (art == "NEGATIV") {
      erwarte(4);
      landFuer(f[1], nr).negativmuster.emplace_back(f[2], f[3]);
    } else if (art == "BEISPIEL") {
      erwarte(5);
      landFuer(f[1], nr);
      if (!istZiffernfolge(f[2], 13)) fehler(nr, "keine 13-stellige Steuernummer: '" + std::string(f[2]) + "'");
      std::vector<std::string> varianten;
      jedesWort(f[4], ' ', [&](std::string_view w) { varianten.emplace_back(w); });
      gueltig_.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3]), std::move(varianten), ""});
    } else if (art == "FALSCH") {
      erwarte(4);
      landFuer(f[1], nr);
      if (!istZiffernfolge(f[2], 13) || !istZiffernfolge(f[3], 13)) fehler(nr, "keine 13-stellige Steuernummer");
      ungueltig_.push_back({std::string(f[1]), std::string(f[2]), "", {}, std::string(f[3])});
    } else {
      fehler(nr, "unbekannte Satzart '" + std::string(art) + "'");
    }
  }
  // The binary search needs sorted data, and unique removes only adjacent repeats, so sorting
  // comes first: 9102 9101 9102 becomes 9101 9102 9102, then 9101 9102.
  std::sort(finanzaemter_.begin(), finanzaemter_.end());
  finanzaemter_.erase(std::unique(finanzaemter_.begin(), finanzaemter_.end()), finanzaemter_.end());
  // Completeness can be judged only after the last line, because a state's records may be spread
  // out. The reported number is therefore that of the last line read. The check for procedures
  // also guarantees that front() in getPruefziffernverfahren has an element.
  for (const auto& [kuerzel, land] : laender_) {
    if (!land.hatFormat) fehler(nr, "Land " + kuerzel + " ohne FORMAT");
    if (land.verfahren.empty()) fehler(nr, "Land " + kuerzel + " ohne VERFAHREN");
  }
}

const SteuernummerReferenzdaten::Land* SteuernummerReferenzdaten::landVon(int landesnummer) const {
  const auto it = kuerzelNachNummer_.find(landesnummer);
  if (it == kuerzelNachNummer_.end()) return nullptr;
  // Cannot fail to find the entry: the number and its state come from the same LAND line, and an
  // error between the two inserts aborts construction.
  return &laender_.at(it->second);
}

SteuernummerReferenzdaten::Land* SteuernummerReferenzdaten::landVon(int landesnummer) {
  // The cast to const selects the other overload; without it the call would recurse endlessly.
  return const_cast<Land*>(static_cast<const SteuernummerReferenzdaten*>(this)->landVon(landesnummer));
}

pellorrules_49_0::IFormatierung* SteuernummerReferenzdaten::getFormatierung(int landesnummer) {
  Land* land = landVon(landesnummer);
  if (!land) throw std::runtime_error("Unbekannte Landesnummer " + std::to_string(landesnummer));
  // Points into this object's own data: the caller must not delete it or use it after the object
  // is gone.
  return &land->formatierung;
}

bool SteuernummerReferenzdaten::istGueltigeFinanzamtsnummer(int finanzamtsnummer) {
  return std::binary_search(finanzaemter_.begin(), finanzaemter_.end(), finanzamtsnummer);
}

pellorrules_49_0::IPruefziffernverfahrenDefinition* SteuernummerReferenzdaten::getPruefziffernverfahren(
    int landesnummer, int /*finanzamtsnummer*/, int /*bezirksnummer*/) {
  Land* land = landVon(landesnummer);
  if (!land) throw std::runtime_error("Unbekannte Landesnummer " + std::to_string(landesnummer));
  return &land->verfahren.front();
}

std::string SteuernummerReferenzdaten::getLandesbezeichnung(std::string& bezeichnung, int landesnummer) {
  const Land* land = landVon(landesnummer);
  // An unknown number clears whatever the caller's string held, and does not throw as
  // getFormatierung does.
  bezeichnung = land ? land->name : std::string();
  return bezeichnung;
}

std::vector<std::pair<std::string, std::string>> SteuernummerReferenzdaten::getNegativmuster(int landesnummer) {
  const Land* land = landVon(landesnummer);
  if (!land) return {};
  return land->negativmuster;
}

bool SteuernummerReferenzdaten::istGueltigesLaenderkuerzel(const std::string& kuerzel) {
  return laender_.count(kuerzel) != 0;
}

bool SteuernummerReferenzdaten::istGueltigesAktenzeichenFinanzamt(int finanzamtsnummer) {
  return istGueltigeFinanzamtsnummer(finanzamtsnummer);
}

std::string SteuernummerReferenzdaten::kuerzelVon(int landesnummer) const {
  const Land* land = landVon(landesnummer);
  return land ? land->kuerzel : std::string();
}

std::vector<int> SteuernummerReferenzdaten::landesnummernVon(const std::string& kuerzel) const {
  const auto it = laender_.find(kuerzel);
  return it == laender_.end() ? std::vector<int>() : it->second.landesnummern;
}

const std::vector<Pruefziffernverfahren>& SteuernummerReferenzdaten::verfahrenVon(const std::string& kuerzel) const {
  // Static, so that the reference returned for an unknown abbreviation outlives the call.
  static const std::vector<Pruefziffernverfahren> keine;
  const auto it = laender_.find(kuerzel);
  return it == laender_.end() ? keine : it->second.verfahren;
}

std::vector<std::string> SteuernummerReferenzdaten::kuerzel() const {
  std::vector<std::string> alle;
  // The map's order makes the result sorted by abbreviation, not by position in the data.
  for (const auto& [k, land] : laender_) alle.push_back(k);
  return alle;
}

}  // namespace tesk::host
