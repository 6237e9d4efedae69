#pragma once
// The receipt-reference data of one payload block: a reference id per field occurrence and the
// block's dovi and verification ids. Filled by the payload reader, read by the result writer,
// implemented by the plug-in.

#include <string>

#include "engine/iface/Interfaces.h"
#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE IDoviDatenIterator {
 public:
  virtual ~IDoviDatenIterator() = default;
  virtual bool isValid() = 0;
  virtual void next() = 0;
  virtual const IIdentifier& getIdentifier() = 0;
  virtual std::string getReferenzId() = 0;
};

class TESK_IFACE IDoviDaten {
 public:
  virtual ~IDoviDaten() = default;
  // The reference id of the occurrence; empty when it has none (or the identifier is null).
  virtual std::string getReferenzId(const IIdentifier* identifier) = 0;
  virtual void setReferenzId(const IIdentifier& identifier, const std::string& referenzId) = 0;
  virtual std::string getDoviId() = 0;
  virtual void setDoviId(const std::string& doviId) = 0;
  virtual std::string getVerifikationsId() = 0;
  virtual void setVerifikationsId(const std::string& verifikationsId) = 0;
  // A new iterator owned by the caller.
  virtual IDoviDatenIterator* iterator() = 0;
};

}  // namespace pellorrules_49_0
