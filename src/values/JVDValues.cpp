// Operations of the runtime values and their shared constants. The constants live in this one
// unit so that they are built in a fixed order: texts, then numbers, then dates.
#include <algorithm>

#include "formats/IFormatDefinition.h"
#include "values/JVDDate.h"
#include "values/JVDRationalNumber.h"
#include "values/JVDString.h"

namespace pellorrules_49_0 {

using boost::posix_time::ptime;

const JVDString JVDString::EMPTY("", true, false);
const JVDString JVDString::NOT_PRESENT("", false, true);
const JVDRationalNumber JVDRationalNumber::EMPTY(0, false, true, true, true);
const JVDRationalNumber JVDRationalNumber::NOT_PRESENT(0, true, false, false, false);
// All flags are clear, so hasValue() answers true here; an invalid number shows only in
// getRationalNumber().isInvalid().
const JVDRationalNumber JVDRationalNumber::NOT_A_NUMBER(RationalNumber(0, 0), false, false, false, false);
const JVDDate JVDDate::NOT_PRESENT(ptime(boost::date_time::not_a_date_time), false, true);
const JVDDate JVDDate::EMPTY(ptime(boost::date_time::not_a_date_time), true, false);
const JVDDate JVDDate::NO_DATE(ptime(boost::date_time::not_a_date_time), false, false);

// ---- JVDString ----

int JVDString::compare(const JVDString& other) const {
  // std::string::compare() fixes only the sign of its result, so it is mapped to exactly -1, 0 or
  // 1.
  const int c = text.compare(other.text);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// One missing operand makes the whole result missing, although its text still holds the characters
// of the other.
JVDString JVDString::concat(const JVDString& other) const {
  return JVDString(text + other.text, empty && other.empty, notPresent || other.notPresent);
}

JVDString JVDString::concat(const std::string& s) const { return JVDString(text + s, empty && s.empty(), notPresent); }

// ---- JVDDate ----

namespace {

// Boost compares not-a-date-time false both ways; here it equals itself and orders after every
// other time.
bool sameTime(const ptime& a, const ptime& b) {
  if (a.is_not_a_date_time() || b.is_not_a_date_time()) return a.is_not_a_date_time() && b.is_not_a_date_time();
  return a == b;
}

bool earlierTime(const ptime& a, const ptime& b) {
  if (a.is_not_a_date_time()) return false;
  if (b.is_not_a_date_time()) return true;
  return a < b;
}

}  // namespace

bool JVDDate::operator==(const JVDDate& other) const {
  return sameTime(time, other.time) && empty == other.empty && notPresent == other.notPresent;
}

// Flags decide only between equal times: non-empty before empty, then present before not present.
// The three constants without a time therefore sort NO_DATE, NOT_PRESENT, EMPTY. Two dates are
// equivalent here exactly when operator== holds.
bool JVDDate::operator<(const JVDDate& other) const {
  if (!sameTime(time, other.time)) return earlierTime(time, other.time);
  if (empty != other.empty) return !empty;
  return !notPresent && other.notPresent;
}

// A missing operand wins over everything. Otherwise a usable time beats an absent one, and the
// empty flag of either operand is kept: an empty date and 1 May give 1 May marked as empty, for
// max() and min() alike.
JVDDate JVDDate::select(const JVDDate& other, bool later) const {
  const bool anyEmpty = empty || other.empty;
  if (notPresent || other.notPresent) return NOT_PRESENT;
  ptime chosen(boost::date_time::not_a_date_time);
  if (hasValue() && other.hasValue()) {
    const bool takeOther = later ? other.time > time : other.time < time;
    chosen = takeOther ? other.time : time;
  } else if (hasValue()) {
    chosen = time;
  } else if (other.hasValue()) {
    chosen = other.time;
  }
  return JVDDate(chosen, anyEmpty, false);
}

JVDDate JVDDate::max(const JVDDate& other) const { return select(other, true); }

JVDDate JVDDate::min(const JVDDate& other) const { return select(other, false); }

// ---- JVDRationalNumber ----

JVDRationalNumber::JVDRationalNumber(const std::string& text)
    : value(text), notPresent(false), emptyPositive(false), emptyNegative(false), noValue(false) {}

// Building a std::string from a null pointer is undefined, so null is read as the empty text.
JVDRationalNumber::JVDRationalNumber(const char* text) : JVDRationalNumber(std::string(text ? text : "")) {}

// The condition is the same as in ofFieldText(), so the std::nullopt passed for a filled text is
// never read there.
JVDRationalNumber::JVDRationalNumber(const JVDString& s, const IFormatDefinition* format)
    : JVDRationalNumber(ofFieldText(s, s.isNotPresent() || s.isEmpty() ? nurMinusVorzeichen(format) : std::nullopt)) {}

JVDRationalNumber JVDRationalNumber::ofFieldText(const JVDString& s, const std::optional<bool>& nurMinus) {
  if (s.isNotPresent() || s.isEmpty()) {
    // Empty: the value may lie above and, where the format admits a minus sign, below zero.
    const bool emptyNegative = nurMinus ? s.isEmpty() && *nurMinus : s.isEmpty();
    // An empty text with nurMinus false yields emptyPositive alone; with true, or without an
    // answer, both flags are set. A missing text that is not also empty gets neither flag.
    return JVDRationalNumber(RationalNumber(0), s.isNotPresent(), s.isEmpty(), emptyNegative, !s.hasValue());
  }
  return JVDRationalNumber(RationalNumber(s.getText()), false, false, false, !s.hasValue());
}

JVDRationalNumber::JVDRationalNumber(const RationalNumber& v, bool np, bool ep, bool en, bool nv)
    : value(v), notPresent(np), emptyPositive(ep), emptyNegative(en), noValue(nv) {}

JVDRationalNumber::JVDRationalNumber(int v, bool np, bool ep, bool en, bool nv)
    : value(static_cast<std::int32_t>(v)), notPresent(np), emptyPositive(ep), emptyNegative(en), noValue(nv) {}

namespace {

bool pos(const RationalNumber& v) { return v > 0; }
bool neg(const RationalNumber& v) { return v < 0; }

struct Flags {
  bool ep;
  bool en;
};

// Whether the true product may lie above (up) or below (down) the computed one.
bool up(const RationalNumber& av, Flags a, const RationalNumber& bv, Flags b) {
  // The sign of one factor decides where the uncertainty of the other moves the product. With b =
  // 0 and only b.ep set, a = 3 gives up, a = -3 gives down, and a plain 0 gives neither. The first
  // two terms cover two uncertain factors.
  return (a.ep && b.ep) || (a.en && b.en) || (pos(bv) && a.ep) || (neg(bv) && a.en) || (pos(av) && b.ep) ||
         (neg(av) && b.en);
}

bool down(const RationalNumber& av, Flags a, const RationalNumber& bv, Flags b) {
  return (a.ep && b.en) || (a.en && b.ep) || (pos(bv) && a.en) || (neg(bv) && a.ep) || (pos(av) && b.en) ||
         (neg(av) && b.ep);
}

}  // namespace

JVDRationalNumber JVDRationalNumber::add(const JVDRationalNumber& b) const {
  if (value.isInvalid() || b.value.isInvalid()) return NOT_A_NUMBER;
  // noValue survives only when both operands lack a value: 5 + EMPTY is 5 with a value and both
  // empty flags.
  return JVDRationalNumber(value + b.value, notPresent || b.notPresent, emptyPositive || b.emptyPositive,
                           emptyNegative || b.emptyNegative, noValue && b.noValue);
}

JVDRationalNumber JVDRationalNumber::subtract(const JVDRationalNumber& b) const {
  if (value.isInvalid() || b.value.isInvalid()) return NOT_A_NUMBER;
  // A larger subtrahend makes the difference smaller, so b's flags change sides: 5 minus a 0 with
  // emptyPositive is 5 with emptyNegative.
  return JVDRationalNumber(value - b.value, notPresent || b.notPresent, emptyPositive || b.emptyNegative,
                           emptyNegative || b.emptyPositive, noValue && b.noValue);
}

JVDRationalNumber JVDRationalNumber::multiply(const JVDRationalNumber& b) const {
  if (value.isInvalid() || b.value.isInvalid()) return NOT_A_NUMBER;
  const Flags fa{emptyPositive, emptyNegative};
  const Flags fb{b.emptyPositive, b.emptyNegative};
  return JVDRationalNumber(value * b.value, notPresent || b.notPresent, up(value, fa, b.value, fb),
                           down(value, fa, b.value, fb), noValue && b.noValue);
}

JVDRationalNumber JVDRationalNumber::divide(const JVDRationalNumber& b) const {
  // EMPTY holds 0, so dividing by it ends here as well and its flags are lost.
  if (value.isInvalid() || b.value.isInvalid() || b.value == 0) return NOT_A_NUMBER;
  const RationalNumber r = b.value.reciprocal();
  // Flags of 1/b. A divisor of 4 that may be larger only lowers 1/4. One that may be smaller
  // raises it, but may also pass zero and turn the reciprocal negative, so both flags are set; a
  // negative divisor mirrors this.
  const Flags fr{b.emptyNegative || (neg(b.value) && b.emptyPositive),
                 b.emptyPositive || (pos(b.value) && b.emptyNegative)};
  const Flags fa{emptyPositive, emptyNegative};
  return JVDRationalNumber(value / b.value, notPresent || b.notPresent, up(value, fa, r, fr), down(value, fa, r, fr),
                           noValue && b.noValue);
}

JVDRationalNumber JVDRationalNumber::abs() const {
  if (value.isInvalid()) return NOT_A_NUMBER;
  // A move in either direction can enlarge the magnitude, but only one towards zero can shrink it:
  // 5 with emptyNegative gets both flags, since the true value may be 2 or -9, while 5 with
  // emptyPositive keeps that one alone.
  return JVDRationalNumber(value.abs(), notPresent, emptyPositive || emptyNegative,
                           (pos(value) && emptyNegative) || (neg(value) && emptyPositive), noValue);
}

JVDRationalNumber JVDRationalNumber::max(const JVDRationalNumber& b) const {
  if (value.isInvalid() || b.value.isInvalid()) return NOT_A_NUMBER;
  const JVDRationalNumber& chosen = value > b.value ? *this : b;
  // The true maximum can rise through either operand: max(5, EMPTY) is 5 with emptyPositive alone.
  return JVDRationalNumber(chosen.value, notPresent || b.notPresent, emptyPositive || b.emptyPositive,
                           chosen.emptyNegative, noValue && b.noValue);
}

JVDRationalNumber JVDRationalNumber::min(const JVDRationalNumber& b) const {
  if (value.isInvalid() || b.value.isInvalid()) return NOT_A_NUMBER;
  const JVDRationalNumber& chosen = value < b.value ? *this : b;
  // Mirror of max(): min(-5, EMPTY) is -5 with emptyNegative alone.
  return JVDRationalNumber(chosen.value, notPresent || b.notPresent, chosen.emptyPositive,
                           emptyNegative || b.emptyNegative, noValue && b.noValue);
}

JVDRationalNumber JVDRationalNumber::rounded(int decimals, int mode) const {
  // Runs ahead of the invalid test, so negative decimals throw even for an invalid number.
  const RationalNumber r = value.runde(decimals, mode);  // throws for negative decimals
  if (value.isInvalid()) return NOT_A_NUMBER;
  // EMPTY rounds to a 0 that has a value but still carries both empty flags.
  return JVDRationalNumber(r, notPresent, emptyPositive, emptyNegative, false);
}

JVDRationalNumber JVDRationalNumber::round(int decimals) const { return rounded(decimals, 0); }

JVDRationalNumber JVDRationalNumber::roundUp(int decimals) const { return rounded(decimals, 1); }

JVDRationalNumber JVDRationalNumber::roundDown(int decimals) const { return rounded(decimals, 2); }

}  // namespace pellorrules_49_0
