#pragma once
// Access to the run's variable stores and data-set service for the attendants and conditions,
// each failure logged with the caller's text.
#include <string>

#include "print/iface/DataSetService.h"
#include "print/iface/FormatState.h"

namespace vemo::print2 {

inline constexpr int kGlobalScope = 1;
inline constexpr int kLocalScope = 2;

// The store of the scope. Missing: logs at level 4 `storeText` + the scope + `ignoredText` and
// answers null.
BaseIntrusivePtr<FormatStateVariables> findVariables(FormatState* state, int scope, const std::string& storeText,
                                                     const std::string& ignoredText);

// The attendants' local variables (scope 2), logged when missing as "Kann auf den
// Variablenspeicher mit Gueltigkeitsbereich 2 nicht zugreifen - wird ignoriert!".
BaseIntrusivePtr<FormatStateVariables> findLocalVariables(FormatState* state);

// The run's data-set service. Missing: logs at level 4 "Kann Service " + its name +
// " zum Zugriff auf VeMoData nicht auffinden - " + `ignoredText` and answers null.
BaseIntrusivePtr<DataSetServiceVeMoDataImpl> findDataSetService(FormatState* state, const std::string& ignoredText);

}  // namespace vemo::print2
