#!/usr/bin/env bash
# Sets up, builds the module and the command tesk, and checks the two sample payloads of
# examples/: a valid declaration (exit status 0) and one with findings (exit status 1).
# The findings are printed one per line: kind, message id, rule path, field, text.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tesk -j "$(nproc)" >/dev/null

status_ok=0
for example in examples/tesk-2024-gueltig.xml examples/tesk-2024-mit-befunden.xml; do
  echo "\$ build/host/tesk/tesk validate $example"
  set +e
  build/host/tesk/tesk validate "$example"
  status=$?
  set -e
  echo "exit status: $status"
  echo
  case "$example" in
    *gueltig*) [ "$status" -eq 0 ] || status_ok=1 ;;
    *) [ "$status" -eq 1 ] || status_ok=1 ;;
  esac
done
exit "$status_ok"
