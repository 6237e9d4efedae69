// The exception that ends a print; its type information lives here with its destructor, the
// class's key function.
#include "print/iface/PrintException.h"

namespace vemo::print2::iface {

AbortPrintException::AbortPrintException(const std::string& message, const std::string& sourceFile, int line)
    : PrintException(message, sourceFile, line) {}

AbortPrintException::AbortPrintException(const AbortPrintException& other) = default;

AbortPrintException::~AbortPrintException() = default;

}  // namespace vemo::print2::iface
