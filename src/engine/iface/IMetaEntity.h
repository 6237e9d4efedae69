#pragma once
// A metadata object (declaration type, element group or field) answering by text key with a
// type-erased value whose held type depends on the key (see engine/meta/MetaKeys.h).
#include <set>
#include <string>

#include <boost/any.hpp>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE IMetaEntity {
 public:
  virtual ~IMetaEntity() = default;
  // The keys defined for the entity, whether set or not.
  virtual const std::set<std::string>& getAnnotations() const = 0;
  virtual const std::string& getName() const = 0;
  // The value of a key; empty when the key is defined but unset. An undefined key throws
  // SchluesselNichtDefiniertException.
  virtual const boost::any& getWert(const std::string& key) const = 0;
};

}  // namespace pellorrules_49_0
