#pragma once
// Number and money formats (field-type code 0).
#include <string>
#include <utility>

#include <boost/any.hpp>

#include "formats/FormatParameter.h"
#include "formats/IFormatDefinition.h"
#include "values/RationalNumber.h"

namespace pellorrules_49_0 {

class FormatDefinitionZahl : public IFormatDefinition {
 public:
  explicit FormatDefinitionZahl(const FormatParameterZahl& parameter);
  ~FormatDefinitionZahl() override;

  int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const override;
  const boost::any* getWert(const std::string& key) const override;
  // "0", followed by the display separator and the zeros of the decimals when there are any.
  std::string getNullwert(const IMetaDataValidierung* metaDaten,
                          const DarstellungsInformation* darstellungsInformation) const override;
  int getTypCode() const override { return TYP_ZAHL; }
  std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                          IDefdatenSteuernummer* defdaten) const override;
  int vergleiche(const std::string& a, const std::string& b) const override;

  // Negative values allowed; read by the runtime values and the sum combiner.
  bool isNurMinusVorzeichen() const { return nurMinusVorzeichen; }
  bool isGeldbetrag() const { return geldbetrag; }
  int getNachkommastellen() const { return nachkommastellen; }
  int getNachkommastellenBis() const { return nachkommastellenBis; }
  int getVorkommastellen() const { return vorkommastellen; }

  const bool nurMinusVorzeichen;

 private:
  // The text of a failed check code and its error key, reported through the context.
  int melde(int code, char sep, const FeldWertKontext& kontext) const;
  int textNummer(int code) const;

  boost::any feldtyp;
  int vorkommastellen;
  int nachkommastellen;
  boost::any nachkommastellenWert;
  int nachkommastellenBis;
  int minLaenge;
  boost::any minLaengeWert;
  int maxLaenge;
  boost::any maxLaengeWert;
  bool fuehrendeNullenErlaubt;
  bool nullErlaubt;
  bool geldbetrag;
  RationalNumber minWertZahl;
  RationalNumber maxWertZahl;
  std::string minWert;
  std::string maxWert;
  // Index 0 for the separator ".", index 1 for ",".
  std::pair<std::string, std::string> festeNachkommastellenMuster;
  std::pair<std::string, std::string> optionaleNachkommastellenMuster;
  std::pair<std::string, std::string> bereichNachkommastellenMuster;
  std::string vorkommastellenMuster;
  std::string nullen;
};

}  // namespace pellorrules_49_0
