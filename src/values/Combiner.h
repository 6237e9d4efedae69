#pragma once
// Combiners fold the values an aggregate reads from the occurrences of a group into one result
// and keep track of the occurrences that were empty or missing, so that the result's empty flags
// tell in which direction the missing values could have moved it.
//
// A combiner is built on the stack by the aggregate operation and handed to the aggregate worker
// by its concrete type; the worker is a template, so no combiner is ever sliced.
#include <cstddef>
#include <cstdint>
#include <set>

#include "values/JVDDate.h"
#include "values/JVDRationalNumber.h"
#include "values/JVDString.h"

namespace pellorrules_49_0 {

class IFormatDefinition;

template <class In, class Out>
class Combiner {
 public:
  using InputType = In;
  using ResultType = Out;

  virtual ~Combiner() = default;
  // The not-present value of the result type.
  virtual Out neutralResult() const = 0;
  virtual Out result(bool iterationOption) const = 0;
  virtual void add(const In& value, const IFormatDefinition* format, bool checkEmpty) = 0;
  // An occurrence was empty or missing.
  virtual void markEmpty(const IFormatDefinition* format) = 0;

 protected:
  Combiner() = default;
  Combiner(const Combiner&) = default;
  Combiner& operator=(const Combiner&) = default;
};

namespace NumberCombiner {

class NumberCombiner : public Combiner<JVDRationalNumber, JVDRationalNumber> {
 public:
  JVDRationalNumber neutralResult() const override { return JVDRationalNumber::NOT_PRESENT; }
  JVDRationalNumber result(bool iterationOption) const override;
  void add(const JVDRationalNumber& value, const IFormatDefinition* format, bool checkEmpty) override;
  void markEmpty(const IFormatDefinition* format) override;
  // Whether markEmpty still looks at the format: once an empty occurrence may lie below the
  // result, the later ones change nothing of that.
  bool emptyLooksAtFormat() const { return !emptyBelow; }

  virtual JVDRationalNumber combine(const JVDRationalNumber& value) const = 0;
  // An empty occurrence may lie above the result.
  virtual bool emptyRaises() const = 0;
  // An empty occurrence of a field with this format may lie below the result.
  virtual bool emptyLowers(const IFormatDefinition* format) const = 0;

 protected:
  NumberCombiner() = default;
  NumberCombiner(const NumberCombiner&) = default;
  NumberCombiner& operator=(const NumberCombiner&) = default;

  bool emptySeen = false;
  bool emptyBelow = false;
  bool noValueYet = true;
  JVDRationalNumber accumulated{RationalNumber(0), false, false, false, false};
};

// The first value combined wins.
class FirstValueCombinerNumber : public NumberCombiner {
 public:
  JVDRationalNumber combine(const JVDRationalNumber& value) const override;
  bool emptyRaises() const override;
  bool emptyLowers(const IFormatDefinition* format) const override;
};

class MaxWertCombiner : public NumberCombiner {
 public:
  JVDRationalNumber combine(const JVDRationalNumber& value) const override;
  bool emptyRaises() const override { return true; }
  bool emptyLowers(const IFormatDefinition*) const override { return false; }
};

class MinWertCombiner : public NumberCombiner {
 public:
  JVDRationalNumber combine(const JVDRationalNumber& value) const override;
  bool emptyRaises() const override { return false; }
  bool emptyLowers(const IFormatDefinition*) const override { return true; }
};

class SummeCombiner : public NumberCombiner {
 public:
  JVDRationalNumber combine(const JVDRationalNumber& value) const override;
  bool emptyRaises() const override { return true; }
  // An empty summand lowers the sum only when the field admits a sign (or is no number field).
  bool emptyLowers(const IFormatDefinition* format) const override;
};

}  // namespace NumberCombiner

namespace DateCombiner {

class DateCombiner : public Combiner<JVDDate, JVDDate> {
 public:
  JVDDate neutralResult() const override { return JVDDate::NOT_PRESENT; }
  JVDDate result(bool iterationOption) const override;
  void add(const JVDDate& value, const IFormatDefinition* format, bool checkEmpty) override;
  void markEmpty(const IFormatDefinition* format) override;

  virtual JVDDate combine(const JVDDate& value) const = 0;

 protected:
  DateCombiner() = default;
  DateCombiner(const DateCombiner&) = default;
  DateCombiner& operator=(const DateCombiner&) = default;

  JVDDate accumulated{JVDDate::NO_DATE};
  bool emptySeen = false;
};

class MaxValueCombiner : public DateCombiner {
 public:
  JVDDate combine(const JVDDate& value) const override { return accumulated.max(value); }
};

class MinValueCombiner : public DateCombiner {
 public:
  JVDDate combine(const JVDDate& value) const override { return accumulated.min(value); }
};

}  // namespace DateCombiner

class FirstValueCombinerDate : public Combiner<JVDDate, JVDDate> {
 public:
  JVDDate neutralResult() const override { return JVDDate::NOT_PRESENT; }
  JVDDate result(bool iterationOption) const override;
  void add(const JVDDate& value, const IFormatDefinition* format, bool checkEmpty) override;
  void markEmpty(const IFormatDefinition* format) override;

 private:
  boost::posix_time::ptime first{boost::date_time::not_a_date_time};
  bool emptySeen = false;
  bool notPresentSeen = false;
  bool markedEmpty = false;
};

class FirstValueCombinerString : public Combiner<JVDString, JVDString> {
 public:
  JVDString neutralResult() const override { return JVDString::NOT_PRESENT; }
  JVDString result(bool iterationOption) const override;
  void add(const JVDString& value, const IFormatDefinition* format, bool checkEmpty) override;
  void markEmpty(const IFormatDefinition* format) override;

 private:
  JVDString value{JVDString::EMPTY};
  bool noValueYet = true;
};

// The ordering of the value sets of NumberOfDifferentValuesCombiner: dates by their own
// ordering, numbers by value (invalid ones last), texts by text.
template <class T>
struct DifferentValuesOrder {
  bool operator()(const T& a, const T& b) const { return a < b; }
};
template <>
struct DifferentValuesOrder<JVDRationalNumber> : NumberSetOrder {};

// Counts the different values with a value; everything else counts as an empty occurrence.
template <class T>
class NumberOfDifferentValuesCombiner : public Combiner<T, JVDRationalNumber> {
 public:
  JVDRationalNumber neutralResult() const override { return JVDRationalNumber::NOT_PRESENT; }

  JVDRationalNumber result(bool iterationOption) const override {
    bool anyNotPresent = false;
    bool anyEmpty = false;
    for (const T& v : values) {
      anyNotPresent = anyNotPresent || v.isNotPresent();
      anyEmpty = anyEmpty || v.isEmpty();
    }
    return JVDRationalNumber(RationalNumber(static_cast<std::int64_t>(values.size())), anyNotPresent,
                             iterationOption || emptySeen || anyEmpty, iterationOption || anyEmpty, false);
  }

  void add(const T& value, const IFormatDefinition*, bool) override {
    if (value.hasValue())
      values.insert(value);
    else
      emptySeen = true;
  }

  void markEmpty(const IFormatDefinition*) override { emptySeen = true; }

 private:
  std::set<T, DifferentValuesOrder<T>> values;
  bool emptySeen = false;
};

}  // namespace pellorrules_49_0
