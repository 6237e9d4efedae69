#!/usr/bin/env bash
# Sets up, builds the module and the command tesk, checks the sample transfer documents of
# examples/ as a host does (read, then process) and prints the valid one to out/.
#   tesk-2024-transfer-gueltig.xml        no findings, result 0 (exit status 0); printed to a PDF
#   tesk-2024-transfer-mit-befunden.xml   findings, result 610001002 (exit status 1)
#   tesk-2024-transfer-abgelehnt.xml      refused by a step, result 610001867 (exit status 3)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The build's progress goes to standard error, so that a long build shows it is working and the
# output of the runs below stays as it is.
cmake --build build --target tesk -j "$(nproc)" >&2

tesk=build/host/tesk/tesk
status_ok=0
# run EXPECTED-STATUS ARGS...: one command, shown with its output and exit status
run() {
  local expected=$1
  shift
  echo "\$ $tesk $*"
  set +e
  "$tesk" "$@"
  local status=$?
  set -e
  echo "exit status: $status"
  echo
  [ "$status" -eq "$expected" ] || status_ok=1
}

mkdir -p out
rm -f out/tesk-2024-gueltig.pdf
run 0 check --pdf out/tesk-2024-gueltig.pdf examples/tesk-2024-transfer-gueltig.xml
run 1 check examples/tesk-2024-transfer-mit-befunden.xml
run 3 check examples/tesk-2024-transfer-abgelehnt.xml
[ -s out/tesk-2024-gueltig.pdf ] || status_ok=1
echo "PDF of the valid transfer: out/tesk-2024-gueltig.pdf (pdftotext -layout out/tesk-2024-gueltig.pdf -)"
exit "$status_ok"
