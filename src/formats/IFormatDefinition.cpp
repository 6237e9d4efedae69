/*
 * Supplies the fallbacks of a field format: an empty property, an empty zero text and an unchanged
 * conversion. It also holds the shared case-insensitive text order.
 */
#include "formats/IFormatDefinition.h"

#include <algorithm>
#include <locale>

namespace pellorrules_49_0 {

IFormatDefinition::~IFormatDefinition() = default;

// Points into this object, so the result must not outlive the format.
const boost::any* IFormatDefinition::getWert(const std::string&) const { return &leererWert; }

std::string IFormatDefinition::getNullwert(const IMetaDataValidierung*, const DarstellungsInformation*) const {
  return std::string();
}

std::string IFormatDefinition::konvertiere(const std::string& wert, const DarstellungsEinstellungen*, bool,
                                           IDefdatenSteuernummer*) const {
  return wert;
}

int vergleicheOhneGrossKlein(const std::string& a, const std::string& b) {
  const auto& ctype = std::use_facet<std::ctype<char>>(std::locale());
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // As signed values, bytes from 0x80 up are negative and order before ASCII characters.
    const signed char ca = static_cast<signed char>(ctype.toupper(a[i]));
    const signed char cb = static_cast<signed char>(ctype.toupper(b[i]));
    if (ca < cb) return -1;
    if (cb < ca) return 1;
  }
  // Equal up to the shorter length: "ab" orders before "ABC".
  if (a.size() < b.size()) return -1;
  if (b.size() < a.size()) return 1;
  return 0;
}

}  // namespace pellorrules_49_0
