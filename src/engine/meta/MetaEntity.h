#pragma once
// The plain key store of one metadata entity: a fixed set of defined keys and the values set so
// far. A defined key that was never set answers an empty value.
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>


#include "engine/iface/IMetaEntity.h"
#include "engine/meta/EinmalFlag.h"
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

// The defined keys of one kind of entity: the texts of a key array ended by a null pointer, each
// with its position in the array. Every field (group, declaration type) shares one list, so that
// building an entity copies no key text.
class SchluesselListe {
 public:
  explicit SchluesselListe(const char* const* keys);
  SchluesselListe(const SchluesselListe&) = delete;
  SchluesselListe& operator=(const SchluesselListe&) = delete;

  // The defined keys as a set, made on first call (thread-safe).
  const std::set<std::string>& getDefiniert() const;
  // The key's position in the array; -1 when the key is not defined.
  int position(const std::string& key) const;
  std::size_t size() const { return anzahl_; }

  // The shared lists of the vocabulary (kAppSchluessel, kContainerSchluessel, kFeldSchluessel),
  // each built on first use (thread-safe).
  static const SchluesselListe& app();
  static const SchluesselListe& container();
  static const SchluesselListe& feld();

 private:
  // The key texts are those of the array, which outlives the list (the vocabulary's constants).
  struct Eintrag {
    std::string_view key;
    int position;
  };

  mutable EinmalFlag definiertFlag_;
  mutable std::set<std::string> definiert_;
  std::size_t anzahl_ = 0;
  // The keys ordered by their length, each with its position, and where the keys of each length
  // begin (keys of length n: eintraege_[anfang_[n]] up to eintraege_[anfang_[n + 1]]): a lookup
  // compares only keys of the same length (a handful), which is cheaper than hashing the text.
  std::vector<Eintrag> eintraege_;
  std::vector<std::size_t> anfang_;
};

class MetaEntity : public IMetaEntity {
 public:
  // keys: an array of key texts ended by a null pointer, which outlives the entity; the entity
  // keeps its own key list.
  explicit MetaEntity(const char* const* keys);
  // keys: a shared key list that outlives the entity.
  explicit MetaEntity(const SchluesselListe& keys);
  ~MetaEntity() override = default;

  const std::set<std::string>& getAnnotations() const override { return keys_->getDefiniert(); }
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
  // The position of a defined key; SchluesselNichtDefiniertException otherwise.
  std::size_t positionOderFehler(const std::string& key) const;

  std::unique_ptr<const SchluesselListe> eigeneKeys_;  // set when built from a key array
  const SchluesselListe* keys_;
  // The values by key position; an empty value is a key that was never set.
  std::vector<boost::any> werte_;
};

}  // namespace pellorrules_49_0
