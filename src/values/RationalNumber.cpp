/*
 * Does exact fraction arithmetic on signed 64-bit numerators and denominators. Constructors and
 * operators write their result through set and then reduce it by the binary gcd, while sums,
 * products and quotients are first built in 128 bits and pass a range test in storeResult. The
 * invalid mark is sticky: an operator that meets an invalid operand marks its target and leaves
 * the numbers alone. The code relies on every valid value having a positive denominator, so the
 * sign sits in the numerator.
 */
#include "values/RationalNumber.h"

#include <bit>
#include <limits>

namespace pellorrules_49_0 {

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// |v| without overflow for every 64-bit value.
std::uint64_t magnitude(std::int64_t v) {
  // Subtracting in unsigned arithmetic wraps by definition, so -2^63 yields 2^63, where the signed
  // -v would overflow.
  return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// A numerator must lie strictly inside the 64-bit range so that negation and abs never overflow.
bool numeratorFits(Int128 v) { return v > Int128(kMin) && v <= Int128(kMax); }
// Only the upper end is tested because callers arrive with a positive denominator; operator/=
// flips the signs before it asks.
bool denominatorFits(Int128 v) { return v <= Int128(kMax); }
bool resultFits(Int128 z, Int128 n) { return numeratorFits(z) && denominatorFits(n); }

// Writes the digits from the end of the buffer backwards. The largest 128-bit number has 39
// digits, so 48 bytes are enough.
std::string decimal(UInt128 v) {
  if (v == 0) return "0";
  char buf[48];
  int pos = sizeof buf;
  while (v != 0) {
    buf[--pos] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  return std::string(buf + pos, sizeof buf - pos);
}

std::string decimal(std::int64_t v) {
  return v < 0 ? "-" + decimal(UInt128(magnitude(v))) : decimal(UInt128(magnitude(v)));
}

}  // namespace

// The constexpr constructor makes this a constant initialization, so static objects of other units
// can read it during their own start-up.
const RationalNumber RationalNumber::ZERO;

RationalNumber::RationalNumber(std::int32_t n) : RationalNumber() { set(n, 1, true, false); }

RationalNumber::RationalNumber(std::uint32_t n) : RationalNumber() { set(n, 1, true, false); }

// The one integer constructor that can give an invalid value: set rejects -2^63.
RationalNumber::RationalNumber(std::int64_t n) : RationalNumber() { set(n, 1, true, false); }

RationalNumber::RationalNumber(std::int32_t numerator, std::int32_t denominator) : RationalNumber() {
  if (denominator == 0) {
    set(numerator, 0, true, true);
    return;
  }
  // Widened before the sign change, because the negation of -2^31 does not fit 32 bits. Example:
  // 3/-6 becomes -3/6 and is reduced to -1/2.
  std::int64_t z = numerator;
  std::int64_t n = denominator;
  if (n < 0) {
    z = -z;
    n = -n;
  }
  set(z, n, false, false);
  reduce(false);
}

// Example: "-12,50" collects z = 1250 and n = 100 and is stored as -1250/100, which reduces to
// -25/2.
RationalNumber::RationalNumber(std::string_view text) : RationalNumber() {
  // Accumulated unsigned so that a long digit run cannot overflow; anything beyond 64 bits
  // makes the value invalid.
  std::uint64_t z = 0;
  std::uint64_t n = 1;
  bool separatorSeen = false;
  bool negative = false;
  bool overflow = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      const std::uint64_t digit = static_cast<std::uint64_t>(ch - '0');
      if (!overflow) {
        // Rearranged form of z * 10 + digit > kMax, tested before the multiplication so that the
        // product itself cannot exceed the range.
        if (z > (static_cast<std::uint64_t>(kMax) - digit) / 10) {
          overflow = true;
        } else {
          z = z * 10 + digit;
        }
        if (separatorSeen) {
          // Eighteen digits after the separator bring n to 10^18; a nineteenth, even a trailing
          // zero, sets overflow.
          if (n > static_cast<std::uint64_t>(kMax) / 10) {
            overflow = true;
          } else {
            n *= 10;
          }
        }
      }
    } else if (ch == ',' || ch == '.') {
      separatorSeen = true;
    } else if (ch == '-') {
      negative = true;
    }
  }
  if (overflow) {
    set(0, 1, true, true);
    return;
  }
  const std::int64_t zs = static_cast<std::int64_t>(z);
  set(negative ? -zs : zs, static_cast<std::int64_t>(n), false, false);
  reduce(false);
}

void RationalNumber::set(std::int64_t zaehler, std::int64_t nenner, bool gekuerzt, bool ungueltig) {
  Zaehler = zaehler;
  Nenner = nenner;
  Gekuerzt = gekuerzt;
  // The flag is computed afresh and not combined with the old one, so a call can turn an invalid
  // object valid. Operators therefore check their operands before they get here.
  WertUngueltig = ungueltig || nenner == 0 || zaehler == kMin;
}

std::int64_t RationalNumber::gcd(std::int64_t a, std::int64_t b) {
  // Differs from the mathematical gcd(a, 0) = |a|. Callers that divide must test for 0 or, like
  // addOrSubtract, pass non-zero arguments.
  if (a == 0 || b == 0) return 0;
  std::uint64_t u = magnitude(a);
  std::uint64_t v = magnitude(b);
  if (u == 1 || v == 1) return 1;
  // Binary gcd; the trailing zero bits are counted, not shifted out one by one.
  const int shift = std::countr_zero(u | v);
  // Keeps u odd from here on. Example: gcd(12, 18) has shift 1 and u = 3; v runs 9, 6, 3, 0, and
  // the result is 3 << 1 = 6.
  u >>= std::countr_zero(u);
  do {
    v >>= std::countr_zero(v);
    if (u > v) {
      const std::uint64_t t = u;
      u = v;
      v = t;
    }
    // Both are odd here, so the difference is even and the next round shifts out at least one bit.
    // A zero must leave the loop, as it has no lowest set bit to shift to.
    v -= u;
  } while (v != 0);
  // Only gcd(-2^63, -2^63) would not fit; such numerators are never valid.
  return static_cast<std::int64_t>(u << shift);
}

std::int64_t RationalNumber::pow10(int n) {
  if (n < 0) n = -n;
  std::int64_t r = 1;
  // 10^18 is the largest power of ten below 2^63. A larger n still returns 10^18, which is why
  // runde rejects it beforehand.
  for (int i = 0; i < n && i < 18; ++i) r *= 10;
  return r;
}

void RationalNumber::reduce(bool force) {
  if (Gekuerzt && !force) return;
  if (Nenner != 1) {
    const std::int64_t g = gcd(Zaehler, Nenner);
    // The test also keeps out the gcd of 0 that a zero numerator gives; 0/100 therefore stays as
    // it is.
    if (g >= 2) {
      Zaehler /= g;
      Nenner /= g;
    }
  }
  Gekuerzt = true;
}

std::int64_t RationalNumber::toInt64() const {
  if (!valid()) {
    throw DivisionByZero("In Class RationalNumber. [Zaehler=" + decimal(Zaehler) + ", Nenner=" + decimal(Nenner) +
                         ", Gekuerzt=" + (Gekuerzt ? "1" : "0") + ", WertUngueltig=" + (WertUngueltig ? "1" : "0") +
                         "]");
  }
  // Integer division drops the fraction: -7/2 gives -3.
  return Zaehler / Nenner;
}

std::string RationalNumber::toString() const {
  if (!valid()) return "Ungueltiger Wert";
  std::string s = decimal(Zaehler);
  if (Nenner != 1) s += "/" + decimal(Nenner);
  return s;
}

RationalNumber RationalNumber::runde(int kommastellen, int roundingMode) const {
  if (kommastellen < 0) {
    throw std::runtime_error(
        "Fehlerhafter Aufruf: die Methode RationalNumber::runde darf nicht mit einem negativen "
        "Wert fuer 'kommastellen' aufgerufen werden.");
  }
  if (!valid()) return *this;
  RationalNumber result(*this);
  // Beyond 18 decimals the power of ten leaves 64 bits.
  if (kommastellen > 18) {
    result.setInvalid();
    return result;
  }
  // Rounding works on the magnitude and the sign is put back at the end. Towards plus infinity
  // therefore raises only positive values, and towards minus infinity only negative ones.
  const bool negative = Zaehler < 0;
  const std::int64_t scale = pow10(kommastellen);
  // Below 2^63 * 10^18, which is under 2^123, so the product fits.
  const UInt128 m = UInt128(magnitude(Zaehler)) * UInt128(static_cast<std::uint64_t>(scale));
  const UInt128 den = UInt128(static_cast<std::uint64_t>(Nenner));
  UInt128 q = m / den;
  const UInt128 r = m % den;
  bool up = false;
  if (roundingMode == TOWARDS_PLUS_INFINITY) {
    up = !negative && r != 0;
  } else if (roundingMode == TOWARDS_MINUS_INFINITY) {
    up = negative && r != 0;
  } else {
    // Any other mode value lands here too. Example: 2/3 to two decimals gives m = 200, q = 66, r =
    // 2; 4 >= 3 rounds up to 67/100.
    up = 2 * r >= den;
  }
  if (up) q += 1;
  if (q > UInt128(static_cast<std::uint64_t>(kMax))) {
    result.setInvalid();
    return result;
  }
  const std::int64_t qs = static_cast<std::int64_t>(q);
  result.set(negative ? -qs : qs, scale, false, false);
  result.reduce(true);
  return result;
}

std::string RationalNumber::toString(int kommastellen, int roundingMode) const {
  if (kommastellen < 0) {
    throw std::runtime_error(
        "Fehlerhafter Aufruf: die Methode RationalNumber::toString darf nicht mit einem negativen "
        "Wert fuer 'kommastellen' aufgerufen werden.");
  }
  if (!valid()) return "Ungueltiger Wert";
  const RationalNumber v = runde(kommastellen, roundingMode);
  if (!v.valid()) return "Ungueltiger Wert";
  std::string s;
  // The sign comes from the rounded value, so -1/1000 at two decimals prints "0,00" without a
  // minus.
  if (v.Zaehler < 0) s += '-';
  const UInt128 num = magnitude(v.Zaehler);
  const UInt128 den = static_cast<std::uint64_t>(v.Nenner);
  s += decimal(num / den);
  if (kommastellen != 0) {
    s += ',';
    // Long division. The rounded denominator divides 10^kommastellen, so no remainder is left
    // after the last digit: 5/2 at two decimals yields 2, then 5, then 0, giving "2,50".
    UInt128 rest = num % den;
    for (int i = 0; i < kommastellen; ++i) {
      rest *= 10;
      s += static_cast<char>('0' + static_cast<int>(rest / den));
      rest %= den;
    }
  }
  return s;
}

RationalNumber& RationalNumber::storeResult(bool fits, std::int64_t zaehler, std::int64_t nenner) {
  // The arguments were already narrowed to 64 bits and may be cut off, so they must not be stored
  // in this case.
  if (!fits) {
    WertUngueltig = true;
    return *this;
  }
  set(zaehler, nenner, false, false);
  reduce(true);
  return *this;
}

RationalNumber& RationalNumber::addOrSubtract(const RationalNumber& b, bool subtract) {
  if (!valid() || !b.valid()) {
    WertUngueltig = true;
    return *this;
  }
  if (Nenner == b.Nenner) {
    const Int128 z = subtract ? Int128(Zaehler) - Int128(b.Zaehler) : Int128(Zaehler) + Int128(b.Zaehler);
    return storeResult(numeratorFits(z), static_cast<std::int64_t>(z), Nenner);
  }
  // Uses the least common denominator to keep the numbers small. Example: 1/6 + 1/4 has g = 2,
  // left = 2, right = 3 and n = 12, giving 5/12.
  const std::int64_t g = gcd(Nenner, b.Nenner);
  const Int128 left = Int128(Zaehler) * (b.Nenner / g);
  const Int128 right = Int128(b.Zaehler) * (Nenner / g);
  const Int128 z = subtract ? left - right : left + right;
  const Int128 n = Int128(b.Nenner) * (Nenner / g);
  return storeResult(resultFits(z, n), static_cast<std::int64_t>(z), static_cast<std::int64_t>(n));
}

RationalNumber& RationalNumber::operator+=(const RationalNumber& b) { return addOrSubtract(b, false); }

RationalNumber& RationalNumber::operator-=(const RationalNumber& b) { return addOrSubtract(b, true); }

namespace {

// p/q times r/s with cross-cancelling; the result is written to zOut/nOut in 128 bits.
void crossMultiply(std::int64_t p, std::int64_t q, std::int64_t r, std::int64_t s, Int128& zOut, Int128& nOut) {
  // Cancelling comes before the range test in storeResult, which would otherwise refuse products
  // that fit once reduced. Example: 3/4 times 2/9 becomes 1/2 times 1/3, hence 1/6.
  if (s != 1) {
    const std::int64_t g = RationalNumber::gcd(p, s);
    if (g >= 2) {
      p /= g;
      s /= g;
    }
  }
  if (q != 1) {
    const std::int64_t u = RationalNumber::gcd(r, q);
    if (u >= 2) {
      r /= u;
      q /= u;
    }
  }
  zOut = Int128(p) * Int128(r);
  nOut = Int128(q) * Int128(s);
}

}  // namespace

RationalNumber& RationalNumber::operator*=(const RationalNumber& b) {
  if (!valid() || !b.valid()) {
    WertUngueltig = true;
    return *this;
  }
  // Copying brings the const operand into lowest terms, as reduce does for this object;
  // cross-cancelling then leaves no common factor.
  RationalNumber rb(b);
  reduce(false);
  Int128 z, n;
  crossMultiply(Zaehler, Nenner, rb.Zaehler, rb.Nenner, z, n);
  return storeResult(resultFits(z, n), static_cast<std::int64_t>(z), static_cast<std::int64_t>(n));
}

RationalNumber& RationalNumber::operator/=(const RationalNumber& b) {
  if (!valid() || !b.valid() || b.Zaehler == 0) {
    WertUngueltig = true;
    return *this;
  }
  RationalNumber rb(b);
  reduce(false);
  Int128 z, n;
  crossMultiply(Zaehler, Nenner, rb.Nenner, rb.Zaehler, z, n);
  // The divisor's numerator was passed as a denominator and may be negative. Example: 1/2 divided
  // by -3/4 gives z = 2, n = -3, turned into -2/3.
  if (n < 0) {
    z = -z;
    n = -n;
  }
  return storeResult(resultFits(z, n), static_cast<std::int64_t>(z), static_cast<std::int64_t>(n));
}

RationalNumber RationalNumber::operator-() const {
  RationalNumber r(*this);
  // An invalid value may still hold -2^63, whose negation would overflow; it is left unchanged.
  if (r.Zaehler != kMin) r.Zaehler = -r.Zaehler;
  return r;
}

RationalNumber RationalNumber::abs() const {
  RationalNumber r(*this);
  if (r.Zaehler < 0 && r.Zaehler != kMin) r.Zaehler = -r.Zaehler;
  return r;
}

RationalNumber RationalNumber::reciprocal() const {
  RationalNumber r(*this);
  std::int64_t z = Nenner;
  std::int64_t n = Zaehler;
  if (n < 0) {
    if (n == kMin || z == kMin) {
      r.WertUngueltig = true;
      return r;
    }
    z = -z;
    n = -n;
  }
  // Swapping creates no common factor, so the reduced flag carries over. A zero numerator becomes
  // a zero denominator here, which set marks invalid.
  r.set(z, n, Gekuerzt, WertUngueltig);
  return r;
}

}  // namespace pellorrules_49_0
