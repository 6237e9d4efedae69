#pragma once
// The stand-in host's control information and receipt-reference data of one payload block, as
// the payload reader fills them.
#include <map>
#include <string>

#include "HostDaten.h"
#include "engine/iface/IDoviDaten.h"
#include "engine/iface/ISteuerungsInformation.h"

namespace tesk::host {

class HostSteuerungsInformation final : public pellorrules_49_0::ISteuerungsInformation {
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

class HostDoviDaten final : public pellorrules_49_0::IDoviDaten {
 public:
  using Referenzen = std::map<HostIdentifier, std::string>;

  std::string getReferenzId(const pellorrules_49_0::IIdentifier* identifier) override;
  // A later reference id of the same occurrence replaces the earlier one.
  void setReferenzId(const pellorrules_49_0::IIdentifier& identifier, const std::string& referenzId) override;
  std::string getDoviId() override { return doviId_; }
  void setDoviId(const std::string& doviId) override { doviId_ = doviId; }
  std::string getVerifikationsId() override { return verifikationsId_; }
  void setVerifikationsId(const std::string& verifikationsId) override { verifikationsId_ = verifikationsId; }
  // Walks the reference ids ordered like HostDaten; the data must outlive the iterator.
  pellorrules_49_0::IDoviDatenIterator* iterator() override;

 private:
  Referenzen referenzen_;
  std::string doviId_;
  std::string verifikationsId_;
};

class HostDoviDatenIterator final : public pellorrules_49_0::IDoviDatenIterator {
 public:
  explicit HostDoviDatenIterator(const HostDoviDaten::Referenzen& r) : pos_(r.begin()), end_(r.end()) {}
  bool isValid() override { return pos_ != end_; }
  // Past the end next() stays there; getIdentifier() and getReferenzId() throw std::out_of_range.
  void next() override;
  const pellorrules_49_0::IIdentifier& getIdentifier() override;
  std::string getReferenzId() override;

 private:
  HostDoviDaten::Referenzen::const_iterator pos_;
  HostDoviDaten::Referenzen::const_iterator end_;
};

}  // namespace tesk::host
