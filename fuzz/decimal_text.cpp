// Decimal texts of any content and length through the exact numbers: parsing, arithmetic,
// rounding and printing must never crash, overflow or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "values/RationalNumber.h"

using pellorrules_49_0::RationalNumber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t half = size / 2;
  const RationalNumber a(text.substr(0, half));
  const RationalNumber b(text.substr(half));
  const RationalNumber whole(text);
  RationalNumber results[] = {a + b, a - b, a * b, a / b, -a, a.abs(), a.reciprocal(), whole};
  for (const RationalNumber& r : results) {
    (void)r.toString();
    for (int n : {0, 2, 18, 19}) {
      for (int mode : {0, 1, 2}) {
        (void)r.runde(n, mode);
        (void)r.toString(n, mode);
      }
    }
    (void)(r < a);
    (void)(r == b);
    (void)(r >= whole);
    try {
      (void)r.toInt64();
    } catch (const pellorrules_49_0::DivisionByZero&) {
    }
  }
  return 0;
}
