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


# The long payload: every field that one accepted return can hold, the longest texts the schema
# allows, adviser and client named. Every value prints whole (wrapped within its column), and each
# page carries the short header and its number, with and without the preview watermark.
lang="$(dirname "$0")/../data/print/tesk-2024-transfer-lang.xml"
# flat PDF: the text in drawing order without blanks and line breaks, so a wrapped value reads whole.
flat() { pdftotext -raw "$1" - 2>/dev/null | tr -d ' \n'; }
for args in "" "--preview"; do
  pdf="$work/lang${args:+-vorschau}.pdf"
  # shellcheck disable=SC2086
  "$tesk" check --pdf "$pdf" $args "$lang" >/dev/null || fail "long payload $args: exit status"
  qpdf --check "$pdf" >/dev/null 2>&1 || fail "long payload $args: qpdf --check"
  [ "$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')" = 2 ] || fail "long payload $args: not two pages"
  text=$(flat "$pdf")
  while IFS= read -r value; do
    case "$text" in *"${value// /}"*) ;; *) fail "long payload $args: '$value' not whole" ;; esac
  done <<'VALUES'
Die Lohnsteuer für die Aushilfskräfte im Dezember wurde nachträglich berechnet, weil die Lohnabrechnungen erst nach dem Stichtag eingingen; die Beträge sind in der Summe enthalten.
Lohn- und Gehaltsabrechnungsbüro Nordlicht KG
Am Großen Wiesengrund 117 a-cd
D-67433-ABCD Neustadt an der Weinstraße Süd
E-Mail: lohnbuchhaltung.nordlicht.1@abrechnungszentrum-weinstrasse-beispiel.de
Bäckerei und Konditorei Sonnenschein Großbetrieb A Hans-Jürgen Karl-Heinz Wilhelm Sonnenschein-Morgenröte-Abendstern-Mittagssonne-Nachtigall-O
Hauptstraße am alten Marktplatz S 987654321 Seitenflügel B2
E-Mail: backstube.sonnenschein.filiale@konditorei-sonnenschein-grossbetrieb.de
Steuerberatungsgesellschaft Sonnenhang Partner mbB Friederike Annemarie Josefinea Müller-Lüdenscheidt-Wagenknecht-Oberhausen-Großmann-Beispiel
E-Mail: steuerberatung.sonnenhang.k@kanzlei-sonnenhang-partner-beispiel.de
Schmidt-Schwarzenberg-Hohenlohe-Waldburg-Zeil-Mustermann-Alt Maximilian Alexander Friedrich
Verrechnung des Erstattungsbetrags erwünscht / Erstattungsbetrag abgetreten
Kz 0912345
30.000.007.596,96
VALUES
  expect_text "$pdf" "long payload $args" "Seite 1 von 2"
  page2=$(pdftotext -layout -f 2 -l 2 "$pdf" - 2>/dev/null)
  for want in "Seite 2 von 2" "Lohnsteuer-Anmeldung 2024" "Steuernummer 181/815/08155" \
              "Anmeldungszeitraum: Kalenderjahr 2024"; do
    printf '%s\n' "$page2" | grep -qF -- "$want" || fail "long payload $args: '$want' not on page 2"
  done
  if [ -n "$args" ]; then
    [ "$(text "$pdf" | grep -c 'VORSCHAU – nicht zur Abgabe beim Finanzamt bestimmt')" -eq 2 ] ||
      fail "long payload $args: not one watermark per page"
  fi
done

# The footer: wrapped, whole on every page; a longer one than the command takes is refused.
footer=$(for i in $(seq 1 50); do printf 'Fußzeile%02d ' "$i"; done)  # 550 characters with the blanks
footer=${footer:0:500}
"$tesk" check --pdf "$work/fuss.pdf" --footer "$footer" "$lang" >/dev/null || fail "footer of 500: exit status"
[ "$(pdftotext -raw "$work/fuss.pdf" - | tr -d ' \n' | grep -o "${footer// /}" | wc -l)" -eq 2 ] ||
  fail "footer of 500: not whole on both pages"
err=$("$tesk" check --pdf "$work/fuss2.pdf" --footer "${footer}x" "$lang" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "footer of 501: not a usage error"
printf '%s\n' "$err" | grep -qF "at most 500 characters" || fail "footer of 501: the limit is not named: $err"
[ ! -e "$work/fuss2.pdf" ] || fail "footer of 501: a PDF was written"

# A symbolic link at the output name is followed: the link stays, its target gets the PDF with
# the mode of a new file.
mkdir "$work/echt"
ln -s echt/beleg.pdf "$work/verweis.pdf"
(umask 027 && "$tesk" check --pdf "$work/verweis.pdf" "$examples/tesk-2024-transfer-gueltig.xml" >/dev/null)
[ -L "$work/verweis.pdf" ] || fail "symlink: the link was replaced"
qpdf --check "$work/echt/beleg.pdf" >/dev/null 2>&1 || fail "symlink: the target is not the PDF"
[ "$(stat -c %a "$work/echt/beleg.pdf")" = 640 ] || fail "symlink: mode $(stat -c %a "$work/echt/beleg.pdf")"

# Several runs write the same PDF at once: each reader and the file at the end see one run's
# bytes whole (a PDF goes to a new file that is renamed over the old one) and no new file is left
# behind. Four writers of five runs each, one reader of at most 400 reads.
same="$work/gleichzeitig"
mkdir "$same"
for k in 1 2 3 4; do
  "$tesk" check --footer "Lauf $k" --pdf "$same/ref$k.pdf" "$examples/tesk-2024-transfer-gueltig.xml" >/dev/null
done
cp "$same/ref1.pdf" "$same/x.pdf"
one_run() { for k in 1 2 3 4; do cmp -s "$1" "$same/ref$k.pdf" && return 0; done; return 1; }
writers=()
for k in 1 2 3 4; do
  (for _ in 1 2 3 4 5; do
    "$tesk" check --footer "Lauf $k" --pdf "$same/x.pdf" "$examples/tesk-2024-transfer-gueltig.xml" >/dev/null
  done) &
  writers+=($!)
done
alive() { for p in "${writers[@]}"; do kill -0 "$p" 2>/dev/null && return 0; done; return 1; }
reads=0 torn=0
while [ "$reads" -lt 400 ] && alive; do
  cat "$same/x.pdf" >"$same/lesen" 2>/dev/null
  one_run "$same/lesen" || torn=$((torn + 1))
  reads=$((reads + 1))
done
wait "${writers[@]}"
[ "$torn" -eq 0 ] || fail "concurrent writes: $torn of $reads reads saw no single run's PDF"
one_run "$same/x.pdf" || fail "concurrent writes: the file is no single run's PDF"
left=$(find "$same" -mindepth 1 ! -name 'ref[1-4].pdf' ! -name x.pdf ! -name lesen)
[ -z "$left" ] || fail "concurrent writes: files left behind: $left"
# A transfer with findings is accepted (610001002), so it is printed: exit status 1 for the findings.
out=$("$tesk" check --pdf "$work/befunde.pdf" "$examples/tesk-2024-transfer-mit-befunden.xml")
status=$?
[ "$status" -eq 1 ] || fail "transfer with findings: exit status $status"
printf '%s\n' "$out" | grep -qx "pdf	$work/befunde.pdf" || fail "transfer with findings: no pdf line: $out"
[ "$(printf '%s\n' "$out" | tail -1)" = "print	0	ok" ] || fail "transfer with findings: last line: $out"
qpdf --check "$work/befunde.pdf" >/dev/null 2>&1 || fail "transfer with findings: qpdf --check"
expect_text "$work/befunde.pdf" "transfer with findings" "Lohnsteuer-Anmeldung 2024"

finish "print"
