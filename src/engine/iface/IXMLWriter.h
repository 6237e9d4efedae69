#pragma once
// Writer of field values back into the runtime's XML dialect (zXML).

#include <string>

#include "engine/iface/Interfaces.h"
#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class IDoviDaten;

struct ZXMLWriteParameter {
  void* unused = nullptr;    // not read
  std::string vorsatz;       // must be empty
  bool escapeValues = true;  // whether leaf values are XML-escaped
};

class TESK_IFACE IXMLWriter {
 public:
  virtual ~IXMLWriter() = default;
  // Writes the values of `daten` as zXML into `result` and returns it; `zusatzDaten` must be
  // null or empty, `doviDaten` may be null. Throws std::invalid_argument (result unchanged).
  virtual std::string& write(std::string& result, IDaten& daten, IDaten* zusatzDaten, IDoviDaten* doviDaten,
                             const ZXMLWriteParameter& parameter, int nummer) const = 0;
};

}  // namespace pellorrules_49_0
