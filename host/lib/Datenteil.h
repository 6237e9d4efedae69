#pragma once
// The host's own view of a transfer: the data type its transfer header names, and the header of
// every "Nutzdatenblock" in the data part whose position the module reported, read in one SAX pass
// of the host's XML parser (namespace prefixes are ignored, a document type declaration is refused).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tesk::host {

struct BlockKopf {
  std::string version;
  std::string ticket;
  std::string empfaengerId;
  std::string empfaenger;
  std::string produktName;
  std::string produktVersion;
  std::string datenLieferant;
  std::vector<std::string> zusatzInfo;
};

// The text of "DatenArt" in the "TransferHeader" that is the first element under the document's
// root, white space collapsed as in a token (the data type by which a host names the transfer). Parsing stops at the end
// of that first element, so a large document costs no more than its start. Empty when the
// document has no such element or cannot be parsed up to its end. Starts the XML parser library
// itself when no one holds it.
std::string leseDatenArt(std::string_view dokument);

// The headers in document order; throws std::runtime_error when the data part cannot be parsed.
// The XML parser library must be running.
std::vector<BlockKopf> leseBlockKoepfe(const char* datenTeil, std::size_t laenge);

}  // namespace tesk::host
