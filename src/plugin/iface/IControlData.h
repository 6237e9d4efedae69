#pragma once
// The control data of one transfer as the host gives them with the request: the transfer header,
// the submission data, the rule kinds wanted, the print wishes and the processing flags.
#include <cstdint>
#include <string>

#include "platform/Visibility.h"

namespace vemo::plugin2::iface {

// The header of the transfer document.
class TESK_IFACE ITransferHeader {
 public:
  // slot 2
  virtual std::string getName() const = 0;
  // slot 25: the receiver kind ("F" tax office, "L" state).
  virtual void setEmpfaengerId(const std::string& empfaengerId) = 0;
  // slot 26
  virtual void setEmpfaenger(const std::string& empfaenger) = 0;

 protected:
  virtual ~ITransferHeader() = default;
};

// The submission data of a transfer.
class TESK_IFACE Einreichungsdaten {
 public:
  // slot 2
  virtual std::string getDateinamensteil() const = 0;
  // slot 4: compact form YYYYMMDDhhmmss, or empty.
  virtual std::string getUebermittlungszeitpunkt() const = 0;
  // slot 7
  virtual std::string getHerstellerId() const = 0;
  // slot 8
  virtual std::string getTestmerker() const = 0;
  // slot 10
  virtual std::string getHashcode() const = 0;
  // slot 13
  virtual std::string getVersandart() const = 0;
  // slot 17
  virtual bool isSigniert() const = 0;

 protected:
  virtual ~Einreichungsdaten() = default;
};

class TESK_IFACE IControlData {
 public:
  // slot 3
  virtual ITransferHeader* getTransferHeader() = 0;
  // slot 4
  virtual Einreichungsdaten* getEinreichungsdaten() = 0;
  // slot 5: with hints wanted, whether errors are checked as well.
  virtual bool isPruefeFehler() const = 0;
  // slot 6
  virtual bool isPdfErwuenscht() const = 0;
  // slot 7: the release date is checked even when the processing flag says otherwise.
  virtual bool isFreigabedatumPruefen() const = 0;
  // slot 10: hints wanted.
  virtual bool isPruefeHinweise() const = 0;
  // slot 22: the configured file name of the PDF output.
  virtual std::string getPdfDateiname() const = 0;
  // slot 24: non-zero when the print goes into memory.
  virtual int32_t getDruckInSpeicher() const = 0;
  // slot 34: the transfer's data type.
  virtual std::string getDatenart() const = 0;
  // slot 39
  virtual bool isTestfall() const = 0;
  virtual bool isVorschau() const = 0;
  virtual std::string getFusstext() const = 0;

 protected:
  virtual ~IControlData() = default;
};

// Control data of hosts that know processing flags.
class TESK_IFACE IControlData2 : public IControlData {
 public:
  // slot 41: whether the processing flag of that name is set
  // ("VEMO_VALIDIERE_OHNE_FREIGABEDATUM").
  virtual bool isBearbeitungsflagGesetzt(const std::string& flag) const = 0;

 protected:
  ~IControlData2() override = default;
};

}  // namespace vemo::plugin2::iface
