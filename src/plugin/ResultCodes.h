#pragma once
// Result codes of the processing steps and the rule by which the codes of several steps combine.
// 0, errors found and hints only are accepted: processing goes on after them. Every other code is
// hard and stops the sequence that sees it.
#include <cstdint>

namespace vemo::jvd2 {

namespace rc {
inline constexpr std::int32_t OK = 0;
inline constexpr std::int32_t RUNTIME_ERROR = 610001001;
inline constexpr std::int32_t ERRORS = 610001002;
inline constexpr std::int32_t HINTS = 610001003;
inline constexpr std::int32_t INCONSISTENT_STATE = 610001017;
inline constexpr std::int32_t NOT_SUPPORTED = 610001018;
inline constexpr std::int32_t TEST_DATE_ON_REAL_CASE = 610001019;
inline constexpr std::int32_t INTERNAL_ERROR = 610001032;
inline constexpr std::int32_t INVALID_TAX_OFFICE = 610001038;
inline constexpr std::int32_t INVALID_STATE_CODE = 610001528;
inline constexpr std::int32_t BAD_TEST_DATE = 610001861;
inline constexpr std::int32_t DUPLICATE_TICKET = 610001865;
inline constexpr std::int32_t HEADER_VERSIONS_DIFFER = 610001866;
inline constexpr std::int32_t STATES_DIFFER = 610001867;
inline constexpr std::int32_t YEARS_DIFFER = 610001868;
inline constexpr std::int32_t WRONG_RECEIVER_KIND = 610001869;
inline constexpr std::int32_t UNREADABLE_DOCUMENT = 610301006;
inline constexpr std::int32_t INSERTED_MARK = 610301106;
inline constexpr std::int32_t BAD_TICKET_CHARACTER = 610301107;
inline constexpr std::int32_t ONE_BLOCK_ONLY = 610301110;
inline constexpr std::int32_t TOO_MANY_BLOCKS = 610301115;
inline constexpr std::int32_t DOVI_NOT_ALLOWED = 610301170;
inline constexpr std::int32_t DOVI_NO_ID = 610301171;
inline constexpr std::int32_t DOVI_BAD_ID = 610301172;
inline constexpr std::int32_t DOVI_BAD_VERIFICATION_ID = 610301173;
inline constexpr std::int32_t DOVI_BAD_REFERENCE = 610301174;
inline constexpr std::int32_t DOVI_REFERENCE_FORBIDDEN = 610301175;
inline constexpr std::int32_t DOVI_DUPLICATE_REFERENCE = 610301176;
inline constexpr std::int32_t PDF_NOT_WRITABLE = 610501004;
}  // namespace rc

// The code so far (a) combined with a new code (b): 0 yields to b; hints yield to any non-zero
// code; errors yield to any code but 0 and hints; a hard code stays.
std::int32_t combineResultCodes(std::int32_t a, std::int32_t b);

// True exactly for 0, errors found and hints only.
bool isAcceptedResultCode(std::int32_t code);

}  // namespace vemo::jvd2
