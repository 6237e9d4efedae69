#pragma once
// The XML parser library is started and ended by the program that uses this code (the host, or a
// test or benchmark driver), never by this code itself: loading the module and reading XML call
// nothing that starts it. Readers first make sure it has been started.

namespace vemo::util {

// True once the program has started the library (and not ended it since).
bool isXercesInitialised();
// Throws std::runtime_error when the library has not been started.
void requireXercesInitialised();

}  // namespace vemo::util
