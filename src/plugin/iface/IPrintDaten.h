#pragma once
// One payload block as the host's print engine reads it; implemented by the module for the
// duration of one engine call.
#include <memory>
#include <string>

#include "platform/Visibility.h"
#include "plugin/iface/IControlData.h"
#include "plugin/iface/IDefdaten.h"
#include "plugin/iface/INutzdaten.h"

namespace vemo::plugin2::iface {

class TESK_IFACE IPrintDaten {
 public:
  virtual ~IPrintDaten() = default;
  // 1: the value of a field occurrence, empty when absent.
  virtual std::string getWert(const IPrintIdentifier& id) = 0;
  // 2: a new iterator over all values, owned by the caller.
  virtual IPrintDatenIterator* getIterator() = 0;
  // 3: the display path.
  virtual std::string getPfad(const IPrintIdentifier& id) = 0;
  // 4: the subject-area and Kennzahl text of the occurrence.
  virtual std::string getSbKzText(const IPrintIdentifier& id) = 0;
  // 5
  virtual std::string getFeldtyp(const IPrintIdentifier& id) = 0;
  // 6: the subject-area and Kennzahl of the occurrence.
  virtual std::string getSbKz(const IPrintIdentifier& id) = 0;
  // 7: the display text of an enumeration value.
  virtual std::string getOberflaechenwert(const std::string& feldname, const std::string& wert) = 0;
  // 8
  virtual std::string getSonderdruck(const IPrintIdentifier& id) = 0;
  // 9
  virtual std::string getFormat(const IPrintIdentifier& id) = 0;
  // 10: -1 when the field has none.
  virtual int getNachkommastellen(const IPrintIdentifier& id) = 0;
  // 11
  virtual std::string getDoviReferenzId(const IPrintIdentifier& id) = 0;
  // 12
  virtual bool isErsteSeiteFeld(const IPrintIdentifier& id) = 0;
  // 13: this module answers false.
  virtual bool isAusgeblendet(const IPrintIdentifier& id) = 0;
  // 14
  virtual bool isA12DV() = 0;
  // 15
  virtual bool hasDoviDaten() = 0;
  // 16
  virtual IControlData* getControlData() = 0;
  // 17
  virtual IDefdaten* getDefdaten() = 0;
  // 18
  virtual INutzdatenblock* getNutzdatenblock() = 0;
  // 19: an iterator at the path's first occurrence; iterator untouched when false.
  virtual bool findIterator(const std::string& pfad, std::shared_ptr<IPrintDatenIterator>& iterator) = 0;
  // 20
  virtual bool hasFeld(const std::string& pfad) = 0;
  // 21
  virtual bool getPfadName(const std::string& feldname, std::string& pfad) = 0;
  // 22: the block's index in the transfer, from 0.
  virtual int getIndex() = 0;
  // 23: the number of blocks printed.
  virtual int getAnzahl() = 0;
  // 24: the output name of the block's PDF.
  virtual std::string getAusgabename() = 0;
  // 25: non-zero switches 4 and 6 off.
  virtual void setSbKzAus(int aus) = 0;
  // 26: the value of a field named uniquely.
  virtual std::string getEindeutigenWert(const std::string& feldname) = 0;
};

}  // namespace vemo::plugin2::iface
