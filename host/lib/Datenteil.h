#pragma once
// The host's own view of a transfer's payload blocks: the header of every "Nutzdatenblock" in
// the data part whose position the module reported, read in one SAX pass of the host's XML
// parser (namespace prefixes are ignored, a document type declaration is refused).
#include <cstddef>
#include <stdexcept>
#include <string>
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

// The headers in document order; throws std::runtime_error when the data part cannot be parsed.
// The XML parser library must be running.
std::vector<BlockKopf> leseBlockKoepfe(const char* datenTeil, std::size_t laenge);

}  // namespace tesk::host
