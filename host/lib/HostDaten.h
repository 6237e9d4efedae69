#pragma once
// The stand-in host's payload data: field occurrences (name, usb, occurrence indexes) with their
// value texts, as the host hands them to a check and as the payload reader fills them.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/iface/Interfaces.h"

namespace tesk::host {

// A field or group occurrence of the host.
class HostIdentifier final : public pellorrules_49_0::IIdentifier {
 public:
  HostIdentifier(std::string name, std::vector<int> indices, int usb = -2);
  // A copy of any identifier, whoever implements it.
  static HostIdentifier von(const pellorrules_49_0::IIdentifier& id);

  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  pellorrules_49_0::IIdentifier* clone() const override { return new HostIdentifier(*this); }

  // Orders by name, then usb, then indexes.
  bool operator<(const HostIdentifier& other) const {
    return std::tie(name_, usb_, indices_) < std::tie(other.name_, other.usb_, other.indices_);
  }

 private:
  std::string name_;
  std::vector<int> indices_;
  int usb_;
};

// The display path of an occurrence: per level "/" + name + "[" + index + "]", for example
// "/Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[1]". A usb other than -2 comes first as
// "/[usb]". When the name has more levels than the occurrence has indexes, the remaining levels
// get "[]"; indexes beyond the last level follow it as "[index]".
std::string anzeigePfad(const pellorrules_49_0::IIdentifier& id);

class HostDaten final : public pellorrules_49_0::IDaten {
 public:
  using Werte = std::map<HostIdentifier, std::string>;

  std::string getWert(const pellorrules_49_0::IIdentifier& id) override;
  std::string getPfad(const pellorrules_49_0::IIdentifier& id) override { return anzeigePfad(id); }
  // Walks the values ordered by name, usb and indexes; the data must outlive the iterator and
  // stay unchanged while it walks.
  pellorrules_49_0::IDatenIterator* iterator() override;
  // An occurrence that already has a value keeps it.
  void addWert(const pellorrules_49_0::IIdentifier& id, std::string value) override;

  const Werte& werte() const { return werte_; }
  std::size_t size() const { return werte_.size(); }

 private:
  Werte werte_;
};

class HostDatenIterator final : public pellorrules_49_0::IDatenIterator {
 public:
  explicit HostDatenIterator(const HostDaten::Werte& werte) : pos_(werte.begin()), end_(werte.end()) {}
  bool isValid() override { return pos_ != end_; }
  // Past the end next() stays there; getIdentifier() and getWert() throw std::out_of_range.
  void next() override;
  const pellorrules_49_0::IIdentifier& getIdentifier() override;
  std::string getWert() override;

 private:
  HostDaten::Werte::const_iterator pos_;
  HostDaten::Werte::const_iterator end_;
};

}  // namespace tesk::host
