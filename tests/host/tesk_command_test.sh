#!/usr/bin/env bash
# The command tesk end to end: the two examples, the command-line options, and the inputs it
# must refuse with exit status 2 and one line on stderr (never a crash).
# Usage: tesk_command_test.sh PATH-TO-TESK EXAMPLES-DIR
tesk=$1
examples=$2
source "$(dirname "$0")/script_checks.sh"

# run NAME EXPECTED-STATUS ARGS...: runs tesk with standard input from $stdin (default: none),
# keeps stdout and stderr in $work/NAME.*
stdin=/dev/null
# Every run is bounded in time: a refusal, however large or deep the input, is quick, and a run
# that hangs or turns quadratic fails here (status 124) instead of stalling the suite.
run() {
  local name=$1 expected=$2
  shift 2
  timeout 20 "$tesk" "$@" <"$stdin" >"$work/$name.out" 2>"$work/$name.err"
  local status=$?
  [ "$status" -eq 124 ] && fail "$name: no answer within 20 s"
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected ($(head -c 300 "$work/$name.err"))"
}

# expect_one_line STATUS NAME TEXT ARGS...: that status, nothing on stdout, exactly one stderr
# line containing TEXT
expect_one_line() {
  local status=$1 name=$2 text=$3
  shift 3
  run "$name" "$status" "$@"
  [ -s "$work/$name.out" ] && fail "$name: output printed for a refused input"
  local lines
  lines=$(wc -l <"$work/$name.err")
  [ "$lines" -eq 1 ] || fail "$name: $lines stderr lines, expected 1"
  grep -q -- "$text" "$work/$name.err" || fail "$name: stderr lacks '$text': $(cat "$work/$name.err")"
}

# expect_refused NAME TEXT ARGS...: refused with status 2; expect_not_found: not found, status 1
expect_refused() { expect_one_line 2 "$@"; }
expect_not_found() { expect_one_line 1 "$@"; }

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
# A rule reports in a partial check only when every field it reads is selected.
q=/Anmeldungssteuern/Steuerfall/Quivelbogen
run select_kz90 0 validate --select "$q/Kz90[1,1,1,1]" "$findings"
[ -s "$work/select_kz90.out" ] && fail "select_kz90: $(cat "$work/select_kz90.out")"
run select_kz90_kz45 1 validate --select "$q/Kz90[1,1,1,1]" --select "$q/Kz45[1,1,1,1]" "$findings"
[ "$(cut -f2 "$work/select_kz90_kz45.out" | tr '\n' '|')" = "150085080|" ] || fail "select_kz90_kz45: $(cat "$work/select_kz90_kz45.out")"
# Index 0 matches every occurrence of its level, as in the runtime's identifier matching.
run select_any 1 validate --select '/Anmeldungssteuern/DatenLieferant/PLZ[0,1,0]' "$findings"
cmp -s "$work/select.out" "$work/select_any.out" || fail "select_any: $(cat "$work/select_any.out")"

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
# Hostile payloads are refused quickly (the reader stops at its limits, never reads on in
# quadratic time or memory). gen FILE EXPR writes the Python expression's text (UTF-8), genb its
# bytes.
gen() { python3 -c "import sys; open(sys.argv[1], 'w').write($2)" "$1"; }
genb() { python3 -c "import sys; open(sys.argv[1], 'wb').write($2)" "$1"; }
root='<Anmeldungssteuern version="2024">'
# A payload is UTF-8 text: one in EBCDIC, or declaring another encoding, is refused before its
# content is read, also when a document type declaration or 100000 nested Nutzdaten follow.
genb "$work/ebcdic.xml" "('<?xml version=\"1.0\" encoding=\"IBM037\"?>' + '$root' + '<Nutzdaten>' * 100000 + '</Nutzdaten>' * 100000 + '</Anmeldungssteuern>').encode('cp037')"
expect_refused ebcdic "Die Nutzdaten sind nicht UTF-8-kodiert, sondern EBCDIC" validate "$work/ebcdic.xml"
genb "$work/ebcdic_doctype.xml" "'<?xml version=\"1.0\" encoding=\"IBM037\"?><!DOCTYPE Nutzdaten><Nutzdaten/>'.encode('cp037')"
expect_refused ebcdic_doctype "nicht UTF-8-kodiert, sondern EBCDIC" validate "$work/ebcdic_doctype.xml"
for encoding in IBM037 ISO-8859-1 UTF-16; do
  gen "$work/declared.xml" "'<?xml version=\"1.0\" encoding=\"$encoding\"?>$root<Kz09>1</Kz09></Anmeldungssteuern>'"
  expect_refused "declared_$encoding" "deklarieren die Kodierung \"$encoding\"; erlaubt sind nur UTF-8 und US-ASCII" validate "$work/declared.xml"
done
gen "$work/declared_utf8.xml" "'<?xml version=\"1.0\" encoding=\"utf-8\"?>' + open('$valid').read().split('?>', 1)[1]"
run declared_utf8 0 validate "$work/declared_utf8.xml"
gen "$work/plain.xml" "'$root<DatenLieferant><Name>x</Name></DatenLieferant></Anmeldungssteuern>'"
run plain 1 validate "$work/plain.xml"
gen "$work/declared_ascii.xml" "'<?xml version=\"1.0\" encoding=\"US-ASCII\"?>' + open('$work/plain.xml').read()"
run declared_ascii 1 validate "$work/declared_ascii.xml"
cmp -s "$work/plain.out" "$work/declared_ascii.out" || fail "declared_ascii: findings differ from the undeclared payload's"
# The nesting limit counts the Nutzdaten elements, which add no path level, too.
gen "$work/nested_nutzdaten.xml" "'$root' + '<Nutzdaten>' * 100000 + '</Nutzdaten>' * 100000 + '</Anmeldungssteuern>'"
expect_refused nested_nutzdaten "tiefer als 256 Ebenen" validate "$work/nested_nutzdaten.xml"
# Element names of 1024 bytes are read, longer ones refused, also deep down (15.6 MB of them).
gen "$work/name1024.xml" "'$root<' + 'b' * 1024 + '/></Anmeldungssteuern>'"
run name1024 1 validate "$work/name1024.xml"
gen "$work/name1025.xml" "'$root<' + 'b' * 1025 + '/></Anmeldungssteuern>'"
expect_refused name1025 "Ein Elementname der Nutzdaten ist laenger als 1024 Bytes" validate "$work/name1025.xml"
gen "$work/deep_long_names.xml" "'$root' + ('<' + 'a' * 60000 + '>') * 130 + ('</' + 'a' * 60000 + '>') * 130 + '</Anmeldungssteuern>'"
expect_refused deep_long_names "laenger als 1024 Bytes" validate "$work/deep_long_names.xml"
# More than 65536 elements: 16 MiB of <a/>, and 4 MiB with the formal check only.
gen "$work/many16.xml" "'$root' + '<a/>' * (4194304 - 14) + '</Anmeldungssteuern>'"
expect_refused many16 "Die Nutzdaten enthalten mehr als 65536 Elemente" validate "$work/many16.xml"
gen "$work/many4.xml" "'$root' + '<a/>' * 1048576 + '</Anmeldungssteuern>'"
expect_refused many4_scope0 "mehr als 65536 Elemente" validate --scope 0 "$work/many4.xml"
# Deep paths shared by many small leaves: the values' paths would outgrow the payload many times.
gen "$work/fan.xml" "'$root' + ('<' + 'a' * 1000 + '>') * 250 + '<b/>' * 60000 + ('</' + 'a' * 1000 + '>') * 250 + '</Anmeldungssteuern>'"
expect_refused fan "Die Elementpfade der Werte sind zusammen laenger als 8 Bytes je Byte der Nutzdaten" validate "$work/fan.xml"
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
expect_refused bad_module "cannot load module $work/none.so: cannot open shared object file" \
  validate --module "$work/none.so" "$valid"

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
expect_usage bad_command "unknown command 'audit'" audit "$valid"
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
expect_usage negative_index "--select wants a field path with indexes of 0 or more" \
  validate --select '/Anmeldungssteuern/DatenLieferant/PLZ[-5,1,1]' "$valid"
expect_usage twice "--scope given twice" validate --scope 1 --scope=2 "$valid"
expect_usage empty_module "--module needs a path" validate --module= "$valid"

# read: the module's read operation alone on transfer documents. Per block one line "block",
# number, ticket, header version, receiver kind, receiver, product name and version, data
# supplier, number of values; one "info" line per Zusatz/Info text; last the result code.
transfer="$examples/tesk-2024-transfer-gueltig.xml"
three="$examples/tesk-2024-transfer-drei-bloecke.xml"
run read_valid 0 read "$transfer"
awk -F'\t' '$1 == "block" && NF != 10 { bad = 1 } END { exit bad }' "$work/read_valid.out" || fail "read_valid: a block line without ten columns"
[ "$(grep -c '^block' "$work/read_valid.out")" -eq 1 ] || fail "read_valid: not one block: $(cat "$work/read_valid.out")"
[ "$(tail -n 1 "$work/read_valid.out")" = $'result\t0\tok' ] || fail "read_valid: last line $(tail -n 1 "$work/read_valid.out")"
run read_three 0 read "$three"
[ "$(grep '^block' "$work/read_three.out" | cut -f2,3 | sort -u -k2 | wc -l)" -eq 3 ] || fail "read_three: not three blocks with their own tickets"
[ "$(grep -c '^info' "$work/read_three.out")" -ge 1 ] || fail "read_three: no Zusatz/Info lines"
stdin=$three run read_stdin 0 read -
cmp -s "$work/read_three.out" "$work/read_stdin.out" || fail "read_stdin: differs from the file's"
# A payload is no transfer document: told by its root, one line that names the command for it.
expect_refused read_payload "this is a payload, not a transfer document; use 'tesk validate'" read "$valid"
sed 's#</Nutzdaten>#</Nutzdaten><Nutzdaten/>#' "$transfer" >"$work/two_payloads.xml"
run read_two 3 read "$work/two_payloads.xml"
[ "$(cat "$work/read_two.out")" = $'result\t610301109\tseveral-payloads' ] || fail "read_two: $(cat "$work/read_two.out")"
expect_refused read_missing "cannot read" read "$work/missing.xml"
# A document type declaration is refused by the module's parser while reading: the read code.
sed '1a <!DOCTYPE Pellor [<!ENTITY a "aaaaaaaaaa">]>' "$transfer" >"$work/transfer_doctype.xml"
run read_doctype 3 read "$work/transfer_doctype.xml"
[ "$(cat "$work/read_doctype.out")" = $'result\t610301006\tunreadable-document' ] || fail "read_doctype: $(cat "$work/read_doctype.out")"
# A payload the reader refuses in a transfer: the read code, for read and check alike.
# payload_of NAME EXPR: the valid transfer with the Python expression's text as its payload.
payload_of() { python3 -c "import re, sys; t = open(sys.argv[1]).read(); m = re.search(r'<Nutzdaten>(.*?)</Nutzdaten>', t, re.S); open(sys.argv[2], 'w').write(t[:m.start(1)] + $2 + t[m.end(1):])" "$transfer" "$work/$1.xml"; }
payload_of tr_nested "'<Nutzdaten>' * 100000 + '</Nutzdaten>' * 100000"
payload_of tr_many "'$root' + '<a/>' * 70000 + '</Anmeldungssteuern>'"
payload_of tr_name "'$root<' + 'b' * 1025 + '/></Anmeldungssteuern>'"
genb "$work/tr_ebcdic.xml" "open('$transfer').read().replace('encoding=\"UTF-8\"', 'encoding=\"IBM037\"').encode('cp037')"
for name in tr_nested tr_many tr_name tr_ebcdic; do
  for command in read check; do
    run "${name}_$command" 3 "$command" "$work/$name.xml"
    [ "$(tail -n 1 "$work/${name}_$command.out")" = $'result\t610301006\tunreadable-document' ] ||
      fail "${name}_$command: $(tail -n 1 "$work/${name}_$command.out")"
  done
done
expect_usage read_nothing "no TRANSFER given" read
expect_usage read_option "unknown option --rules" read --rules all "$transfer"
# --version: the command's version, then the module's own texts; a module that cannot be loaded
# leaves the command's version printed and exits 2.
run version 0 --version
grep -qE '^tesk [0-9]+(\.[0-9]+)*$' "$work/version.out" || fail "version: no version line: $(cat "$work/version.out")"
grep -qx "declaration: Tesk 2024 of application vemo, declaration version 4.0, application version 2024" \
  "$work/version.out" || fail "version: no declaration line: $(cat "$work/version.out")"
grep -q "^module: /.*/libvemo_tesk_2024.so$" "$work/version.out" || fail "version: no module line"
grep -qx "plug-in: product version 40, 1, 6, 0, file version 2024, 40, 1, 6, host version 39.2.0.0" \
  "$work/version.out" || fail "version: no plug-in line: $(cat "$work/version.out")"
run version_bad_module 2 --version --module="$work/none.so"
grep -q "^tesk " "$work/version_bad_module.out" || fail "version_bad_module: no version of the command"
grep -q "cannot load module" "$work/version_bad_module.err" || fail "version_bad_module: $(cat "$work/version_bad_module.err")"
expect_usage module_alone "no command given" --module="$work/none.so"
expect_usage version_operand "unexpected argument 'validate'" --version validate

# Help: every command and option, one line each, and the exit statuses; on stdout, status 0.
run help 0 --help
for text in "usage: tesk COMMAND" "^  validate  " "--reference-time=YYYY-MM-DDTHH:MM:SS  " "--rule-kind=0|1|2|3 " \
  "--scope=0|1|2 " "--select=FIELD-PATH " "--no-reference-data " "--module=PATH " "PAYLOAD: " "Exit status:" \
  "^  2  bad usage" "^  read  " "TRANSFER: " "^  3  "; do
  grep -q -- "$text" "$work/help.out" || fail "help: lacks '$text'"
done
run validate_help 0 validate --help
run validate_help_late 0 validate "$valid" --scope=1 -h
cmp -s "$work/validate_help.out" "$work/validate_help_late.out" || fail "validate -h: not the help"
for text in "usage: tesk validate \[OPTION\]... PAYLOAD" "--select=FIELD-PATH " "Exit status:"; do
  grep -q -- "$text" "$work/validate_help.out" || fail "validate --help: lacks '$text'"
done
[ -s "$work/help.err" ] && fail "help: text on stderr"

# The plug-in side: what the module registers, its processing information, its schemas and its
# select lists.
data="$examples/../data"
run info 0 info
grep -qx "product version: 40, 1, 6, 0" "$work/info.out" || fail "info: no product version: $(cat "$work/info.out")"
grep -qx "required host version: 39.2.0.0" "$work/info.out" || fail "info: no host version"
[ "$(grep -o '^service [0-9]*' "$work/info.out" | tr '\n' '|')" = "service 1|service 4|service 7|service 2|" ] ||
  fail "info: services not registered as 1, 4, 7, 2: $(grep '^service' "$work/info.out")"
[ "$(grep -c '^  Druckvorlage-Information = 2024_tesk.xml\*4.0$' "$work/info.out")" = 1 ] ||
  fail "info: the print template not only with the data-processing service"
grep -qx "  allowMultipleData = 4294967295" "$work/info.out" || fail "info: no allowMultipleData"
run info_key 0 info datenArt
[ "$(cat "$work/info_key.out")" = "Tesk" ] || fail "info datenArt: $(cat "$work/info_key.out")"
expect_not_found info_receiver "validReceiver: not known to the module" info validReceiver
run info_case 1 info DatenArt

for name in Tesk-2024-Nutzdaten.xsd Tesk-2024.xsd pellor11_Tesk_2024_extern.xsd; do
  run "schema_$name" 0 schema "$name"
  cmp -s "$work/schema_$name.out" "$data/schemas/$name" || fail "schema $name: not the file under data/schemas"
done
run schema_list 0 schema --list
[ "$(head -n 1 "$work/schema_list.out")" = "root: pellor11_Tesk_2024_extern.xsd" ] || fail "schema --list: $(cat "$work/schema_list.out")"
[ "$(tail -n +2 "$work/schema_list.out" | cut -f1 | tr '\n' '|')" = "Tesk-2024-Nutzdaten.xsd|Tesk-2024.xsd|pellor11_Tesk_2024_extern.xsd|" ] ||
  fail "schema --list: names: $(cat "$work/schema_list.out")"
expect_not_found schema_case "tesk-2024.xsd: no such schema" schema tesk-2024.xsd
expect_not_found schema_base "th000011_extern.xsd: no such schema" schema th000011_extern.xsd
expect_usage schema_none "schema wants either a schema name or --list" schema
expect_usage schema_both "schema wants either a schema name or --list" schema --list Tesk-2024.xsd

# This declaration has no field of open enumeration type: every request answers 610001008.
for field in "" Zeitraum GibtEsNicht; do
  expect_not_found "selectlist_$field" "^tesk: result code 610001008 no-select-list$" selectlist $field
done
run selectlist_log 1 selectlist --log-level 1 GibtEsNicht
grep -qx "2 {{ Einstieg >>vemo::jvd2::SelectListService::getSelectList<<" "$work/selectlist_log.err" ||
  fail "selectlist --log-level 1: no scope trace: $(cat "$work/selectlist_log.err")"
grep -qx "1 Keine Informationen zu Feld GibtEsNicht gefunden." "$work/selectlist_log.err" ||
  fail "selectlist --log-level 1: no message: $(cat "$work/selectlist_log.err")"
# A host without logger and log-level query, from the start: the module logs nothing and works.
expect_not_found selectlist_bare "^tesk: result code 610001008 no-select-list$" \
  selectlist --log-level 0 --without-facility 8 --without-facility 9 GibtEsNicht
run info_bare 0 info --without-facility 1 --without-facility 3 --without-facility 4 --without-facility 8 \
  --without-facility 9
cmp -s "$work/info.out" "$work/info_bare.out" || fail "info without facilities differs"
expect_usage facility_5 "--without-facility wants 1, 3, 4, 8 or 9, not '5'" info --without-facility 5
expect_usage log_level_6 "--log-level wants a number from 0 to 5, not '6'" info --log-level 6
expect_usage setting_bad "--setting wants KEY=VALUE, not 'x'" info --setting x
expect_refused info_bad_module "cannot load module $work/none.so" info --module "$work/none.so"

# --select takes the display path that the output prints as well: the same occurrence as the
# indexes in one bracket; a level without its index, a mix of the forms or a bad index is bad usage.
plz=$(cut -f4 "$work/select.out")
[ "$plz" = "/Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1]" ] || fail "select: display path '$plz'"
run select_display 1 validate --select "$plz" "$findings"
cmp -s "$work/select.out" "$work/select_display.out" || fail "select_display: $(cat "$work/select_display.out")"
run select_display_any 1 validate --select '/Anmeldungssteuern[0]/DatenLieferant[1]/PLZ[0]' "$findings"
cmp -s "$work/select_any.out" "$work/select_display_any.out" ||
  fail "select_display_any: $(cat "$work/select_display_any.out")"
n=0
for bad in '/Anmeldungssteuern/DatenLieferant[1]/PLZ[1]' '/Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1,1,1]' \
  '/Anmeldungssteuern[1]/DatenLieferant[-1]/PLZ[1]' '/Anmeldungssteuern[1]/DatenLieferant[x]/PLZ[1]' \
  '/Anmeldungssteuern[1]/DatenLieferant[]/PLZ[1]' '/Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1][1]' \
  '/Anmeldungssteuern[1]/DatenLieferant[1]/PLZ' '/Anmeldungssteuern[1]//PLZ[1]' '/[1]/Anmeldungssteuern[1]' \
  'Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1]' '/Anmeldungssteuern[1]DatenLieferant[1]' \
  '/Anmeldungssteuern[1]/DatenLieferant[99999999999]/PLZ[1]'; do
  n=$((n + 1))
  expect_usage "select_display_bad_$n" "--select wants a field path" validate --select "$bad" "$valid"
  grep -qF -- "not '$bad'" "$work/select_display_bad_$n.err" || fail "select_display_bad_$n: $(cat "$work/select_display_bad_$n.err")"
done

finish "tesk command"
