/*
 * Stores display settings as texts under a pair of key and sub key; the overloads without a sub
 * key pass one shared constant for it. A missing entry reads as the text "null", so callers cannot
 * tell it from a stored "null".
 */
#include "engine/iface/DarstellungsInformation.h"

#include <stdexcept>

namespace pellorrules_49_0 {

namespace {
// getWert hands out references, so the fallback text has to outlive the call; a function-local
// static does.
const std::string& nullText() {
  static const std::string text = "null";
  return text;
}
const std::string kLeer;
}  // namespace

void DarstellungsInformation::setWert(const std::string& key, const std::string& subKey,
                                      const std::string& value) {
  // Only the key must be filled. A second call for the same pair replaces the earlier value.
  if (key.empty()) {
    throw std::runtime_error("Ungueltiger (leerer) Schluessel fuer Darstellungsinformation "
                             "(Schluessel = '" + key + "', Wert = '" + value + "')");
  }
  werte_[{key, subKey}] = value;
}

void DarstellungsInformation::setWert(const std::string& key, const std::string& value) {
  setWert(key, kLeer, value);
}

const std::string& DarstellungsInformation::getWert(const std::string& key,
                                                    const std::string& subKey) const {
  // An empty information, the usual case, answers without making the lookup's key.
  if (werte_.empty()) return nullText();
  auto it = werte_.find({key, subKey});
  return it == werte_.end() ? nullText() : it->second;
}

const std::string& DarstellungsInformation::getWert(const std::string& key) const {
  return getWert(key, kLeer);
}

}  // namespace pellorrules_49_0
