#pragma once
// The metadata of one element group.
#include <string>
#include <vector>

#include "engine/iface/IMetaEntity.h"

namespace pellorrules_49_0 {

class TESK_IFACE IMetaContainer : public IMetaEntity {
 public:
  // A value of a key that takes parameters ("Annotation" with the annotation name); any other key
  // answers a copy of getWert(key).
  virtual boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const = 0;
};

}  // namespace pellorrules_49_0
