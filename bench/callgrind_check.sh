#!/usr/bin/env bash
# Instructions (callgrind's Ir) of one warm full check, the steadier figure beside the times of
# bench_check_payload. The benchmark runs twice under callgrind with different run times; the
# difference of the instructions counted inside BM_FullCheck, divided by the difference of the
# checks made, leaves out what the first check of a process builds (metadata, rule set, texts).
# Usage: bench/callgrind_check.sh BUILD-DIR [gueltig|viele_befunde ...]
set -euo pipefail
build=$1
shift
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(gueltig viele_befunde)
bench="$build/bench/bench_check_payload"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "<instructions> <checks>" of one run.
measure() {
  local name=$1 seconds=$2 out="$work/$1.$2.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*BM_FullCheck*' "$bench" \
    --benchmark_filter="BM_FullCheck/$name/" --benchmark_min_time="$seconds" >/dev/null 2>&1
  local total checks
  total=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  checks=$(callgrind_annotate --tree=caller "$out" | grep '<.*KqValidator_vemo_tesk_2024::checkAll' |
    grep -o '([0-9,]*x)' | tr -d '(),x' | head -1)
  echo "$total $checks"
}

for name in "${names[@]}"; do
  read -r a ca < <(measure "$name" 0.01)
  read -r b cb < <(measure "$name" 0.05)
  echo "$name: $(((b - a) / (cb - ca))) instructions per warm full check"
done
