#pragma once
// The XML parser library is started and ended by the program that uses this code (the host, or a
// test or benchmark driver), never by this code itself: loading the module and reading XML call
// nothing that starts it. Readers first make sure it has been started.

#include <cstdint>

namespace vemo::util {

// True once the program has started the library (and not ended it since).
bool isXercesInitialised();
// Throws std::runtime_error when the library has not been started.
void requireXercesInitialised();

// The number of the library's current start: it changes whenever the library has been ended and
// started again, so that an object of the library kept from an earlier start (which must then be
// neither used nor destroyed) can be told apart. 0 when it cannot be told: the program gave the
// library a panic handler of its own. Only to be called while the library is up.
std::uint64_t xercesStartNumber();

}  // namespace vemo::util
