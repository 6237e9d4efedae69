#include "util/xml/XercesInit.h"

#include <stdexcept>

#include <xercesc/util/PlatformUtils.hpp>

namespace vemo::util {

bool isXercesInitialised() { return xercesc::XMLPlatformUtils::fgTransService != nullptr; }

void requireXercesInitialised() {
  if (!isXercesInitialised()) throw std::runtime_error("Die XML-Bibliothek ist nicht gestartet");
}

}  // namespace vemo::util
