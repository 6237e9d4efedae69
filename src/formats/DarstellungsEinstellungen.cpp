/*
 * Turns the texts of a display information into checked settings for showing dates and decimal
 * numbers, and derives display patterns, range separators and text lengths from them. The date
 * settings are built first, and their constructor throws on an invalid value or combination, so
 * the methods after it can rely on consistent fields. Every length goes through the display
 * pattern: the caller's pattern is rearranged, its literal quotes are dropped and its code points
 * counted. The outer settings class adds the decimal separator and conversion switches and
 * forwards date questions.
 */
#include "formats/DarstellungsEinstellungen.h"

#include <algorithm>

#include "values/DatePatterns.h"

namespace pellorrules_49_0 {

namespace {

// Marks a setting as not given; an empty text is a given value and is treated differently.
const std::string kNull = "null";
// The keys of the settings, made once: the settings are made for every checked block.
const std::string kDatumTrenner = "DatumTrenner";
const std::string kDatumBereichTrenner = "DatumBereichTrenner";
const std::string kDatumReihenfolge = "DatumReihenfolge";
const std::string kDatumNullenOptional = "DatumNullenOptional";
const std::string kDezimalTrenner = "DezimalTrenner";
const std::string kWertWahr = "WertWahr";
const std::string kWertFalsch = "WertFalsch";
const std::string kKonvertiereSteuernummer = "KonvertiereSteuernummer";
const std::string kKonvertiereEnumerationen = "KonvertiereEnumerationen";

// The six accepted orders of the date parts (J year, M month, T day).
bool istReihenfolge(const std::string& wert) {
  static const char* const orders[] = {"JMT", "JTM", "MTJ", "MJT", "TMJ", "TJM"};
  return std::find(std::begin(orders), std::end(orders), wert) != std::end(orders);
}

// Maps a German part letter to its pattern letter. Everything but J and M becomes the day, so the
// order must have passed istReihenfolge first.
char buchstabe(char deutsch) {
  switch (deutsch) {
    case 'J': return 'y';
    case 'M': return 'M';
    default: return 'd';
  }
}

// Number of code points of a text (the display patterns are ASCII but for literal separators).
int zeichen(const std::string& text) {
  int n = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte character
    // counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Quotes only enclose literals in a pattern and never show in the date: "dd'.'MM" counts 5, not 7.
int ohneHochkomma(const std::string& text) {
  std::string t = text;
  t.erase(std::remove(t.begin(), t.end(), '\''), t.end());
  return zeichen(t);
}

}  // namespace

DatumsDarstellung::DatumsDarstellung(const DarstellungsInformation& info, int jahr_)
    : datumTrenner(info.getWert(kDatumTrenner)),
      datumBereichTrenner(info.getWert(kDatumBereichTrenner)),
      jahr(jahr_) {
  const std::string& reihe = info.getWert(kDatumReihenfolge);
  if (reihe != kNull) {
    if (!istReihenfolge(reihe)) {
      throw UngueltigeDarstellungsInformationException("Ungueltige Reihenfolge '" + reihe +
                                                       "' fuer Datumsbestandteile.");
    }
    // "TMJ" is kept as d, M, y. The field stays empty only when no order was given, which later
    // code uses as the test for that.
    for (const char c : reihe) reihenfolge.push_back(buchstabe(c));
  }
  const std::string& nullenWert = info.getWert(kDatumNullenOptional);
  nullenOptional = nullenWert == "j";

  if (nullenWert != kNull && nullenWert != "j" && nullenWert != "n") {
    throw UngueltigeDarstellungsInformationException("Schluessel 'DatumNullenOptional' hat unzulaessigen Wert '" +
                                                     nullenWert + "'");
  }
  if (datumTrenner != kNull) {
    if (datumTrenner == " ") {
      throw UngueltigeDarstellungsInformationException("Datumstrenner darf nicht das Leerzeichen sein");
    }
    // An empty separator passes: with order "TMJ" it gives "ddMMyyyy". The range separator below
    // must be exactly one character.
    if (zeichen(datumTrenner) >= 2) {
      throw UngueltigeDarstellungsInformationException("Datumstrenner darf nur ein Zeichen umfassen ('" +
                                                       datumTrenner + "')");
    }
  }
  if (datumBereichTrenner != kNull && zeichen(datumBereichTrenner) != 1) {
    throw UngueltigeDarstellungsInformationException("DatumsBereichtrenner darf nur ein Zeichen umfassen");
  }
  const bool trennerGesetzt = datumTrenner != kNull;
  const bool bereichGesetzt = datumBereichTrenner != kNull;
  const bool reiheGesetzt = !reihenfolge.empty();
  // Separator, range separator and order must be given together or not at all.
  if (!((trennerGesetzt && bereichGesetzt && reiheGesetzt) || (!trennerGesetzt && !bereichGesetzt && !reiheGesetzt))) {
    throw UngueltigeDarstellungsInformationException(
        "Wenn fuer einen der Schluessel 'DatumTrenner', 'DatumBereichTrenner' "
        "oder 'DatumReihenfolge' ein Wert spezifiziert wird, muss fuer die anderen Schluessel auch ein Wert "
        "spezifiziert werden.");
  }
  // Without a separator, dates lacking leading zeros are ambiguous: "111" could be 1 November or
  // 11 January.
  if (nullenOptional && (datumTrenner == kNull || datumTrenner.empty())) {
    throw UngueltigeDarstellungsInformationException(
        "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert.");
  }
  // When neither is given both hold "null" and compare equal, hence the first condition.
  if (trennerGesetzt && datumTrenner == datumBereichTrenner) {
    throw UngueltigeDarstellungsInformationException("DatumTrenner und DatumBereichTrenner muessen verschieden sein.");
  }
}

// Rebuilds the pattern in the configured order, using only the parts it contains: "MM.yyyy" with
// order "TMJ" and separator "/" becomes "MM/yyyy". Patterns with hours, or without a configured
// order, are returned unchanged.
std::string DatumsDarstellung::getAnzeigeMuster(const std::string& muster) const {
  if (muster.find("HH") != std::string::npos) return muster;
  if (reihenfolge.empty()) return muster;
  std::string result;
  bool erstes = true;
  for (const char teil : reihenfolge) {
    if (muster.find(teil) == std::string::npos) continue;
    if (!erstes) result += datumTrenner;
    erstes = false;
    // The year is written with four digits even if the pattern has fewer; optional zeros affect
    // only month and day.
    if (teil == 'y') {
      result += "yyyy";
    } else if (teil == 'M') {
      result += nullenOptional ? "M" : "MM";
    } else {
      result += nullenOptional ? "d" : "dd";
    }
  }
  return result;
}

std::string DatumsDarstellung::getBereichTrenner(const std::string& trenner) const {
  return datumBereichTrenner != kNull ? datumBereichTrenner : trenner;
}

bool DatumsDarstellung::brauchtSchlusspunkt(const std::string& muster) const {
  // The last two conditions match exactly the orders with day before month (TMJ, TJM, JTM), so a
  // date without year reads like "31.12.".
  return datumTrenner != kNull && datumTrenner == "." && patternLacksYear(muster) && !reihenfolge.empty() &&
         (reihenfolge.front() == 'd' || reihenfolge.back() == 'M');
}

// The closing point is decided on the rearranged pattern and counted here, while the minimum
// leaves it out, so both spellings fit between the limits.
int DatumsDarstellung::getMaxLaengeDatum(const std::string& muster) const {
  std::string d = getAnzeigeMuster(muster);
  if (brauchtSchlusspunkt(d)) d += ".";
  return ohneHochkomma(widenDatePattern(d));
}

int DatumsDarstellung::getMinLaengeDatum(const std::string& muster) const {
  return ohneHochkomma(getAnzeigeMuster(muster));
}

// Two dates and the separator in effect; the caller's separator counts only if none is configured.
int DatumsDarstellung::getMaxLaengeDatumBereich(const std::string& muster, const std::string& trenner) const {
  return 2 * getMaxLaengeDatum(muster) + zeichen(getBereichTrenner(trenner));
}

// For "dd.MM.yyyy" and a one-character separator this is 2 * 10 + 1 = 21.
int DatumsDarstellung::getMinLaengeDatumBereich(const std::string& muster, const std::string& trenner) const {
  return 2 * getMinLaengeDatum(muster) + zeichen(getBereichTrenner(trenner));
}

// The decimal separator starts as the internal one and stays so unless the display information
// names another. Invalid date settings throw before the decimal separator is looked at.
DarstellungsEinstellungen::DarstellungsEinstellungen(char intern, const DarstellungsInformation& info, int jahr)
    : darstellungsInformation(info),
      datumsDarstellung(info, jahr),
      internerDezimalTrenner(intern),
      dezimalTrenner(intern) {
  const std::string& trenner = info.getWert(kDezimalTrenner);
  if (trenner != kNull) {
    if (trenner != "." && trenner != ",") {
      throw UngueltigeDarstellungsInformationException("Ungueltiger Dezimaltrenner '" + trenner +
                                                       "' in Darstellungsinformation.");
    }
    dezimalTrenner = trenner[0];
    // Records that a separator was given explicitly, even when it equals the internal one.
    dezimalTrennerGesetzt = true;
  }
  // Both texts are taken unchecked, so they hold "null" when not given.
  wertWahr = info.getWert(kWertWahr);
  wertFalsch = info.getWert(kWertFalsch);
  // Any value but "j" switches the conversion off without an error, unlike DatumNullenOptional.
  konvertiereSteuernummer = info.getWert(kKonvertiereSteuernummer) == "j";
  konvertiereEnumerationen = info.getWert(kKonvertiereEnumerationen) == "j";
}

// Without display information the pattern is returned without asking the date settings.
std::string DarstellungsEinstellungen::getAnzeigeMuster(const std::string& muster) const {
  return darstellungsInformation.empty() ? muster : datumsDarstellung.getAnzeigeMuster(muster);
}

std::string DarstellungsEinstellungen::getBereichTrenner(const std::string& trenner) const {
  return datumsDarstellung.getBereichTrenner(trenner);
}

bool DarstellungsEinstellungen::brauchtSchlusspunkt(const std::string& muster) const {
  return datumsDarstellung.brauchtSchlusspunkt(muster);
}

int DarstellungsEinstellungen::getMaxLaengeDatum(const std::string& muster) const {
  return datumsDarstellung.getMaxLaengeDatum(muster);
}

int DarstellungsEinstellungen::getMinLaengeDatum(const std::string& muster) const {
  return datumsDarstellung.getMinLaengeDatum(muster);
}

int DarstellungsEinstellungen::getMaxLaengeDatumBereich(const std::string& muster, const std::string& trenner) const {
  return datumsDarstellung.getMaxLaengeDatumBereich(muster, trenner);
}

int DarstellungsEinstellungen::getMinLaengeDatumBereich(const std::string& muster, const std::string& trenner) const {
  return datumsDarstellung.getMinLaengeDatumBereich(muster, trenner);
}

}  // namespace pellorrules_49_0
