/*
 * Tests a fixed-width date text by finding dd, MM and yy in the pattern and reading two digits at
 * the same positions of the text. Other characters are not compared. A two-digit year becomes the
 * latest such year that is not after the current one, which is computed from the clock by day
 * arithmetic.
 */
#include "formats/UstIdNrDatum.h"

#include <cstdint>

#include "platform/Clock.h"

namespace pellorrules_49_0 {

namespace {

bool zweiZiffern(const std::string& text, std::size_t pos, int& wert) {
  if (pos + 2 > text.size()) return false;
  const char a = text[pos], b = text[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  wert = (a - '0') * 10 + (b - '0');
  return true;
}

bool schaltjahr(int jahr) { return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0; }

}  // namespace

int ustIdNrAktuellesJahr() {
  // Days since 1970-01-01 in local standard time (UTC + 1 hour); the year changes in winter, so
  // summer time does not matter here.
  const std::int64_t micros = platform::utcNowMicros() + std::int64_t(3600) * 1000000;
  std::int64_t tage = micros / (std::int64_t(86400) * 1000000);
  // Division truncates towards zero, so one microsecond before the epoch would otherwise fall on
  // day 0 instead of day -1.
  if (micros < 0 && micros % (std::int64_t(86400) * 1000000) != 0) --tage;
  // Civil date from days (proleptic Gregorian calendar).
  const std::int64_t z = tage + 719468;
  // Eras are 400 years of 146097 days, and years start on 1 March so that the leap day comes last.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t monat = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the next civil year. Day 0 gives era 4, yoe 369 and month 1,
  // hence 369 + 1600 + 1 = 1970.
  return static_cast<int>(yoe + era * 400 + (monat <= 2 ? 1 : 0));
}

bool ustIdNrDatumGueltig(const std::string& text, const std::string& muster) {
  if (text.size() != muster.size()) return false;
  const auto posTag = muster.find("dd");
  const auto posMonat = muster.find("MM");
  const auto posJahr = muster.find("yy");
  // Without a year in the pattern 65535 stays, which is no leap year, so 29 February is rejected.
  int tag = 0, monat = 0, jahr = 65535;
  const bool mitTag = posTag != std::string::npos;
  const bool mitMonat = posMonat != std::string::npos;
  const bool mitJahr = posJahr != std::string::npos;
  if (!mitTag && !mitMonat && !mitJahr) return false;
  if (mitTag && !zweiZiffern(text, posTag, tag)) return false;
  if (mitMonat && !zweiZiffern(text, posMonat, monat)) return false;
  if (mitJahr) {
    int yy = 0;
    if (!zweiZiffern(text, posJahr, yy)) return false;
    const int aktuell = ustIdNrAktuellesJahr();
    jahr = yy + (aktuell / 100) * 100;
    // If the current year is 2024, "24" means 2024 and "25" means 1925.
    if (jahr > aktuell) jahr -= 100;
  }
  if (mitMonat && (monat < 1 || monat > 12)) return false;
  if (!mitTag) return true;
  // A day needs its month, which also indexes the table below.
  if (!mitMonat) return false;
  static constexpr int laengen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int maxTag = laengen[monat - 1];
  if (monat == 2 && schaltjahr(jahr)) maxTag = 29;
  return tag >= 1 && tag <= maxTag;
}

}  // namespace pellorrules_49_0
