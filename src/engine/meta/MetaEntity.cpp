#include "engine/meta/MetaEntity.h"

namespace pellorrules_49_0 {

SchluesselNichtDefiniertException::SchluesselNichtDefiniertException(const std::string& key,
                                                                     const IMetaEntity* entity)
    : std::runtime_error("Unbekannter Schluessel '" + key + "' beim Zugriff auf die Metadatenschnittstelle."),
      schluessel_(key),
      entity_(entity) {}

SchluesselNichtDefiniertException::~SchluesselNichtDefiniertException() = default;

MetaEntity::MetaEntity(const char* const* keys) {
  if (keys == nullptr) return;
  for (const char* const* k = keys; *k != nullptr; ++k) definiert_.insert(*k);
}

const std::string& MetaEntity::getName() const {
  static const std::string name("MetaEntity");
  return name;
}

const boost::any& MetaEntity::leererWert() {
  static const boost::any leer;
  return leer;
}

void MetaEntity::pruefeSchluessel(const std::string& key) const {
  if (definiert_.find(key) == definiert_.end()) throw SchluesselNichtDefiniertException(key, this);
}

const boost::any& MetaEntity::getWert(const std::string& key) const {
  pruefeSchluessel(key);
  auto it = werte_.find(key);
  return it == werte_.end() ? leererWert() : it->second;
}

void MetaEntity::setWert(const std::string& key, boost::any value) {
  pruefeSchluessel(key);
  werte_[key] = std::move(value);
}

boost::any MetaEntity::findeAnnotation(const std::string& key, const std::vector<boost::any>& params) const {
  if (params.size() != 1)
    throw std::runtime_error("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 1 sein");
  const std::string* name = boost::any_cast<std::string>(&params[0]);
  if (name == nullptr)
    throw std::runtime_error("Falscher Datentyp fuer Parameter (erwartet: std::string als Annotation key).");
  const boost::any& wert = getWert(key);
  // A defined annotation key that was never set means "no annotations": the answer is empty.
  if (wert.empty()) return boost::any();
  const auto& annotationen = boost::any_cast<const std::map<std::string, std::string>&>(wert);
  auto it = annotationen.find(*name);
  if (it == annotationen.end()) return boost::any();
  return boost::any(it->second);
}

}  // namespace pellorrules_49_0
