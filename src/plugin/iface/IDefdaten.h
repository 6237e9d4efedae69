#pragma once
// The host's tax-office reference data, handed to process and print.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Visibility.h"

namespace vemo::plugin2::iface {

// The tax-number layout of one state; created by IDefdaten::getFormatierung, owned by the caller.
class TESK_IFACE IHostFormatierung {
 public:
  // slot 0
  virtual ~IHostFormatierung() = default;
  // slots 1 to 4
  virtual int32_t getStellenBezirk() = 0;
  virtual int32_t getStellenFinanzamt() = 0;
  virtual int32_t getZusatzangabe() = 0;
  virtual int32_t getStellenUnterscheidungsnummer() = 0;
  // slots 5 to 8, each into a text
  virtual void getPraefix(std::string& text) = 0;
  virtual void getTrenner1(std::string& text) = 0;
  virtual void getTrenner2(std::string& text) = 0;
  virtual void getTrenner3(std::string& text) = 0;
};

// A check-digit procedure; created by IDefdaten::getPruefziffernverfahren, owned by the caller.
class TESK_IFACE IHostPruefziffernverfahren {
 public:
  // slot 0
  virtual ~IHostPruefziffernverfahren() = default;
  // slot 1
  virtual std::string getBezeichnung() = 0;
  // slot 2
  virtual std::vector<int32_t> getFaktoren() = 0;
  // slot 3
  virtual std::vector<int32_t> getSummanden() = 0;
};

class TESK_IFACE IDefdaten {
 public:
  // slot 13
  virtual bool istGueltigeFinanzamtsnummer(int32_t finanzamtsnummer) = 0;
  // slot 15: the state text of a two-digit tax-office prefix.
  virtual std::string getBundesland(int32_t praefix) = 0;
  // slot 17: a new object, or null for an unknown state.
  virtual IHostFormatierung* getFormatierung(int32_t landesnummer) = 0;
  // slot 18: a new object, or null.
  virtual IHostPruefziffernverfahren* getPruefziffernverfahren(int32_t landesnummer, int32_t finanzamtsnummer,
                                                                int32_t bezirksnummer) = 0;
  // slot 19
  virtual std::vector<std::pair<std::string, std::string>> getNegativmuster(int32_t landesnummer) = 0;
  // slot 20
  virtual bool istGueltigesLaenderkuerzel(const std::string& kuerzel) = 0;
  // slot 25
  virtual bool istGueltigesAktenzeichenFinanzamt(int32_t finanzamtsnummer) = 0;
  // The display form of a tax number; 0 on success.
  virtual int32_t formatSteuernummer(const std::string& steuernummer, std::string& anzeige) = 0;
  // The name of a tax office in two parts and its address; 0 when found.
  virtual int32_t getFinanzamtName(const std::string& finanzamtsnummer, std::string& name1, std::string& name2,
                                   std::string& strasse, std::string& plz, std::string& ort) = 0;
  // The assessed-value file number in the form of the notice; 0 on success.
  virtual int32_t convertToBescheidEWAz(const std::string& aktenzeichen, std::string& bescheidForm) = 0;

 protected:
  virtual ~IDefdaten() = default;
};

}  // namespace vemo::plugin2::iface
