#pragma once
// The names under which the commands print the module's result codes ("result<TAB>CODE<TAB>NAME").
#include <cstdint>

namespace tesk::host {

// "ok", "errors", ...; "unknown" for a code not in the table.
const char* ergebnisName(int32_t code);

}  // namespace tesk::host
