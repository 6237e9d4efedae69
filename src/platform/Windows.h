#pragma once
// The Windows calls the module makes, with their Windows meaning, over POSIX.
// Names and types follow the Windows API so that calling code reads as it would there.
#include <cstdint>

using DWORD = std::uint32_t;
using BOOL = int;
using LONGLONG = std::int64_t;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    std::int32_t HighPart;
  } u;
  LONGLONG QuadPart;
};

// 100-nanosecond intervals since 1601-01-01 UTC, from the settable clock.
void GetSystemTimeAsFileTime(FILETIME* out);
BOOL QueryPerformanceCounter(LARGE_INTEGER* out);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* out);
