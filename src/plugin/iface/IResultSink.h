#pragma once
// The host's result sink of one process call and the result message it creates.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Visibility.h"

namespace vemo::plugin2::iface {

class TESK_IFACE IResultMessage {
 public:
  // slot 0: the caller of IResultSink::createResultMessage deletes the message.
  virtual ~IResultMessage() = default;
  // slot 12
  virtual void setNutzdatenTicket(const std::string& ticket) = 0;
  // slot 13
  virtual void setFeldPfad(const std::string& pfad) = 0;
  // slot 14: the last occurrence index, in decimal.
  virtual void setIndex(const std::string& index) = 0;
  // slot 15: the first occurrence index, in decimal.
  virtual void setErsterIndex(const std::string& index) = 0;
  // slot 16
  virtual void setVordruckZeilennummer(const std::string& zeilennummer) = 0;
  // slot 17: (name, value) of the index fields of the enclosing groups.
  virtual void setIndexFelder(const std::vector<std::pair<std::string, std::string>>& felder) = 0;
  // slot 18
  virtual void setUsb(const std::string& usb) = 0;
  // slot 19
  virtual void setPrivateKennnummer(const std::string& kennnummer) = 0;
  // slot 20
  virtual void setRegelPfad(const std::string& regelPfad) = 0;
  // slot 21
  virtual void setMeldungsId(const std::string& meldungsId) = 0;
  // slot 22
  virtual void setText(const std::string& text) = 0;
};

class TESK_IFACE IResultSink {
 public:
  // slot 0: a new message, owned by the caller.
  virtual IResultMessage* createResultMessage() = 0;
  // slot 2: a simple finding of a block.
  virtual void addFinding(const std::string& ticket, int32_t number, const std::string& text) = 0;
  // slot 3: a number reported for a block.
  virtual void addTicketValue(const std::string& ticket, int32_t value) = 0;
  // slot 5: a detailed finding.
  virtual void addDetailedFinding(const std::string& ticket, const std::string& pfad, const std::string& text3,
                                  const std::string& index, const std::string& text5,
                                  const std::vector<int32_t>& zahlen, const std::string& text7,
                                  const std::string& text8, const std::string& art, const std::string& kennung,
                                  const std::string& meldung) = 0;
  // slot 6: the sink copies what it needs; the caller keeps the message.
  virtual void addError(const IResultMessage& message) = 0;
  // slot 9
  virtual void addHint(const IResultMessage& message) = 0;

 protected:
  // The sink belongs to the host; it has no destructor slot.
  ~IResultSink() = default;
};

}  // namespace vemo::plugin2::iface
