#pragma once
// The stand-in host's tax-office reference data: layouts, check-digit procedures, tax offices and
// negative patterns of the German states, read from a line-based text (by default the one built
// into the program). Read-only after construction, so any number of threads may query it.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/iface/IDefdatenSteuernummer.h"

namespace tesk::host {

// The display layout of one state.
class Formatierung final : public pellorrules_49_0::IFormatierung {
 public:
  int getStellenBezirk() override { return stellenBezirk; }
  int getStellenFinanzamt() override { return stellenFinanzamt; }
  int getZusatzangabe() override { return 0; }
  int getStellenUnterscheidungsnummer() override { return stellenUnterscheidungsnummer; }
  std::string getPraefix() override { return praefix; }
  std::string getTrenner1() override { return trenner1; }
  std::string getTrenner2() override { return trenner2; }
  std::string getTrenner3() override { return trenner3; }

  std::string praefix;
  int stellenFinanzamt = 0;
  std::string trenner1;
  int stellenBezirk = 0;
  std::string trenner2;
  int stellenUnterscheidungsnummer = 0;
  std::string trenner3;
};

// One check-digit procedure (one variant of a state).
class Pruefziffernverfahren final : public pellorrules_49_0::IPruefziffernverfahrenDefinition {
 public:
  std::string getBezeichnung() override { return bezeichnung; }
  std::vector<int> getFaktoren() override { return faktoren; }
  std::vector<int> getSummanden() override { return summanden; }

  std::string variante;
  std::string bezeichnung;
  std::vector<int> faktoren;
  std::vector<int> summanden;
};

// A sample tax number of the data: valid ones with their display form and the procedure
// variants that accept them (empty: the state has one procedure only), invalid ones with the
// valid number they were derived from.
struct SteuernummerBeispiel {
  std::string kuerzel;
  std::string intern;
  std::string oberflaeche;             // valid samples only
  std::vector<std::string> varianten;  // valid samples only
  std::string herkunft;                // invalid samples only
};

class SteuernummerReferenzdaten : public pellorrules_49_0::IDefdatenSteuernummer {
 public:
  // The data built into the program.
  SteuernummerReferenzdaten();
  // Data in the same line format; a malformed or inconsistent line throws std::runtime_error
  // naming its line number.
  explicit SteuernummerReferenzdaten(const std::string& text);

  // Answers the layout of the state; an unknown state number throws std::runtime_error.
  pellorrules_49_0::IFormatierung* getFormatierung(int landesnummer) override;
  bool istGueltigeFinanzamtsnummer(int finanzamtsnummer) override;
  // The state's first listed procedure variant (Berlin: variant A); an unknown state number
  // throws std::runtime_error.
  pellorrules_49_0::IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int landesnummer, int finanzamtsnummer,
                                                                               int bezirksnummer) override;
  std::string getLandesbezeichnung(std::string& bezeichnung, int landesnummer) override;
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int landesnummer) override;
  bool istGueltigesLaenderkuerzel(const std::string& kuerzel) override;
  // The stand-in host accepts every tax office it knows.
  bool istGueltigesAktenzeichenFinanzamt(int finanzamtsnummer) override;

  // Abbreviation of a state number, empty when unknown.
  std::string kuerzelVon(int landesnummer) const;
  // State numbers of an abbreviation, empty when unknown.
  std::vector<int> landesnummernVon(const std::string& kuerzel) const;
  // Every procedure variant of a state, in the order of the data.
  const std::vector<Pruefziffernverfahren>& verfahrenVon(const std::string& kuerzel) const;
  const std::vector<SteuernummerBeispiel>& gueltigeBeispiele() const { return gueltig_; }
  const std::vector<SteuernummerBeispiel>& ungueltigeBeispiele() const { return ungueltig_; }
  std::vector<std::string> kuerzel() const;

 private:
  struct Land {
    std::string kuerzel;
    std::string name;
    std::vector<int> landesnummern;
    bool hatFormat = false;
    Formatierung formatierung;
    std::vector<Pruefziffernverfahren> verfahren;
    std::vector<std::pair<std::string, std::string>> negativmuster;
  };

  void lese(std::string_view text);
  const Land* landVon(int landesnummer) const;
  Land* landVon(int landesnummer);

  std::map<std::string, Land, std::less<>> laender_;
  std::map<int, std::string> kuerzelNachNummer_;
  std::vector<int> finanzaemter_;  // sorted, each once
  std::vector<SteuernummerBeispiel> gueltig_;
  std::vector<SteuernummerBeispiel> ungueltig_;
};

}  // namespace tesk::host
