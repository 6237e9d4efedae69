#include "SteuernummerReferenzdaten.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "embedded/steuernummer_laender_txt.h"
#include "platform/EmbeddedFile.h"

namespace tesk::host {

namespace {

std::vector<std::string> felder(const std::string& zeile) {
  std::vector<std::string> teile;
  std::string::size_type start = 0;
  for (;;) {
    const auto pos = zeile.find('|', start);
    if (pos == std::string::npos) {
      teile.push_back(zeile.substr(start));
      return teile;
    }
    teile.push_back(zeile.substr(start, pos - start));
    start = pos + 1;
  }
}

std::vector<std::string> woerter(const std::string& text, char trenner) {
  std::vector<std::string> teile;
  std::string wort;
  std::istringstream in(text);
  while (std::getline(in, wort, trenner))
    if (!wort.empty()) teile.push_back(wort);
  return teile;
}

[[noreturn]] void fehler(int zeile, const std::string& text) {
  throw std::runtime_error("Referenzdaten Steuernummer, Zeile " + std::to_string(zeile) + ": " + text);
}

int zahl(const std::string& text, int zeile) {
  int wert = 0;
  const char* anfang = text.data();
  const char* ende = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(anfang, ende, wert);
  if (text.empty() || ec != std::errc() || ptr != ende) fehler(zeile, "keine ganze Zahl: '" + text + "'");
  return wert;
}

std::vector<int> zahlen(const std::string& text, int zeile) {
  std::vector<int> werte;
  for (const auto& w : woerter(text, ' ')) werte.push_back(zahl(w, zeile));
  return werte;
}

bool istZiffernfolge(const std::string& text, std::size_t laenge) {
  if (text.size() != laenge) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

SteuernummerReferenzdaten::SteuernummerReferenzdaten()
    : SteuernummerReferenzdaten(platform::inflate(embedded::steuernummer_laender_txt)) {}

SteuernummerReferenzdaten::SteuernummerReferenzdaten(const std::string& text) { lese(text); }

void SteuernummerReferenzdaten::lese(const std::string& text) {
  std::istringstream in(text);
  std::string zeile;
  int nr = 0;
  auto landFuer = [this](const std::string& kuerzel, int zeilenNr) -> Land& {
    const auto it = laender_.find(kuerzel);
    if (it == laender_.end()) fehler(zeilenNr, "unbekanntes Land '" + kuerzel + "'");
    return it->second;
  };
  while (std::getline(in, zeile)) {
    ++nr;
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    if (zeile.empty() || zeile[0] == '#') continue;
    const auto f = felder(zeile);
    const std::string& art = f[0];
    auto erwarte = [&](std::size_t anzahl) {
      if (f.size() != anzahl)
        fehler(nr, art + " erwartet " + std::to_string(anzahl) + " Felder, gefunden " + std::to_string(f.size()));
    };
    if (art == "LAND") {
      erwarte(4);
      if (laender_.count(f[1])) fehler(nr, "Land '" + f[1] + "' doppelt");
      Land land;
      land.kuerzel = f[1];
      land.name = f[2];
      for (const auto& n : woerter(f[3], ',')) {
        const int landesnummer = zahl(n, nr);
        if (!kuerzelNachNummer_.emplace(landesnummer, f[1]).second)
          fehler(nr, "Landesnummer " + n + " doppelt");
        land.landesnummern.push_back(landesnummer);
      }
      if (land.landesnummern.empty()) fehler(nr, "keine Landesnummer");
      laender_.emplace(f[1], std::move(land));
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
      landFuer(f[1], nr);
      for (const int fa : zahlen(f[2], nr)) {
        if (fa < 1000 || fa > 9999) fehler(nr, "Finanzamtsnummer " + std::to_string(fa) + " nicht vierstellig");
        finanzaemter_.insert(fa);
      }
    } else if (art == "NEGATIV") {
      erwarte(4);
      landFuer(f[1], nr).negativmuster.emplace_back(f[2], f[3]);
    } else if (art == "BEISPIEL") {
      erwarte(5);
      landFuer(f[1], nr);
      if (!istZiffernfolge(f[2], 13)) fehler(nr, "keine 13-stellige Steuernummer: '" + f[2] + "'");
      gueltig_.push_back({f[1], f[2], f[3], woerter(f[4], ' '), ""});
    } else if (art == "FALSCH") {
      erwarte(4);
      landFuer(f[1], nr);
      if (!istZiffernfolge(f[2], 13) || !istZiffernfolge(f[3], 13))
        fehler(nr, "keine 13-stellige Steuernummer");
      ungueltig_.push_back({f[1], f[2], "", {}, f[3]});
    } else {
      fehler(nr, "unbekannte Satzart '" + art + "'");
    }
  }
  for (const auto& [kuerzel, land] : laender_) {
    if (!land.hatFormat) fehler(nr, "Land " + kuerzel + " ohne FORMAT");
    if (land.verfahren.empty()) fehler(nr, "Land " + kuerzel + " ohne VERFAHREN");
  }
}

const SteuernummerReferenzdaten::Land* SteuernummerReferenzdaten::landVon(int landesnummer) const {
  const auto it = kuerzelNachNummer_.find(landesnummer);
  if (it == kuerzelNachNummer_.end()) return nullptr;
  return &laender_.at(it->second);
}

SteuernummerReferenzdaten::Land* SteuernummerReferenzdaten::landVon(int landesnummer) {
  return const_cast<Land*>(static_cast<const SteuernummerReferenzdaten*>(this)->landVon(landesnummer));
}

pellorrules_49_0::IFormatierung* SteuernummerReferenzdaten::getFormatierung(int landesnummer) {
  Land* land = landVon(landesnummer);
  if (!land) throw std::runtime_error("Unbekannte Landesnummer " + std::to_string(landesnummer));
  return &land->formatierung;
}

bool SteuernummerReferenzdaten::istGueltigeFinanzamtsnummer(int finanzamtsnummer) {
  return finanzaemter_.count(finanzamtsnummer) != 0;
}

pellorrules_49_0::IPruefziffernverfahrenDefinition* SteuernummerReferenzdaten::getPruefziffernverfahren(
    int landesnummer, int /*finanzamtsnummer*/, int /*bezirksnummer*/) {
  Land* land = landVon(landesnummer);
  if (!land) throw std::runtime_error("Unbekannte Landesnummer " + std::to_string(landesnummer));
  return &land->verfahren.front();
}

std::string SteuernummerReferenzdaten::getLandesbezeichnung(std::string& bezeichnung, int landesnummer) {
  const Land* land = landVon(landesnummer);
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
  static const std::vector<Pruefziffernverfahren> keine;
  const auto it = laender_.find(kuerzel);
  return it == laender_.end() ? keine : it->second.verfahren;
}

std::vector<std::string> SteuernummerReferenzdaten::kuerzel() const {
  std::vector<std::string> alle;
  for (const auto& [k, land] : laender_) alle.push_back(k);
  return alle;
}

}  // namespace tesk::host
