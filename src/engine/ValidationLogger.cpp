/*
 * Passes one check's log output through to the caller's logger and measures elapsed time. A caller
 * takes a stamp from startTimer and later hands it to logElapsed or logElapsedWithCount, which
 * read the clock again and write the difference. The wrapped logger is the only state, so stamps
 * live with the caller and measurements can nest. Each timing or rule line asks for the trace
 * level anew.
 */
#include "engine/ValidationLogger.h"

#include "platform/Clock.h"
#include "util/Conversion.h"

namespace pellorrules_49_0 {

ValidationLogger::TimeStamp ValidationLogger::nowNanos() {
  const std::int64_t ticks = platform::performanceCounter();
  const std::int64_t freq = platform::performanceFrequency();
  // Nanosecond ticks need no scaling, and a frequency of 0 would divide by zero below. With
  // 10000000 ticks per second, 25000003 ticks give 2000000000 + 500000300 = 2500000300.
  if (freq == 1000000000 || freq <= 0) return ticks;
  // Scale without overflowing: whole seconds and the remainder separately.
  return (ticks / freq) * 1000000000 + (ticks % freq) * 1000000000 / freq;
}

// The trace level decides whether the line appears, although it is written through info.
void ValidationLogger::ruleNotEvaluated(const std::string& ruleName, const std::string& reason) {
  if (!innerLogger->isTraceEnabled()) return;
  innerLogger->info("Regel <" + ruleName + "> wird nicht ausgewertet. " + reason);
}

void ValidationLogger::ruleFires(const std::string& ruleName, const IIdentifier& occurrence, IDaten& daten) {
  // Returning first also spares the path lookup in the run data.
  if (!innerLogger->isTraceEnabled()) return;
  innerLogger->info("Regel '" + ruleName + "' feuert fuer '" + daten.getPfad(occurrence) + "'");
}

void ValidationLogger::ruleChecked(const std::string& ruleName) {
  if (!innerLogger->isTraceEnabled()) return;
  innerLogger->trace("Regel '" + ruleName + "' wird geprueft.");
}

void ValidationLogger::info(const std::string& text) { innerLogger->info(text); }
void ValidationLogger::trace(const std::string& text) { innerLogger->trace(text); }
void ValidationLogger::debug(const std::string& text) { innerLogger->debug(text); }
void ValidationLogger::error(const std::string& text) { innerLogger->error(text); }
void ValidationLogger::fatal(const std::string& text) { innerLogger->fatal(text); }
void ValidationLogger::warn(const std::string& text) { innerLogger->warn(text); }
bool ValidationLogger::isDebugEnabled() { return innerLogger->isDebugEnabled(); }
bool ValidationLogger::isTraceEnabled() { return innerLogger->isTraceEnabled(); }
bool ValidationLogger::isInfoEnabled() { return innerLogger->isInfoEnabled(); }
bool ValidationLogger::isWarnEnabled() { return innerLogger->isWarnEnabled(); }
bool ValidationLogger::isErrorEnabled() { return innerLogger->isErrorEnabled(); }
bool ValidationLogger::isFatalEnabled() { return innerLogger->isFatalEnabled(); }

ValidationLogger::TimeStamp ValidationLogger::startTimer() {
  // The 0 is never measured as long as trace stays off until the matching logElapsed call.
  if (!innerLogger->isTraceEnabled()) return 0;
  return nowNanos();
}

int32_t ValidationLogger::elapsedMicros(const TimeStamp& start) const {
  // Unsigned arithmetic: a bogus start stamp must not overflow; the line carries the low 32 bits.
  const std::uint64_t diff = static_cast<std::uint64_t>(nowNanos()) - static_cast<std::uint64_t>(start);
  // Back to signed before dividing, so a start 5000 ns ahead of the clock gives -5. Fractions are
  // dropped: 2999 ns count as 2.
  const std::int64_t micros = static_cast<std::int64_t>(diff) / 1000;
  return static_cast<int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(micros)));
}

void ValidationLogger::logElapsed(const std::string& text, const TimeStamp& start) {
  if (!innerLogger->isTraceEnabled()) return;
  innerLogger->trace(text + ": " + vemo::util::toString(elapsedMicros(start)) + " microsec");
}

void ValidationLogger::logElapsedWithCount(const std::string& ruleName, int count, const TimeStamp& start) {
  if (!innerLogger->isTraceEnabled()) return;
  std::string line = ruleName;
  // A count of 0 is written too, as "(0)".
  if (count != 1) line += "(" + vemo::util::toString(count) + ")";
  innerLogger->trace(line + ": " + vemo::util::toString(elapsedMicros(start)) + " microsec");
}

}  // namespace pellorrules_49_0
