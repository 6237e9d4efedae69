#pragma once
// A value that is formally invalid under the display information it was converted with.
#include <stdexcept>
#include <string>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE FormalUngueltigException : public std::runtime_error {
 public:
  explicit FormalUngueltigException(const std::string& message) : std::runtime_error(message) {}
  FormalUngueltigException(const FormalUngueltigException&) = default;
};

}  // namespace pellorrules_49_0
