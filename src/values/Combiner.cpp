/*
 * Folds values into one result and records the empty occurrences next to it, as flags rather than
 * as values. add and markEmpty may come in any order; result only reads the state they left. The
 * number combiners share one add and differ in combine, emptyRaises and emptyLowers, while the
 * first-value combiners for dates and texts keep their own state.
 */
#include "values/Combiner.h"

#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

namespace NumberCombiner {

void NumberCombiner::add(const JVDRationalNumber& value, const IFormatDefinition* format, bool checkEmpty) {
  // A zero that stands for a missing or empty occurrence is marked, not combined.
  if (checkEmpty && value.getRationalNumber() == JVDRationalNumber::EMPTY.getRationalNumber() &&
      (value.isNotPresent() || value.isEmptyPositive() || value.isEmptyNegative())) {
    markEmpty(format);
    return;
  }
  // combine reads noValueYet to take the first value as it is, so the flag may only be cleared
  // afterwards.
  accumulated = combine(value);
  noValueYet = false;
}

void NumberCombiner::markEmpty(const IFormatDefinition* format) {
  // Set before the call below, because the first-value combiner's emptyLowers reads emptySeen.
  emptySeen = true;
  emptyBelow = emptyBelow || emptyLowers(format);
}

JVDRationalNumber NumberCombiner::result(bool iterationOption) const {
  const RationalNumber& v = accumulated.getRationalNumber();
  if (iterationOption) return JVDRationalNumber(v, false, true, true, false);
  if (!emptySeen) return accumulated;
  // A maximum over 3, 7 and an empty occurrence gives 7 that may be higher but not lower; with no
  // value at all, both directions stay open.
  return JVDRationalNumber(v, false, noValueYet || emptyRaises(), emptyBelow || noValueYet, false);
}

JVDRationalNumber FirstValueCombinerNumber::combine(const JVDRationalNumber& value) const {
  return noValueYet ? value : accumulated;
}

bool FirstValueCombinerNumber::emptyRaises() const { return noValueYet && emptySeen; }

bool FirstValueCombinerNumber::emptyLowers(const IFormatDefinition*) const { return noValueYet && emptySeen; }

JVDRationalNumber MaxWertCombiner::combine(const JVDRationalNumber& value) const {
  return noValueYet ? value : accumulated.max(value);
}

JVDRationalNumber MinWertCombiner::combine(const JVDRationalNumber& value) const {
  return noValueYet ? value : accumulated.min(value);
}

JVDRationalNumber SummeCombiner::combine(const JVDRationalNumber& value) const { return accumulated.add(value); }

bool SummeCombiner::emptyLowers(const IFormatDefinition* format) const {
  // When the format gives no answer about the sign, the sum counts as possibly lower.
  return nurMinusVorzeichen(format).value_or(true);
}

}  // namespace NumberCombiner

namespace DateCombiner {

JVDDate DateCombiner::result(bool iterationOption) const {
  if (iterationOption || emptySeen) return accumulated.asEmpty();
  return accumulated;
}

void DateCombiner::add(const JVDDate& value, const IFormatDefinition*, bool) { accumulated = combine(value); }

void DateCombiner::markEmpty(const IFormatDefinition*) { emptySeen = true; }

}  // namespace DateCombiner

void FirstValueCombinerDate::add(const JVDDate& value, const IFormatDefinition*, bool) {
  // Once a date is kept, later occurrences change neither it nor the two flags set here.
  if (!first.is_not_a_date_time()) return;
  if (value.isEmpty()) emptySeen = true;
  if (value.isNotPresent()) notPresentSeen = true;
  if (value.hasValue()) first = value.getTime();
}

void FirstValueCombinerDate::markEmpty(const IFormatDefinition*) { markedEmpty = true; }

JVDDate FirstValueCombinerDate::result(bool iterationOption) const {
  if (notPresentSeen) return JVDDate::NOT_PRESENT;
  return JVDDate(first, emptySeen || iterationOption || (first.is_not_a_date_time() && markedEmpty), false);
}

void FirstValueCombinerString::add(const JVDString& v, const IFormatDefinition*, bool) {
  // An empty text does not use up the first place.
  if (noValueYet && !v.getText().empty()) {
    value = v;
    noValueYet = false;
  }
}

void FirstValueCombinerString::markEmpty(const IFormatDefinition*) {}

JVDString FirstValueCombinerString::result(bool) const { return value; }

}  // namespace pellorrules_49_0
