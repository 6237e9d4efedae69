#pragma once
// Reading a payload file before it is parsed: the file must be at most 16 MiB (a transfer
// document for tesk check 256 MiB), must not be empty,
// must be in an ASCII-compatible encoding (no NUL bytes, no UTF-16/UTF-32 byte-order mark), must
// carry no document type declaration (which could define entities) and must not nest elements
// deeper than kMaxNutzdatenTiefe (a payload of this declaration nests five levels; the reader's
// cost grows with the square of the depth).
#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace tesk::host {

inline constexpr std::size_t kMaxNutzdatenBytes = 16u * 1024u * 1024u;
inline constexpr std::size_t kMaxNutzdatenTiefe = 256;
// A transfer document may hold many payload blocks: the size limit of tesk check.
inline constexpr std::size_t kMaxTransferBytes = 256u * 1024u * 1024u;

// Why a payload was refused; what() is a one-line English message.
class NutzdatenAbgelehnt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the file; throws NutzdatenAbgelehnt when it cannot be read, is larger than the limit
// (without reading it) or fails pruefeNutzdaten.
std::string leseNutzdatenDatei(const std::string& pfad, std::size_t grenze = kMaxNutzdatenBytes);

// Reads the stream (standard input, say) to its end, at most one byte past the limit, and
// applies pruefeNutzdaten; the messages name the input by name.
std::string leseNutzdatenStrom(std::istream& in, const std::string& name, std::size_t grenze = kMaxNutzdatenBytes);

// Throws NutzdatenAbgelehnt when the text is empty, too large, not ASCII-compatible, holds a
// document type declaration or nests too deep. Malformed markup is left to the parser.
void pruefeNutzdaten(const std::string& text, std::size_t grenze = kMaxNutzdatenBytes);

}  // namespace tesk::host
