#pragma once
// The XML parser library is initialised once per process, on first use, and never terminated (other
// statics may still hold its objects while the process ends). Every user of Xerces-C calls this first.

namespace vemo::util {

// Thread-safe; throws std::runtime_error when the library cannot be initialised.
void ensureXercesInitialised();

}  // namespace vemo::util
