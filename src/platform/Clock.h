#pragma once
// The one source of the current instant. Every "now" of the module, local or UTC, derives
// from utcNowMicros(); tests fix it with setFixedUtcMicros() or ScopedFixedClock.
#include <cstdint>

namespace platform {

// Microseconds since 1970-01-01T00:00:00 UTC.
std::int64_t utcNowMicros();

void setFixedUtcMicros(std::int64_t microsSinceEpoch);
void clearFixedUtc();

// Builds the instant of a UTC calendar date and time (proleptic Gregorian calendar).
std::int64_t utcMicrosFromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                int second = 0, int microsecond = 0);

class ScopedFixedClock {
 public:
  explicit ScopedFixedClock(std::int64_t microsSinceEpoch) { setFixedUtcMicros(microsSinceEpoch); }
  ~ScopedFixedClock() { clearFixedUtc(); }
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
};

// Monotonic high-resolution counter and its ticks per second.
std::int64_t performanceCounter();
std::int64_t performanceFrequency();

}  // namespace platform
