/*
 * Plain in-memory holders: what a reader stores through the setters can be read back through the
 * getters or directly from the public members. Reference ids are kept per identifier, the other
 * values singly, and a later set replaces the earlier one.
 */
#pragma once
// Stand-ins for the control information and the DOVI data a payload read fills in.

#include <map>
#include <string>

#include "engine/iface/IDoviDaten.h"
#include "engine/iface/ISteuerungsInformation.h"
#include "engine/iface/Interfaces.h"
#include "engine/RtExternalIdentifier.h"

namespace test_common {

using namespace pellorrules_49_0;

class Steuerung : public ISteuerungsInformation {
 public:
  std::string art, version, anhaengeVersion;
  std::string getArt() const override { return art; }
  std::string getVersion() const override { return version; }
  void setArt(const std::string& a) override { art = a; }
  void setVersion(const std::string& v) override { version = v; }
  // Returns a reference to the member, so a held result shows later changes, unlike the copies
  // from getArt and getVersion.
  const std::string& getAnhaengeVersion() const override { return anhaengeVersion; }
  void setAnhaengeVersion(const std::string& v) override { anhaengeVersion = v; }
};

class Dovi : public IDoviDaten {
 public:
  std::map<RtExternalIdentifier, std::string> referenzIds;
  std::string doviId, verifikationsId;
  // A null identifier and an unknown one both give an empty string, which looks the same as a
  // stored empty id.
  std::string getReferenzId(const IIdentifier* id) override {
    if (id == nullptr) return std::string();
    auto it = referenzIds.find(RtExternalIdentifier(*id));
    return it == referenzIds.end() ? std::string() : it->second;
  }
  // Converts the identifier just as getReferenzId does, so both meet on the same key.
  void setReferenzId(const IIdentifier& id, const std::string& r) override {
    referenzIds[RtExternalIdentifier(id)] = r;
  }
  std::string getDoviId() override { return doviId; }
  void setDoviId(const std::string& d) override { doviId = d; }
  std::string getVerifikationsId() override { return verifikationsId; }
  void setVerifikationsId(const std::string& v) override { verifikationsId = v; }
  IDoviDatenIterator* iterator() override { return nullptr; }
};

}  // namespace test_common
