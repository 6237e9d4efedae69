#pragma once
// Wraps the caller's log for the length of one check: forwards the text outputs and level
// queries, adds rule-trace lines and times the check, the formal check and each rule call in
// microseconds. Rule-trace and timing lines are written only when trace is enabled.
#include <cstdint>
#include <string>

#include "engine/iface/Interfaces.h"

namespace pellorrules_49_0 {

class ValidationLogger {
 public:
  // A steady-clock reading in nanoseconds; 0 when no timing is wanted.
  using TimeStamp = std::int64_t;

  explicit ValidationLogger(ILogger& inner) : innerLogger(&inner) {}
  virtual ~ValidationLogger() = default;

  virtual void ruleNotEvaluated(const std::string& ruleName, const std::string& reason);
  virtual void ruleFires(const std::string& ruleName, const IIdentifier& occurrence, IDaten& daten);
  virtual void ruleChecked(const std::string& ruleName);
  virtual void info(const std::string& text);
  virtual void trace(const std::string& text);
  virtual void debug(const std::string& text);
  virtual void error(const std::string& text);
  virtual void fatal(const std::string& text);
  virtual void warn(const std::string& text);
  virtual bool isDebugEnabled();
  virtual bool isTraceEnabled();
  virtual bool isInfoEnabled();
  virtual bool isWarnEnabled();
  virtual bool isErrorEnabled();
  virtual bool isFatalEnabled();
  virtual TimeStamp startTimer();
  // "<text>: <microseconds> microsec"
  virtual void logElapsed(const std::string& text, const TimeStamp& start);
  // "<name>(<count>): <microseconds> microsec"; a count of 1 writes no parentheses.
  virtual void logElapsedWithCount(const std::string& ruleName, int count, const TimeStamp& start);

  ILogger& getLogger() { return *innerLogger; }

  // The steady clock in nanoseconds (the platform's high-resolution counter).
  static TimeStamp nowNanos();

 private:
  int32_t elapsedMicros(const TimeStamp& start) const;

  ILogger* innerLogger;
};

}  // namespace pellorrules_49_0
