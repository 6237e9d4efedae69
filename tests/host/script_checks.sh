# Sourced by the shell tests: a scratch folder $work removed at exit, fail to count a failed
# check, and finish to end with the count.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# finish WHAT: exit status 1 after any failure, else a line that all checks of WHAT passed
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all $1 checks passed"
}
