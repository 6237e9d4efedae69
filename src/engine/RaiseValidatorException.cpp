/*
 * Combines the message with three metadata answers into a ValidatorException and throws it, so a
 * call never returns.
 */
#include "engine/RaiseValidatorException.h"

#include "engine/Exceptions.h"
#include "engine/iface/IMetaDataValidierung.h"

namespace pellorrules_49_0 {

void raiseValidatorException(const std::string& message, IMetaDataValidierung& metadata) {
  throw ValidatorException(metadata.getAnwendung(), metadata.getAppVersion(), metadata.getDatenart(), message);
}

}  // namespace pellorrules_49_0
