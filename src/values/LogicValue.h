#pragma once
// The three-valued result of every test of a rule. A rule records its finding unless its
// condition is LogicValue::False, so both True and TrueEmpty make it fire.
#include <cstdint>

namespace pellorrules_49_0 {

class LogicValue {
 public:
  static const LogicValue True;       // 0: the test holds
  static const LogicValue TrueEmpty;  // 1: the test holds, but only by empty or absent values
  static const LogicValue False;      // 2: the test does not hold

  constexpr LogicValue(std::int32_t v) : value(v) {}
  constexpr operator std::int32_t() const { return value; }

 private:
  std::int32_t value;
};

inline constexpr LogicValue LogicValue::True{0};
inline constexpr LogicValue LogicValue::TrueEmpty{1};
inline constexpr LogicValue LogicValue::False{2};

}  // namespace pellorrules_49_0
