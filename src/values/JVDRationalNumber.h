#pragma once
// The number kind of the runtime values: an exact number with flags. Besides "not present" and
// "no value" it records in which direction an empty operand may have moved the result:
// emptyPositive (the true value may lie above) and emptyNegative (it may lie below). The
// comparisons of the rules turn these into LogicValue::TrueEmpty.
#include <cstdint>
#include <optional>
#include <string>

#include "values/JVDString.h"
#include "values/JVDValue.h"
#include "values/RationalNumber.h"

namespace pellorrules_49_0 {

class IFormatDefinition;

class JVDRationalNumber final : public JVDValue {
 public:
  static const JVDRationalNumber EMPTY;         // 0, both empty flags, no value
  static const JVDRationalNumber NOT_PRESENT;   // 0, not present
  static const JVDRationalNumber NOT_A_NUMBER;  // invalid, no flags

  // A decimal literal, flags clear.
  explicit JVDRationalNumber(const std::string& text);
  explicit JVDRationalNumber(const char* text);
  // The number of a field's text under the field's format: an empty text of a number format
  // without sign may only stand for a value at or above zero.
  JVDRationalNumber(const JVDString& s, const IFormatDefinition* format);
  // The same with the format's answer to nurMinusVorzeichen given (asked for an empty or missing
  // text only).
  static JVDRationalNumber ofFieldText(const JVDString& s, const std::optional<bool>& nurMinusVorzeichen);
  JVDRationalNumber(const RationalNumber& v, bool notPresent, bool emptyPositive, bool emptyNegative, bool noValue);
  JVDRationalNumber(int v, bool notPresent, bool emptyPositive, bool emptyNegative, bool noValue);
  JVDRationalNumber(const JVDRationalNumber&) = default;
  JVDRationalNumber& operator=(const JVDRationalNumber&) = default;

  bool isNotPresent() const override { return notPresent; }
  bool isEmpty() const override { return emptyPositive || emptyNegative; }
  bool hasValue() const override { return !noValue; }

  const RationalNumber& getRationalNumber() const { return value; }
  bool isEmptyPositive() const { return emptyPositive; }
  bool isEmptyNegative() const { return emptyNegative; }

  // Comparisons of the values only; false when either is invalid.
  bool operator==(const JVDRationalNumber& b) const { return value == b.value; }
  bool operator!=(const JVDRationalNumber& b) const { return value != b.value; }
  bool operator<(const JVDRationalNumber& b) const { return value < b.value; }
  bool operator<=(const JVDRationalNumber& b) const { return value <= b.value; }
  bool operator>(const JVDRationalNumber& b) const { return value > b.value; }
  bool operator>=(const JVDRationalNumber& b) const { return value >= b.value; }

  JVDRationalNumber add(const JVDRationalNumber& b) const;
  JVDRationalNumber subtract(const JVDRationalNumber& b) const;
  JVDRationalNumber multiply(const JVDRationalNumber& b) const;
  // A divisor equal to 0 gives NOT_A_NUMBER.
  JVDRationalNumber divide(const JVDRationalNumber& b) const;
  JVDRationalNumber abs() const;
  JVDRationalNumber max(const JVDRationalNumber& b) const;
  JVDRationalNumber min(const JVDRationalNumber& b) const;
  // Half away from zero, towards plus infinity, towards minus infinity; noValue is cleared.
  JVDRationalNumber round(int decimals) const;
  JVDRationalNumber roundUp(int decimals) const;
  JVDRationalNumber roundDown(int decimals) const;
  // Truncated towards zero; throws DivisionByZero for an invalid value.
  std::int64_t toInt64() const { return value.toInt64(); }

 private:
  JVDRationalNumber rounded(int decimals, int mode) const;

  RationalNumber value;
  bool notPresent;
  bool emptyPositive;
  bool emptyNegative;
  bool noValue;
};

// Order of number sets: by value; invalid numbers after all valid ones and equal among
// themselves, so that the order stays a strict weak order whatever the data hold.
struct NumberSetOrder {
  bool operator()(const JVDRationalNumber& a, const JVDRationalNumber& b) const {
    const bool ia = a.getRationalNumber().isInvalid();
    const bool ib = b.getRationalNumber().isInvalid();
    if (ia || ib) return !ia && ib;
    return a < b;
  }
};

}  // namespace pellorrules_49_0
