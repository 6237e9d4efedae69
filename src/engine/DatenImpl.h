#pragma once
// The runtime's own data set (IDaten and its iterator). With ErgebnisFacade and LoggerImpl it
// lets runtime code run the format check of a single value without a caller behind it: an empty
// (or small) data set, a sink that only collects, and a log that stays silent.
#include <map>
#include <string>
#include <vector>

#include "engine/iface/Interfaces.h"
#include "engine/RtExternalIdentifier.h"

namespace pellorrules_49_0 {

// The order of RtExternalIdentifier (name, usb, indexes) over any identifier, so that a lookup
// needs no key of its own.
struct IdentifierOrder {
  using is_transparent = void;
  bool operator()(const IIdentifier& a, const IIdentifier& b) const;
};

class DatenImpl : public IDaten {
 public:
  using Werte = std::map<RtExternalIdentifier, std::string, IdentifierOrder>;

  DatenImpl() = default;
  ~DatenImpl() override = default;

  std::string getWert(const IIdentifier& id) override;
  // "/[usb]/" followed by the name's pieces with their indexes, e.g. /[]/Steuerfall[1]/Berater[2]/Name[3].
  std::string getPfad(const IIdentifier& id) override;
  IDatenIterator* iterator() override;
  // An occurrence that already has a value keeps the old one.
  void addWert(const IIdentifier& id, std::string value) override;

  const Werte& getWerte() const { return werte_; }

 private:
  Werte werte_;
};

// Walks a DatenImpl in key order (name, usb, indexes). next, getIdentifier and getWert must only
// be called while isValid is true; getWert hands out the value the iterator stands at. The
// DatenImpl must outlive the iterator.
class DatenIteratorImpl : public IDatenIterator {
 public:
  DatenIteratorImpl(DatenImpl::Werte::const_iterator aktuell, DatenImpl::Werte::const_iterator ende)
      : aktuell_(aktuell), ende_(ende) {}
  ~DatenIteratorImpl() override = default;

  bool isValid() override { return aktuell_ != ende_; }
  void next() override { ++aktuell_; }
  const IIdentifier& getIdentifier() override { return aktuell_->first; }
  std::string getWert() override { return aktuell_->second; }

 private:
  DatenImpl::Werte::const_iterator aktuell_;
  DatenImpl::Werte::const_iterator ende_;
};

}  // namespace pellorrules_49_0
