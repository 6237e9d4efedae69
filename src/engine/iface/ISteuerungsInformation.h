#pragma once
// The control information of one payload block (data type, version, attachments version), filled
// by the payload reader and implemented by the plug-in.

#include <string>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE ISteuerungsInformation {
 public:
  virtual ~ISteuerungsInformation() = default;
  virtual std::string getArt() const = 0;
  virtual std::string getVersion() const = 0;
  virtual void setArt(const std::string& art) = 0;
  virtual void setVersion(const std::string& version) = 0;
  virtual const std::string& getAnhaengeVersion() const = 0;
  virtual void setAnhaengeVersion(const std::string& version) = 0;
};

}  // namespace pellorrules_49_0
