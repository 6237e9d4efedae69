#pragma once
// The runtime's implementation of IIdentifier: name, usb number and occurrence indexes, handed to
// IErgebnis with every finding and used by the formal checks.

#include <string>
#include <vector>

#include "engine/iface/Interfaces.h"

namespace pellorrules_49_0 {

class IMetaDataValidierung;

class RtExternalIdentifier : public IIdentifier {
 public:
  explicit RtExternalIdentifier(const IIdentifier& other);
  RtExternalIdentifier(const RtExternalIdentifier& other);
  RtExternalIdentifier(std::string name, std::vector<int> indices, int usb);
  RtExternalIdentifier(std::string name, int firstIndex, int secondIndex, int usb);
  RtExternalIdentifier& operator=(const RtExternalIdentifier& other);
  ~RtExternalIdentifier() override;

  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  IIdentifier* clone() const override;
  virtual void setUsb(int usb) { usb_ = usb; }

  void setIndices(std::vector<int> indices) { indices_ = std::move(indices); }

  bool operator==(const RtExternalIdentifier& other) const;
  bool operator!=(const RtExternalIdentifier& other) const { return !(*this == other); }
  // Name (string order), then usb, then the indexes lexicographically.
  bool operator<(const RtExternalIdentifier& other) const;

  // This identifier as a pattern (0 in the usb or an index matches anything).
  bool passt(const IIdentifier& id) const;
  // As passt; in addition a pattern index 1 matches an index 0 at a level whose maximum is 1.
  bool passtMitMeta(const IIdentifier& id, const IMetaDataValidierung& metadata) const;

 private:
  int usb_;
  std::vector<int> indices_;
  std::string name_;
};

}  // namespace pellorrules_49_0
