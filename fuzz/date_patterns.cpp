// Date patterns, partially known dates and ranges over any bytes. Only std::runtime_error may
// leave these operations (the documented parser and partial-date errors); a std::logic_error
// from the date library or std::string would end the run here.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "values/DatePatterns.h"
#include "values/PartialDates.h"

using namespace pellorrules_49_0;

namespace {

template <typename F>
void guarded(F f) {
  try {
    f();
  } catch (const std::runtime_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Layout: one control byte, then pattern and text separated by the first NUL byte.
  if (size == 0) return 0;
  const int control = data[0];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string pattern = nul == std::string::npos ? rest : rest.substr(0, nul);
  const std::string text = nul == std::string::npos ? rest : rest.substr(nul + 1);
  if (pattern.size() > 256 || text.size() > 256) return 0;
  const int kind = control & 3;
  const DateCompletion& completion = DateCompletion::byFlag(control & 4);
  const int year = 1990 + (control >> 3);

  guarded([&] { (void)parseDateText({text, pattern}); });
  const auto unchecked = parseDateTextUnchecked({text, pattern});
  (void)formatDate(unchecked, pattern);
  (void)isValidDateText(text, pattern);
  (void)widenDatePattern(pattern);
  (void)narrowDatePattern(pattern);
  guarded([&] { (void)checkPartiallyKnownDate({text, pattern}, kind); });
  guarded([&] { (void)partialDateToTime({text, pattern}); });
  guarded([&] { (void)lastDayText({text, pattern}); });
  guarded([&] {
    DatumMitMuster pair(text, pattern);
    completeZeroParts(pair, completion);
  });
  guarded([&] {
    DatumMitMuster pair(text, pattern);
    const auto parts = collectPlaceholderParts(pair);
    fillUnknownParts(pair, parts);
  });
  {
    DatumMitMuster pair(text, pattern);
    (void)parseCompletedPartialDate(pair, completion, year);
    DatumMitMuster other(text, pattern);
    (void)parseCompletedDate(other, year);
  }
  int mode = control % 3;
  guarded([&] {
    const auto range = splitDateRangeWithPattern(text, control & 8 ? "-" : "", pattern, control & 16, year, mode);
    (void)partialDateToTime(range.first);
    (void)partialDateToTime(range.second);
  });
  return 0;
}
