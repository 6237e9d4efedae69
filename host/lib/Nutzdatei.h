#pragma once
// Reading a payload file before it is parsed: the file must be at most 16 MiB (a transfer
// document for tesk read and tesk check at most 256 MiB), must not be empty and must be in an ASCII-compatible
// encoding (no NUL bytes, no UTF-16/UTF-32 byte-order mark). What only a parser can tell (a
// document type declaration, nesting too deep) the module's readers refuse while reading.
#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace tesk::host {

inline constexpr std::size_t kMaxNutzdatenBytes = 16u * 1024u * 1024u;
// A transfer document may hold many payload blocks: the size limit of tesk check.
inline constexpr std::size_t kMaxTransferBytes = 256u * 1024u * 1024u;

// The size limit of a kind of document and the word its messages name it by.
struct Dokumentgrenze {
  std::size_t bytes;
  const char* art;
};
inline constexpr Dokumentgrenze kNutzdatenGrenze{kMaxNutzdatenBytes, "payload"};
// tesk read and tesk check
inline constexpr Dokumentgrenze kTransferGrenze{kMaxTransferBytes, "transfer document"};

// Why a payload was refused; what() is a one-line English message.
class NutzdatenAbgelehnt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the file; throws NutzdatenAbgelehnt when it cannot be read, is larger than the limit
// (without reading it) or fails pruefeNutzdaten.
std::string leseNutzdatenDatei(const std::string& pfad, Dokumentgrenze grenze = kNutzdatenGrenze);

// Reads the stream (standard input, say) to its end, at most one byte past the limit, and
// applies pruefeNutzdaten; the messages name the input by name.
std::string leseNutzdatenStrom(std::istream& in, const std::string& name, Dokumentgrenze grenze = kNutzdatenGrenze);

// Throws NutzdatenAbgelehnt when the text is empty, too large or not ASCII-compatible. Everything
// else about the markup is left to the parser.
void pruefeNutzdaten(const std::string& text, Dokumentgrenze grenze = kNutzdatenGrenze);

}  // namespace tesk::host
