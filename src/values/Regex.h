#pragma once
// Regular expressions over PCRE2 (8-bit code units, UTF, no JIT). Every pattern is compiled with
// the options anchored and end-anchored, so it always has to match the whole subject; patterns
// are never wrapped in "^...$" (a top-level "|" would break that).
#include <atomic>
#include <cstdint>
#include <string>

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

namespace pellorrules_49_0 {

// A compiled pattern; immutable once compiled and safe to match from several threads at once.
class RegexPattern {
 public:
  // Compiles the text (a NUL byte ends it) with the given options plus anchored, end-anchored
  // and UTF. Throws std::runtime_error "Pattern <text> nicht valide" when it does not compile.
  explicit RegexPattern(const std::string& text, std::uint32_t options = 0);
  RegexPattern(const RegexPattern& other);
  RegexPattern& operator=(RegexPattern other);
  ~RegexPattern();

  const pcre2_code* code() const { return code_; }

 private:
  friend class RegexMatcher;

  pcre2_code* code_;
  // A match block of this pattern kept for the next matcher (null while a matcher holds it):
  // pcre2_match keeps its backtracking frames in the block, so a fresh block for every match
  // would allocate them anew each time.
  mutable std::atomic<pcre2_match_data*> spare_{nullptr};
};

// One match of a pattern against one subject. Both are referenced and must outlive the matcher.
class RegexMatcher {
 public:
  RegexMatcher(const RegexPattern& pattern, const std::string& subject);
  RegexMatcher(const RegexMatcher&) = delete;
  RegexMatcher& operator=(const RegexMatcher&) = delete;
  ~RegexMatcher();

  // A match from the current start offset on; a matcher error (such as a subject that is not
  // valid UTF-8) counts as no match.
  bool find();
  // The pattern matches the whole subject.
  bool matches();
  // Capture i of the last match; the empty text for an unset group or a number out of range.
  std::string group(unsigned i) const;
  // Offset pairs of the match data, the whole match included.
  unsigned groupCount() const;

 private:
  const std::string& subject;
  const RegexPattern& pattern;
  pcre2_match_data* matchData;
  std::size_t startOffset;
  bool matched;
};

// The process-wide table of compiled patterns, keyed by the exact pattern text. Entries are never
// removed; a handed-out pattern stays valid and in place for the life of the process. A text that
// does not compile throws and leaves no entry.
class RegexCache {
 public:
  static const RegexPattern& get(const std::string& text);
  // Number of cached patterns.
  static std::size_t size();
};

}  // namespace pellorrules_49_0
