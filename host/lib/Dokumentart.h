#pragma once
// Which kind of document a text is, told by its root element alone: a transfer document (root
// "Pellor") or a payload (root "Anmeldungssteuern", possibly inside "Nutzdaten" elements, which
// the payload's reader passes over). The parser stops at that element, so a large document costs
// no more than its prolog. The XML parser library must be running.
#include <string>

namespace tesk::host {

enum class Dokumentart { Uebertragung, Nutzdaten, Andere };

// Andere also when the text cannot be parsed up to its root: the reader that runs next reports why.
Dokumentart bestimmeDokumentart(const std::string& text);

}  // namespace tesk::host
