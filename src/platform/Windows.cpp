/*
 * Recasts the clock's microseconds as a two-word file time, passes on the performance counter and
 * its frequency, and keeps one error number per thread. Calls given a null pointer write nothing
 * and leave that error number as it was.
 */
#include "platform/Windows.h"

#include "platform/Clock.h"

namespace {
// 1601-01-01 to 1970-01-01 in 100-ns intervals.
constexpr std::int64_t kFileTimeEpochOffset = 116444736000000000LL;

thread_local DWORD tLastError = 0;
}  // namespace

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

void GetSystemTimeAsFileTime(FILETIME* out) {
  if (out == nullptr) return;
  // A microsecond is ten 100-ns intervals; the offset is added before the split into words, so
  // 1970-01-01 itself gives 116444736000000000.
  const auto ticks = static_cast<std::uint64_t>(platform::utcNowMicros() * 10 + kFileTimeEpochOffset);
  out->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  out->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* out) {
  if (out == nullptr) return 0;
  out->QuadPart = platform::performanceCounter();
  return 1;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* out) {
  if (out == nullptr) return 0;
  out->QuadPart = platform::performanceFrequency();
  return 1;
}
