#pragma once
// The control texts of one payload block as the payload reader fills them: payload kind, payload
// version and attachments version.
#include <string>

#include "engine/iface/ISteuerungsInformation.h"

namespace vemo::jvd2 {

class JvdSteuerungsInformation : public pellorrules_49_0::ISteuerungsInformation {
 public:
  std::string getArt() const override { return art_; }
  std::string getVersion() const override { return version_; }
  void setArt(const std::string& art) override { art_ = art; }
  void setVersion(const std::string& version) override { version_ = version; }
  const std::string& getAnhaengeVersion() const override { return anhaengeVersion_; }
  void setAnhaengeVersion(const std::string& version) override { anhaengeVersion_ = version; }

 private:
  std::string art_;
  std::string version_;
  std::string anhaengeVersion_;
};

}  // namespace vemo::jvd2
