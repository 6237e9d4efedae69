/*
 * Keeps reference ids in a map keyed by a HostIdentifier made from the caller's identifier, and
 * lets an iterator walk that same map entry by entry.
 */
#include "HostSteuerung.h"

#include <stdexcept>

namespace tesk::host {

std::string HostDoviDaten::getReferenzId(const pellorrules_49_0::IIdentifier* identifier) {
  if (identifier == nullptr) return std::string();
  const auto it = referenzen_.find(HostIdentifier::von(*identifier));
  return it == referenzen_.end() ? std::string() : it->second;
}

void HostDoviDaten::setReferenzId(const pellorrules_49_0::IIdentifier& identifier, const std::string& referenzId) {
  referenzen_.insert_or_assign(HostIdentifier::von(identifier), referenzId);
}

// Allocated with new and returned raw: nothing here keeps or frees it. It walks the live map, not
// a copy, so ids set meanwhile can show up.
pellorrules_49_0::IDoviDatenIterator* HostDoviDaten::iterator() { return new HostDoviDatenIterator(referenzen_); }

void HostDoviDatenIterator::next() {
  if (pos_ != end_) ++pos_;
}

const pellorrules_49_0::IIdentifier& HostDoviDatenIterator::getIdentifier() {
  if (pos_ == end_) throw std::out_of_range("HostDoviDatenIterator: kein aktueller Eintrag");
  return pos_->first;
}

std::string HostDoviDatenIterator::getReferenzId() {
  if (pos_ == end_) throw std::out_of_range("HostDoviDatenIterator: kein aktueller Eintrag");
  return pos_->second;
}

}  // namespace tesk::host
