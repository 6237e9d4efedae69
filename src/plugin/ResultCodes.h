#pragma once
// Result codes that the services answer the host.
#include <cstdint>

namespace vemo::jvd2 {

inline constexpr int32_t kRcOk = 0;
// No data for the request (no select list for the field asked).
inline constexpr int32_t kRcKeineDaten = 610001008;
// An operation that this module does not provide.
inline constexpr int32_t kRcNichtUnterstuetzt = 610001018;
// Internal failure.
inline constexpr int32_t kRcInternerFehler = 610001032;

}  // namespace vemo::jvd2
