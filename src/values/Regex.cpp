/*
 * Compiles PCRE2 patterns, matches subjects against them and shares compiled patterns by text. A
 * matcher takes the pattern's spare match block by atomic exchange and its destructor offers it
 * back, so threads using one pattern need no lock for that. The cache guards its table with a
 * mutex for lookup and insertion only; matching runs outside it.
 */
#include "values/Regex.h"

#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace pellorrules_49_0 {

RegexPattern::RegexPattern(const std::string& text, std::uint32_t options) : code_(nullptr) {
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.c_str()), PCRE2_ZERO_TERMINATED,
                        options | PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_UTF, &errorCode,
                        &errorOffset, nullptr);
  if (code_ == nullptr) throw std::runtime_error("Pattern " + text + " nicht valide");
}

// The copy starts without a spare block. A null result for a non-null source means that memory ran
// out.
RegexPattern::RegexPattern(const RegexPattern& other)
    : code_(other.code_ ? pcre2_code_copy(other.code_) : nullptr) {
  if (other.code_ && !code_) throw std::bad_alloc();
}

// The by-value parameter is the copy: if copying throws, this object is untouched, and after the
// swap its destructor frees the old code.
RegexPattern& RegexPattern::operator=(RegexPattern other) {
  // A kept match block fits the old code only.
  pcre2_match_data_free(spare_.exchange(nullptr));
  std::swap(code_, other.code_);
  return *this;
}

RegexPattern::~RegexPattern() {
  pcre2_match_data_free(spare_.exchange(nullptr));
  pcre2_code_free(code_);
}

RegexMatcher::RegexMatcher(const RegexPattern& p, const std::string& s)
    : subject(s), pattern(p), matchData(nullptr), startOffset(0), matched(false) {
  if (p.code()) {
    // The exchange hands the block to at most one matcher; the others find null and create their
    // own. Acquire pairs with the release in the destructor.
    matchData = p.spare_.exchange(nullptr, std::memory_order_acquire);
    if (!matchData) matchData = pcre2_match_data_create_from_pattern(p.code(), nullptr);
  } else {
    // Without code there is nothing to match, but groupCount still needs a block to ask.
    matchData = pcre2_match_data_create(1, nullptr);
  }
  if (!matchData) throw std::bad_alloc();
}

RegexMatcher::~RegexMatcher() {
  // The block goes back to its pattern unless another matcher has put one back meanwhile.
  pcre2_match_data* none = nullptr;
  if (!pattern.code() ||
      !pattern.spare_.compare_exchange_strong(none, matchData, std::memory_order_release, std::memory_order_relaxed))
    pcre2_match_data_free(matchData);
}

bool RegexMatcher::find() {
  if (!pattern.code() || startOffset > subject.size()) return false;
  const int rc = pcre2_match(pattern.code(), reinterpret_cast<PCRE2_SPTR>(subject.data()),
                             subject.size(), startOffset, 0, matchData, nullptr);
  // Negative codes are no match or an error. A block made from the pattern has room for all its
  // groups.
  if (rc <= 0) return false;
  matched = true;
  startOffset = pcre2_get_ovector_pointer(matchData)[1];
  return true;
}

bool RegexMatcher::matches() {
  startOffset = 0;
  matched = false;
  if (!find()) return false;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(matchData);
  // A \K in the pattern can move the reported start, so both ends are compared.
  return ov[0] == 0 && ov[1] == subject.size();
}

std::string RegexMatcher::group(unsigned i) const {
  if (!matched || i >= groupCount()) return std::string();
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(matchData);
  // Group i occupies entries 2i and 2i + 1, so group 1 sits at 2 and 3.
  const PCRE2_SIZE start = ov[2 * i];
  const PCRE2_SIZE end = ov[2 * i + 1];
  if (start == PCRE2_UNSET || end == PCRE2_UNSET || start > end || end > subject.size())
    return std::string();
  return subject.substr(start, end - start);
}

unsigned RegexMatcher::groupCount() const { return pcre2_get_ovector_count(matchData); }

namespace {

struct CacheTable {
  std::mutex lock;
  std::unordered_map<std::string, RegexPattern> patterns;
};

// Built on first use (so that patterns of other units' static objects may use it too) and
// destroyed when the module unloads.
CacheTable& table() {
  static CacheTable instance;
  return instance;
}

}  // namespace

// The reference outlives the lock because a rehash of an unordered_map does not move its elements.
const RegexPattern& RegexCache::get(const std::string& text) {
  CacheTable& cache = table();
  std::lock_guard<std::mutex> guard(cache.lock);
  auto it = cache.patterns.find(text);
  // Compiled in place; a pattern that does not compile throws and leaves nothing behind.
  if (it == cache.patterns.end()) it = cache.patterns.try_emplace(text, text, 0).first;
  return it->second;
}

std::size_t RegexCache::size() {
  CacheTable& cache = table();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.patterns.size();
}

}  // namespace pellorrules_49_0
