/*
 * Declares the two formats for fields answered with yes, or with yes or no. Both are built once
 * from a parameter record and have no method that changes them afterwards; validate, konvertiere
 * and vergleiche read the plain strings, while getWert hands out pointers to the boost::any
 * members. Those members repeat the strings and their lengths, so both sets must stay in step.
 */
#pragma once
// Yes format (code 4: absent or the yes value) and yes/no format (code 5).
#include <string>

#include <boost/any.hpp>

#include "formats/FormatParameter.h"
#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

class FormatDefinitionJa : public IFormatDefinition {
 public:
  explicit FormatDefinitionJa(const FormatParameterJa& parameter);
  ~FormatDefinitionJa() override;

  int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const override;
  const boost::any* getWert(const std::string& key) const override;
  int getTypCode() const override { return TYP_JA; }
  std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                          IDefdatenSteuernummer* defdaten) const override;
  // Only one value is valid, so there is nothing to order.
  int vergleiche(const std::string& a, const std::string& b) const override { return 0; }

  const std::string& getWahrWert() const { return wahrWert; }

 private:
  boost::any feldtyp;
  // Must stay declared before wahrWertWert and laengeWert, which the constructor initialises from
  // it; members are initialised in order of declaration.
  std::string wahrWert;
  boost::any wahrWertWert;
  boost::any laengeWert;
};

class FormatDefinitionJaNein : public IFormatDefinition {
 public:
  explicit FormatDefinitionJaNein(const FormatParameterJaNein& parameter);
  ~FormatDefinitionJaNein() override;

  int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const override;
  const boost::any* getWert(const std::string& key) const override;
  int getTypCode() const override { return TYP_JA_NEIN; }
  std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                          IDefdatenSteuernummer* defdaten) const override;
  // The internal yes value orders before everything else.
  int vergleiche(const std::string& a, const std::string& b) const override;

  const std::string& getWahrWert() const { return wahrWert; }
  const std::string& getFalschWert() const { return falschWert; }

 private:
  boost::any feldtyp;
  // Both strings must stay ahead of the any members below, whose initialisers copy them or measure
  // their size.
  std::string wahrWert;
  std::string falschWert;
  boost::any wahrWertWert;
  boost::any falschWertWert;
  // Length of the shorter of the two internal texts, held as int; display texts do not count.
  boost::any minLaengeWert;
  boost::any maxLaengeWert;
};

}  // namespace pellorrules_49_0
