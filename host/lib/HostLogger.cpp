#include "HostLogger.h"

namespace tesk::host {

const char* logStufeText(LogStufe stufe) {
  switch (stufe) {
    case LogStufe::Trace:
      return "TRACE";
    case LogStufe::Debug:
      return "DEBUG";
    case LogStufe::Info:
      return "INFO";
    case LogStufe::Warn:
      return "WARN";
    case LogStufe::Error:
      return "ERROR";
    case LogStufe::Fatal:
      return "FATAL";
    case LogStufe::Aus:
      break;
  }
  return "";
}

void HostLogger::schreibe(LogStufe stufe, const std::string& text) {
  // A caller that writes without asking first still gets nothing below the threshold.
  if (!aktiv(stufe)) return;
  zeilen_.emplace_back(stufe, text);
  if (ausgabe_ != nullptr) *ausgabe_ << logStufeText(stufe) << ' ' << text << '\n';
}

}  // namespace tesk::host
