#pragma once
// Names and helpers of the print library.
//
// Contract of the stand-in:
// - The per-field output variable names begin with "vemoprint.output.field." (the field text is
//   "feldtext", the template variable of a field's own text); none can collide with the "feld."
//   names the property publisher writes.
// - The print mode is the int global variable "vemoprint.context.printMode".
// - PrintUtil_splitStringX clears the list and adds the pieces between separators, empty ones
//   included; an empty text gives no piece, an empty separator the whole text.
#include <string>
#include <vector>

#include "platform/Visibility.h"
#include "print/iface/PrintNamespace.h"

namespace vemo::print2::iface {

TESK_IFACE const std::string& getPrintOutput_VAR_FIELD_SBKEY();
TESK_IFACE const std::string& getPrintOutput_VAR_FIELD_SB();
TESK_IFACE const std::string& getPrintOutput_VAR_FIELD_DOVIMARKIERUNG();
TESK_IFACE const std::string& getPrintOutput_VAR_FIELD_VALUE();
TESK_IFACE const std::string& getPrintOutput_VAR_FIELD_KZ();
TESK_IFACE const std::string& getPrintOutput_VAR_FIELD_KZVALUE();
TESK_IFACE const std::string& getPrintOutput_FIELD_TEXT();
TESK_IFACE const std::string& getVEMOPRINT2_CONTEXT_PRINT_MODE();
TESK_IFACE const std::string& getContext_KEY_LETZTER_SB();

TESK_IFACE void PrintUtil_splitStringX(const std::string& text, const std::string& separator,
                                       std::vector<std::string>& pieces);

}  // namespace vemo::print2::iface
