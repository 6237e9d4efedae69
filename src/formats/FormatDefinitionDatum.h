#pragma once
// Date formats: a single date of a date pattern (code 2), possibly with parts given as zeros
// when unknown, and a range of two dates joined by a separator (code 3).
#include <string>

#include <boost/any.hpp>

#include "formats/FormatParameter.h"
#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

class FormatDefinitionDatum : public IFormatDefinition {
 public:
  // Kinds of partially known dates.
  static constexpr int BEKANNT = 0;
  static constexpr int TAG_OPTIONAL = 1;
  static constexpr int MONAT_OPTIONAL = 2;
  static constexpr int JAHR_OPTIONAL = 3;

  explicit FormatDefinitionDatum(const FormatParameterDatum& parameter);
  FormatDefinitionDatum(const std::string& muster, bool zusatzpruefung, int teilbekanntheit);
  ~FormatDefinitionDatum() override;

  int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const override;
  const boost::any* getWert(const std::string& key) const override;
  int getTypCode() const override { return TYP_DATUM; }
  std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                          IDefdatenSteuernummer* defdaten) const override;
  // Unknown parts order after every known value of their period.
  int vergleiche(const std::string& a, const std::string& b) const override;
  // The internal date pattern.
  virtual const std::string& getFormat() const { return muster; }
  // The placeholder of the pattern in the error texts.
  virtual std::string getFormatPlatzhalter() const { return "<dateFormat>"; }

  bool hatOptionalenTeil() const { return teilbekanntheit != BEKANNT; }
  int getTeilbekanntheit() const { return teilbekanntheit; }
  bool isZusatzpruefung() const { return zusatzpruefung; }

  // The pattern as error texts show it ("dd.MM.yyyy" -> "TT.MM.JJJJ").
  static std::string fehlertextFormat(const std::string& anzeigeMuster);

 protected:
  // Reports formal error text nummer with the class's placeholder replaced by the pattern text.
  int meldeFehler(const FeldWertKontext& kontext, const std::string& musterText, int nummer,
                  const std::string& schluessel) const;

  boost::any feldtyp;
  boost::any formatWert;
  boost::any laengeWert;
  std::string muster;
  bool zusatzpruefung;
  int teilbekanntheit;
};

class FormatDefinitionDatumBereich : public FormatDefinitionDatum {
 public:
  explicit FormatDefinitionDatumBereich(const FormatParameterDatumBereich& parameter);
  ~FormatDefinitionDatumBereich() override;

  int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const override;
  int getTypCode() const override { return TYP_DATUM_BEREICH; }
  std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                          IDefdatenSteuernummer* defdaten) const override;
  // Orders by the begin dates.
  int vergleiche(const std::string& a, const std::string& b) const override;
  std::string getFormatPlatzhalter() const override { return "<timeIntervalFormat>"; }

  const std::string& getTrenner() const { return trenner; }
  const int& getJahresergaenzung() const { return jahresergaenzung; }

 private:
  std::string trenner;
  int jahresergaenzung;
};

}  // namespace pellorrules_49_0
