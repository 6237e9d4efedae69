#pragma once
// The verifier of one predefined field type (tax number, IBAN, e-mail address, ...) and the
// result of its conversions between display and internal form.
#include <string>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class IDefdatenSteuernummer;

struct KonvertierungsErgebnis {
  // The converted value, or the unchanged input when the conversion failed.
  std::string wert;
  // Empty on success; otherwise the message of the failure.
  std::string fehlertext;
};

class TESK_IFACE IFeldtypVordefiniert {
 public:
  virtual ~IFeldtypVordefiniert() = default;
  // Error id of the value, 0 when it is valid. defdaten may be null.
  virtual int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) = 0;
  // Display form -> internal form.
  virtual KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer* defdaten) = 0;
  // Internal form -> display form.
  virtual KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert,
                                                           IDefdatenSteuernummer* defdaten) = 0;
};

// The process-wide verifier of a predefined type name (compared exactly). Any other name throws
// std::runtime_error "Ungueltiger Vordefinierter Typ".
IFeldtypVordefiniert& createFeldtypVordefiniert(const std::string& typName);

}  // namespace pellorrules_49_0
