#!/usr/bin/env bash
# The command tesk end to end: the two examples, the command-line options, and the inputs it
# must refuse with exit status 2 and one line on stderr (never a crash).
# Usage: tesk_command_test.sh PATH-TO-TESK EXAMPLES-DIR
set -u
tesk=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME EXPECTED-STATUS ARGS...: runs tesk with standard input from $stdin (default: none),
# keeps stdout and stderr in $work/NAME.*
stdin=/dev/null
run() {
  local name=$1 expected=$2
  shift 2
  "$tesk" "$@" <"$stdin" >"$work/$name.out" 2>"$work/$name.err"
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected ($(head -c 300 "$work/$name.err"))"
}

# expect_refused NAME TEXT ARGS...: status 2, nothing on stdout, exactly one stderr line containing TEXT
expect_refused() {
  local name=$1 text=$2
  shift 2
  run "$name" 2 "$@"
  [ -s "$work/$name.out" ] && fail "$name: findings printed for a refused input"
  local lines
  lines=$(wc -l <"$work/$name.err")
  [ "$lines" -eq 1 ] || fail "$name: $lines stderr lines, expected 1"
  grep -q -- "$text" "$work/$name.err" || fail "$name: stderr lacks '$text': $(cat "$work/$name.err")"
}

# expect_usage NAME TEXT ARGS...: refused as bad usage, with the hint to the help
expect_usage() {
  expect_refused "$@"
  grep -q -- "; try 'tesk --help'\$" "$work/$1.err" || fail "$1: no hint to the help: $(cat "$work/$1.err")"
}

valid="$examples/tesk-2024-gueltig.xml"
findings="$examples/tesk-2024-mit-befunden.xml"

# The valid declaration checks clean, also at a fixed reference time and without reference data.
run valid 0 validate "$valid"
[ -s "$work/valid.out" ] && fail "valid: findings reported: $(cat "$work/valid.out")"
run valid_fixed 0 validate --reference-time 2024-03-01T12:00:00 --no-reference-data "$valid"

# --module with a bare file name means the file in the working directory.
module_dir="$(cd "$(dirname "$tesk")/../../src" && pwd)"
if [ -f "$module_dir/libvemo_tesk_2024.so" ]; then
  (cd "$module_dir" && "$tesk" validate --module libvemo_tesk_2024.so "$valid" >/dev/null 2>"$work/bare.err") ||
    fail "bare module name: $(cat "$work/bare.err")"
fi

# The example with findings: tab-separated lines of five columns, in the order reported.
run findings 1 validate --reference-time 2024-03-01T12:00:00 "$findings"
awk -F'\t' 'NF != 5 { bad = 1 } END { exit bad }' "$work/findings.out" || fail "findings: a line without five columns"
got=$(cut -f1,2 "$work/findings.out" | tr '\t\n' ' |')
want="error nachfolgendesBlank|error 150085071|error 150085074|error 150085144|error 150085145|error 150085080|hint 150085203|"
[ "$got" = "$want" ] || fail "findings: got '$got', want '$want'"
grep -q $'^error\t150085071\t/Anmeldungssteuern/DatenLieferant/Strasse_Pflichtfeld\t/Anmeldungssteuern\\[1\\]/DatenLieferant\\[1\\]/Strasse\\[1\\]\t' \
  "$work/findings.out" || fail "findings: Strasse line not as expected"

# Rule kinds and scopes: hints only (status 0: no error), formal check only.
run hints 0 validate --rule-kind 1 "$findings"
[ "$(cut -f1,2 "$work/hints.out" | tr '\t\n' ' |')" = "hint 150085203|" ] || fail "hints: $(cat "$work/hints.out")"
run formal_only 1 validate --scope 0 "$findings"
[ "$(cut -f2 "$work/formal_only.out" | tr '\n' '|')" = "nachfolgendesBlank|" ] || fail "formal_only: $(cat "$work/formal_only.out")"
run info_only 0 validate --rule-kind 2 "$findings"

# A partial check of one selected field.
run select 1 validate --select '/Anmeldungssteuern/DatenLieferant/PLZ[1,1,1]' "$findings"
[ "$(cut -f2 "$work/select.out" | tr '\n' '|')" = "150085074|" ] || fail "select: $(cat "$work/select.out")"

# A value of 100000 characters is a formal error, not a refusal.
{
  printf '<Anmeldungssteuern version="2024"><DatenLieferant><Name>'
  head -c 100000 /dev/zero | tr '\0' 'x'
  printf '</Name></DatenLieferant></Anmeldungssteuern>'
} >"$work/long.xml"
run long 1 validate "$work/long.xml"
head -n 1 "$work/long.out" | grep -q $'^error\twertZuLang\tformalePruefung\t' || fail "long: $(head -c 300 "$work/long.out")"

# Inputs refused before or while reading.
printf 'this is not XML\n' >"$work/text.xml"
expect_refused not_xml "not a readable payload" validate "$work/text.xml"
printf '<Anmeldungssteuern version="2024"><DatenLieferant><Name>x</Name>' >"$work/cut.xml"
expect_refused truncated "not a readable payload" validate "$work/cut.xml"
cat >"$work/bomb.xml" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE lol [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>
<Anmeldungssteuern version="2024"><DatenLieferant><Name>&c;</Name></DatenLieferant></Anmeldungssteuern>
XML
expect_refused doctype "DOCTYPE" validate "$work/bomb.xml"
python3 -c "print('<Anmeldungssteuern version=\"2024\">' + '<a>' * 1000000 + '</a>' * 1000000 + '</Anmeldungssteuern>')" >"$work/deep.xml"
expect_refused deep "tiefer als 256 Ebenen" validate "$work/deep.xml"
# The limit counts every element: 256 levels are read, 257 are refused.
nest() { python3 -c "import sys; n = int(sys.argv[1]); print('<Anmeldungssteuern version=\"2024\">' + '<a>' * (n - 1) + '</a>' * (n - 1) + '</Anmeldungssteuern>')" "$1"; }
nest 256 >"$work/deep256.xml"
run deep256 1 validate "$work/deep256.xml"
nest 257 >"$work/deep257.xml"
expect_refused deep257 "tiefer als 256 Ebenen" validate "$work/deep257.xml"
# Only a real declaration is refused; the word in a comment is text like any other.
printf '<?xml version="1.0"?>\n<!-- <!DOCTYPE x> -->\n' >"$work/comment.xml"
cat "$valid" | sed 1d >>"$work/comment.xml"
run doctype_in_comment 0 validate "$work/comment.xml"
truncate -s 16777217 "$work/big.xml"
expect_refused too_big "larger than 16 MiB" validate "$work/big.xml"
printf '\xff\xfe<\x00A\x00/\x00>\x00' >"$work/utf16.xml"
expect_refused utf16 "UTF-16" validate "$work/utf16.xml"
: >"$work/empty.xml"
expect_refused empty "empty" validate "$work/empty.xml"
expect_refused missing "cannot read" validate "$work/missing.xml"
expect_refused directory "cannot read" validate "$work"
expect_refused bad_module "cannot load module" validate --module "$work/none.so" "$valid"

# Option conventions: "--opt=value" is "--opt value"; options may follow the payload; "--" ends
# the options, so a payload whose name begins with "-" can be given; "-" is standard input.
run spaced 1 validate --reference-time 2024-03-01T12:00:00 --rule-kind 0 "$findings"
run joined 1 validate --reference-time=2024-03-01T12:00:00 "$findings" --rule-kind=0
cmp -s "$work/spaced.out" "$work/joined.out" || fail "joined: --opt=value differs from --opt value"
cp "$findings" "$work/-findings.xml"
(cd "$work" && "$tesk" validate --reference-time=2024-03-01T12:00:00 -- -findings.xml >"$work/dashdash.out" 2>&1)
cmp -s "$work/findings.out" "$work/dashdash.out" || fail "--: $(head -c 300 "$work/dashdash.out")"
stdin=$findings run from_stdin 1 validate --reference-time 2024-03-01T12:00:00 -
cmp -s "$work/findings.out" "$work/from_stdin.out" || fail "stdin: findings differ from the file's"
stdin=$findings run select_stdin 1 validate --select=/Anmeldungssteuern/DatenLieferant/PLZ[1,1,1] -
[ "$(cut -f2 "$work/select_stdin.out" | tr '\n' '|')" = "150085074|" ] || fail "select_stdin: $(cat "$work/select_stdin.out")"
stdin=$work/text.xml expect_refused stdin_not_xml "standard input: not a readable payload" validate -
stdin=$work/empty.xml expect_refused stdin_empty "standard input: the payload is empty" validate -
stdin=$work/bomb.xml expect_refused stdin_doctype "DOCTYPE" validate -

# Bad usage: one line naming the problem and the hint to the help, exit status 2.
expect_usage no_command "no command given"
expect_usage bad_command "unknown command 'check'" check "$valid"
expect_usage no_payload "no PAYLOAD given" validate
expect_usage two_payloads "unexpected argument '$findings'" validate "$valid" "$findings"
expect_usage after_dashdash "unexpected argument '--scope'" validate -- "$valid" --scope
expect_usage unknown_option "unknown option --fast" validate --fast "$valid"
expect_usage unknown_joined "unknown option --fast" validate --fast=1 "$valid"
expect_usage single_dash "unknown option -x" validate -x "$valid"
expect_usage top_unknown "unknown option --fast" --fast
expect_usage flag_value "--no-reference-data takes no value" validate --no-reference-data=yes "$valid"
expect_usage kind_4 "--rule-kind wants" validate --rule-kind 4 "$valid"
expect_usage kind_text "--rule-kind wants" validate --rule-kind eins "$valid"
expect_usage scope_3 "--scope wants" validate --scope 3 "$valid"
expect_usage scope_empty "--scope wants 0, 1 or 2, not ''" validate --scope= "$valid"
expect_usage scope_missing "--scope needs a value" validate "$valid" --scope
expect_usage bad_time "--reference-time wants" validate --reference-time 2024-02-30T00:00:00 "$valid"
expect_usage bad_select "--select wants" validate --select '/Anmeldungssteuern/DatenLieferant/PLZ' "$valid"
expect_usage bad_index "--select wants" validate --select '/Anmeldungssteuern/DatenLieferant/PLZ[1,,1]' "$valid"
expect_usage huge_index "--select wants" validate --select '/A/B[99999999999]' "$valid"
expect_usage twice "--scope given twice" validate --scope 1 --scope=2 "$valid"
expect_usage empty_module "--module needs a path" validate --module= "$valid"

# Help: every command and option, one line each, and the exit statuses; on stdout, status 0.
run help 0 --help
for text in "usage: tesk COMMAND" "^  validate  " "--reference-time=YYYY-MM-DDTHH:MM:SS  " "--rule-kind=0|1|2|3 " \
  "--scope=0|1|2 " "--select=FIELD-PATH " "--no-reference-data " "--module=PATH " "PAYLOAD: " "Exit status:" \
  "^  2  bad usage"; do
  grep -q -- "$text" "$work/help.out" || fail "help: lacks '$text'"
done
run validate_help 0 validate --help
run validate_help_late 0 validate "$valid" --scope=1 -h
cmp -s "$work/validate_help.out" "$work/validate_help_late.out" || fail "validate -h: not the help"
for text in "usage: tesk validate \[OPTION\]... PAYLOAD" "--select=FIELD-PATH " "Exit status:"; do
  grep -q -- "$text" "$work/validate_help.out" || fail "validate --help: lacks '$text'"
done
[ -s "$work/help.err" ] && fail "help: text on stderr"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all tesk command checks passed"
