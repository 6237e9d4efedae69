#pragma once
// The stand-in host's log: keeps every line at or above its threshold and, when given a
// stream, also writes it there as "LEVEL text".
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/iface/Interfaces.h"

namespace tesk::host {

enum class LogStufe { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5, Aus = 6 };

// "TRACE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL".
const char* logStufeText(LogStufe stufe);

class HostLogger final : public pellorrules_49_0::ILogger {
 public:
  // With LogStufe::Aus nothing is enabled and nothing is kept.
  explicit HostLogger(LogStufe schwelle = LogStufe::Aus, std::ostream* ausgabe = nullptr)
      : schwelle_(schwelle), ausgabe_(ausgabe) {}

  void debug(const std::string& text) override { schreibe(LogStufe::Debug, text); }
  void info(const std::string& text) override { schreibe(LogStufe::Info, text); }
  void trace(const std::string& text) override { schreibe(LogStufe::Trace, text); }
  void warn(const std::string& text) override { schreibe(LogStufe::Warn, text); }
  void error(const std::string& text) override { schreibe(LogStufe::Error, text); }
  void fatal(const std::string& text) override { schreibe(LogStufe::Fatal, text); }
  bool isDebugEnabled() override { return aktiv(LogStufe::Debug); }
  bool isInfoEnabled() override { return aktiv(LogStufe::Info); }
  bool isTraceEnabled() override { return aktiv(LogStufe::Trace); }
  bool isWarnEnabled() override { return aktiv(LogStufe::Warn); }
  bool isErrorEnabled() override { return aktiv(LogStufe::Error); }
  bool isFatalEnabled() override { return aktiv(LogStufe::Fatal); }

  const std::vector<std::pair<LogStufe, std::string>>& zeilen() const { return zeilen_; }

 private:
  bool aktiv(LogStufe stufe) const { return schwelle_ != LogStufe::Aus && stufe >= schwelle_; }
  void schreibe(LogStufe stufe, const std::string& text);

  LogStufe schwelle_;
  std::ostream* ausgabe_;
  std::vector<std::pair<LogStufe, std::string>> zeilen_;
};

}  // namespace tesk::host
