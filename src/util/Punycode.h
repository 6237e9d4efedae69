#pragma once
// Punycode (RFC 3492) and the conversion of internationalised domain names and e-mail
// addresses between their Unicode form (UTF-8) and their ASCII form with "xn--" labels.
// Characters are those of the Basic Multilingual Plane.
#include <functional>
#include <stdexcept>
#include <string>

namespace vemo::util::utf8str {

class PunycodeException : public std::runtime_error {
 public:
  explicit PunycodeException(const std::string& message) : std::runtime_error(message) {}
};

// UTF-8 text to Punycode (without prefix). Throws PunycodeException on overflow.
std::string punycodeEncode(const std::string& text);
// Punycode to UTF-8. Throws PunycodeException for a malformed input, an overflow, and a code
// point above U+FFFF or in the surrogate range (which the UTF-8 form here cannot carry).
std::string punycodeDecode(const std::string& punycode);

// "xn--" + Punycode of the lower-cased label when it holds a character from U+0080 on.
std::string encodeIdnLabel(const std::string& label);
// Punycode decoding of a label that begins with "xn--"; other labels unchanged.
std::string decodeIdnLabel(const std::string& label);

// Converts the domain of an address (behind its last "@"; the whole text without one) label by
// label; the local part is copied unchanged, empty labels are kept.
std::string mapIdnLabels(const std::string& text,
                         const std::function<std::string(const std::string&)>& convertLabel);

// False (and `out` empty) for a text that is not well-formed UTF-8 or cannot be encoded.
bool encodeIdn(const std::string& text, std::string& out);
// False (and `out` the input) when a label cannot be decoded or the result is not UTF-8.
bool decodeIdn(const std::string& text, std::string& out);

}  // namespace vemo::util::utf8str
