#pragma once
// The format of fields with a predefined type (type code 6): checks and conversions go to the
// verifier of the type name; the length limits apply to e-mail fields only.
#include <map>
#include <string>

#include <boost/any.hpp>

#include "formats/FormatParameter.h"
#include "formats/IFeldtypVordefiniert.h"
#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

// The answer of the adapter's checks: either a verifier error id that the caller still turns
// into a result, or a finished validation result.
class TypPruefErgebnis {
 public:
  static TypPruefErgebnis ausFehlerId(int fehlerId) { return TypPruefErgebnis(fehlerId, 1, true); }
  static TypPruefErgebnis ausResultat(int resultat) { return TypPruefErgebnis(0, resultat, false); }

  int getFehlerId() const { return fehlerId; }
  int getResultat() const { return resultat; }
  bool isFehlerId() const { return istFehlerId; }

 private:
  TypPruefErgebnis(int id, int res, bool istId) : fehlerId(id), resultat(res), istFehlerId(istId) {}

  int fehlerId;
  int resultat;
  bool istFehlerId;
};

// Binds a type name to its verifier and its error key. The name is not checked when the adapter
// is built; an unknown name fails at first use.
class VordefinierterTypAdapter {
 public:
  explicit VordefinierterTypAdapter(std::string typName);

  // The verifier's answer for the value, always as an error id.
  TypPruefErgebnis pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) const;
  // Converts tax-number-like values first when the display settings ask for it; a failed
  // conversion is reported and gives a finished result.
  TypPruefErgebnis pruefeImKontext(const FeldWertKontext& kontext) const;
  KonvertierungsErgebnis konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung,
                                     bool zurAnzeige, IDefdatenSteuernummer* defdaten) const;
  // The error key of an error id of the type ("testIDNummer" for 705 whatever the type).
  std::string fehlerKey(int fehlerId) const;

  const std::string& getTypName() const { return typName; }

 private:
  std::string typName;
  std::map<std::string, std::string> fehlerKeys;
};

class FormatDefinitionVordefiniert : public IFormatDefinition {
 public:
  explicit FormatDefinitionVordefiniert(const FormatParameterVordefiniert& parameter);
  FormatDefinitionVordefiniert(int minLaenge, int maxLaenge, const std::string& typName);
  ~FormatDefinitionVordefiniert() override;

  int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const override;
  // "MinLaenge", "MaxLaenge", "Feldtyp"; anything else the empty value.
  const boost::any* getWert(const std::string& key) const override;
  std::string getNullwert(const IMetaDataValidierung* metaDaten,
                          const DarstellungsInformation* darstellungsInformation) const override;
  int getTypCode() const override { return TYP_VORDEFINIERT; }
  std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                          IDefdatenSteuernummer* defdaten) const override;
  // Case-insensitive lexicographic order.
  int vergleiche(const std::string& a, const std::string& b) const override;

  // 0 when the verifier accepts the value, 1 when not; nothing is reported.
  int pruefeWert(const std::string& wert, IDefdatenSteuernummer* defdaten) const;

  const std::string& getTypName() const { return typName; }

 private:
  int laengenpruefung(const FeldWertKontext& kontext) const;

  boost::any feldtypWert;
  int minLaenge;
  boost::any minLaengeWert;
  int maxLaenge;
  boost::any maxLaengeWert;
  std::string typName;
  VordefinierterTypAdapter adapter;
};

}  // namespace pellorrules_49_0
