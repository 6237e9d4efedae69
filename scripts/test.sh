#!/usr/bin/env bash
# Set-up, build and the whole test suite. With TESK_SANITIZE=1 the same suite is built and run
# under AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan/). TESK_JOBS sets the number
# of parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

if [ "${TESK_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  flags=(-DTESK_SANITIZE=ON -DTESK_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build=build
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

jobs=${TESK_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure
