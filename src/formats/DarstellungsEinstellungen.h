#pragma once
// Display settings built from a DarstellungsInformation: decimal separator, yes/no texts,
// conversion flags and the date settings that turn internal date patterns into display patterns
// and convert dates and date ranges between the two forms.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/iface/DarstellungsInformation.h"
#include "platform/Visibility.h"

namespace pellorrules_49_0 {

// Thrown for every invalid display information.
class TESK_IFACE UngueltigeDarstellungsInformationException : public std::runtime_error {
 public:
  explicit UngueltigeDarstellungsInformationException(const std::string& message) : std::runtime_error(message) {}
};

// The date part of the display settings; built only inside DarstellungsEinstellungen.
class DatumsDarstellung {
 public:
  DatumsDarstellung(const DarstellungsInformation& information, int jahr);

  // Display pattern of an internal pattern.
  std::string getAnzeigeMuster(const std::string& muster) const;
  // The display range separator, or the given one when none is set.
  std::string getBereichTrenner(const std::string& trenner) const;
  bool brauchtSchlusspunkt(const std::string& muster) const;

  std::string datumZurAnzeige(const std::string& wert, const std::string& muster, bool teilbekannt) const;
  std::string datumZurInternenForm(const std::string& wert, const std::string& muster, bool teilbekannt) const;
  std::string bereichZurAnzeige(const std::string& wert, const std::string& muster, const std::string& trenner,
                                int jahresergaenzung) const;
  std::string bereichZurInternenForm(const std::string& wert, const std::string& muster, const std::string& trenner,
                                     int jahresergaenzung) const;

  int getMaxLaengeDatum(const std::string& muster) const;
  int getMinLaengeDatum(const std::string& muster) const;
  int getMaxLaengeDatumBereich(const std::string& muster, const std::string& trenner) const;
  int getMinLaengeDatumBereich(const std::string& muster, const std::string& trenner) const;

 private:
  std::string umformatieren(std::string text, std::string muster, const std::string& zielMuster, int jahr) const;
  std::string datumUmwandeln(const std::string& wert, const std::string& vonMuster, const std::string& nachMuster,
                             bool teilbekannt, int jahr) const;

  std::string datumTrenner;
  std::string datumBereichTrenner;
  // The pattern letters of the three parts in display order ('y', 'M', 'd'); empty when unset.
  std::vector<char> reihenfolge;
  bool nullenOptional = false;
  int jahr;
};

class DarstellungsEinstellungen {
 public:
  // Throws UngueltigeDarstellungsInformationException for invalid information.
  DarstellungsEinstellungen(char internerDezimalTrenner, const DarstellungsInformation& information, int jahr);

  char getDezimalTrenner() const { return dezimalTrenner; }
  char getInternerDezimalTrenner() const { return internerDezimalTrenner; }
  bool isDezimalTrennerGesetzt() const { return dezimalTrennerGesetzt; }
  bool isDezimalTrennerKomma() const { return dezimalTrenner != '.'; }
  const std::string& getWertWahr() const { return wertWahr; }
  const std::string& getWertFalsch() const { return wertFalsch; }
  bool isKonvertiereSteuernummer() const { return konvertiereSteuernummer; }
  bool isKonvertiereEnumerationen() const { return konvertiereEnumerationen; }
  const DarstellungsInformation& getDarstellungsInformation() const { return darstellungsInformation; }

  std::string getAnzeigeMuster(const std::string& muster) const;
  std::string datumZurAnzeige(const std::string& wert, const std::string& muster, bool teilbekannt) const;
  std::string datumZurInternenForm(const std::string& wert, const std::string& muster, bool teilbekannt) const;
  std::string bereichZurAnzeige(const std::string& wert, const std::string& muster, const std::string& trenner,
                                int jahresergaenzung) const;
  std::string bereichZurInternenForm(const std::string& wert, const std::string& muster, const std::string& trenner,
                                     int jahresergaenzung) const;
  std::string getBereichTrenner(const std::string& trenner) const;
  bool brauchtSchlusspunkt(const std::string& muster) const;
  int getMaxLaengeDatum(const std::string& muster) const;
  int getMinLaengeDatum(const std::string& muster) const;
  int getMaxLaengeDatumBereich(const std::string& muster, const std::string& trenner) const;
  int getMinLaengeDatumBereich(const std::string& muster, const std::string& trenner) const;

 private:
  DarstellungsInformation darstellungsInformation;
  DatumsDarstellung datumsDarstellung;
  bool konvertiereSteuernummer = false;
  bool konvertiereEnumerationen = false;
  bool dezimalTrennerGesetzt = false;
  std::string wertWahr;
  std::string wertFalsch;
  char internerDezimalTrenner;
  char dezimalTrenner;
};

}  // namespace pellorrules_49_0
