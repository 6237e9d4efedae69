#pragma once
// The runtime's own exceptions. Besides their message they carry three descriptive texts of the
// declaration they concern (for a ValidatorException: application, application version, data type).
#include <stdexcept>
#include <string>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE PellorRulesException : public std::runtime_error {
 public:
  PellorRulesException(const std::string& erster, const std::string& zweiter, const std::string& dritter,
                       const std::string& message)
      : std::runtime_error(message), erster_(erster), zweiter_(zweiter), dritter_(dritter) {}
  PellorRulesException(const PellorRulesException&) = default;
  PellorRulesException& operator=(const PellorRulesException&) = default;
  ~PellorRulesException() override = default;

  // A copy of the what() text.
  virtual std::string getMessage() const { return what(); }

  const std::string& getErster() const { return erster_; }
  const std::string& getZweiter() const { return zweiter_; }
  const std::string& getDritter() const { return dritter_; }

 private:
  std::string erster_;
  std::string zweiter_;
  std::string dritter_;
};

// Thrown by the payload reader.
class TESK_IFACE XMLException : public PellorRulesException {
 public:
  using PellorRulesException::PellorRulesException;
  XMLException(const XMLException&) = default;
};

// Raised by the rule context for application conditions.
class TESK_IFACE ValidatorException : public PellorRulesException {
 public:
  using PellorRulesException::PellorRulesException;
  ValidatorException(const ValidatorException&) = default;
};

}  // namespace pellorrules_49_0
