/*
 * Checks a pattern, the matcher that runs it over one subject, and a cache that hands out compiled
 * patterns by their text. The single-threaded tests settle what counts as a match and what the
 * groups return. The last ones let eight threads share one pattern, where a match must stay with
 * its own matcher. A faulty pattern throws when it is built, directly or through the cache.
 */
#include "values/Regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pellorrules_49_0 {
namespace {

bool whole(const std::string& pattern, const std::string& subject) {
  RegexPattern p(pattern);
  RegexMatcher m(p, subject);
  return m.matches();
}

// matches() demands the whole subject: 1234 fails although three digits stand at its front, and
// x123 although they stand at its end. The empty pattern therefore fits just the empty subject.
TEST(Regex, AnchoredAtBothEndsByOptions) {
  struct Case {
    const char* pattern;
    std::string subject;
    bool expected;
  } cases[] = {
      {"[0-9]{3}", "123", true},
      {"[0-9]{3}", "1234", false},
      {"[0-9]{3}", "x123", false},
      {"a|ab", "ab", true},  // alternatives are tried until one also reaches the end
      {"a|ab", "a", true},
      {"a|ab", "abc", false},
      {"", "", true},
      {"", "x", false},
      {".", "\xc3\xa4", true},  // one character in UTF-8
      {"..", "\xc3\xa4", false},
      {".*", "\xff", false},  // a subject that is not valid UTF-8 matches nothing
      {".*", "a\xc3", false},
      {"\\d+", "\xd9\xa3", false},  // \d keeps its ASCII meaning
      {"abc", "ABC", false},
      {".", "\n", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(whole(c.pattern, c.subject), c.expected) << c.pattern << " / " << c.subject;
}

// A group repeated over a long subject matches, for the pattern and for a copy of it.
TEST(Regex, LongRepetitionsMatch) {
  const std::string lang(30000, 'a');
  EXPECT_TRUE(whole("(a|b)*", lang));
  EXPECT_FALSE(whole("(a|b)*", lang + "c"));
  EXPECT_TRUE(whole("(?:a|b)*c?", lang + "c"));
  const RegexPattern original("([ab])*");
  const RegexPattern kopie(original);
  RegexMatcher m(kopie, lang);
  ASSERT_TRUE(m.matches());
  // A repeated group keeps the text of its last round, one character.
  EXPECT_EQ(m.group(1), "a");
}

TEST(Regex, Groups) {
  RegexPattern p("([0-9]+)(-([a-z]+))?");
  const std::string full = "12-ab";
  RegexMatcher m(p, full);
  ASSERT_TRUE(m.matches());
  // Counts the whole match as group 0 besides the three bracketed ones.
  EXPECT_EQ(m.groupCount(), 4u);
  EXPECT_EQ(m.group(0), "12-ab");
  EXPECT_EQ(m.group(1), "12");
  EXPECT_EQ(m.group(2), "-ab");
  EXPECT_EQ(m.group(3), "ab");
  // A number beyond the last group gives empty text, the same answer as for a group that took no
  // part in the match.
  EXPECT_EQ(m.group(9), "");
  const std::string shortSubject = "12";
  RegexMatcher m2(p, shortSubject);
  ASSERT_TRUE(m2.matches());
  EXPECT_EQ(m2.group(1), "12");
  EXPECT_EQ(m2.group(3), "");
  EXPECT_EQ(m2.group(9), "");
  const std::string none = "x";
  RegexMatcher m3(p, none);
  EXPECT_FALSE(m3.matches());
  EXPECT_EQ(m3.group(1), "");
}

// A pattern lends its match block to one matcher after another: each reads only its own match,
// also when matchers overlap or the pattern has been assigned another text meanwhile.
TEST(Regex, MatchersOneAfterAnotherReadTheirOwnMatch) {
  RegexPattern p("([0-9]+)(-([a-z]+))?");
  const std::string lang = "12-ab", kurz = "34", keins = "x";
  {
    RegexMatcher m(p, lang);
    ASSERT_TRUE(m.matches());
    {
      RegexMatcher daneben(p, kurz);
      ASSERT_TRUE(daneben.matches());
      EXPECT_EQ(daneben.group(3), "");
    }
    // Read after daneben has matched 34, whose third group is empty: a shared match block would
    // give that empty text here.
    EXPECT_EQ(m.group(3), "ab");
  }
  for (int runde = 0; runde < 2; ++runde) {
    RegexMatcher m(p, kurz);
    ASSERT_TRUE(m.matches());
    EXPECT_EQ(m.group(1), "34");
    EXPECT_EQ(m.group(3), "");
    RegexMatcher n(p, keins);
    EXPECT_FALSE(n.matches());
    EXPECT_EQ(n.group(1), "");
  }
  RegexPattern zwei("(a)(b)(c)(d)");
  { RegexMatcher m(zwei, keins); }
  // zwei had four groups of its own and has already served a matcher; after the assignment the
  // count must follow the new text, 4 instead of 5.
  zwei = p;
  RegexMatcher m(zwei, lang);
  ASSERT_TRUE(m.matches());
  EXPECT_EQ(m.groupCount(), 4u);
  EXPECT_EQ(m.group(3), "ab");
}

TEST(Regex, FindMovesTheStartOffset) {
  RegexPattern p("a*");
  const std::string s = "aa";
  RegexMatcher m(p, s);
  EXPECT_TRUE(m.find());
  EXPECT_EQ(m.group(0), "aa");
  // a* also fits an empty rest, so this holds from the start of the subject and from its end.
  EXPECT_TRUE(m.matches());
}

TEST(Regex, BadPatternThrowsItsText) {
  for (const std::string bad : {"(", "[a-", "a{2,1}", "\xff"}) {
    try {
      RegexPattern p(bad);
      FAIL() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Pattern " + bad + " nicht valide");
    }
  }
}

TEST(Regex, CopiesShareNothing) {
  RegexPattern a("x+");
  RegexPattern b(a);
  RegexPattern c("y");
  c = b;
  const std::string s = "xxx";
  RegexMatcher m(c, s);
  EXPECT_TRUE(m.matches());
}

TEST(RegexCache, SameTextSameObjectAndBadTextLeavesNoEntry) {
  const RegexPattern& first = RegexCache::get("[A-Z]{2}[0-9]+");
  const RegexPattern& second = RegexCache::get("[A-Z]{2}[0-9]+");
  EXPECT_EQ(&first, &second);
  // The cache is shared by the whole process, so sizes are compared with this starting value, not
  // with fixed numbers.
  const std::size_t before = RegexCache::size();
  for (int i = 0; i < 2; ++i) {
    try {
      RegexCache::get("([0-9]");
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Pattern ([0-9] nicht valide");
    }
    EXPECT_EQ(RegexCache::size(), before);
  }
  // The lock was released on the throwing path.
  EXPECT_NO_THROW(RegexCache::get("[0-9]"));
  // Needs a text that nothing in the same process has looked up before, or the size would not
  // grow.
  EXPECT_EQ(RegexCache::size(), before + 1);
}

TEST(RegexCache, ConcurrentLookupsCompileOnce) {
  // Sized before the threads start, so each of them writes to a slot of its own without a lock.
  std::vector<const RegexPattern*> seen(8, nullptr);
  std::atomic<int> matches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &seen, &matches] {
      for (int i = 0; i < 200; ++i) {
        const RegexPattern& p = RegexCache::get("(ab|cd)+[0-9]?");
        seen[t] = &p;
        const std::string s = "abcdab7";
        RegexMatcher m(p, s);
        if (m.matches()) ++matches;
      }
    });
  }
  for (auto& th : threads) th.join();
  for (const auto* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(matches.load(), 8 * 200);
}

// Matchers of one pattern in several threads at once, each with subjects of its own.
TEST(RegexConcurrency, MatchersOfOnePatternInManyThreads) {
  const RegexPattern p("([0-9]+)-([a-z]+)");
  std::vector<int> fehler(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &p, &fehler] {
      for (int i = 0; i < 300; ++i) {
        // Thread 3 at i = 7 builds 3007-ddd. The numbers of two threads never meet, because i
        // stays below 1000, so a match read from another thread shows as a wrong group.
        const std::string zahl = std::to_string(t * 1000 + i);
        const std::string s = zahl + "-" + std::string(static_cast<std::size_t>(1 + i % 5), 'a' + t);
        RegexMatcher m(p, s);
        if (!m.matches() || m.group(1) != zahl || m.group(2).size() != static_cast<std::size_t>(1 + i % 5)) ++fehler[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : fehler) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace pellorrules_49_0
