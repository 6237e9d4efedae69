#pragma once
// The message of the std::runtime_error a call throws, or "(nothing)".

#include <functional>
#include <stdexcept>
#include <string>

namespace test_common {

inline std::string thrown(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(nothing)";
}

}  // namespace test_common
