/*
 * Stores the values of a metadata entity in a vector addressed by the position that a
 * SchluesselListe gives each key text. Reads, writes and the plain key check all go through
 * positionOderFehler, so an undefined key throws, while a defined but unset one reads as one
 * shared empty value. The key lists keep their entries unchanged after construction, which lets
 * many entities share one list. Value access takes no lock, so a caller that fills an entity
 * lazily must do its own synchronising.
 */
#include "engine/meta/MetaEntity.h"

#include <algorithm>

namespace pellorrules_49_0 {

SchluesselNichtDefiniertException::SchluesselNichtDefiniertException(const std::string& key, const IMetaEntity* entity)
    : std::runtime_error("Unbekannter Schluessel '" + key + "' beim Zugriff auf die Metadatenschnittstelle."),
      schluessel_(key),
      entity_(entity) {}

SchluesselNichtDefiniertException::~SchluesselNichtDefiniertException() = default;

SchluesselListe::SchluesselListe(const char* const* keys) {
  if (keys == nullptr) return;
  std::size_t laengster = 0;
  for (const char* const* k = keys; *k != nullptr; ++k) {
    const std::string_view key = *k;
    // A text listed twice keeps its first position.
    bool doppelt = false;
    for (const Eintrag& e : eintraege_) doppelt = doppelt || e.key == key;
    if (doppelt) continue;
    // Positions count distinct texts, so they stay dense after a duplicate: "a", "b", "a", "c"
    // puts "c" at 2. MetaEntity sizes its value vector by this count.
    eintraege_.push_back(Eintrag{key, static_cast<int>(anzahl_)});
    ++anzahl_;
    laengster = std::max(laengster, key.size());
  }
  std::sort(eintraege_.begin(), eintraege_.end(), [](const Eintrag& a, const Eintrag& b) {
    return a.key.size() != b.key.size() ? a.key.size() < b.key.size() : a.position < b.position;
  });
  // The counts go one slot too far to the right, so that the running sum turns them into start
  // offsets. For "ab", "c", "de" the sorted order is "c", "ab", "de" and the offsets become 0, 0,
  // 1, 3: length 1 covers entry 0, length 2 covers entries 1 and 2.
  anfang_.assign(laengster + 2, 0);
  for (const Eintrag& e : eintraege_) ++anfang_[e.key.size() + 1];
  for (std::size_t n = 1; n < anfang_.size(); ++n) anfang_[n] += anfang_[n - 1];
}

const std::set<std::string>& SchluesselListe::getDefiniert() const {
  definiertFlag_.einmal([this] {
    for (const Eintrag& e : eintraege_) definiert_.emplace(e.key);
  });
  return definiert_;
}

int SchluesselListe::position(const std::string& key) const {
  // Also covers a list built from a null array, whose offsets are empty, and keeps the read of the
  // following offset in bounds for a key longer than the longest one.
  if (key.size() + 1 >= anfang_.size()) return -1;
  for (std::size_t i = anfang_[key.size()]; i < anfang_[key.size() + 1]; ++i) {
    if (eintraege_[i].key == key) return eintraege_[i].position;
  }
  return -1;
}

const SchluesselListe& SchluesselListe::app() {
  static const SchluesselListe liste(kAppSchluessel);
  return liste;
}

const SchluesselListe& SchluesselListe::container() {
  static const SchluesselListe liste(kContainerSchluessel);
  return liste;
}

const SchluesselListe& SchluesselListe::feld() {
  static const SchluesselListe liste(kFeldSchluessel);
  return liste;
}

// Relies on the members' declaration order: the own list must exist before keys_ points at it, and
// keys_ before werte_ takes its size.
MetaEntity::MetaEntity(const char* const* keys)
    : eigeneKeys_(std::make_unique<const SchluesselListe>(keys)), keys_(eigeneKeys_.get()), werte_(keys_->size()) {}

// The values are made when the first is set: most field stores stay unfilled.
MetaEntity::MetaEntity(const SchluesselListe& keys) : keys_(&keys) {}

const std::string& MetaEntity::getName() const {
  static const std::string name("MetaEntity");
  return name;
}

const boost::any& MetaEntity::leererWert() {
  static const boost::any leer;
  return leer;
}

std::size_t MetaEntity::positionOderFehler(const std::string& key) const {
  const int position = keys_->position(key);
  if (position < 0) throw SchluesselNichtDefiniertException(key, this);
  return static_cast<std::size_t>(position);
}

void MetaEntity::pruefeSchluessel(const std::string& key) const { positionOderFehler(key); }

const boost::any& MetaEntity::getWert(const std::string& key) const {
  const std::size_t position = positionOderFehler(key);
  if (werte_.empty()) return leererWert();
  const boost::any& wert = werte_[position];
  // A reference taken while the key is unset refers to the shared empty value and does not follow
  // a later setWert.
  return wert.empty() ? leererWert() : wert;
}

void MetaEntity::setWert(const std::string& key, boost::any value) {
  const std::size_t position = positionOderFehler(key);
  // The vector is sized once and later values are replaced in place, so addresses of stored values
  // stay valid across further calls.
  if (werte_.empty()) werte_.resize(keys_->size());
  werte_[position] = std::move(value);
}

boost::any MetaEntity::findeAnnotation(const std::string& key, const std::vector<boost::any>& params) const {
  if (params.size() != 1)
    throw std::runtime_error("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 1 sein");
  // The pointer form of any_cast gives null for another held type, so a parameter holding a const
  // char* is rejected here too.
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
