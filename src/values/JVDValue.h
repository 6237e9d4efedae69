#pragma once
// Base of the runtime values of the rules. A missing value is never a null pointer: an occurrence
// that cannot exist, one without a value and a usable value are all value objects, told apart by
// these predicates.
namespace pellorrules_49_0 {

class JVDValue {
 public:
  virtual ~JVDValue() = default;
  // The occurrence cannot exist (the field is unknown to the data or a parent is missing).
  virtual bool isNotPresent() const = 0;
  // The occurrence exists but its value is empty or missing.
  virtual bool isEmpty() const = 0;
  // The value can be used.
  virtual bool hasValue() const = 0;

 protected:
  JVDValue() = default;
  JVDValue(const JVDValue&) = default;
  JVDValue& operator=(const JVDValue&) = default;
};

}  // namespace pellorrules_49_0
