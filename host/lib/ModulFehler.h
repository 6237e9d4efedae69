#pragma once
#include <stdexcept>

namespace tesk::host {

// Why the module could not be used; what() is a one-line English message.
class ModulFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tesk::host
