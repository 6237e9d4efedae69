#pragma once
// Lookups of the declaration's metadata that the processing steps share.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/IMetaFeld.h"

namespace vemo::jvd2 {

// The value of a metadata key that takes one text parameter.
template <class Entity>
boost::any metaWertMitText(const Entity& entity, const std::string& key, const std::string& parameter) {
  return entity.getWertParams(key, std::vector<boost::any>{boost::any(parameter)});
}

// The field or group of that name; null when the metadata know none. An answer of another type
// throws boost::bad_any_cast.
inline const pellorrules_49_0::IMetaFeld* metaFeldOf(const pellorrules_49_0::IMetaDatenartVZApp& meta,
                                                     const std::string& name) {
  const boost::any a = metaWertMitText(meta, "MetaFeld", name);
  return a.empty() ? nullptr : boost::any_cast<const pellorrules_49_0::IMetaFeld*>(a);
}

inline const pellorrules_49_0::IMetaContainer* metaContainerOf(const pellorrules_49_0::IMetaDatenartVZApp& meta,
                                                               const std::string& name) {
  const boost::any a = metaWertMitText(meta, "MetaContainer", name);
  return a.empty() ? nullptr : boost::any_cast<const pellorrules_49_0::IMetaContainer*>(a);
}

// Whether the entity carries the annotation.
template <class Entity>
bool hasAnnotation(const Entity& entity, const std::string& name) {
  return !metaWertMitText(entity, "Annotation", name).empty();
}

// What a step has found out about the field names of the blocks, remembered by name. The blocks
// of a transfer mostly name the same fields in the same order, so the name at a position of the
// walk over a block is first compared with the name the previous block had there, which costs
// less than hashing it; only the first positions are remembered that way.
template <class Antwort>
class NamensGedaechtnis {
 public:
  // The answer for the name at that position of the walk; `ermittle()` gives it for a name not
  // seen before. What `ermittle` throws leaves nothing remembered.
  template <class Ermittle>
  Antwort antwort(std::size_t position, const std::string& name, Ermittle ermittle) {
    if (position < folge_.size() && folge_[position].first == name) return folge_[position].second;
    auto bekannt = nachName_.find(name);
    if (bekannt == nachName_.end()) bekannt = nachName_.emplace(name, ermittle()).first;
    if (position < kPositionen) {
      if (position >= folge_.size()) folge_.resize(position + 1);
      folge_[position] = *bekannt;
    }
    return bekannt->second;
  }

 private:
  static constexpr std::size_t kPositionen = 256;

  std::unordered_map<std::string, Antwort> nachName_;
  std::vector<std::pair<std::string, Antwort>> folge_;
};

}  // namespace vemo::jvd2
