#!/usr/bin/env bash
# The concurrency tests under ThreadSanitizer: a clang build (in build-tsan/) of the test
# binaries that hold a concurrency test, and of what they load (the module), each run with
# --gtest_filter='*Concurrency*'. A concurrency test is a gtest suite whose name ends in
# "Concurrency", anywhere in tests/<layer>/: nothing else joins it to this job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# The layers whose tests define a suite ...Concurrency.
layers=$(grep -lE '^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*[A-Za-z0-9_]*Concurrency\s*,' tests/*/*.cpp |
  cut -d/ -f2 | sort -u)
if [ -z "$layers" ]; then
  echo "no concurrency tests"
  exit 0
fi
targets=()
for layer in $layers; do targets+=("test_$layer"); done

build=build-tsan
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTESK_TSAN=ON -DTESK_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "${TESK_JOBS:-$(nproc)}"

export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=1 second_deadlock_stack=1"
for target in "${targets[@]}"; do
  echo "$target --gtest_filter='*Concurrency*'"
  "$build/tests/$target" --gtest_filter='*Concurrency*' --gtest_brief=1
done
