/*
 * Checks and converts fields that hold a yes value, or either a yes or a no value. Each format
 * knows its internal texts, while the display settings may supply other texts for the user.
 * validate compares the value with the display text where one is set and with the internal text
 * otherwise; konvertiere translates between the two. The text "null" in the settings marks a
 * display text that is not set, and the helpers at the top apply this rule for both classes.
 */
#include "formats/FormatDefinitionJaNein.h"

#include <algorithm>

#include "formats/DarstellungsEinstellungen.h"
#include "formats/FehlerLookup.h"
#include "formats/FehlerMeldung.h"
#include "formats/Fehlerschluessel.h"
#include "formats/FeldWertKontext.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

// A named string rather than a literal, because the helpers below return a reference to it when
// there are no display settings.
const std::string kNull = "null";

std::string text(const char* t) { return t != nullptr ? t : ""; }

// The display text when the caller set one, else the internal text.
const std::string& erwartet(const std::string& anzeige, const std::string& intern) {
  // Returns one of its arguments by reference, so both strings must outlive the use of the result.
  return anzeige != kNull ? anzeige : intern;
}

const std::string& anzeigeWahr(const DarstellungsEinstellungen* d) { return d != nullptr ? d->getWertWahr() : kNull; }
const std::string& anzeigeFalsch(const DarstellungsEinstellungen* d) {
  return d != nullptr ? d->getWertFalsch() : kNull;
}

}  // namespace

FormatDefinitionJa::FormatDefinitionJa(const FormatParameterJa& p)
    : feldtyp(std::string("Ja")), wahrWert(text(p.wahrWert)), wahrWertWert(wahrWert),
      laengeWert(static_cast<int>(wahrWert.size())) {}

FormatDefinitionJa::~FormatDefinitionJa() = default;

const boost::any* FormatDefinitionJa::getWert(const std::string& key) const {
  if (key == "MinLaenge" || key == "MaxLaenge") return &laengeWert;
  if (key == "Feldtyp") return &feldtyp;
  if (key == "WertWahr") return &wahrWertWert;
  return &leererWert;
}

int FormatDefinitionJa::validate(FeldWertKontext& kontext, const IMetaDataValidierung*) const {
  // Once a display text is set, the internal text is no longer accepted: with internal "1" and
  // display "Ja", the value "1" is an error.
  const std::string& ja = erwartet(anzeigeWahr(kontext.getDarstellung()), wahrWert);
  if (kontext.getWert() == ja) return 0;
  const std::string t = StringUtil::replaceAll(formalErrorText(50), "<trueValue>", ja);
  return reportFieldFormalError(fehlerschluessel::feldJaFalsch, t, kontext);
}

// The value itself is not compared. With a display text set, each non-empty value becomes the yes
// text of the target form, so only validate can tell a wrong one.
std::string FormatDefinitionJa::konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung,
                                            bool zurAnzeige, IDefdatenSteuernummer*) const {
  const std::string& ja = anzeigeWahr(darstellung);
  if (wert.empty() || ja == kNull) return wert;
  return zurAnzeige ? ja : wahrWert;
}

FormatDefinitionJaNein::FormatDefinitionJaNein(const FormatParameterJaNein& p)
    : feldtyp(std::string("JaNein")),
      wahrWert(text(p.wahrWert)),
      falschWert(text(p.falschWert)),
      wahrWertWert(wahrWert),
      falschWertWert(falschWert),
      minLaengeWert(static_cast<int>(std::min(wahrWert.size(), falschWert.size()))),
      maxLaengeWert(static_cast<int>(std::max(wahrWert.size(), falschWert.size()))) {}

FormatDefinitionJaNein::~FormatDefinitionJaNein() = default;

const boost::any* FormatDefinitionJaNein::getWert(const std::string& key) const {
  if (key == "MinLaenge") return &minLaengeWert;
  if (key == "MaxLaenge") return &maxLaengeWert;
  if (key == "Feldtyp") return &feldtyp;
  if (key == "WertWahr") return &wahrWertWert;
  if (key == "WertFalsch") return &falschWertWert;
  return &leererWert;
}

int FormatDefinitionJaNein::validate(FeldWertKontext& kontext, const IMetaDataValidierung*) const {
  const std::string& ja = erwartet(anzeigeWahr(kontext.getDarstellung()), wahrWert);
  const std::string& nein = erwartet(anzeigeFalsch(kontext.getDarstellung()), falschWert);
  if (kontext.getWert() == ja || kontext.getWert() == nein) return 0;
  std::string t = StringUtil::replaceAll(formalErrorText(49), "<trueValue>", ja);
  t = StringUtil::replaceAll(t, "<falseValue>", nein);
  return reportFieldFormalError(fehlerschluessel::feldJaNeinFalsch, t, kontext);
}

std::string FormatDefinitionJaNein::konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung,
                                                bool zurAnzeige, IDefdatenSteuernummer*) const {
  if (wert.empty()) return wert;
  const std::string& ja = anzeigeWahr(darstellung);
  const std::string& nein = anzeigeFalsch(darstellung);
  // With internal "1" and display "Ja", "1" becomes "Ja" for display and "Ja" becomes "1" on the
  // way back. A value that matches neither text is returned unchanged, which leaves the error to
  // validate.
  if (zurAnzeige) {
    if (wert == wahrWert && ja != kNull) return ja;
    if (wert == falschWert && nein != kNull) return nein;
  } else {
    // The test against kNull keeps a delivered text "null" from being taken for yes when no
    // display text is set.
    if (wert == ja && ja != kNull) return wahrWert;
    if (wert == nein && nein != kNull) return falschWert;
  }
  return wert;
}

int FormatDefinitionJaNein::vergleiche(const std::string& a, const std::string& b) const {
  // For a = yes and b = no this is 0 - 1 = -1, so yes comes first. Two values that are both yes or
  // both not yes give 0.
  return (b == wahrWert ? 1 : 0) - (a == wahrWert ? 1 : 0);
}

}  // namespace pellorrules_49_0
