/*
 * Supplies the current time in microseconds, either from the system clock or from one process-wide
 * fixed value that replaces it while set. Calendar dates become instants through a day count, and
 * a separate monotonic counter ignores the fixed value.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>

namespace platform {
namespace {
// Marks "no fixed time", so this one value can't serve as an instant.
constexpr std::int64_t kNotFixed = std::numeric_limits<std::int64_t>::min();
std::atomic<std::int64_t> fixedUtc{kNotFixed};

// Days from 1970-01-01 to a civil date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1, where plain division would give 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

std::int64_t utcNowMicros() {
  const std::int64_t fixed = fixedUtc.load(std::memory_order_acquire);
  if (fixed != kNotFixed) return fixed;
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void setFixedUtcMicros(std::int64_t microsSinceEpoch) {
  // The marker value itself is moved up by one, so the clock still counts as fixed.
  fixedUtc.store(microsSinceEpoch == kNotFixed ? kNotFixed + 1 : microsSinceEpoch,
                 std::memory_order_release);
}

void clearFixedUtc() { fixedUtc.store(kNotFixed, std::memory_order_release); }

std::int64_t utcMicrosFromCivil(int year, int month, int day, int hour, int minute, int second,
                                int microsecond) {
  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return ((days * 86400 + hour * 3600 + minute * 60 + second) * 1000000) + microsecond;
}

std::int64_t performanceCounter() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t performanceFrequency() { return 1000000000; }

}  // namespace platform
