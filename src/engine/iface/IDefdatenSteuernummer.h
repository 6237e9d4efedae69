#pragma once
// The caller's tax-office reference data as the predefined field types read them. Implemented
// outside the rules runtime; a run may have none (null).
#include <string>
#include <utility>
#include <vector>

#include "engine/iface/IFormatierung.h"
#include "engine/iface/IPruefziffernverfahrenDefinition.h"
#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE IDefdatenSteuernummer {
 public:
  virtual ~IDefdatenSteuernummer() = default;
  // Display layout of the tax numbers of a two-digit state number (28, 91, 92, ...). The object
  // stays valid until the next call. An unknown number throws std::runtime_error.
  virtual IFormatierung* getFormatierung(int landesnummer) = 0;
  // Whether a four-digit tax office number (1000..9999) is known and valid.
  virtual bool istGueltigeFinanzamtsnummer(int finanzamtsnummer) = 0;
  // Check-digit procedure of a tax number of that state, tax office and district. The object
  // stays valid until the next call.
  virtual IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int landesnummer, int finanzamtsnummer,
                                                                      int bezirksnummer) = 0;
  // Name of the state; also written to bezeichnung. Not read by the verifiers.
  virtual std::string getLandesbezeichnung(std::string& bezeichnung, int landesnummer) = 0;
  // Negative patterns of the state: the first text of each pair is a regular expression that a
  // 13-digit tax number must not match as a whole.
  virtual std::vector<std::pair<std::string, std::string>> getNegativmuster(int landesnummer) = 0;
  // Whether a text is a known two-letter German state abbreviation ("BW", "BY", ...).
  virtual bool istGueltigesLaenderkuerzel(const std::string& kuerzel) = 0;
  // Whether a tax office missing from the built-in list of assessed-value file numbers is
  // nevertheless accepted.
  virtual bool istGueltigesAktenzeichenFinanzamt(int finanzamtsnummer) = 0;
};

}  // namespace pellorrules_49_0
