#pragma once
// Reader of payload blocks in the runtime's XML dialect (zXML).

#include <string>
#include <utility>
#include <vector>

#include "engine/iface/Interfaces.h"
#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class ISteuerungsInformation;
class IDoviDaten;

// Where one read delivers its results; the reader keeps no pointer beyond the read.
struct ZXMLReadTargets {
  ISteuerungsInformation* steuerungsInformation = nullptr;  // required
  IDaten* daten = nullptr;                                  // required: every leaf value
  void* unused = nullptr;                                   // not read
  IDaten* aliasDaten = nullptr;                             // may be null: "alias" values
  IDoviDaten* doviDaten = nullptr;                          // may be null: receipt-reference attributes
};

// Structural errors of a payload: (code, message) pairs; the reader appends, never clears.
using ZXMLErrorList = std::vector<std::pair<std::string, std::string>>;

class TESK_IFACE IXMLReader {
 public:
  virtual ~IXMLReader() = default;
  // Throws std::runtime_error for an empty payload and XMLException for a malformed one.
  virtual void read(const std::string& payload, const ZXMLReadTargets& targets, ILogger* logger,
                    ZXMLErrorList& errors) const = 0;
};

}  // namespace pellorrules_49_0
