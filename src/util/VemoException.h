#pragma once
// The module's exception that pairs a German message text with a nine-digit error number.
#include <exception>
#include <string>

namespace vemo::exception {

class VemoException : public std::exception {
 public:
  static constexpr int kDefaultCode = 610001001;

  explicit VemoException(const std::string& message);
  explicit VemoException(const char* message);  // null reads as the empty text
  VemoException(int code, const std::string& message);
  VemoException(int code, const char* message);
  VemoException(const VemoException&) = default;
  VemoException& operator=(const VemoException&) = default;
  ~VemoException() override = default;

  const char* what() const noexcept override;
  int getCode() const { return code; }
  const std::string& getMessage() const { return message; }

 private:
  int code;
  std::string message;
};

}  // namespace vemo::exception
