/*
 * Keeps one reference id per field occurrence: storing under an equal identifier replaces the
 * earlier id, a null or unknown identifier reads as an empty string, and the iterator walks the
 * live entries.
 */
#include "plugin/JVDDoviDaten.h"

namespace vemo::jvd2 {

std::string JVDDoviDaten::getReferenzId(const pellorrules_49_0::IIdentifier* identifier) {
  if (identifier == nullptr) return std::string();
  const auto it = eintraege_.find(checkedLookupKey(*identifier));
  return it == eintraege_.end() ? std::string() : it->second;
}

void JVDDoviDaten::setReferenzId(const pellorrules_49_0::IIdentifier& identifier, const std::string& referenzId) {
  eintraege_.insert_or_assign(JVDIdentifier(identifier), referenzId);
}

pellorrules_49_0::IDoviDatenIterator* JVDDoviDaten::iterator() { return new JVDDoviDatenIterator(eintraege_); }

}  // namespace vemo::jvd2
