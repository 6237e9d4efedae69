#pragma once
// Lookups of the declaration's metadata that the processing steps share.
#include <string>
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

}  // namespace vemo::jvd2
