#pragma once
// The payload model as the host sees it; implemented by the module. The host holds the payload
// list of a request and deletes it; blocks, identifiers and iterators are read through these.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Visibility.h"

namespace vemo::plugin2::iface {

// One occurrence of a payload field. The getters are shaped like those of the runtime's
// identifier so that one class can implement both.
class TESK_IFACE IPrintIdentifier {
 public:
  // slot 0: the field's path.
  virtual const std::string& getPfad() const = 0;
  // slot 1: one occurrence index per level.
  virtual const std::vector<int>& getIndices() const = 0;
  // slot 2: -2 means none.
  virtual int getUsb() const = 0;
  // slot 3
  virtual const std::string& getQualifier() const = 0;

 protected:
  // No destructor slot: identifiers are never deleted through this interface.
  ~IPrintIdentifier() = default;
};

// A position in a block's values; owned by whoever asked for it.
class TESK_IFACE IPrintDatenIterator {
 public:
  // slot 0
  virtual ~IPrintDatenIterator() = default;
  // slot 1
  virtual bool isValid() = 0;
  // slot 2
  virtual void next() = 0;
  // slot 3
  virtual const IPrintIdentifier& getPrintIdentifier() = 0;
  // slot 4: a copy of the current value.
  virtual std::string getWert() = 0;
};

// One payload block.
class TESK_IFACE INutzdatenblock {
 public:
  // slot 0: deletes the whole block.
  virtual ~INutzdatenblock() = default;
  // slot 1
  virtual const std::string& getNutzdatenTicket() const = 0;
};

// The payload list of one transfer.
class TESK_IFACE INutzdaten {
 public:
  // slot 0: deletes every block.
  virtual ~INutzdaten() = default;
  // slot 1: writes the list to the host log.
  virtual void dump() = 0;
};

}  // namespace vemo::plugin2::iface
