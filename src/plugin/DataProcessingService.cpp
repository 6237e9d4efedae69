/*
 * Looks up service properties by key, with a default for an absent one, and answers both Anhaenge
 * operations with a fixed result code, leaving their arguments untouched.
 */
#include "plugin/DataProcessingService.h"

#include "plugin/ResultCodes.h"
#include "util/Conversion.h"

namespace vemo::jvd2 {

// Linear search in list order: of duplicate keys the first wins. The pointer leads into
// properties_, so it lives no longer than this object.
const std::string* DataProcessingInfo::find(const std::string& key) const {
  for (const auto& [k, v] : properties_)
    if (k == key) return &v;
  return nullptr;
}

// Only an absent property gives 1; an empty text still goes to the conversion.
uint32_t DataProcessingInfo::getMaxNumData() const {
  const std::string* value = find("allowMultipleData");
  return value == nullptr ? 1u : util::toUnsigned(*value);
}

char DataProcessingInfo::getValidReceiver() const {
  const std::string* value = find("validReceiver");
  return value == nullptr || value->empty() ? 'F' : value->front();
}

}  // namespace vemo::jvd2

namespace vemo::tesk {

int32_t TeskDataProcessingService::readAnhaenge(plugin2::iface::IProcessingRequest& /*request*/, int32_t /*unused*/) {
  return jvd2::kRcNichtUnterstuetzt;
}

int32_t TeskDataProcessingService::processAnhaenge(plugin2::iface::IProcessingRequest& /*request*/,
                                                   plugin2::iface::IDefdaten* /*defdaten*/,
                                                   plugin2::iface::IResultSink* /*sink*/) {
  return jvd2::kRcNichtUnterstuetzt;
}

}  // namespace vemo::tesk
