#pragma once
// The host's request object of one transfer: the document, its control data and, once read, the
// payload list.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Visibility.h"
#include "plugin/iface/IControlData.h"
#include "plugin/iface/INutzdaten.h"

namespace vemo::plugin2::iface {

class TESK_IFACE IProcessingRequest {
 public:
  // slot 1: the transfer document's bytes and length; they stay unchanged while the request
  // lives.
  virtual std::string_view getXml() const = 0;
  // slot 5
  virtual IControlData* getControlData() = 0;
  // slot 7: the payload list handed over by setNutzdaten, or null.
  virtual INutzdaten* getNutzdaten() = 0;
  // slot 9: ownership passes to the request.
  virtual void setNutzdaten(INutzdaten* nutzdaten) = 0;
  // slot 12: the raw content of the data part: its first character within getXml() and its
  // length in bytes.
  virtual void setDatenTeilPosition(const char* start, uint32_t length) = 0;

 protected:
  virtual ~IProcessingRequest() = default;
};

}  // namespace vemo::plugin2::iface
