// Comparisons by operator code, the pattern test and the presence tests of the rule context.
#include <stdexcept>
#include <string>

#include "values/CompareDateValues.h"
#include "values/Regex.h"
#include "values/RuntimeController.h"

namespace pellorrules_49_0 {

namespace {

// The message carries the operator code as a decimal number in angle brackets.
std::string unknownOperator(int op) {
  return "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" + std::to_string(op) + ">";
}

// Once a != relation or a tolerance holds: the empty flags count only in the direction in which
// they could close the gap.
LogicValue toleranceResult(const JVDRationalNumber& a, const JVDRationalNumber& b) {
  // With a = 3 and b = 5, the gap closes if a grows or b shrinks, so only emptyPositive of a or
  // emptyNegative of b weakens the result to TrueEmpty.
  if (a < b) return a.isEmptyPositive() || b.isEmptyNegative() ? LogicValue::TrueEmpty : LogicValue::True;
  // Reached with a above b, since the callers have already established that the two differ; the
  // directions are mirrored.
  return a.isEmptyNegative() || b.isEmptyPositive() ? LogicValue::TrueEmpty : LogicValue::True;
}

// The default stands for code 11, because the only caller passes the codes 8 to 11.
int toleranceLimit(int op) {
  switch (op) {
    case 8: return 10;
    case 9: return 5;
    case 10: return 2;
    default: return 1;
  }
}

}  // namespace

LogicValue compareNumberValues(const int& op, const JVDRationalNumber& a, const JVDRationalNumber& b) {
  // Tested before the operator, so an invalid or not-present operand gives False even for an
  // unknown code instead of an exception.
  if (a.getRationalNumber().isInvalid() || b.getRationalNumber().isInvalid() || a.isNotPresent() ||
      b.isNotPresent())
    return LogicValue::False;
  const bool aep = a.isEmptyPositive(), aen = a.isEmptyNegative();
  const bool bep = b.isEmptyPositive(), ben = b.isEmptyNegative();
  switch (op) {
    case 0:
      if (!(a > b)) return LogicValue::False;
      // a > b could stop holding if a shrinks or b grows. The other order relations follow the
      // same pattern, with the directions swapped for less-than.
      return aen || bep ? LogicValue::TrueEmpty : LogicValue::True;
    case 4:
      if (!(a >= b)) return LogicValue::False;
      return aen || bep ? LogicValue::TrueEmpty : LogicValue::True;
    case 2:
      if (!(a < b)) return LogicValue::False;
      return aep || ben ? LogicValue::TrueEmpty : LogicValue::True;
    case 5:
      if (!(a <= b)) return LogicValue::False;
      return aep || ben ? LogicValue::TrueEmpty : LogicValue::True;
    case 3:
      if (!(a == b)) return LogicValue::False;
      // Equality breaks with a change in either direction on either side, so all four flags count.
      return aep || aen || bep || ben ? LogicValue::TrueEmpty : LogicValue::True;
    case 1:
      if (!(a != b)) return LogicValue::False;
      return toleranceResult(a, b);
    case 8:
    case 9:
    case 10:
    case 11: {
      // The test holds when the distance exceeds the limit, and the limit itself still fails. With
      // code 9, 12 against 7 gives 5 and False, 13 against 7 gives 6 and holds. The empty flags
      // are then taken from a and b, not from the difference.
      const JVDRationalNumber difference = a.subtract(b).abs();
      const JVDRationalNumber limit(toleranceLimit(op), false, false, false, false);
      // An invalid difference (overflow) fails the test.
      if (!(difference > limit)) return LogicValue::False;
      return toleranceResult(a, b);
    }
    default:
      throw std::runtime_error(unknownOperator(op));
  }
}

bool compareStringValues(const int& op, const std::string& a, const std::string& b) {
  // An empty text makes even != false, and it does so before the operator is looked at, so a wrong
  // code raises an exception only when both texts are filled.
  if (a.empty() || b.empty()) return false;
  switch (op) {
    case 1: return a != b;
    case 3: return a == b;
    case 0:
    case 2:
    case 4:
    case 5:
      throw std::runtime_error(
          "Fehlerhafte Codeerzeugung: Bei Strings sind nur die Vergleichsoperatoren '==' und '!=' erlaubt.");
    case 8:
    case 9:
    case 10:
    case 11:
      throw std::runtime_error("Fehlerhafte Codeerzeugung: Aufruf eines ToleranzVergleichs mit Stringparametern");
    default:
      throw std::runtime_error(unknownOperator(op) + "\n");
  }
}

LogicValue RuntimeController::compareNumbers(const int& op, const JVDRationalNumber& a, const JVDRationalNumber& b) {
  return compareNumberValues(op, a, b);
}

LogicValue RuntimeController::compareDates(const int& op, const JVDDate& a, const JVDDate& b) {
  const bool notPresent = a.isNotPresent() || b.isNotPresent();
  const bool empty = a.isEmpty() || b.isEmpty();
  // The times are compared before the not-present test is applied, so the comparison also runs for
  // dates that are empty or not present.
  const bool holds = compareDateValues(op, a.getTime(), b.getTime());
  if (!holds || notPresent) return LogicValue::False;
  // Dates know no direction of emptiness: one empty side weakens any relation that holds to
  // TrueEmpty.
  return empty ? LogicValue::TrueEmpty : LogicValue::True;
}

LogicValue RuntimeController::compareString(const int& op, const JVDString& a, const std::string& b) {
  // A missing string fails every comparison, also !=, and does not lead to TrueEmpty.
  if (a.isEmpty() || a.isNotPresent()) return LogicValue::False;
  return compareTexts(op, a.getText(), b);
}

LogicValue RuntimeController::compareTextString(const int& op, const std::string& a, const JVDString& b) {
  if (b.isEmpty() || b.isNotPresent()) return LogicValue::False;
  return compareTexts(op, a, b.getText());
}

LogicValue RuntimeController::compareStrings(const int& op, const JVDString& a, const JVDString& b) {
  if (a.isEmpty() || a.isNotPresent() || b.isEmpty() || b.isNotPresent()) return LogicValue::False;
  return compareTexts(op, a.getText(), b.getText());
}

LogicValue RuntimeController::compareTexts(const int& op, const std::string& a, const std::string& b) {
  return compareStringValues(op, a, b) ? LogicValue::True : LogicValue::False;
}

LogicValue RuntimeController::matchesPattern(const int& op, const JVDString& value, const std::string& pattern) {
  // Without a value both the match and its negation are False, so code 12 is not the plain
  // opposite of the other codes.
  if (!value.hasValue()) return LogicValue::False;
  const RegexPattern& compiled = RegexCache::get(pattern);
  RegexMatcher matcher(compiled, value.getText());
  const bool matched = matcher.matches();
  // Code 12 asks for no match; every other code is treated as the positive test without being
  // checked.
  if (op == 12) return matched ? LogicValue::False : LogicValue::True;
  return matched ? LogicValue::True : LogicValue::False;
}

LogicValue RuntimeController::valueGiven(const JVDValue& v) {
  return v.hasValue() && !v.isNotPresent() && !v.isEmpty() ? LogicValue::True : LogicValue::False;
}

// Not the complement of valueGiven: a value that is not present gives False in both. An empty one
// gives TrueEmpty here, since it could still be filled in.
LogicValue RuntimeController::valueNotGiven(const JVDValue& v) {
  if (v.hasValue() || v.isNotPresent()) return LogicValue::False;
  return v.isEmpty() ? LogicValue::TrueEmpty : LogicValue::True;
}

}  // namespace pellorrules_49_0
