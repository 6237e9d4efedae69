#pragma once
// The print library's exceptions.
//
// Contract of the stand-in:
// - what() and getMessage() give the message; getExceptionStack() gives "source:line: message".
// - AbortPrintException ends a print; its code is the module's. The engine catches the print
//   library's exceptions as PrintException.
#include <exception>
#include <string>

#include "platform/Visibility.h"
#include "print/iface/PrintNamespace.h"

namespace vemo::print2::iface {

class TESK_IFACE PrintException : public std::exception {
 public:
  // Host.
  PrintException(const std::string& message, const std::string& sourceFile, int line);
  PrintException(const PrintException& other)
      : std::exception(other), message_(other.message_), sourceFile_(other.sourceFile_), line_(other.line_) {}
  PrintException& operator=(const PrintException&) = default;
  ~PrintException() override {}
  // Host; key function.
  const char* what() const noexcept override;
  virtual const std::string& getMessage() const;
  virtual std::string getExceptionStack() const;

 protected:
  // Host.
  void initMessage(const std::string& message);

 private:
  std::string message_;
  std::string sourceFile_;
  int line_;
};

class TESK_IFACE AbortPrintException : public PrintException {
 public:
  AbortPrintException(const std::string& message, const std::string& sourceFile, int line);
  AbortPrintException(const AbortPrintException& other);
  ~AbortPrintException() override;
};

}  // namespace vemo::print2::iface
