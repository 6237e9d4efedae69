#pragma once
// The metadata access point of one declaration type and year.
#include <string>
#include <vector>

#include "engine/iface/IMetaEntity.h"

namespace pellorrules_49_0 {

class TESK_IFACE IMetaDatenartVZApp : public IMetaEntity {
 public:
  // Values by key with parameters: "MetaFeld", "MetaContainer", "MetaFeldEindeutig", "Annotation"
  // and "ALL_AnnotatedEntities" take exactly one text; any other key answers getWert(key).
  virtual boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const = 0;
};

}  // namespace pellorrules_49_0
