// Fuzz target for Punycode and IDN conversion: arbitrary bytes as Punycode, as labels and as
// addresses. Checks that only PunycodeException leaves the codec, that decoding yields
// well-formed UTF-8 that encodes and decodes back to itself, and that encoding keeps
// a text UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/CharacterTable.h"
#include "util/Punycode.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vemo::util::utf8str;
  const std::string input(reinterpret_cast<const char*>(data), size);

  try {
    const std::string decoded = punycodeDecode(input);
    check(vemo::util::isValidUtf8(decoded));
    // Every decoded code point is in the BMP, so it survives another round.
    check(punycodeDecode(punycodeEncode(decoded)) == decoded);
  } catch (const PunycodeException&) {
  }

  try {
    const std::string encoded = punycodeEncode(input);
    for (char c : encoded) check(static_cast<unsigned char>(c) < 0x80);
  } catch (const PunycodeException&) {
  }

  std::string out;
  if (decodeIdn(input, out)) {
    check(vemo::util::isValidUtf8(out));
  } else {
    check(out == input);
  }
  if (encodeIdn(input, out)) {
    // Converted labels are ASCII; labels without a character from U+0080 on stay as they were
    // (an overlong form of an ASCII character among them), so the result stays UTF-8.
    check(vemo::util::isValidUtf8(out));
  } else {
    check(out.empty());
  }
  return 0;
}
