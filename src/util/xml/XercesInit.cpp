#include "util/xml/XercesInit.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include <xercesc/util/PanicHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace vemo::util {

namespace {

// Marks the current start of the library: installed as the program's panic handler where the
// program set none, it does what the library's default handler does. The library forgets it when
// it ends, and so a start without it is a new start.
class StartMarker : public xercesc::PanicHandler {
 public:
  void panic(const xercesc::PanicHandler::PanicReasons reason) override {
    if (xercesc::XMLPlatformUtils::fgDefaultPanicHandler != nullptr)
      xercesc::XMLPlatformUtils::fgDefaultPanicHandler->panic(reason);
    std::abort();
  }
};

}  // namespace

std::uint64_t xercesStartNumber() {
  static auto* const marker = new StartMarker();  // never destroyed: the library may panic late
  static std::mutex mutex;
  static std::uint64_t number = 0;
  const std::lock_guard<std::mutex> lock(mutex);
  if (xercesc::XMLPlatformUtils::fgUserPanicHandler == marker) return number;
  if (xercesc::XMLPlatformUtils::fgUserPanicHandler != nullptr) return 0;
  xercesc::XMLPlatformUtils::fgUserPanicHandler = marker;
  return ++number;
}

bool isXercesInitialised() { return xercesc::XMLPlatformUtils::fgTransService != nullptr; }

void requireXercesInitialised() {
  if (!isXercesInitialised()) throw std::runtime_error("Die XML-Bibliothek ist nicht gestartet");
}

}  // namespace vemo::util
