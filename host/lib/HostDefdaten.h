#pragma once
// The stand-in host's tax-office reference data as the module receives them with process and
// print, over the data of all sixteen states that the host library holds. Choices of this
// stand-in:
// - the state text of a tax-office prefix (slot 15) is the state's two-letter code ("BY" for 91
//   and 92), the empty text for a prefix of no state;
// - layouts and check-digit procedures (slots 17 and 18) are new objects owned by the caller,
//   null for an unknown state;
// - office names are stand-in data: "Finanzamt " and the four-digit number, with no second name
//   part and no address; an unknown office answers 1;
// - formatSteuernummer takes the 13-digit form and answers the state's display form without the
//   state suffix ("181/815/08155"); anything else answers 1 and leaves the display text alone;
// - convertToBescheidEWAz takes the digits of an assessed-value file number that begins with a
//   known tax office and answers the office number, a blank and the remaining digits in groups
//   of three joined by "-" ("2801 401-234-567-890-123-4"); anything else answers 1.
// The reference data are read on the first query (thread-safe): a run that asks none of them
// does not pay for reading them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plugin/iface/IDefdaten.h"

namespace tesk::host {

class SteuernummerReferenzdaten;

class HostDefdaten final : public vemo::plugin2::iface::IDefdaten {
 public:
  HostDefdaten();
  ~HostDefdaten() override;
  HostDefdaten(const HostDefdaten&) = delete;
  HostDefdaten& operator=(const HostDefdaten&) = delete;

  bool istGueltigeFinanzamtsnummer(std::int32_t finanzamtsnummer) override;
  std::string getBundesland(std::int32_t praefix) override;
  vemo::plugin2::iface::IHostFormatierung* getFormatierung(std::int32_t landesnummer) override;
  vemo::plugin2::iface::IHostPruefziffernverfahren* getPruefziffernverfahren(std::int32_t landesnummer,
                                                                             std::int32_t finanzamtsnummer,
                                                                             std::int32_t bezirksnummer) override;
  std::vector<std::pair<std::string, std::string>> getNegativmuster(std::int32_t landesnummer) override;
  bool istGueltigesLaenderkuerzel(const std::string& kuerzel) override;
  bool istGueltigesAktenzeichenFinanzamt(std::int32_t finanzamtsnummer) override;
  std::int32_t formatSteuernummer(const std::string& steuernummer, std::string& anzeige) override;
  std::int32_t getFinanzamtName(const std::string& finanzamtsnummer, std::string& name1, std::string& name2,
                                std::string& strasse, std::string& plz, std::string& ort) override;
  std::int32_t convertToBescheidEWAz(const std::string& aktenzeichen, std::string& bescheidForm) override;

 private:
  // The reference data, read on first use.
  SteuernummerReferenzdaten& daten();

  std::mutex mutex_;
  std::unique_ptr<SteuernummerReferenzdaten> daten_;
};

}  // namespace tesk::host
