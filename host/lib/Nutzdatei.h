#pragma once
// Reading a payload file before it is parsed: the file must be at most 16 MiB, must not be empty,
// must be in an ASCII-compatible encoding (no NUL bytes, no UTF-16/UTF-32 byte-order mark) and
// must carry no document type declaration (which could define entities).
#include <cstddef>
#include <stdexcept>
#include <string>

namespace tesk::host {

inline constexpr std::size_t kMaxNutzdatenBytes = 16u * 1024u * 1024u;

// Why a payload was refused; what() is a one-line English message.
class NutzdatenAbgelehnt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the file; throws NutzdatenAbgelehnt when it cannot be read, is larger than
// kMaxNutzdatenBytes (without reading it) or fails pruefeNutzdaten.
std::string leseNutzdatenDatei(const std::string& pfad);

// Throws NutzdatenAbgelehnt when the text is empty, too large, not ASCII-compatible or holds a
// document type declaration.
void pruefeNutzdaten(const std::string& text);

}  // namespace tesk::host
