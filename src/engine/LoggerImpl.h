#pragma once
// The runtime's own log for checks without a caller behind it: it writes nothing.
#include <string>

#include "engine/iface/Interfaces.h"

namespace pellorrules_49_0 {

// A log that writes nothing and wants no level.
class LoggerImpl : public ILogger {
 public:
  ~LoggerImpl() override = default;
  void debug(const std::string&) override {}
  void info(const std::string&) override {}
  void trace(const std::string&) override {}
  void warn(const std::string&) override {}
  void error(const std::string&) override {}
  void fatal(const std::string&) override {}
  bool isDebugEnabled() override { return false; }
  bool isInfoEnabled() override { return false; }
  bool isTraceEnabled() override { return false; }
  bool isWarnEnabled() override { return false; }
  bool isErrorEnabled() override { return false; }
  bool isFatalEnabled() override { return false; }
};

}  // namespace pellorrules_49_0
