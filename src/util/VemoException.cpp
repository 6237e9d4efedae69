/*
 * Keeps the error number beside an owned copy of the message, so the pointer from what() does not
 * depend on the caller's buffer.
 */
#include "util/VemoException.h"

namespace vemo::exception {

VemoException::VemoException(const std::string& message) : code(kDefaultCode), message(message) {}

// Constructing a std::string from a null pointer is undefined, hence the test.
VemoException::VemoException(const char* message)
    : code(kDefaultCode), message(message == nullptr ? "" : message) {}

VemoException::VemoException(int code, const std::string& message) : code(code), message(message) {}

VemoException::VemoException(int code, const char* message)
    : code(code), message(message == nullptr ? "" : message) {}

const char* VemoException::what() const noexcept { return message.c_str(); }

}  // namespace vemo::exception
