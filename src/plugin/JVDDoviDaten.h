#pragma once
// The receipt-reference data of one payload block: its receipt-reference id, its verification id
// and a reference id per field occurrence, in identifier order.
#include <cstddef>
#include <map>
#include <string>

#include "engine/iface/IDoviDaten.h"
#include "plugin/JVDIdentifier.h"

namespace vemo::jvd2 {

class JVDDoviDaten : public pellorrules_49_0::IDoviDaten {
 public:
  using Eintraege = JVDWerteMap;

  JVDDoviDaten() = default;
  JVDDoviDaten(const JVDDoviDaten&) = default;
  JVDDoviDaten& operator=(const JVDDoviDaten&) = default;
  ~JVDDoviDaten() override = default;

  std::string getReferenzId(const pellorrules_49_0::IIdentifier* identifier) override;
  void setReferenzId(const pellorrules_49_0::IIdentifier& identifier, const std::string& referenzId) override;
  std::string getDoviId() override { return doviId_; }
  void setDoviId(const std::string& doviId) override { doviId_ = doviId; }
  std::string getVerifikationsId() override { return verifikationsId_; }
  void setVerifikationsId(const std::string& verifikationsId) override { verifikationsId_ = verifikationsId; }
  // A new iterator owned by the caller; the data must outlive it.
  pellorrules_49_0::IDoviDatenIterator* iterator() override;

  std::size_t getAnzahl() const { return eintraege_.size(); }
  // Both ids empty and no entry.
  bool isEmpty() const { return doviId_.empty() && verifikationsId_.empty() && eintraege_.empty(); }

 private:
  std::string doviId_;
  std::string verifikationsId_;
  Eintraege eintraege_;
};

// Past the end getIdentifier() and getReferenzId() throw std::out_of_range.
class JVDDoviDatenIterator : public pellorrules_49_0::IDoviDatenIterator {
 public:
  explicit JVDDoviDatenIterator(const JVDDoviDaten::Eintraege& eintraege) : position_(eintraege) {}
  bool isValid() override { return position_.valid(); }
  void next() override { position_.advance(); }
  const pellorrules_49_0::IIdentifier& getIdentifier() override { return position_.current().first; }
  std::string getReferenzId() override { return position_.current().second; }

 private:
  JVDWertePosition position_;
};

}  // namespace vemo::jvd2
