#pragma once
// Result codes that the services and the processing steps answer the host, and the rule by which
// the codes of several steps combine. 0, errors found and hints only are accepted: processing
// goes on after them. Every other code is hard and stops the sequence that sees it.
#include <cstdint>

namespace vemo::jvd2 {

inline constexpr int32_t kRcOk = 0;
// A standard runtime error while a block was read or processed.
inline constexpr int32_t kRcLaufzeitfehler = 610001001;
// Errors found (findings were reported to the result sink).
inline constexpr int32_t kRcFehler = 610001002;
// Hints only.
inline constexpr int32_t kRcHinweise = 610001003;
// No data for the request (no select list for the field asked).
inline constexpr int32_t kRcKeineDaten = 610001008;
// The request's payload list is not the module's.
inline constexpr int32_t kRcInkonsistenterZustand = 610001017;
// An operation that this module does not provide.
inline constexpr int32_t kRcNichtUnterstuetzt = 610001018;
// A test date is set in the host settings but the transfer is a real case.
inline constexpr int32_t kRcTestdatumImEchtfall = 610001019;
// Internal failure.
inline constexpr int32_t kRcInternerFehler = 610001032;
// The receiver is not a valid tax-office number.
inline constexpr int32_t kRcUngueltigesFinanzamt = 610001038;
// The receiver is not a valid state code.
inline constexpr int32_t kRcUngueltigesLaenderkuerzel = 610001528;
// The test date of the host settings cannot be read.
inline constexpr int32_t kRcUngueltigesTestdatum = 610001861;
// A ticket occurs twice in the transfer.
inline constexpr int32_t kRcDoppeltesTicket = 610001865;
// The header version differs between blocks.
inline constexpr int32_t kRcHeaderVersionenVerschieden = 610001866;
// The receivers of two blocks belong to different states.
inline constexpr int32_t kRcBundeslaenderVerschieden = 610001867;
// The declaration year differs between blocks.
inline constexpr int32_t kRcJahreVerschieden = 610001868;
// The receiver kind or receiver does not fit the kind the service expects.
inline constexpr int32_t kRcFalscheEmpfaengerart = 610001869;
// The document or a block cannot be read, or a header information text is reserved.
inline constexpr int32_t kRcUnlesbaresDokument = 610301006;
// A payload field carries the inserted mark.
inline constexpr int32_t kRcEingefuegtKennzeichen = 610301106;
// A ticket of a bulk transfer holds a character not allowed in file names.
inline constexpr int32_t kRcUnzulaessigesTicketzeichen = 610301107;
// More than one block where only one is allowed.
inline constexpr int32_t kRcNurEinBlock = 610301110;
// More blocks than the service allows.
inline constexpr int32_t kRcZuVieleBloecke = 610301115;
// Receipt-reference data: not allowed, no id, malformed id, malformed verification id, a bad
// reference id, a reference id on a field that forbids it, a reference id twice.
inline constexpr int32_t kRcDoviNichtErlaubt = 610301170;
inline constexpr int32_t kRcDoviOhneId = 610301171;
inline constexpr int32_t kRcDoviIdUngueltig = 610301172;
inline constexpr int32_t kRcDoviVerifikationsIdUngueltig = 610301173;
inline constexpr int32_t kRcDoviReferenzUngueltig = 610301174;
inline constexpr int32_t kRcDoviReferenzVerboten = 610301175;
inline constexpr int32_t kRcDoviReferenzDoppelt = 610301176;
// The PDF output file of a block cannot be created or written.
inline constexpr int32_t kRcPdfNichtBeschreibbar = 610501004;

// The code so far (a) combined with a new code (b): 0 yields to b; hints yield to any non-zero
// code; errors yield to any code but 0 and hints; a hard code stays.
int32_t combineResultCodes(int32_t a, int32_t b);

// True exactly for 0, errors found and hints only.
bool isAcceptedResultCode(int32_t code);

}  // namespace vemo::jvd2
