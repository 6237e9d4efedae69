#!/usr/bin/env bash
# Compares the findings of two builds of tesk (with their modules) on every payload given:
# standard output, standard error and exit status of `tesk validate`, under several option sets.
# Usage: compare_findings.sh OLD-TESK NEW-TESK PAYLOAD...
# Prints one line per difference and the number of payloads compared; exits 1 on a difference.
set -u
old=$1
new=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
option_sets=(
  "--reference-time 2024-03-01T12:00:00"
  "--reference-time 2024-03-01T12:00:00 --no-reference-data"
  "--reference-time 2025-01-15T08:00:00 --scope 0"
  "--reference-time 2024-03-01T12:00:00 --scope 1 --rule-kind 1"
)
payloads=0
differences=0
for payload in "$@"; do
  payloads=$((payloads + 1))
  for options in "${option_sets[@]}"; do
    # shellcheck disable=SC2086
    "$old" validate $options "$payload" >"$work/old.out" 2>"$work/old.err"
    echo "status $?" >>"$work/old.out"
    # shellcheck disable=SC2086
    "$new" validate $options "$payload" >"$work/new.out" 2>"$work/new.err"
    echo "status $?" >>"$work/new.out"
    if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err"; then
      differences=$((differences + 1))
      echo "DIFF $payload [$options]"
      diff "$work/old.out" "$work/new.out" | head -5
      diff "$work/old.err" "$work/new.err" | head -5
    fi
  done
done
echo "$payloads payloads compared under ${#option_sets[@]} option sets, $differences difference(s)"
[ "$differences" -eq 0 ]
