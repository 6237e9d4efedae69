#include "util/xml/XercesInit.h"

#include <stdexcept>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace vemo::util {

namespace {

struct XercesLibrary {
  XercesLibrary() {
    try {
      xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& e) {
      // The library's own transcoding is not usable when its start failed: report the code.
      throw std::runtime_error("Fehler beim Initialisieren der XML-Bibliothek, Code: " +
                               std::to_string(static_cast<int>(e.getCode())));
    }
  }
};

}  // namespace

void ensureXercesInitialised() {
  // A failed initialisation throws out of the static's construction, so the next call tries again.
  static const XercesLibrary library;
  (void)library;
}

}  // namespace vemo::util
