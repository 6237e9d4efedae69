/*
 * Checks that a pinned clock governs both the library's own time query and the Windows system
 * time, that civil dates become microseconds since 1970, and that the performance counter does not
 * run backwards.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Windows.h"

TEST(Clock, FixedInstantIsReturnedUntilCleared) {
  const auto t = platform::utcMicrosFromCivil(2024, 3, 31, 0, 59, 59);
  {
    platform::ScopedFixedClock fixed(t);
    EXPECT_EQ(platform::utcNowMicros(), t);
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    const std::uint64_t ticks = (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
    // FILETIME counts 100 ns ticks from 1601, so the microseconds are multiplied by 10 and moved
    // by the distance to 1970.
    EXPECT_EQ(ticks, static_cast<std::uint64_t>(t) * 10 + 116444736000000000ULL);
  }
  EXPECT_GT(platform::utcNowMicros(), t);
}

TEST(Clock, CivilConversion) {
  EXPECT_EQ(platform::utcMicrosFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(platform::utcMicrosFromCivil(2000, 3, 1) / 1000000, 951868800);
  EXPECT_EQ(platform::utcMicrosFromCivil(1969, 12, 31, 23, 59, 59), -1000000);
}

TEST(Clock, PerformanceCounterIsMonotonic) {
  LARGE_INTEGER a{}, b{}, f{};
  ASSERT_TRUE(QueryPerformanceCounter(&a));
  ASSERT_TRUE(QueryPerformanceCounter(&b));
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  EXPECT_LE(a.QuadPart, b.QuadPart);
  EXPECT_GT(f.QuadPart, 0);
}
