#!/usr/bin/env bash
# tesk check --pdf on the sample transfers: the PDFs it names, their structure (qpdf --check) and
# their text (pdftotext).
#   tesk_print_test.sh TESK EXAMPLES_DIR
tesk=$1
examples=$2
source "$(dirname "$0")/script_checks.sh"

# text PDF: the PDF's text, one line per text line.
text() { pdftotext -layout "$1" - 2>/dev/null; }

expect_text() {  # PDF WHAT PATTERN
  text "$1" | grep -qF -- "$3" || fail "$2: '$3' not in the text of $1"
}

# The valid sample: one block, one PDF under the configured name.
out=$("$tesk" check --pdf "$work/beleg.pdf" "$examples/tesk-2024-transfer-gueltig.xml")
status=$?
[ "$status" -eq 0 ] || fail "valid sample: exit status $status"
[ "$(printf '%s\n' "$out" | grep -c '^pdf	')" -eq 1 ] || fail "valid sample: not one pdf line: $out"
printf '%s\n' "$out" | grep -qx "pdf	$work/beleg.pdf" || fail "valid sample: pdf line: $out"
printf '%s\n' "$out" | tail -1 | grep -qx 'print	0	.*' || fail "valid sample: last line: $out"
printf '%s\n' "$out" | grep -n '' | grep -q '^[0-9]*:result' || fail "valid sample: no result line"
qpdf --check "$work/beleg.pdf" >/dev/null 2>&1 || fail "valid sample: qpdf --check"
for want in "1.234,56" "Kz 42" "Summe der einzubehaltenden Lohnsteuer" "Lohnsteuer-Anmeldung 2024" \
            "Steuernummer 181/815/08155" "Anmeldungszeitraum: Januar 2024" "Finanzamt: " "Bäckerei Sonnenschein" \
            "Übermittelt von:" "gedruckt mit VeMo-Print"; do
  expect_text "$work/beleg.pdf" "valid sample" "$want"
done
if text "$work/beleg.pdf" | grep -qF "VORSCHAU"; then fail "valid sample: a preview watermark without --preview"; fi

# The watermarks: preview, not for the tax office (a signed live print), none as a server or
# for the document type FZD.
"$tesk" check --pdf "$work/vorschau.pdf" --preview --footer "Mein Fusstext" \
  "$examples/tesk-2024-transfer-gueltig.xml" >/dev/null
expect_text "$work/vorschau.pdf" "preview" "VORSCHAU"
expect_text "$work/vorschau.pdf" "footer" "Mein Fusstext"
"$tesk" check --pdf "$work/signiert.pdf" --signed "$examples/tesk-2024-transfer-gueltig.xml" >/dev/null
expect_text "$work/signiert.pdf" "signed" "Nicht für das Finanzamt bestimmt"
for args in "--server --preview" "--document-type FZD --preview" "--document-type FZD --signed"; do
  # shellcheck disable=SC2086
  "$tesk" check --pdf "$work/ohne.pdf" $args "$examples/tesk-2024-transfer-gueltig.xml" >/dev/null
  if text "$work/ohne.pdf" | grep -qE "VORSCHAU|Nicht für das Finanzamt"; then fail "$args: a watermark"; fi
done

# Three blocks: one PDF per block, named after the tickets.
out=$("$tesk" check --pdf "$work/drei.pdf" "$examples/tesk-2024-transfer-drei-bloecke.xml")
for t in LB-2024-01 LB-2024-02 LB-2024-03; do
  printf '%s\n' "$out" | grep -qx "pdf	$work/drei_$t.pdf" || fail "three blocks: no pdf line for $t: $out"
  qpdf --check "$work/drei_$t.pdf" >/dev/null 2>&1 || fail "three blocks: qpdf --check $t"
done
out=$("$tesk" check --pdf "$work/%t.pdf" "$examples/tesk-2024-transfer-drei-bloecke.xml")
for t in LB-2024-01 LB-2024-02 LB-2024-03; do
  [ -f "$work/$t.pdf" ] || fail "%t: no $work/$t.pdf: $out"
done

# The corrected return: the yes field.
"$tesk" check --pdf "$work/berichtigt.pdf" "$examples/tesk-2024-transfer-berichtigt.xml" >/dev/null
expect_text "$work/berichtigt.pdf" "corrected return" "1 (= Ja)"

# A rejected transfer is not printed, and the run says so.
out=$("$tesk" check --pdf "$work/abgelehnt.pdf" "$examples/tesk-2024-transfer-abgelehnt.xml" 2>/dev/null)
[ "$(printf '%s\n' "$out" | grep '^print	')" = "print	-	skipped" ] || fail "rejected transfer printed: $out"
[ ! -e "$work/abgelehnt.pdf" ] || fail "rejected transfer: a PDF was written"

# An output folder that does not exist: the transfer check refuses it before any print.
out=$("$tesk" check --pdf "$work/fehlt/beleg.pdf" "$examples/tesk-2024-transfer-gueltig.xml")
if printf '%s\n' "$out" | grep -q '^pdf	'; then fail "missing folder: a pdf line: $out"; fi

# Options that need --pdf.
"$tesk" check --preview "$examples/tesk-2024-transfer-gueltig.xml" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--preview without --pdf is not refused"

# A transfer with findings is accepted (610001002), so it is printed: exit status 1 for the findings.
out=$("$tesk" check --pdf "$work/befunde.pdf" "$examples/tesk-2024-transfer-mit-befunden.xml")
status=$?
[ "$status" -eq 1 ] || fail "transfer with findings: exit status $status"
printf '%s\n' "$out" | grep -qx "pdf	$work/befunde.pdf" || fail "transfer with findings: no pdf line: $out"
[ "$(printf '%s\n' "$out" | tail -1)" = "print	0	ok" ] || fail "transfer with findings: last line: $out"
qpdf --check "$work/befunde.pdf" >/dev/null 2>&1 || fail "transfer with findings: qpdf --check"
expect_text "$work/befunde.pdf" "transfer with findings" "Lohnsteuer-Anmeldung 2024"

finish "print"
