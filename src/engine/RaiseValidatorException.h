#pragma once
// Throws a ValidatorException whose three texts are the declaration's application name,
// application version and data type, as the metadata queries answer them.

#include <string>

namespace pellorrules_49_0 {

class IMetaDataValidierung;

[[noreturn]] void raiseValidatorException(const std::string& message, IMetaDataValidierung& metadata);

} // namespace pellorrules_49_0
