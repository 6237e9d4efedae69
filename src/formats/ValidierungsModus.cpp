/*
 * Sets the reference time to the local time at construction.
 */
#include "engine/iface/ValidierungsModus.h"

#include "values/LocalTime.h"

namespace pellorrules_49_0 {

ValidierungsModus::ValidierungsModus() : referenzZeit(localNow()) {}

}  // namespace pellorrules_49_0
