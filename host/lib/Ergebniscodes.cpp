/*
 * Turns a numeric result code into the short name printed for it, by a linear search through a
 * constant table of code ranges.
 */
#include "Ergebniscodes.h"

namespace tesk::host {

namespace {

// Both ends are inclusive, so a row for a single code has von equal to bis.
struct Eintrag {
  int32_t von;
  int32_t bis;
  const char* name;
};

// The ranges do not overlap, so the order of the rows does not affect the result; with an overlap
// the earlier row would win. 610301173 lies within 610301170 to 610301176 and gives
// "receipt-reference".
const Eintrag kTabelle[] = {
    {0, 0, "ok"},
    {610001002, 610001002, "errors"},
    {610001003, 610001003, "hints"},
    {610001001, 610001001, "runtime-error"},
    {610001008, 610001008, "no-select-list"},
    {610001017, 610001017, "inconsistent-state"},
    {610001018, 610001018, "not-supported"},
    {610001019, 610001019, "test-date-on-real-case"},
    {610001032, 610001032, "internal-error"},
    {610001038, 610001038, "invalid-tax-office"},
    {610001528, 610001528, "invalid-state-code"},
    {610001861, 610001861, "bad-test-date"},
    {610001865, 610001865, "duplicate-ticket"},
    {610001866, 610001866, "header-versions-differ"},
    {610001867, 610001867, "states-differ"},
    {610001868, 610001868, "years-differ"},
    {610001869, 610001869, "wrong-receiver-kind"},
    {610301001, 610301001, "no-payload-reader"},
    {610301006, 610301006, "unreadable-document"},
    {610301106, 610301106, "inserted-mark"},
    {610301107, 610301107, "bad-ticket-character"},
    {610301109, 610301109, "several-payloads"},
    {610301110, 610301110, "one-block-only"},
    {610301115, 610301115, "too-many-blocks"},
    {610301170, 610301176, "receipt-reference"},
    {610301252, 610301252, "no-data-part"},
    {610501004, 610501004, "pdf-not-writable"},
};

}  // namespace

// The pointer returned refers to a string literal, so callers need not free it.
const char* ergebnisName(int32_t code) {
  for (const Eintrag& e : kTabelle)
    if (code >= e.von && code <= e.bis) return e.name;
  return "unknown";
}

}  // namespace tesk::host
