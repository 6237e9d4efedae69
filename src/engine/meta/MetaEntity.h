#pragma once
// The plain key store of one metadata entity: a fixed set of defined keys and the values set so
// far. A defined key that was never set answers an empty value.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/iface/IMetaEntity.h"
#include "engine/meta/MetaKeys.h"

namespace pellorrules_49_0 {

// A key the entity does not define.
class TESK_IFACE SchluesselNichtDefiniertException : public std::runtime_error {
 public:
  SchluesselNichtDefiniertException(const std::string& key, const IMetaEntity* entity);
  SchluesselNichtDefiniertException(const SchluesselNichtDefiniertException&) = default;
  ~SchluesselNichtDefiniertException() override;

  const std::string& getSchluessel() const { return schluessel_; }
  const IMetaEntity* getEntity() const { return entity_; }

 private:
  std::string schluessel_;
  const IMetaEntity* entity_;  // not owned
};

class MetaEntity : public IMetaEntity {
 public:
  // keys: a static array of key texts ended by a null pointer.
  explicit MetaEntity(const char* const* keys);
  ~MetaEntity() override = default;

  const std::set<std::string>& getAnnotations() const override { return definiert_; }
  const std::string& getName() const override;
  const boost::any& getWert(const std::string& key) const override;

  void setWert(const std::string& key, boost::any value);
  // Typed store: the value's type is the key's held type.
  template <class T>
  void setWert(const MetaKey<T>& key, std::type_identity_t<T> value) {
    setWert(key.text(), boost::any(std::move(value)));
  }

  void pruefeSchluessel(const std::string& key) const;

  // The annotation named by the single text parameter within the annotation map under `key`;
  // empty when the name is absent or no annotation map was set.
  boost::any findeAnnotation(const std::string& key, const std::vector<boost::any>& params) const;

  // The always-empty value answered for defined but unset keys.
  static const boost::any& leererWert();

 private:
  std::set<std::string> definiert_;
  std::map<std::string, boost::any> werte_;
};

}  // namespace pellorrules_49_0
