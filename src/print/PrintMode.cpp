/*
 * Looks the print mode up as an integer global and returns the number without checking it against
 * the enum's values.
 */
#include "print/PrintMode.h"

#include "print/iface/PrintNames.h"

namespace vemo::print2 {

int readPrintMode(const FormatStateVariables& globals) {
  int mode = kPrintModeUnknown;
  if (!globals.getIntVariable(getVEMOPRINT2_CONTEXT_PRINT_MODE(), mode)) return kPrintModeUnknown;
  return mode;
}

}  // namespace vemo::print2
