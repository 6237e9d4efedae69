#pragma once
// Text formats: free text ("String", code 1), closed enumerations ("Enumeration", code 7, and
// code 9 over a display table of the table cache) and open enumerations
// ("NichtAbgeschlosseneEnumeration", code 8).
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/any.hpp>

#include "formats/FormatParameter.h"
#include "formats/IFormatDefinition.h"
#include "formats/ITableCache.h"

namespace pellorrules_49_0 {

class RegexPattern;

class FormatDefinitionString final : public IFormatDefinition {
 public:
  using KategorieWerte = std::map<std::string, std::map<std::string, std::string>>;
  // A row of a display table: column name -> cell.
  using Zeile = std::map<std::string, std::string>;

  explicit FormatDefinitionString(const FormatParameterString& parameter);
  explicit FormatDefinitionString(const FormatParameterEnumeration& parameter);
  explicit FormatDefinitionString(const FormatParameterNichtAbgeschlosseneEnumeration& parameter);
  // Throws std::out_of_range for a missing table or column and std::invalid_argument when the
  // key and display columns differ in length.
  FormatDefinitionString(const FormatParameterAnzeigeTabelle& parameter, const ITableCache& tabellen);
  ~FormatDefinitionString() override;

  int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const override;
  const boost::any* getWert(const std::string& key) const override;
  int getTypCode() const override { return TYP_STRING; }
  std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung, bool zurAnzeige,
                          IDefdatenSteuernummer* defdaten) const override;
  int vergleiche(const std::string& a, const std::string& b) const override;

  // The field's own error text, or formal error text 86.
  std::string getFehlertext() const;
  int getMinLaenge() const { return minLaengeMeta; }
  int getMaxLaenge() const { return maxLaengeMeta; }
  bool isOhneKonvertierung() const { return ohneKonvertierung; }
  const std::string& getFeldtyp() const { return feldtypText; }
  // Key cells of the display-table rows whose category cells equal the list.
  std::set<std::string> getEnumerationWerteZuKategorien(const std::vector<std::string>& kategorien) const;
  // The display text of a value in a column (display table or category values); a shared empty
  // text when there is none.
  const std::string& getOberflaechenwert(const std::string& wert, const std::string& spalte) const;

 private:
  void setzeWertZuOberflaechenwert(const std::string& wert, const std::string& oberflaechenwert);

  std::string feldtypText;
  boost::any feldtyp;
  int minLaenge = -1;
  boost::any minLaengeWert;
  int maxLaenge = -1;
  boost::any maxLaengeWert;
  int minLaengeMeta = -1;
  int maxLaengeMeta = -1;
  std::string muster;
  // The pattern compiled: taken from the process's pattern cache at the first value that needs it.
  mutable std::atomic<const RegexPattern*> musterKompiliert{nullptr};
  std::string fehlertext;
  boost::any fehlertextWert;
  bool mehrzeilig = false;
  bool ohneKonvertierung = false;
  boost::any werteWert;
  boost::any oberflaechenwerteWert;
  std::vector<std::string> oberflaechenwerte;
  std::map<std::string, std::string> wertZuOberflaechenwert;
  std::map<std::string, std::string> oberflaechenwertZuWert;
  KategorieWerte kategorieWerte;
  boost::any kategorieWerteWert;
  std::string sValue;
  boost::any sValueWert;
  const Tabelle* anzeigeTabelle = nullptr;
  std::map<std::vector<std::string>, std::vector<Zeile>> zeilenNachKategorien;
  std::vector<std::string> kategorieSpalten;
  std::string schluesselSpalte;
  std::string anzeigeSpalte;
  std::unordered_set<std::string> wertMenge;
};

}  // namespace pellorrules_49_0
