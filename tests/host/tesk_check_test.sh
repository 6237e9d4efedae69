#!/usr/bin/env bash
# The command tesk check on small transfer documents, one case per run:
#   tesk_check_test.sh TESK DATA_DIR CASE
# Documents are built from DATA_DIR/block.xml: every "@NAME@" takes the value given as NAME=VALUE
# or its default (the valid block of the examples); "/" separates the blocks of a document. The
# cases are the functions case_* below; CMake registers one test per case.
tesk=$1
data=$2
name=$3
source "$(dirname "$0")/script_checks.sh"
set -o pipefail

unternehmer='<Unternehmer><Bezeichnung>Baeckerei Sonnenschein</Bezeichnung><Str>Hauptstrasse</Str><Hausnummer>5</Hausnummer><Ort>Muenchen</Ort><PLZ>80333</PLZ></Unternehmer>'

block() {
  declare -A v=([HEADERVERSION]=11 [TICKET]=LB-2024-01 [KIND]=F [RECEIVER]=9181 [INFO]="Monat 01" [VERSION]=2024
                [YEAR]=2024 [STNR]=9181081508155 [KZ09]=12345 [KZ86]='<Kz86>3</Kz86>' [EXTRA]= [QTP]=
                [UNTERNEHMER]="$unternehmer")
  local kv text
  for kv in "$@"; do [ -n "$kv" ] && v[${kv%%=*}]=${kv#*=}; done
  text=$(<"$data/block.xml")
  for kv in "${!v[@]}"; do text=${text//@$kv@/${v[$kv]}}; done
  printf '%s\n' "$text"
}

# document BLOCK-ARGS [/ BLOCK-ARGS]...: the transfer document on standard output.
document() {
  local args=()
  cat "$data/kopf.xml"
  for a in "$@" /; do
    if [ "$a" = / ]; then
      block "${args[@]}"
      args=()
    else
      args+=("$a")
    fi
  done
  cat "$data/fuss.xml"
}

# check "OPTIONS" BLOCK-ARGS...: runs tesk check; output in $out, exit status in $status.
check() {
  local options=$1
  shift
  document "$@" >"$work/transfer.xml"
  # shellcheck disable=SC2086
  "$tesk" check $options "$work/transfer.xml" >"$work/out" 2>"$work/err"
  status=$?
  out=$(<"$work/out")
}

want_result() {  # CODE NAME EXIT
  local last
  last=$(tail -n 1 <<<"$out")
  [ "$last" = "result	$1	$2" ] || fail "last line '$last', wanted 'result	$1	$2'"
  [ "$status" = "$3" ] || fail "exit status $status, wanted $3"
}
want_line() { grep -qxF -- "$1" <<<"$out" || fail "no line '$1' in:"$'\n'"$out"; }
no_kind() { ! grep -q "^$1	" <<<"$out" || fail "unexpected '$1' line in:"$'\n'"$out"; }

case_valid() {
  check "" ""
  [ "$out" = $'read\t0\tok\nheader\tBY\tL\nresult\t0\tok' ] || fail "output: $out"
  [ "$status" = 0 ] || fail "exit $status"
}
case_duplicate_tickets() { check "" TICKET=A / TICKET=A; want_result 610001865 duplicate-ticket 3; want_line $'header\t\t'; }
case_header_versions() { check "" TICKET=A / TICKET=B HEADERVERSION=12; want_result 610001866 header-versions-differ 3; }
case_states_differ() {
  check "" TICKET=A / TICKET=B RECEIVER=2893 STNR=2893081508152
  want_result 610001867 states-differ 3
}
case_same_state() { check "" TICKET=A / TICKET=B RECEIVER=9201 STNR=9201012345672; want_result 0 ok 0; }
case_years_differ() { check "" TICKET=A / TICKET=B YEAR=2023; want_result 610001868 years-differ 3; }
case_reserved_info() { check "" 'INFO=#!x'; want_result 610301006 unreadable-document 3; }
case_payload_version() {
  check "" VERSION=202401
  want_line $'note\tLB-2024-01\t170\tElement Anmeldungssteuern Attribut version: gueltige Notation: yyyy. Das Jahr yyyy muss der Jahresangabe im Steuerfallabschnitt entsprechen.'
  want_result 610001002 errors 1
}
case_receiver_kind_l() {
  check "" KIND=L RECEIVER=BY
  no_kind note
  no_kind error
  want_result 610001869 wrong-receiver-kind 3
}
case_invalid_office() { check "" RECEIVER=9199 STNR=9199081508155; want_result 610001038 invalid-tax-office 3; }
case_tax_number_office() {
  check "" STNR=9201012345672
  want_line $'note\tLB-2024-01\t80\tDie Landesnummer des Vorsatzes ist unterschiedlich zur Steuernummer des ersten Steuerfalles.'
  want_result 610001002 errors 1
}
case_kz09_vendor() {
  check "" KZ09=54321
  want_line $'note\tLB-2024-01\t89\tDie angegebenen Identifikationsnummern des Softwareherstellers in Vorsatz und Kz 09 (Satz2) unterscheiden sich.'
  want_result 610001002 errors 1
}
case_kz09_vendor_option() { check "--vendor-id 54321" KZ09=54321; want_result 0 ok 0; }
case_kz09_parts() { check "" 'KZ09=12345*N*B*089*123*M' UNTERNEHMER=; want_result 0 ok 0; }
case_inserted_mark() {
  check "" 'QTP=<QTP><Transferaufgabe>x</Transferaufgabe></QTP>'
  want_result 610301106 inserted-mark 3
}
case_empty_group() {
  check "" 'EXTRA=<Berater></Berater>'
  want_line $'detail\tLB-2024-01\t/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]/Anmeldungssteuern[1]/Steuerfall[1]/Berater[1]\t\t1\t\t\t\t\tformalePruefung\tkontextLeer\tDer Kontext \'/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]/Anmeldungssteuern[1]/Steuerfall[1]/Berater[1]\' ist leer.'
  want_result 610001002 errors 1
}
case_missing_kz86() {
  check "" KZ86=
  grep -q $'^error\tLB-2024-01\t150085062\t/Anmeldungssteuern/Steuerfall/Quivelbogen/Tesk_Kz86_AnzahlAN_Pflichtfeld\t/Anmeldungssteuern\\[1\\]/Steuerfall\\[1\\]/Quivelbogen\\[1\\]/Kz86\\[1\\]\t.' <<<"$out" ||
    fail "no error line of Kz86 in: $out"
  want_result 610001002 errors 1
}
case_receiver_line_breaks() {
  check "" $'RECEIVER=\n9181\n'
  want_line $'header\tBY\tL'
  want_result 0 ok 0
}
case_rules_errors_only() { check "--rules errors" KZ86=; want_result 610001002 errors 1; }
case_test_date() { check "--test-case --test-date 20240315103000" ""; want_result 0 ok 0; }
case_test_date_real_case() { check "--test-date 20240315103000" ""; want_result 610001019 test-date-on-real-case 3; no_kind error; }
case_bad_test_date() { check "--test-case --test-date 20241315103000" ""; want_result 610001861 bad-test-date 3; }
case_without_control_data2() { check "--without-control-data2 --no-release-date" ""; want_result 0 ok 0; }
case_log_and_progress() {
  check "--log-level 1 --progress" TICKET=A / TICKET=B
  grep -qxF $'log\t1\tBeginne Sammeldaten-Checks' "$work/err" || fail "no log line on stderr"
  grep -qxF $'progress\t30\t2\t2' "$work/err" || fail "no final progress report on stderr"
  check "" ""
  [ ! -s "$work/err" ] || fail "log lines without --log-level: $(<"$work/err")"
}
case_schema_check() {
  check "--schema-check" ""
  want_result 0 ok 0
  check "--schema-check" TICKET=
  [ "$status" = 2 ] || fail "exit $status for a schema violation"
  grep -q 'not valid against the schema' "$work/err" || fail "no schema message: $(<"$work/err")"
}
# A transfer may be larger than a payload may be (16 MiB): check and read take up to 256 MiB, and
# name it a transfer beyond.
case_large_transfer() {
  document "" >"$work/transfer.xml"
  { printf '<!-- '; head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' x; printf ' -->\n'; } >>"$work/transfer.xml"
  for command in check read; do
    "$tesk" "$command" "$work/transfer.xml" >"$work/out" 2>"$work/err"
    status=$?
    out=$(<"$work/out")
    want_result 0 ok 0
  done
  truncate -s $((256 * 1024 * 1024 + 1)) "$work/transfer.xml"
  for command in read check; do
    "$tesk" "$command" "$work/transfer.xml" >"$work/out" 2>"$work/err"
    [ $? = 2 ] || fail "$command: a transfer over 256 MiB is not refused"
    [ "$(<"$work/err")" = "tesk: $work/transfer.xml: the transfer document is larger than 256 MiB" ] ||
      fail "$command: $(<"$work/err")"
  done
}
case_usage_and_unreadable() {
  "$tesk" check --rules some "$data/block.xml" >/dev/null 2>&1
  [ $? = 2 ] || fail "bad --rules value"
  "$tesk" check --test-date 2024 "$data/block.xml" >/dev/null 2>&1
  [ $? = 2 ] || fail "short --test-date"
  "$tesk" check "$work/missing.xml" >/dev/null 2>&1
  [ $? = 2 ] || fail "missing file"
  printf '<a>' >"$work/bad.xml"
  "$tesk" check "$work/bad.xml" >"$work/out" 2>&1
  [ $? = 3 ] || fail "unreadable document"
  grep -qx $'result\t610301006\tunreadable-document' "$work/out" || fail "read code of a broken document"
}

# The host names the transfer by the data type of its header: the module's log lines carry it.
case_transfer_name() {
  check "--log-level 1" ""
  want_result 0 ok 0
  grep -qxF $'log\t1\tBeginne Verarbeitung von Tesk-Verarbeitung' "$work/err" || fail "no start line: $(<"$work/err")"
  grep -qxF $'log\t1\tBeende Verarbeitung von Tesk-Verarbeitung' "$work/err" || fail "no end line: $(<"$work/err")"
  # The header's data type, not the control data's (--data-type).
  document "" | sed 's|<DatenArt>Tesk</DatenArt>|<DatenArt>Probe</DatenArt>|' >"$work/probe.xml"
  "$tesk" check --log-level 1 --data-type Tesk "$work/probe.xml" >"$work/out" 2>"$work/err"
  grep -qxF $'log\t1\tBeginne Verarbeitung von Probe-Verarbeitung' "$work/err" || fail "not the header's name: $(<"$work/err")"
}
# The PDFs go to files: "-" is bad usage and leaves no file of that name.
case_pdf_dash() {
  document "" >"$work/transfer.xml"
  local form program=$tesk
  [[ $program = /* ]] || program=$PWD/$program
  for form in "--pdf -" "--pdf=-"; do
    # shellcheck disable=SC2086
    (cd "$work" && "$program" check $form transfer.xml >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" = 2 ] || fail "$form: exit $status"
    [ ! -s "$work/out" ] || fail "$form: output: $(<"$work/out")"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -q -- "--pdf .*'-'; try 'tesk --help'\$" "$work/err" ||
      fail "$form: not one usage line: $(<"$work/err")"
    [ ! -e "$work/-" ] || fail "$form: a file '-' was written"
  done
}
# pdf_check "PDF-NAME" BLOCK-ARGS...: tesk check --pdf with the module's level-4 log lines in $err.
pdf_check() {
  local pdf=$1
  shift
  check "--log-level=4 --pdf=$pdf" "$@"
  err=$(<"$work/err")
}
# An accepted transfer that printed: its result line, then the print's.
want_printed() {
  want_line "result	0	ok"
  [ "$(tail -n 1 <<<"$out")" = "print	0	ok" ] || fail "last line '$(tail -n 1 <<<"$out")', wanted 'print	0	ok'"
  [ "$status" = 0 ] || fail "exit status $status, wanted 0"
}
# A transfer refused before the print (whatever line the command adds on the print not made).
want_not_printed() {  # CODE NAME EXIT
  want_line "result	$1	$2"
  [ "$status" = "$3" ] || fail "exit status $status, wanted $3"
  no_kind pdf
  ! grep -q $'^print\t0' <<<"$out" || fail "printed: $out"
}
# The files below $work/run that lie outside $work/run/OUT.
outside_out() { find "$work/run" -path "$work/run/OUT" -prune -o -type f -print; }
# A ticket never becomes a path step of dots: ".." does not climb out of the output folder.
case_pdf_ticket_stays_in_folder() {
  mkdir -p "$work/run/OUT/b" "$work/run/OUT/__"
  pdf_check "$work/run/OUT/%t/x.pdf" TICKET=.. / TICKET=b
  want_printed
  want_line "pdf	$work/run/OUT/__/x.pdf"
  want_line "pdf	$work/run/OUT/b/x.pdf"
  [ -z "$(outside_out)" ] || fail "files outside OUT: $(outside_out)"
  [ -s "$work/run/OUT/__/x.pdf" ] && [ -s "$work/run/OUT/b/x.pdf" ] || fail "a PDF is missing or empty"
}
# Two blocks whose PDF names lead to one file are refused before anything is printed.
case_pdf_two_blocks_one_file() {
  local dir=$work/run/OUT windows
  mkdir -p "$dir/_" "$dir/a"
  ln -s a "$dir/l"
  pdf_check "$dir/%t/x.pdf" TICKET=. / TICKET=
  want_not_printed 610501004 pdf-not-writable 3
  windows=${dir//\//\\}
  grep -qxF "log	4	Die Nutzdatentickets \".\" und \"\" ergeben dieselbe PDF-Datei fuer Ausdruck: $windows\\_\\x.pdf" \
    <<<"$err" || fail "no line on the two tickets in: $err"
  [ -z "$(outside_out)" ] || fail "files outside OUT: $(outside_out)"
  # Through a link to the same folder.
  pdf_check "$dir/%t/x.pdf" TICKET=a / TICKET=l
  want_not_printed 610501004 pdf-not-writable 3
  grep -qxF "log	4	Die Nutzdatentickets \"a\" und \"l\" ergeben dieselbe PDF-Datei fuer Ausdruck: $windows\\l\\x.pdf" \
    <<<"$err" || fail "no line on the linked tickets in: $err"
}
# An output that is no plain file is refused at once; a symbolic link is followed.
case_pdf_output_not_a_file() {
  mkfifo "$work/fifo.pdf"
  document "" >"$work/transfer.xml"
  timeout 20 "$tesk" check --log-level=4 --pdf="$work/fifo.pdf" "$work/transfer.xml" >"$work/out" 2>"$work/err"
  status=$?
  out=$(<"$work/out")
  want_not_printed 610501004 pdf-not-writable 3
  grep -qxF "log	4	PDF-Datei fuer Ausdruck kann nicht beschrieben werden: ${work//\//\\}\\fifo.pdf" "$work/err" ||
    fail "no line on the FIFO in: $(<"$work/err")"
  [ -p "$work/fifo.pdf" ] || fail "the FIFO was replaced"
  ln -s target.pdf "$work/link.pdf"
  pdf_check "$work/link.pdf" ""
  want_printed
  [ -L "$work/link.pdf" ] && [ -s "$work/target.pdf" ] || fail "the PDF did not go through the link to its target"
}
# A transfer that starts with a UTF-8 byte-order mark reads as it does without it.
case_byte_order_mark() {
  { printf '\xEF\xBB\xBF'; document TICKET=A / TICKET=B; } >"$work/transfer.xml"
  "$tesk" check "$work/transfer.xml" >"$work/out" 2>"$work/err"
  status=$?
  out=$(<"$work/out")
  want_result 0 ok 0
  "$tesk" read "$work/transfer.xml" >"$work/bom" 2>&1
  document TICKET=A / TICKET=B | "$tesk" read - >"$work/plain" 2>&1
  cmp -s "$work/bom" "$work/plain" || fail "read differs with the mark: $(diff "$work/bom" "$work/plain")"
}
# want_err LINE: that line on standard error.
want_err() { grep -qxF -- "$1" "$work/err" || fail "no line '$1' on stderr:"$'\n'"$(<"$work/err")"; }
# Without --log-level the module's error lines give the reason of a refusal on stderr.
case_reasons_on_stderr() {
  check "" TICKET=A / TICKET=B RECEIVER=2893 STNR=2893081508152
  want_result 610001867 states-differ 3
  want_err $'log\t4\tDie angegebenen Werte "9181" und: "2893" im Empfaenger gehoeren nicht zum selben Bundesland'
  printf '<a>' >"$work/transfer.xml"
  "$tesk" check "$work/transfer.xml" >"$work/out" 2>"$work/err"
  grep -q $'^log\t4\t.*in Zeile 1 Spalte 4' "$work/err" || fail "no parser position on stderr: $(<"$work/err")"
  "$tesk" read "$work/transfer.xml" >"$work/out" 2>"$work/err"
  grep -q $'^log\t4\t.*in Zeile 1 Spalte 4' "$work/err" || fail "read: no parser position on stderr: $(<"$work/err")"
  check "--pdf $work/fehlt/x.pdf" ""
  want_line $'result\t610501004\tpdf-not-writable'
  grep -q $'^log\t4\tPDF-Datei fuer Ausdruck kann nicht angelegt werden: .*fehlt.x\\.pdf$' "$work/err" ||
    fail "no path of the PDF on stderr: $(<"$work/err")"
  # An explicit level keeps its meaning: from that level on.
  check "--log-level 2" TICKET=A / TICKET=B RECEIVER=2893 STNR=2893081508152
  grep -q $'^log\t2\t' "$work/err" || fail "no level 2 line with --log-level 2"
}
# The settings the host offers are known and empty: an ordinary run and print log no error line
# about them, and no line that the test date is unknown.
case_offered_settings_empty() {
  check "--log-level 2 --pdf $work/x.pdf" ""
  want_line $'print\t0\tok'
  ! grep -qE 'test.datum|Druckvorlage' "$work/err" || fail "a line about the settings: $(<"$work/err")"
  check "--pdf $work/x.pdf" ""
  [ ! -s "$work/err" ] || fail "stderr of an ordinary print: $(<"$work/err")"
}
# A transfer with findings (610001002) is accepted, so it is printed; the exit status stays 1.
case_print_after_findings() {
  check "--pdf $work/x.pdf" KZ09=54321
  want_line $'result\t610001002\terrors'
  want_line "pdf	$work/x.pdf"
  [ "$(tail -n 1 <<<"$out")" = $'print\t0\tok' ] || fail "last line: $out"
  [ "$status" = 1 ] || fail "exit status $status, wanted 1"
  [ -s "$work/x.pdf" ] || fail "empty PDF"
}
# No print (a hard code after the write check, a failed write check): one line says so, and the
# empty files the write check made go; a file that was there before the run stays.
case_print_skipped() {
  check "--pdf $work/x.pdf" RECEIVER=9199 STNR=9199081508155
  [ "$(tail -n 2 <<<"$out")" = $'result\t610001038\tinvalid-tax-office\nprint\t-\tskipped' ] || fail "output: $out"
  [ ! -e "$work/x.pdf" ] || fail "an empty PDF is left"
  : >"$work/x.pdf"
  check "--pdf $work/x.pdf" RECEIVER=9199 STNR=9199081508155
  [ -e "$work/x.pdf" ] || fail "a file of before the run is gone"
  mkdir "$work/A"
  check "--pdf $work/%t/x.pdf" TICKET=A / TICKET=B
  [ "$(tail -n 2 <<<"$out")" = $'result\t610501004\tpdf-not-writable\nprint\t-\tskipped' ] || fail "output: $out"
  [ ! -e "$work/A/x.pdf" ] || fail "the first block's empty PDF is left"
  check "--pdf $work/y.pdf" ""
  [ "$(tail -n 1 <<<"$out")" = $'print\t0\tok' ] || fail "output of a print: $out"
  [ -s "$work/y.pdf" ] || fail "a printed PDF is gone"
}
# A document of the other kind: one line naming the command for it, exit status 2.
case_wrong_kind() {
  local payload
  for payload in '<Anmeldungssteuern version="2024"/>' '<?xml version="1.0"?><!-- x --><Nutzdaten><Nutzdaten><a:Anmeldungssteuern xmlns:a="urn:x"/></Nutzdaten></Nutzdaten>'; do
    printf '%s' "$payload" >"$work/payload.xml"
    for command in check read; do
      "$tesk" "$command" "$work/payload.xml" >"$work/out" 2>"$work/err"
      status=$?
      [ "$status" = 2 ] || fail "$command: exit status $status"
      [ ! -s "$work/out" ] || fail "$command: output $(<"$work/out")"
      [ "$(<"$work/err")" = "tesk: $work/payload.xml: this is a payload, not a transfer document; use 'tesk validate'" ] ||
        fail "$command: $(<"$work/err")"
    done
  done
  document "" >"$work/transfer.xml"
  "$tesk" validate "$work/transfer.xml" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "validate: exit status $status"
  [ "$(<"$work/err")" = "tesk: $work/transfer.xml: this is a transfer document, not a payload; use 'tesk check'" ] ||
    fail "validate: $(<"$work/err")"
  # Another root is left to the reader.
  printf '<Nutzdaten><Fremd/></Nutzdaten>' >"$work/other.xml"
  "$tesk" check "$work/other.xml" >"$work/out" 2>"$work/err"
  [ $? = 3 ] || fail "another root: not the read code"
}
# Output that cannot be written (a full device, a closed pipe): one line, exit status 2.
case_unwritable_output() {
  document "" >"$work/transfer.xml"
  for command in check read; do
    "$tesk" "$command" "$work/transfer.xml" >/dev/full 2>"$work/err"
    status=$?
    [ "$status" = 2 ] || fail "$command >/dev/full: exit status $status"
    [ "$(<"$work/err")" = "tesk: cannot write to standard output" ] || fail "$command >/dev/full: $(<"$work/err")"
    ERR=$work/err python3 -c 'import os, subprocess, sys
r, w = os.pipe()
os.close(r)
sys.exit(subprocess.run(sys.argv[1:], stdout=w, stderr=open(os.environ["ERR"], "w")).returncode)' \
      "$tesk" "$command" "$work/transfer.xml"
    status=$?
    [ "$status" = 2 ] || fail "$command into a closed pipe: exit status $status"
    [ "$(<"$work/err")" = "tesk: cannot write to standard output" ] || fail "$command into a closed pipe: $(<"$work/err")"
  done
  # Every command's output takes the same way out.
  "$tesk" --help >/dev/full 2>"$work/err"
  [ $? = 2 ] || fail "--help >/dev/full: not exit status 2"
}

if ! declare -F "case_$name" >/dev/null; then
  echo "unknown case $name"
  exit 2
fi
"case_$name"
finish "tesk check $name"
