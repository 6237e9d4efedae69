#pragma once
// Key/value settings with which a caller describes the display form of its values
// (decimal separator, yes/no texts, date order and separators, conversion flags).
#include <map>
#include <string>
#include <utility>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE DarstellungsInformation {
 public:
  DarstellungsInformation() = default;

  // Stores value under (key, subKey), replacing an earlier value. An empty key throws
  // std::runtime_error.
  void setWert(const std::string& key, const std::string& subKey, const std::string& value);
  void setWert(const std::string& key, const std::string& value);

  // The stored value, or the shared text "null" when there is none.
  const std::string& getWert(const std::string& key, const std::string& subKey) const;
  const std::string& getWert(const std::string& key) const;

  bool empty() const { return werte_.empty(); }


 private:
  std::map<std::pair<std::string, std::string>, std::string> werte_;
};

}  // namespace pellorrules_49_0
