// Date conversions between internal and display form.
#include "formats/DarstellungsEinstellungen.h"
#include "values/DatePatterns.h"
#include "values/PartialDates.h"

namespace pellorrules_49_0 {

// Text and pattern travel as one pair, because the steps before parsing work on both. They are
// taken by value, so the caller's strings stay as they are. The year test looks at the pattern
// after the separator step, and jahrWert matters only when that pattern has no year. It is a
// parameter rather than the member jahr because the two dates of a range can need different years.
std::string DatumsDarstellung::umformatieren(std::string text, std::string muster, const std::string& zielMuster,
                                             int jahrWert) const {
  DatumMitMuster paar(std::move(text), std::move(muster));
  alignTrailingSeparator(paar);
  if (patternLacksYear(paar.pattern)) appendYearIfMissing(paar, jahrWert);
  return formatDate(parseDateTextUnchecked(paar), zielMuster);
}

// Placeholder parts are collected before the text is parsed as a date, and are put back into the
// finished result. That second step needs the target pattern beside the text, since the parts may
// stand elsewhere there. With teilbekannt false both steps are skipped.
std::string DatumsDarstellung::datumUmwandeln(const std::string& wert, const std::string& vonMuster,
                                              const std::string& nachMuster, bool teilbekannt, int jahrWert) const {
  DatumMitMuster paar(wert, vonMuster);
  std::vector<DatePart> unbekannt;
  if (teilbekannt) unbekannt = collectPlaceholderParts(paar);
  DatumMitMuster ergebnis(umformatieren(paar.text, paar.pattern, nachMuster, jahrWert), nachMuster);
  if (!unbekannt.empty()) fillUnknownParts(ergebnis, unbekannt);
  return ergebnis.text;
}

// In both directions muster is the internal pattern; the display pattern is derived from it here.
std::string DatumsDarstellung::datumZurAnzeige(const std::string& wert, const std::string& muster,
                                               bool teilbekannt) const {
  return datumUmwandeln(wert, muster, getAnzeigeMuster(muster), teilbekannt, jahr);
}

std::string DatumsDarstellung::datumZurInternenForm(const std::string& wert, const std::string& muster,
                                                    bool teilbekannt) const {
  return datumUmwandeln(wert, getAnzeigeMuster(muster), muster, teilbekannt, jahr);
}

// The incoming text is split at the internal separator and joined again with the display one. With
// trenner "-" and a display separator "/", the form "a-b" becomes "a/b", each date converted on
// its own. Both years are worked out first, from the two parts together, and each is then passed
// to its own date.
std::string DatumsDarstellung::bereichZurAnzeige(const std::string& wert, const std::string& muster,
                                                 const std::string& trenner, int jahresergaenzung) const {
  const auto [erstes, zweites] = splitDateRange(wert, trenner);
  const auto [jahr1, jahr2] =
      parseDateRangeParts(muster, erstes, zweites, jahresergaenzung, jahr, brauchtSchlusspunkt(muster));
  const std::string anzeige = getAnzeigeMuster(muster);
  return datumUmwandeln(erstes, muster, anzeige, false, jahr1) + getBereichTrenner(trenner) +
         datumUmwandeln(zweites, muster, anzeige, false, jahr2);
}

// Mirror of bereichZurAnzeige: splits at the display separator and joins with the internal one.
// The parts are still in display form when the years are determined, so the display pattern is
// what goes to parseDateRangeParts and brauchtSchlusspunkt.
std::string DatumsDarstellung::bereichZurInternenForm(const std::string& wert, const std::string& muster,
                                                      const std::string& trenner, int jahresergaenzung) const {
  const std::string anzeige = getAnzeigeMuster(muster);
  const auto [erstes, zweites] = splitDateRange(wert, getBereichTrenner(trenner));
  const auto [jahr1, jahr2] =
      parseDateRangeParts(anzeige, erstes, zweites, jahresergaenzung, jahr, brauchtSchlusspunkt(anzeige));
  return datumUmwandeln(erstes, anzeige, muster, false, jahr1) + trenner +
         datumUmwandeln(zweites, anzeige, muster, false, jahr2);
}

// With empty display information the value comes back unchanged and unchecked; pattern and
// teilbekannt are not looked at. The three methods below follow the same rule.
std::string DarstellungsEinstellungen::datumZurAnzeige(const std::string& wert, const std::string& muster,
                                                       bool teilbekannt) const {
  return darstellungsInformation.empty() ? wert : datumsDarstellung.datumZurAnzeige(wert, muster, teilbekannt);
}

std::string DarstellungsEinstellungen::datumZurInternenForm(const std::string& wert, const std::string& muster,
                                                            bool teilbekannt) const {
  return darstellungsInformation.empty() ? wert : datumsDarstellung.datumZurInternenForm(wert, muster, teilbekannt);
}

std::string DarstellungsEinstellungen::bereichZurAnzeige(const std::string& wert, const std::string& muster,
                                                         const std::string& trenner, int jahresergaenzung) const {
  return darstellungsInformation.empty() ? wert
                                         : datumsDarstellung.bereichZurAnzeige(wert, muster, trenner, jahresergaenzung);
}

std::string DarstellungsEinstellungen::bereichZurInternenForm(const std::string& wert, const std::string& muster,
                                                              const std::string& trenner,
                                                              int jahresergaenzung) const {
  return darstellungsInformation.empty()
             ? wert
             : datumsDarstellung.bereichZurInternenForm(wert, muster, trenner, jahresergaenzung);
}

}  // namespace pellorrules_49_0
