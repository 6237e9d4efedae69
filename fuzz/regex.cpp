// Patterns and subjects of any bytes: compiling either succeeds or throws the runtime error with
// the pattern's text; matching never throws or crashes. The first byte splits the input.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "values/Regex.h"

using namespace pellorrules_49_0;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t split = 1 + data[0] % (size);
  const std::string pattern(reinterpret_cast<const char*>(data) + 1, split - 1);
  const std::string subject(reinterpret_cast<const char*>(data) + split, size - split);
  try {
    RegexPattern p(pattern);
    RegexMatcher m(p, subject);
    if (m.matches()) {
      for (unsigned i = 0; i <= m.groupCount(); ++i) (void)m.group(i);
    }
    RegexMatcher f(p, subject);
    for (int i = 0; i < 4 && f.find(); ++i) (void)f.group(0);
    // The cache: the same text hands out a working pattern.
    const RegexPattern& cached = RegexCache::get(pattern);
    RegexMatcher c(cached, subject);
    (void)c.matches();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
