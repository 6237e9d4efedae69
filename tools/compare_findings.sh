#!/usr/bin/env bash
# Compares the findings of two builds of tesk (with their modules) on every document given.
#   compare_findings.sh OLD-TESK NEW-TESK PAYLOAD...
#     standard output, standard error and exit status of `tesk validate`, under several option sets;
#   compare_findings.sh --check OLD-TESK NEW-TESK TRANSFER...
#     the same of `tesk read` and of `tesk check` under several option sets (log lines and progress
#     reports included), and the PDF files of `tesk check --pdf`, byte for byte.
# Prints one line per difference and the number of documents compared; exits 1 on a difference.
set -u
mode=validate
if [ "${1:-}" = "--check" ]; then
  mode=check
  shift
fi
old=$1
new=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$mode" = validate ]; then
  option_sets=(
    "validate --reference-time 2024-03-01T12:00:00"
    "validate --reference-time 2024-03-01T12:00:00 --no-reference-data"
    "validate --reference-time 2025-01-15T08:00:00 --scope 0"
    "validate --reference-time 2024-03-01T12:00:00 --scope 1 --rule-kind 1"
    "validate --reference-time 2024-03-01T12:00:00 --select /Anmeldungssteuern/Steuerfall/Quivelbogen/Zeitraum[1,1,1,1]"
    "validate --reference-time 2024-11-20T12:00:00 --select /Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09[1,1,1,1]"
  )
else
  # @PDF@ stands for a PDF path in the run's own folder; the file names printed differ by that
  # folder only, so the folders are named alike.
  option_sets=(
    "read"
    "check"
    "check --rules errors --log-level 1 --progress"
    "check --rules hints --test-case --test-date 20240301120000"
    "check --vendor-id 74931 --without-control-data2 --log-level 4"
    "check --pdf @PDF@"
  )
fi
documents=0
differences=0
# Runs one build: output, error output and status into $work/$2.*, PDF files into $work/$2.pdf/.
run() {
  local tesk=$1 side=$2 options=$3 document=$4
  rm -rf "$work/pdf" && mkdir -p "$work/pdf"
  # shellcheck disable=SC2086
  "$tesk" ${options//@PDF@/$work/pdf/out.pdf} "$document" >"$work/$side.out" 2>"$work/$side.err"
  echo "status $?" >>"$work/$side.out"
  rm -rf "$work/$side.pdf" && mv "$work/pdf" "$work/$side.pdf"
}
for document in "$@"; do
  documents=$((documents + 1))
  for options in "${option_sets[@]}"; do
    run "$old" old "$options" "$document"
    run "$new" new "$options" "$document"
    if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err" ||
      ! diff -r "$work/old.pdf" "$work/new.pdf" >/dev/null; then
      differences=$((differences + 1))
      echo "DIFF $document [$options]"
      diff "$work/old.out" "$work/new.out" | head -5
      diff "$work/old.err" "$work/new.err" | head -5
      diff -r "$work/old.pdf" "$work/new.pdf" | head -3
    fi
  done
done
echo "$documents documents compared under ${#option_sets[@]} option sets, $differences difference(s)"
[ "$differences" -eq 0 ]
