#pragma once
// The exact number of the rules runtime: a fraction of two signed 64-bit integers kept in lowest
// terms. Intermediate products are formed in 128 bits; a result that does not fit, and a division
// by zero, make the value invalid instead of throwing. Every comparison with an invalid value is
// false.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pellorrules_49_0 {

// Thrown by RationalNumber::toInt64 for an invalid value.
class DivisionByZero : public std::runtime_error {
 public:
  explicit DivisionByZero(const std::string& message) : std::runtime_error(message) {}
};

class RationalNumber {
 public:
  // Rounding modes of runde and toString.
  enum RoundingMode : int { HALF_AWAY_FROM_ZERO = 0, TOWARDS_PLUS_INFINITY = 1, TOWARDS_MINUS_INFINITY = 2 };

  static const RationalNumber ZERO;

  constexpr RationalNumber() : Zaehler(0), Nenner(1), Gekuerzt(true), WertUngueltig(false) {}  // 0/1
  RationalNumber(std::int32_t n);
  explicit RationalNumber(std::uint32_t n);
  explicit RationalNumber(std::int64_t n);
  // A negative denominator moves the sign to the numerator; a zero denominator gives an
  // invalid value.
  RationalNumber(std::int32_t numerator, std::int32_t denominator);
  // Decimal text: digits build the numerator, each digit after the first "," or "." multiplies
  // the denominator by ten, a "-" anywhere makes the number negative, other bytes are skipped.
  // A text whose digits do not fit 64 bits gives an invalid value.
  explicit RationalNumber(std::string_view text);
  explicit RationalNumber(const char* text) : RationalNumber(std::string_view(text ? text : "")) {}
  explicit RationalNumber(const std::string& text) : RationalNumber(std::string_view(text)) {}

  // A copy is in lowest terms.
  RationalNumber(const RationalNumber& other)
      : Zaehler(other.Zaehler), Nenner(other.Nenner), Gekuerzt(other.Gekuerzt), WertUngueltig(other.WertUngueltig) {
    if (!Gekuerzt) reduce(false);
  }
  RationalNumber& operator=(const RationalNumber& other) {
    if (this == &other) return *this;
    Zaehler = other.Zaehler;
    Nenner = other.Nenner;
    Gekuerzt = other.Gekuerzt;
    WertUngueltig = other.WertUngueltig;
    if (!Gekuerzt) reduce(false);
    return *this;
  }

  bool isInvalid() const { return WertUngueltig; }
  void setInvalid() { WertUngueltig = true; }

  std::int64_t getZaehler() const { return Zaehler; }
  std::int64_t getNenner() const { return Nenner; }
  bool isGekuerzt() const { return Gekuerzt; }

  // Truncated towards zero; throws DivisionByZero for an invalid value.
  std::int64_t toInt64() const;
  // "Ungueltiger Wert", or "numerator[/denominator]".
  std::string toString() const;
  // Rounded to kommastellen decimals and written with "," as decimal separator.
  std::string toString(int kommastellen, int roundingMode) const;
  RationalNumber runde(int kommastellen, int roundingMode) const;

  RationalNumber& operator+=(const RationalNumber& b);
  RationalNumber& operator-=(const RationalNumber& b);
  RationalNumber& operator*=(const RationalNumber& b);
  RationalNumber& operator/=(const RationalNumber& b);
  RationalNumber& operator+=(std::int32_t b) { return *this += RationalNumber(b); }
  RationalNumber& operator-=(std::int32_t b) { return *this -= RationalNumber(b); }
  RationalNumber& operator*=(std::int32_t b) { return *this *= RationalNumber(b); }
  RationalNumber& operator/=(std::int32_t b) { return *this /= RationalNumber(b); }

  RationalNumber operator+(const RationalNumber& b) const {
    RationalNumber r(*this);
    r += b;
    return r;
  }
  RationalNumber operator-(const RationalNumber& b) const {
    RationalNumber r(*this);
    r -= b;
    return r;
  }
  RationalNumber operator*(const RationalNumber& b) const {
    RationalNumber r(*this);
    r *= b;
    return r;
  }
  RationalNumber operator/(const RationalNumber& b) const {
    RationalNumber r(*this);
    r /= b;
    return r;
  }
  RationalNumber operator+(std::int32_t b) const { return *this + RationalNumber(b); }
  RationalNumber operator-(std::int32_t b) const { return *this - RationalNumber(b); }
  RationalNumber operator*(std::int32_t b) const { return *this * RationalNumber(b); }
  RationalNumber operator/(std::int32_t b) const { return *this / RationalNumber(b); }

  RationalNumber operator-() const;
  RationalNumber abs() const;
  RationalNumber reciprocal() const;

  bool operator<(const RationalNumber& b) const { return valid() && b.valid() && this != &b && less(b); }
  bool operator==(const RationalNumber& b) const { return valid() && b.valid() && !less(b) && !b.less(*this); }
  bool operator!=(const RationalNumber& b) const { return valid() && b.valid() && (less(b) || b.less(*this)); }
  bool operator>(const RationalNumber& b) const { return b < *this; }
  bool operator<=(const RationalNumber& b) const { return valid() && b.valid() && !b.less(*this); }
  bool operator>=(const RationalNumber& b) const { return valid() && b.valid() && !less(b); }
  bool operator<(std::int32_t b) const { return *this < RationalNumber(b); }
  bool operator==(std::int32_t b) const { return *this == RationalNumber(b); }
  bool operator!=(std::int32_t b) const { return *this != RationalNumber(b); }
  bool operator>(std::int32_t b) const { return *this > RationalNumber(b); }
  bool operator<=(std::int32_t b) const { return *this <= RationalNumber(b); }
  bool operator>=(std::int32_t b) const { return *this >= RationalNumber(b); }

  // Greatest common divisor of the absolute values; 0 when either is 0.
  static std::int64_t gcd(std::int64_t a, std::int64_t b);
  // 10 to the power |n|, for |n| up to 18.
  static std::int64_t pow10(int n);

 private:
  // Sets all four members; a zero denominator, and the numerator -2^63 (whose negation does not
  // fit), make the value invalid.
  void set(std::int64_t zaehler, std::int64_t nenner, bool gekuerzt, bool ungueltig);
  void reduce(bool force);
  // The shared body of += and -=.
  RationalNumber& addOrSubtract(const RationalNumber& b, bool subtract);
  // Stores zaehler/nenner reduced, or marks the value invalid when the result did not fit.
  RationalNumber& storeResult(bool fits, std::int64_t zaehler, std::int64_t nenner);
  bool valid() const { return !WertUngueltig && Nenner != 0; }
  // The order of two valid values: the cross products of numerators and denominators, which
  // always fit 128 bits.
  bool less(const RationalNumber& b) const {
    // The same positive denominator (whole numbers, amounts in cents): the numerators decide.
    if (Nenner == b.Nenner && Nenner > 0) return Zaehler < b.Zaehler;
    __extension__ typedef __int128 Wide;
    return Wide(Zaehler) * b.Nenner < Wide(b.Zaehler) * Nenner;
  }

  std::int64_t Zaehler;
  std::int64_t Nenner;
  bool Gekuerzt;
  bool WertUngueltig;
};

}  // namespace pellorrules_49_0
