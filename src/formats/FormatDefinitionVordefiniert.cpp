/*
 * Checks and converts the values of predefined field types by handing them to the verifier that
 * createFeldtypVordefiniert returns for the type name. In validate the adapter answers first:
 * either a failed conversion has already been reported and its result is final, or an error id
 * comes back that validate turns into an error key and text. pruefeWert asks the same verifier but
 * neither converts nor reports. The two classes keep no state that a check changes, so calls need
 * no particular order.
 */
#include "formats/FormatDefinitionVordefiniert.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "formats/DarstellungsEinstellungen.h"
#include "formats/FehlerLookup.h"
#include "formats/FehlerMeldung.h"
#include "formats/Fehlerschluessel.h"
#include "formats/FeldWertKontext.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

// The types whose values are converted when the display settings ask for tax-number conversion.
bool istKonvertierenderTyp(const std::string& typName) {
  // pruefeImKontext picks the error key of a failed conversion from these same three names, with
  // the last one as its else branch. A type added here needs its own branch there, or its failures
  // appear under the EinheitswertAktenzeichen key.
  return typName == feldtypname::Steuernummer || typName == feldtypname::Bundessteuernummer ||
         typName == feldtypname::EinheitswertAktenzeichen;
}

bool konvertiereSteuernummer(const DarstellungsEinstellungen* darstellung) {
  // Missing display settings count as "no conversion".
  return darstellung && darstellung->isKonvertiereSteuernummer();
}

// Builds the exception and leaves the throw to the caller.
std::runtime_error nichtUnterstuetzt(const std::string& typName) {
  return std::runtime_error("Der vordefinierte Feldtyp '" + typName + "' wird nicht unterstuetzt.");
}

}  // namespace

VordefinierterTypAdapter::VordefinierterTypAdapter(std::string name) : typName(std::move(name)) {
  namespace n = feldtypname;
  namespace k = fehlerschluessel;
  // Every adapter holds the full table, but fehlerKey looks up just its own type name. A type
  // without an entry makes fehlerKey throw once a value is rejected.
  fehlerKeys = {
      {n::EMail, k::ungueltigeEmail},
      {n::BIC, k::ungueltigeBIC},
      {n::IBAN, k::ungueltigeIBAN},
      {n::DATUM_MMJJ, k::ungueltigesDatumMMJJ},
      {n::DATUM_TTMMJJ, k::ungueltigesDatumTTMMJJ},
      {n::IDNr, k::ungueltigeIDNummer},
      {n::UStIdNr, k::ungueltigeUStIDNr},
      {n::Steuernummer, k::ungueltigeSteuernummer},
      {n::EinheitswertAktenzeichen, k::ungueltigesEinheitswertAktenzeichen},
      {n::Bundesfinanzamtsnummer, k::ungueltigeBundesfinanzamtsnummer},
      {n::Laenderkuerzel, k::ungueltigesLaenderkuerzel},
      {n::Bundessteuernummer, k::ungueltigeBundessteuernummer},
      {n::deutscheUStIdNr, k::ungueltigeDeutscheUStIDNr},
      {n::WirtschaftsIdentifikationsnummer, k::ungueltigeWirtschaftsIdentifikationsnummer},
      {n::StrafAktenzeichen, k::ungueltigesStrafAktenzeichen},
  };
}

std::string VordefinierterTypAdapter::fehlerKey(int fehlerId) const {
  // Tested before the table, so this id gets its key even for a type name that has no entry.
  if (fehlerId == 705) return fehlerschluessel::testIDNummer;
  const auto it = fehlerKeys.find(typName);
  if (it == fehlerKeys.end()) throw std::runtime_error("FeldtypName nicht unterstuetzt!");
  return it->second;
}

// The value goes to the verifier as it stands, so it must already be in the internal form.
TypPruefErgebnis VordefinierterTypAdapter::pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) const {
  return TypPruefErgebnis::ausFehlerId(createFeldtypVordefiniert(typName).pruefe(wert, defdaten));
}

TypPruefErgebnis VordefinierterTypAdapter::pruefeImKontext(const FeldWertKontext& kontext) const {
  IFeldtypVordefiniert& verifier = createFeldtypVordefiniert(typName);
  // A copy, because a conversion may replace it below; the value in the context stays as entered.
  std::string wert = kontext.getWert();
  if (istKonvertierenderTyp(typName) && konvertiereSteuernummer(kontext.getDarstellung())) {
    const KonvertierungsErgebnis k = verifier.konvertiereNachIntern(wert, kontext.getDefdaten());
    // A non-empty error text is the sign that the conversion failed.
    if (!StringUtil::isNullOrEmpty(k.fehlertext)) {
      std::string key;
      if (typName == feldtypname::Steuernummer)
        key = fehlerschluessel::ungueltigeSteuernummer;
      else if (typName == feldtypname::Bundessteuernummer)
        key = fehlerschluessel::ungueltigeBundessteuernummer;
      else
        key = fehlerschluessel::ungueltigesEinheitswertAktenzeichen;
      // The error is recorded here with the verifier's own text, so the result is marked as
      // finished. validate returns it unchanged and the converted value is not checked.
      return TypPruefErgebnis::ausResultat(reportFieldFormalError(key, k.fehlertext, kontext));
    }
    wert = k.wert;
  }
  return TypPruefErgebnis::ausFehlerId(verifier.pruefe(wert, kontext.getDefdaten()));
}

KonvertierungsErgebnis VordefinierterTypAdapter::konvertiere(const std::string& wert,
                                                            const DarstellungsEinstellungen* darstellung,
                                                            bool zurAnzeige, IDefdatenSteuernummer* defdaten) const {
  if (istKonvertierenderTyp(typName) && konvertiereSteuernummer(darstellung)) {
    IFeldtypVordefiniert& verifier = createFeldtypVordefiniert(typName);
    return zurAnzeige ? verifier.konvertiereNachOberflaeche(wert, defdaten)
                      : verifier.konvertiereNachIntern(wert, defdaten);
  }
  // Same shape as a successful conversion: the value unchanged and an empty error text.
  return {wert, ""};
}

// A null type name becomes the empty string, since a std::string must not be built from a null
// pointer.
FormatDefinitionVordefiniert::FormatDefinitionVordefiniert(const FormatParameterVordefiniert& parameter)
    : FormatDefinitionVordefiniert(parameter.minLaenge, parameter.maxLaenge,
                                   parameter.typName ? parameter.typName : "") {}

// Each limit is stored twice: as int for the length check and as boost::any, because getWert hands
// out pointers to stored values.
FormatDefinitionVordefiniert::FormatDefinitionVordefiniert(int minL, int maxL, const std::string& name)
    : feldtypWert(name),
      minLaenge(minL),
      minLaengeWert(minL),
      maxLaenge(maxL),
      maxLaengeWert(maxL),
      typName(name),
      adapter(name) {}

FormatDefinitionVordefiniert::~FormatDefinitionVordefiniert() = default;

int FormatDefinitionVordefiniert::validate(FeldWertKontext& kontext, const IMetaDataValidierung*) const {
  const TypPruefErgebnis r = adapter.pruefeImKontext(kontext);
  // The id must not be read for a finished result: it is 0 there and would look like an accepted
  // value.
  if (!r.isFehlerId()) return r.getResultat();
  const int id = r.getFehlerId();
  // The length is checked after the verifier has accepted the value, so a malformed e-mail address
  // gets the format error and not a length error.
  if (id == 0) return typName == feldtypname::EMail ? laengenpruefung(kontext) : 0;
  const std::string key = adapter.fehlerKey(id);
  if (StringUtil::isNullOrEmpty(key)) throw nichtUnterstuetzt(typName);
  return reportFieldFormalError(key, verifierErrorText(key, id), kontext);
}

int FormatDefinitionVordefiniert::laengenpruefung(const FeldWertKontext& kontext) const {
  const std::size_t n = StringUtil::utf8Length(kontext.getWert());
  if (minLaenge > 0 && n < static_cast<std::size_t>(minLaenge)) {
    const std::string text = StringUtil::replaceAll(insertFieldDisplayPath(formalErrorText(46), kontext),
                                                    "<minLength>", std::to_string(minLaenge));
    return recordFormalError(kontext.getErgebnis(), fehlerschluessel::stringZuKurz, kontext.getIdentifier(), text,
                             kontext.isMeldungUnterdruecken());
  }
  if (maxLaenge > 0 && n > static_cast<std::size_t>(maxLaenge)) {
    const std::string text = StringUtil::replaceAll(insertFieldDisplayPath(formalErrorText(47), kontext),
                                                    "<maxLength>", std::to_string(maxLaenge));
    return recordFormalError(kontext.getErgebnis(), fehlerschluessel::stringZuLang, kontext.getIdentifier(), text,
                             kontext.isMeldungUnterdruecken());
  }
  return 0;
}

// The pointers refer to members and are valid as long as this object lives.
const boost::any* FormatDefinitionVordefiniert::getWert(const std::string& key) const {
  if (key == "MinLaenge") return &minLaengeWert;
  if (key == "MaxLaenge") return &maxLaengeWert;
  if (key == "Feldtyp") return &feldtypWert;
  return &leererWert;
}

std::string FormatDefinitionVordefiniert::getNullwert(const IMetaDataValidierung*,
                                                      const DarstellungsInformation*) const {
  return std::string();
}

std::string FormatDefinitionVordefiniert::konvertiere(const std::string& wert,
                                                      const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                                                      IDefdatenSteuernummer* defdaten) const {
  // An empty value skips the verifier.
  if (wert.empty()) return wert;
  // Passes on the value alone; the error text of a failed conversion is reported by validate, not
  // here.
  return adapter.konvertiere(wert, darstellung, zurAnzeige, defdaten).wert;
}

int FormatDefinitionVordefiniert::vergleiche(const std::string& a, const std::string& b) const {
  return vergleicheOhneGrossKlein(a, b);
}

int FormatDefinitionVordefiniert::pruefeWert(const std::string& wert, IDefdatenSteuernummer* defdaten) const {
  // pruefe answers with an error id in every case, so no test of isFehlerId is needed.
  const int id = adapter.pruefe(wert, defdaten).getFehlerId();
  if (id == 0) return 0;
  // The key is fetched just to tell a rejected value from an unsupported type, which throws
  // instead of returning 1.
  if (StringUtil::isNullOrEmpty(adapter.fehlerKey(id))) throw nichtUnterstuetzt(typName);
  return 1;
}

}  // namespace pellorrules_49_0
