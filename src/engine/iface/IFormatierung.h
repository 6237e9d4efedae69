#pragma once
// Layout of the display form of one state's tax numbers, as the caller's reference data give it.
#include <string>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE IFormatierung {
 public:
  virtual ~IFormatierung() = default;
  // Digits of the second group (the district).
  virtual int getStellenBezirk() = 0;
  // Digits of the first group (the last digits of the tax office number, 2 or 3).
  virtual int getStellenFinanzamt() = 0;
  // Not read by the verifiers.
  virtual int getZusatzangabe() = 0;
  // Digits of the third group (the distinguishing number).
  virtual int getStellenUnterscheidungsnummer() = 0;
  // Text before the first group; may be empty.
  virtual std::string getPraefix() = 0;
  // Separator between groups 1 and 2.
  virtual std::string getTrenner1() = 0;
  // Separator between groups 2 and 3.
  virtual std::string getTrenner2() = 0;
  // Separator between group 3 and the check digit.
  virtual std::string getTrenner3() = 0;
};

}  // namespace pellorrules_49_0
