// Test, fuzz and benchmark drivers start the XML parser library themselves, as the host does
// before it calls into the module: once, when the program starts. It stays up until the process
// ends.
#include <cstdio>
#include <cstdlib>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace {

struct XercesStart {
  XercesStart() {
    try {
      xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
      std::fputs("the XML parser library cannot start\n", stderr);
      std::abort();
    }
  }
};

const XercesStart start;

}  // namespace
