#pragma once
// The print mode of a run: the integer global variable named by the print library
// (getVEMOPRINT2_CONTEXT_PRINT_MODE). One helper reads it for every user.
#include "print/iface/FormatState.h"

namespace vemo::print2 {

enum PrintMode : int {
  kPrintModeUnknown = 0,
  kPrintModePreview = 1,
  kPrintModeLive = 2,
  kPrintModeDebug = 3,
};

// The print mode held by the global variables; kPrintModeUnknown (0) when the variable is
// missing or holds no integer.
int readPrintMode(const FormatStateVariables& globals);

}  // namespace vemo::print2
