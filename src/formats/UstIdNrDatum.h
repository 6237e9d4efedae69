#pragma once
// Date tests of the VAT number rules: fixed-width date texts with two-digit years, and the
// current year of the tax authority's calendar.
#include <string>

namespace pellorrules_49_0 {

// Whether the text is a valid date for a fixed-width pattern such as "yyMMdd" or "ddMMyy".
bool ustIdNrDatumGueltig(const std::string& text, const std::string& muster);

// The current local year (from the settable clock).
int ustIdNrAktuellesJahr();

}  // namespace pellorrules_49_0
