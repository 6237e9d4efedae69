#pragma once
// The metadata of one field: keyed values (some with parameters), the per-occurrence SbKz texts
// and the conversion of a value between internal and display form.
#include <string>
#include <vector>

#include "engine/iface/IMetaEntity.h"

namespace pellorrules_49_0 {

class DarstellungsInformation;
class IDefdatenSteuernummer;

class TESK_IFACE IMetaFeld : public IMetaEntity {
 public:
  // Second text of the SbKz entry of an occurrence; a static empty text when there is none.
  virtual const std::string& lookupSbKzText(const std::vector<int>& indices, const std::string& indexFeldText) const = 0;
  // "Validierung" with parameters runs an isolated formal check; "MaxLaenge"/"MinLaenge" with a
  // DarstellungsInformation answer the length under that display; "Annotation" with the name
  // answers the annotation text; any other key answers a copy of getWert(key).
  virtual boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const = 0;
  // First text of the SbKz entry of an occurrence; a static empty text when there is none.
  virtual const std::string& lookupSbKz(const std::vector<int>& indices, const std::string& indexFeldText) const = 0;
  // Converts a value to the display form (toDisplay) or back to the internal form; throws
  // FormalUngueltigException for a value that is formally invalid.
  virtual std::string convert(const std::string& value, const DarstellungsInformation* info, bool toDisplay,
                              IDefdatenSteuernummer* defdaten) const = 0;
};

}  // namespace pellorrules_49_0
