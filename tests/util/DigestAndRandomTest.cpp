/*
 * Tests the MD5 class against known digests and the random text generator against its alphabet,
 * range and seeding rules. The digest tests turn the returned bytes into hex text for comparison
 * and use a fresh object wherever an independent message is meant, because an MD5 object carries
 * its state on after finalising. The generator tests check properties that hold for whatever
 * sequence is drawn; fixed seeds serve where two generators or the underlying engine are compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

#include "util/MD5.h"
#include "util/RandomIdGenerator.h"

namespace {

using vemo::digest::MD5;
using vemo::util::RandomIdGenerator;

std::string hex(const std::uint8_t* digest) {
  std::string out;
  // Two hex digits and the terminating null that snprintf writes.
  char buf[3];
  for (std::size_t i = 0; i < MD5::kDigestSize; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    out += buf;
  }
  return out;
}

std::string md5Hex(const std::string& data) {
  MD5 md5;
  // The digest is copied into a string while md5 still exists, so the returned pointer is never
  // used after the object is gone.
  return hex(md5.digest(reinterpret_cast<const std::uint8_t*>(data.data()), 0, data.size()));
}

TEST(MD5, Rfc1321TestSuite) {
  const std::pair<const char*, const char*> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // The 62-character text fits one 64-byte block only without its padding, and the 80-character
  // one spans two blocks by itself.
  for (const auto& [text, expected] : suite) EXPECT_EQ(md5Hex(text), expected) << text;
}

// Lengths around the padding boundaries; expected values from md5sum over the first n bytes of
// the repeated text "0123456789abcdefghijklmnopqrstuvwxyz".
TEST(MD5, PaddingBoundariesAgainstMd5sum) {
  const std::string pattern = "0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string source = pattern + pattern + pattern + pattern;
  // Padding adds at least one marker byte and an 8-byte length. 55 bytes fill a block exactly (55
  // + 1 + 8 = 64), while 56 need a second one; 119 and 120 repeat this one block later.
  const std::pair<std::size_t, const char*> cases[] = {
      {55, "5647425e3ca450690091bb916ffbc464"},  {56, "82a145459863c356c35fe4acaffcc371"},
      {63, "b4b41ef2d91b85a598c19635714f2049"},  {64, "963c98fa3c5a0cddbc4524f70252c925"},
      {65, "37613b16cf94d5aeef8df7143bd3417e"},  {119, "39b0565d53896d467bcdfc7a0daeffa9"},
      {120, "deed5ed4d50525dda7aa8f02ce5e808f"},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(md5Hex(source.substr(0, n)), expected) << n;
}

TEST(MD5, OffsetSelectsTheData) {
  const std::string data = "xxabcyy";
  MD5 md5;
  // Offset 2 and length 3 pick "abc" out of the middle, so the digest must equal that of "abc"
  // alone.
  EXPECT_EQ(hex(md5.digest(reinterpret_cast<const std::uint8_t*>(data.data()), 2, 3)),
            "900150983cd24fb0d6963f7d28e17f72");
}

// Finalising does not reset: the padded message goes on. After "abc" the object holds the
// 64-byte padded block P; further data continue the message P + data (md5sum of those bytes).
TEST(MD5, FinalisingDoesNotReset) {
  MD5 md5;
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  const std::uint8_t xyz[] = {'x', 'y', 'z'};
  EXPECT_EQ(hex(md5.digest(abc, 0, 3)), "900150983cd24fb0d6963f7d28e17f72");
  // This covers 67 bytes, the 64 of P and "xyz", and so differs from the digest of "xyz" alone.
  EXPECT_EQ(hex(md5.digest(xyz, 0, 3)), "3eb2c83b08bfa75698ea58994017a56b");

  MD5 twice;
  twice.digest(abc, 0, 3);
  // digest has already finalised once, so this second call pads P itself and yields the digest of
  // those 64 bytes.
  EXPECT_EQ(hex(twice.finalise()), "2ef3c917c1c6afe91d4cc66d8733c403");
  // Null data counts as an empty message, whatever length is passed.
  EXPECT_EQ(hex(MD5().digest(nullptr, 0, 5)), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, BytewiseComparison) {
  MD5 a, b;
  const std::uint8_t* da = a.digest(reinterpret_cast<const std::uint8_t*>("a"), 0, 1);  // 0c...
  const std::uint8_t* db = b.digest(reinterpret_cast<const std::uint8_t*>("abc"), 0, 3);  // 90...
  // The first bytes 0x0c and 0x90 decide. They must be compared as unsigned, since 0x90 as a
  // signed char is negative and would sort first.
  EXPECT_LT(MD5::compare(da, db), 0);
  EXPECT_GT(MD5::compare(db, da), 0);
  EXPECT_EQ(MD5::compare(da, da), 0);
}

// An empty text passes too, so callers check the length separately.
bool onlyAlphabet(const std::string& text) {
  return text.find_first_not_of(RandomIdGenerator::kAlphabet) == std::string::npos;
}

TEST(RandomIdGenerator, TextsOverTheAlphabet) {
  EXPECT_EQ(std::string(RandomIdGenerator::kAlphabet).size(), RandomIdGenerator::kAlphabetSize);
  RandomIdGenerator generator;
  EXPECT_EQ(generator.randomText(0), "");
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string text = generator.randomText(12);
    ASSERT_EQ(text.size(), 12u);
    ASSERT_TRUE(onlyAlphabet(text)) << text;
    seen.insert(text.begin(), text.end());
  }
  EXPECT_EQ(seen.size(), RandomIdGenerator::kAlphabetSize);  // 2400 draws reach all 34
  EXPECT_EQ(seen.count('0'), 0u);
  EXPECT_EQ(seen.count('O'), 0u);
}

TEST(RandomIdGenerator, AvoidsUnwantedTexts) {
  RandomIdGenerator generator;
  // The empty entry occurs in every text and must be ignored, or no text could pass. The last
  // entry is longer than the six characters drawn and can never match.
  const std::set<std::string> avoid = {"A", "1B", "ZZ", "", "TOO-LONG-TO-MATTER"};
  for (int i = 0; i < 300; ++i) {
    const std::string text = generator.randomText(6, avoid);
    ASSERT_EQ(text.size(), 6u);
    ASSERT_EQ(text.find('A'), std::string::npos) << text;
    ASSERT_EQ(text.find("1B"), std::string::npos) << text;
    ASSERT_EQ(text.find("ZZ"), std::string::npos) << text;
  }
  const std::string code = vemo::util::newRandomCode({"X"});
  EXPECT_EQ(code.size(), 3u);
  EXPECT_EQ(code.find('X'), std::string::npos);
  EXPECT_TRUE(onlyAlphabet(code));
}

TEST(RandomIdGenerator, ImpossibleAvoidSetFailsInsteadOfHanging) {
  std::set<std::string> everything;
  // With every single character forbidden no non-empty text is possible, so the generator has to
  // give up with an exception.
  for (const char* c = RandomIdGenerator::kAlphabet; *c != '\0'; ++c) everything.insert(std::string(1, *c));
  RandomIdGenerator generator(7);
  EXPECT_THROW(generator.randomText(2, everything), std::runtime_error);
}

TEST(RandomIdGenerator, Integers) {
  RandomIdGenerator generator;
  try {
    generator.uniformInt(5, 5);
    FAIL();
  } catch (const std::range_error& e) {
    // The message is compared in full, which is why this case uses try and catch; FAIL above is
    // reached only if nothing was thrown.
    EXPECT_STREQ(e.what(),
                 "Zufallszahl im ungueltigen Intervall angefordert: min ist nicht kleiner max");
  }
  EXPECT_THROW(generator.uniformInt(6, 5), std::range_error);
  for (int i = 0; i < 100; ++i) {
    // The upper bound is excluded, so the range from 5 to 6 holds only 5. That is also why equal
    // bounds are an error.
    ASSERT_EQ(generator.uniformInt(5, 6), 5);
    const int v = generator.uniformInt(-3, 3);
    ASSERT_TRUE(v >= -3 && v < 3);
    ASSERT_GE(generator.nextInt(), 0);
  }
  // The width of this range is 4294967295, which a signed int cannot hold.
  EXPECT_NO_THROW(generator.uniformInt(INT_MIN, INT_MAX));
}

TEST(RandomIdGenerator, SameSeedSameSequence) {
  RandomIdGenerator a(42), b(42);
  EXPECT_EQ(a.randomText(20), b.randomText(20));
  // The integers agree only if both generators used up equally many engine outputs for their
  // texts.
  EXPECT_EQ(a.nextInt(), b.nextInt());
  // The bounded draw takes the high half of x * 34 for the engine's first output x.
  std::mt19937 engine(42);
  // The engine's result type may be wider than 32 bits. The value is held in 64 bits so that the
  // product with 34 below does not overflow.
  const std::uint64_t x = static_cast<std::uint32_t>(engine());
  RandomIdGenerator c(42);
  // x is below 2^32, so the shifted product lies between 0 and 33 and is always a valid index; x =
  // 2^31, for example, gives 17.
  EXPECT_EQ(c.randomText(1)[0], RandomIdGenerator::kAlphabet[(x * 34) >> 32]);
}

}  // namespace
