#pragma once
// The process-wide registry of the VAT number validators by country prefix.
#include <map>
#include <memory>
#include <string>

#include "formats/verifiers/UStIdNrValidator.h"

namespace pellorrules_49_0 {

class VatIdValidatorRegistry {
 public:
  static const VatIdValidatorRegistry& instance();

  // The validator of the prefix (exact, case-sensitive), or null.
  const IUstIdNrValidator* getValidator(const std::string& prefix) const;
  // The German validator that allows a leading zero (not in the map).
  const IUstIdNrValidator* getDeutschlandValidatorMitNull() const { return deutschlandMitNull_.get(); }

  VatIdValidatorRegistry(const VatIdValidatorRegistry&) = delete;
  VatIdValidatorRegistry& operator=(const VatIdValidatorRegistry&) = delete;

 private:
  VatIdValidatorRegistry();

  std::map<std::string, std::unique_ptr<IUstIdNrValidator>> validatoren_;
  std::unique_ptr<IUstIdNrValidator> deutschlandMitNull_;
};

}  // namespace pellorrules_49_0
