/*
 * Checks, converts and compares date values and ranges of two dates. The constructors keep the
 * internal pattern and prepare the answers for getWert. validate works on the display form: it
 * translates the pattern, completes the text, parses it and then applies the optional check on the
 * year, returning 0 or the result of the error report. vergleiche works on the internal form
 * instead, so a display value has to go through konvertiere first. The range class reuses the
 * pattern, the error reporting and the comparison of the single date.
 */
#include "formats/FormatDefinitionDatum.h"

#include <algorithm>
#include <stdexcept>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/ValidationLogger.h"
#include "formats/DarstellungsEinstellungen.h"
#include "formats/FehlerLookup.h"
#include "formats/FehlerMeldung.h"
#include "formats/Fehlerschluessel.h"
#include "formats/FeldWertKontext.h"
#include "values/DatePatterns.h"
#include "values/PartialDates.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

std::string text(const char* t) { return t != nullptr ? t : ""; }

// "d" -> "T", "y" -> "J".
std::string deutschesFormat(const std::string& muster) {
  // Replaces letter by letter, so the length stays the same: "d.M.yyyy" becomes "T.M.JJJJ",
  // whereas fehlertextFormat would widen it to "TT.MM.JJJJ".
  std::string result = muster;
  std::replace(result.begin(), result.end(), 'd', 'T');
  std::replace(result.begin(), result.end(), 'y', 'J');
  return result;
}

// Without display settings the internal pattern also serves as the display pattern.
std::string anzeigeMuster(const DarstellungsEinstellungen* d, const std::string& muster) {
  return d != nullptr ? d->getAnzeigeMuster(muster) : muster;
}

bool schlusspunkt(const DarstellungsEinstellungen* d, const std::string& muster) {
  return d != nullptr && d->brauchtSchlusspunkt(muster);
}

// Orders not-a-date-time after every real date.
int vergleicheZeiten(const boost::posix_time::ptime& a, const boost::posix_time::ptime& b) {
  // Special values are settled first because < gives no usable order between not-a-date-time and a
  // real date. Two special values count as equal.
  if (a.is_special() || b.is_special()) {
    if (a.is_special() && b.is_special()) return 0;
    return a.is_special() ? 1 : -1;
  }
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

}  // namespace

FormatDefinitionDatum::FormatDefinitionDatum(const FormatParameterDatum& p)
    : FormatDefinitionDatum(text(p.muster), p.zusatzpruefung, p.teilbekanntheit) {}

// The any members must hold exactly std::string and int, since any_cast succeeds only for the
// stored type; hence the explicit std::string and the cast of the size.
FormatDefinitionDatum::FormatDefinitionDatum(const std::string& m, bool zusatz, int teil)
    : feldtyp(std::string("Datum")), muster(m), zusatzpruefung(zusatz), teilbekanntheit(teil) {
  formatWert = deutschesFormat(muster);
  // Quotes in a pattern only mark literal text and take no room in the value: "dd'.'MM" has 7
  // characters but counts as length 5.
  std::string ohneHochkomma = muster;
  ohneHochkomma.erase(std::remove(ohneHochkomma.begin(), ohneHochkomma.end(), '\''), ohneHochkomma.end());
  laengeWert = static_cast<int>(ohneHochkomma.size());
}

FormatDefinitionDatum::~FormatDefinitionDatum() = default;

// The pointer refers to a member and is valid no longer than the format. An unknown key yields the
// address of leererWert, not null. The range class inherits this and only fills the members
// differently.
const boost::any* FormatDefinitionDatum::getWert(const std::string& key) const {
  if (key == "MinLaenge" || key == "MaxLaenge") return &laengeWert;
  if (key == "Feldtyp") return &feldtyp;
  if (key == "Format") return &formatWert;
  return &leererWert;
}

// Double letters are first reduced to one and then widened, so that one-letter and two-letter
// patterns read the same. "dd.MM.yyyy" runs through "d.MM.yyyy", "TT.MM.yyyy", "TT.M.yyyy" and
// "TT.M.JJJJ" to "TT.MM.JJJJ"; "d.M.yyyy" ends there as well.
std::string FormatDefinitionDatum::fehlertextFormat(const std::string& p) {
  std::string t = StringUtil::replaceAll(p, "dd", "d");
  t = StringUtil::replaceAll(t, "d", "TT");
  t = StringUtil::replaceAll(t, "MM", "M");
  t = StringUtil::replaceAll(t, "y", "J");
  t = StringUtil::replaceAll(t, "a", "AM/PM");
  return StringUtil::replaceAll(t, "M", "MM");
}

// getFormatPlatzhalter is virtual, so a range replaces its own placeholder although the reporting
// code is shared.
int FormatDefinitionDatum::meldeFehler(const FeldWertKontext& kontext, const std::string& musterText, int nummer,
                                       const std::string& schluessel) const {
  const std::string t = StringUtil::replaceAll(formalErrorText(nummer), getFormatPlatzhalter(), musterText);
  return reportFieldFormalError(schluessel, t, kontext);
}

int FormatDefinitionDatum::validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const {
  ValidationLogger* logger = kontext.getLogger();
  // The message holds a fixed mark in place of the value, which keeps field contents out of the
  // log.
  if (logger != nullptr && logger->isDebugEnabled()) logger->debug("Validiere Datum <###> .");
  const DarstellungsEinstellungen* darstellung = kontext.getDarstellung();
  const std::string d = anzeigeMuster(darstellung, muster);
  // The pattern as error texts show it is made only for an error.

  DatumMitMuster paar(kontext.getWert(), d);
  // Must come before the checks and the parse, which all read the completed paar. The internal
  // pattern decides about the closing point, the display pattern describes the text.
  completeDateText(paar, muster, schlusspunkt(darstellung, muster), jahrOderStandard(metaDaten));

  if (hatOptionalenTeil()) {
    if (!hasDateParts(paar)) return meldeFehler(kontext, fehlertextFormat(d), 51, fehlerschluessel::datumFormatFalsch);
    // The check returns an error number, and a number without a text counts as passed. Its text is
    // reported as it stands, without the pattern being filled in.
    const int n = checkPartiallyKnownDate(paar, teilbekanntheit);
    const std::string t = formalErrorText(n);
    if (!t.empty()) return reportFieldFormalError(fehlerschluessel::datumFalsch, t, kontext);
    collectPlaceholderParts(paar);
  }
  boost::posix_time::ptime zeit;
  // A text that cannot be parsed is an ordinary input error, so it becomes error 51. Exceptions
  // not derived from std::runtime_error pass through to the caller.
  try {
    zeit = parseDateText(paar);
  } catch (const std::runtime_error&) {
    return meldeFehler(kontext, fehlertextFormat(d), 51, fehlerschluessel::datumFormatFalsch);
  }
  // Has to precede the test of the year, because a special time has no year to read.
  if (zeit.is_special()) return meldeFehler(kontext, fehlertextFormat(d), 51, fehlerschluessel::datumFormatFalsch);
  // With zusatzpruefung set, 1899 is rejected and 1900 passes. The date itself was readable, hence
  // datumFalsch and not datumFormatFalsch.
  if (zusatzpruefung && zeit.date().year() < 1900) return meldeFehler(kontext, fehlertextFormat(d), 52, fehlerschluessel::datumFalsch);
  return 0;
}

std::string FormatDefinitionDatum::konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung,
                                               bool zurAnzeige, IDefdatenSteuernummer*) const {
  if (wert.empty() || darstellung == nullptr) return wert;
  return zurAnzeige ? darstellung->datumZurAnzeige(wert, muster, hatOptionalenTeil())
                    : darstellung->datumZurInternenForm(wert, muster, hatOptionalenTeil());
}

int FormatDefinitionDatum::vergleiche(const std::string& a, const std::string& b) const {
  return vergleicheZeiten(partialDateToTime(DatumMitMuster(a, muster)), partialDateToTime(DatumMitMuster(b, muster)));
}

// The base constructor has already filled feldtyp, formatWert and laengeWert for a single date, so
// all three are overwritten here. Pattern "dd.MM.yyyy" with separator "-" gives
// "TT.MM.JJJJ-TT.MM.JJJJ" and length 21. BEKANNT rules out unknown parts in a range.
FormatDefinitionDatumBereich::FormatDefinitionDatumBereich(const FormatParameterDatumBereich& p)
    : FormatDefinitionDatum(text(p.muster), p.zusatzpruefung, BEKANNT),
      trenner(text(p.trenner)),
      jahresergaenzung(p.jahresergaenzung) {
  feldtyp = std::string("DatumBereich");
  const std::string format = muster + trenner + muster;
  formatWert = deutschesFormat(format);
  laengeWert = static_cast<int>(format.size());
}

FormatDefinitionDatumBereich::~FormatDefinitionDatumBereich() = default;

int FormatDefinitionDatumBereich::validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const {
  const DarstellungsEinstellungen* darstellung = kontext.getDarstellung();
  const std::string dp = anzeigeMuster(darstellung, muster);
  // The value is in display form, so it must be split at the display separator, not at the
  // internal one.
  const std::string rs = darstellung != nullptr ? darstellung->getBereichTrenner(trenner) : trenner;
  const std::string g = fehlertextFormat(dp + rs + dp);
  const std::string& wert = kontext.getWert();

  // A missing separator has the same text number as a malformed range but its own error key.
  if (wert.find(rs) == std::string::npos) return meldeFehler(kontext, g, 63, fehlerschluessel::datumBereichTrennerFehlt);
  const auto teile = splitDateRange(wert, rs);
  if (teile.first.empty() || teile.second.empty()) {
    return meldeFehler(kontext, g, 63, fehlerschluessel::datumBereichFormatFalsch);
  }
  // Working on a copy leaves the format's own setting untouched, whatever the call does with its
  // argument.
  int modus = jahresergaenzung;
  const auto paare = splitDateRangeWithPattern(wert, rs, dp, schlusspunkt(darstellung, muster),
                                               jahrOderStandard(metaDaten), modus);
  boost::posix_time::ptime beginn, ende;
  try {
    beginn = parseDateText(paare.first);
    ende = parseDateText(paare.second);
  } catch (const std::runtime_error&) {
    return meldeFehler(kontext, g, 63, fehlerschluessel::datumBereichFormatFalsch);
  }
  if (beginn.is_special() || ende.is_special()) {
    return meldeFehler(kontext, g, 63, fehlerschluessel::datumBereichFormatFalsch);
  }
  // Equal dates pass, so a range may cover a single day.
  if (ende < beginn) return meldeFehler(kontext, g, 64, fehlerschluessel::datumBereichNichtGueltig);
  // Testing the begin is enough: the end is not earlier at this point, so it cannot lie before
  // 1900 if the begin does not.
  if (zusatzpruefung && beginn.date().year() < 1900) {
    return meldeFehler(kontext, g, 65, fehlerschluessel::datumBereichDatumFalsch);
  }
  return 0;
}

std::string FormatDefinitionDatumBereich::konvertiere(const std::string& wert,
                                                      const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                                                      IDefdatenSteuernummer*) const {
  if (wert.empty() || darstellung == nullptr) return wert;
  return zurAnzeige ? darstellung->bereichZurAnzeige(wert, muster, trenner, jahresergaenzung)
                    : darstellung->bereichZurInternenForm(wert, muster, trenner, jahresergaenzung);
}

// Both values are split at the internal separator. Ranges with the same begin compare equal even
// when their ends differ.
int FormatDefinitionDatumBereich::vergleiche(const std::string& a, const std::string& b) const {
  return FormatDefinitionDatum::vergleiche(splitDateRange(a, trenner).first, splitDateRange(b, trenner).first);
}

}  // namespace pellorrules_49_0
