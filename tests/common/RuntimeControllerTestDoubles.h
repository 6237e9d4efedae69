#pragma once
// The rule-context doubles live in common/ControllerTestDoubles.h; this name stays for its users.
#include "common/ControllerTestDoubles.h"
