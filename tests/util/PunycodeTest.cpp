/*
 * Checks the Punycode and IDN conversions in both directions, first on bare Punycode, then on
 * single labels and on whole addresses. The two sample tables hold the text side as hex digits;
 * fromHex turns them into UTF-8 bytes, and every row is run through the encoder and the decoder,
 * so one pair of values pins both. Random texts then cover what the tables do not, and a further
 * table pins the exact message of each decoding error. The address functions report success by
 * their return value and write the text to an out parameter: a failed decoding gives the input
 * back, a failed encoding an empty text.
 */
#include "util/Punycode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "util/CharacterTable.h"

namespace vemo::util::utf8str {
namespace {

// Two digits make one byte, so "c3bc" becomes the two bytes of U+00FC. An odd last digit is
// ignored, and a pair that does not start with a hex digit makes stoi throw.
std::string fromHex(const std::string& hex) {
  std::string out;
  // Adding to i instead of subtracting from the size matters for the empty text: size() - 1 would
  // wrap around to a huge unsigned number.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// The name only labels a failure. The punycode column is the bare form without the "xn--" prefix,
// which the label functions add.
struct Sample {
  const char* name;
  const char* utf8Hex;
  const char* punycode;
};

// RFC 3492, section 7.1, the samples made of BMP characters (the expected values agree with
// Python's punycode codec).
const Sample kRfcSamples[] = {
    {"A Arabic", "d984d98ad987d985d8a7d8a8d8aad983d984d985d988d8b4d8b9d8b1d8a8d98ad89f",
     "egbpdaj6bu4bxfgehfvwxn"},
    {"B Chinese simplified", "e4bb96e4bbace4b8bae4bb80e4b988e4b88de8afb4e4b8ade69687",
     "ihqwcrb4cv8a8dqg056pqjye"},
    {"C Chinese traditional", "e4bb96e58091e788b2e4bb80e9babde4b88de8aaaae4b8ade69687",
     "ihqwctvzc91f659drss3x8bo0yb"},
    {"D Czech", "50726fc48d70726f7374c49b6e656d6c7576c3adc48d65736b79",
     "Proprostnemluvesky-uyb24dma41a"},
    {"E Hebrew",
     "d79cd79ed794d794d79dd7a4d7a9d795d798d79cd790d79ed793d791d7a8d799d79dd7a2d791d7a8d799d7aa",
     "4dbcagdahymbxekheh6e0a7fei0b"},
    {"F Hindi",
     "e0a4afe0a4b9e0a4b2e0a58be0a497e0a4b9e0a4bfe0a4a8e0a58de0a4a6e0a580e0a495e0a58de0a4afe0a58be0"
     "a482e0a4a8e0a4b9e0a580e0a482e0a4ace0a58be0a4b2e0a4b8e0a495e0a4a4e0a587e0a4b9e0a588e0a482",
     "i1baa7eci9glrd9b2ae1bj0hfcgg6iyaf8o0a1dig0cd"},
    {"G Japanese",
     "e381aae3819ce381bfe38293e381aae697a5e69cace8aa9ee38292e8a9b1e38197e381a6e3818fe3828ce381aae3"
     "8184e381aee3818b",
     "n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa"},
    {"H Korean",
     "ec84b8eab384ec9d98ebaaa8eb93a0ec82aceb9e8ceb93a4ec9db4ed959ceab5adec96b4eba5bcec9db4ed95b4ed95"
     "9ceb8ba4eba9b4ec96bceba788eb8298eca28bec9d84eab98c",
     "989aomsvi5e83db1d2a355cv1e0vak1dwrv93d5xbh15a0dt30a5jpsd879ccm6fea98c"},
    {"I Russian",
     "d0bfd0bed187d0b5d0bcd183d0b6d0b5d0bed0bdd0b8d0bdd0b5d0b3d0bed0b2d0bed180d18fd182d0bfd0bed180d1"
     "83d181d181d0bad0b8",
     "b1abfaaepdrnnbgefbadotcwatmq2g4l"},
    {"J Spanish",
     "506f727175c3a96e6f70756564656e73696d706c656d656e74656861626c6172656e45737061c3b16f6c",
     "PorqunopuedensimplementehablarenEspaol-fmd56a"},
    {"K Vietnamese",
     "54e1baa16973616f68e1bb8d6b68c3b46e677468e1bb836368e1bb896ec3b3697469e1babf6e675669e1bb8774",
     "TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g"},
    {"L", "33e5b9b442e7b584e98791e585abe58588e7949f", "3B-ww4c5e180e575a65lsy2b"},
    {"M", "e5ae89e5aea4e5a588e7be8ee681b52d776974682d53555045522d4d4f4e4b455953",
     "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
    {"N", "48656c6c6f2d416e6f746865722d5761792de3819de3828ce3819ee3828ce381aee5a0b4e68980",
     "Hello-Another-Way--fc4qua05auwb3674vfr0b"},
    {"O", "e381b2e381a8e381a4e5b18be6a0b9e381aee4b88b32", "2-u9tlzr9756bt3uc0v"},
    {"P", "4d616a69e381a74b6f69e38199e3828b35e7a792e5898d", "MajiKoi5-783gue6qz075azm5e"},
    {"Q", "e38391e38395e382a3e383bc6465e383abe383b3e38390", "de-jg4avhby1noc0d"},
    {"R", "e3819de381aee382b9e38394e383bce38389e381a7", "d9juau41awczczp"},
    {"S", "2d3e2024312e3030203c2d", "-> $1.00 <--"},
};

// Further cases whose expected values come from Python's punycode codec.
const Sample kPythonCases[] = {
    {"buecher", "62c3bc63686572", "bcher-kva"},
    {"muenchen", "6dc3bc6e6368656e", "mnchen-3ya"},
    {"ue", "c3bc", "tda"},
    {"euro", "e282ac", "lzg"},
    {"ascii", "616263", "abc-"},
    {"empty", "", ""},
    {"sharp s", "73747261c39f65", "strae-oqa"},
    {"umlauts with hyphen", "c384c396c39c2d78", "-x-3fa6e4a"},
    {"U+0080", "c280", "a"},
    {"U+FFFF", "61efbfbf", "a-u10i"},
    {"hyphens", "612d622d632dc3bc", "a-b-c--8ya"},
};

// EXPECT rather than ASSERT lets the loop go on, so one run names every sample that fails.
TEST(Punycode, Rfc3492Samples) {
  for (const Sample& s : kRfcSamples) {
    const std::string text = fromHex(s.utf8Hex);
    EXPECT_EQ(punycodeEncode(text), s.punycode) << s.name;
    EXPECT_EQ(punycodeDecode(s.punycode), text) << s.name;
  }
}

// "bcher-kva" can be checked by hand: U+00FC is 124 above the start value 0x80, five basic
// characters give six places, and it stands at place 1, so the number is 124 * 6 + 1 = 745. Its
// digits are k = 10, v = 21 and a = 0, with 10 + 21 * 35 = 745. U+0080 alone is the number 0 and
// hence just "a".
TEST(Punycode, AgreesWithPythonCodec) {
  for (const Sample& s : kPythonCases) {
    const std::string text = fromHex(s.utf8Hex);
    EXPECT_EQ(punycodeEncode(text), s.punycode) << s.name;
    EXPECT_EQ(punycodeDecode(s.punycode), text) << s.name;
  }
  // Python decodes "zzzzzzzzzz" to U+885E U+7BA5 U+7CEA U+7E16.
  EXPECT_EQ(punycodeDecode("zzzzzzzzzz"), fromHex("e8a19ee7aea5e7b3aae7b896"));
  // Digits are read in either case; basic code points keep theirs.
  EXPECT_EQ(punycodeDecode("BCHER-KVA"), "B\xC3\xBC" "CHER");
}

// The fixed seed repeats the same texts on every run with the same standard library. The lengths
// run from 1 to 20 and each comes up 15 times.
TEST(Punycode, RoundTripOfRandomBmpLabels) {
  std::mt19937 engine(2024);
  std::uniform_int_distribution<int> pick(0, 0xFFFF);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = 1 + round % 20;
    for (int i = 0; i < length; ++i) {
      int cp = pick(engine);
      // A surrogate has no UTF-8 form of its own, so it is replaced by a letter from a to z:
      // 0xD800 % 26 is 20, which gives 'u'.
      if (cp >= 0xD800 && cp <= 0xDFFF) cp = 'a' + (cp % 26);
      if (round % 3 == 0) cp %= 0x100;  // mostly Latin-1
      vemo::util::appendUtf8(text, static_cast<std::uint16_t>(cp));
    }
    // The round number in the message is enough to find the failing text again, as the seed is
    // fixed.
    ASSERT_EQ(punycodeDecode(punycodeEncode(text)), text) << round;
  }
}

// Without a hyphen the whole input is read as digits, so "abc!" fails at the '!'. "e28h" has the
// digits 4, 28, 34 and 7 with the weights 1, 35, 1225 and 12250; they add up to 128384, and 128
// more is 0x1F600.
TEST(Punycode, DecodingErrors) {
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {"a\xC3\xA9-b", "Punycode decoding: Non-basic code points in source string"},
      {"abc!", "Punycode decoding: Invalid source string"},
      {"abc-99", "Punycode decoding: Invalid source string"},  // ends inside a number
      {"99999999999", "Punycode decoding: Overflow"},
      {"999999999999999999999999999999", "Punycode decoding: Overflow"},
      // Code points this UTF-8 form cannot carry: U+1F600, U+D800, U+DFFF.
      {"e28h",
       "Punycode decoding: Code point outside the Basic Multilingual Plane or in the surrogate range"},
      {"ib9b",
       "Punycode decoding: Code point outside the Basic Multilingual Plane or in the surrogate range"},
      {"zy0c",
       "Punycode decoding: Code point outside the Basic Multilingual Plane or in the surrogate range"},
  };
  for (const Case& c : cases) {
    try {
      punycodeDecode(c.input);
      // Reached only if nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no exception for " << c.input;
    } catch (const PunycodeException& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.input;
    }
  }
  // The last hyphen is the delimiter. With no digits behind it nothing is inserted, and the basic
  // characters before it are the result.
  EXPECT_EQ(punycodeDecode("abc-"), "abc");
  EXPECT_EQ(punycodeDecode("-"), "");
}

// A pure ASCII label gets no prefix. Decoding needs the exact lower-case "xn--"; a label without
// it comes back unchanged even where the rest would be valid Punycode.
TEST(Idn, Labels) {
  EXPECT_EQ(encodeIdnLabel("example"), "example");
  EXPECT_EQ(encodeIdnLabel(""), "");
  EXPECT_EQ(encodeIdnLabel("B\xC3\x9C" "CHER"), "xn--bcher-kva");  // lower-cased first
  EXPECT_EQ(decodeIdnLabel("xn--bcher-kva"), "b\xC3\xBC" "cher");
  EXPECT_EQ(decodeIdnLabel("XN--bcher-kva"), "XN--bcher-kva");
  EXPECT_EQ(decodeIdnLabel("bcher-kva"), "bcher-kva");
}

TEST(Idn, Addresses) {
  std::string out;
  EXPECT_TRUE(decodeIdn("info@example.de", out));
  EXPECT_EQ(out, "info@example.de");
  EXPECT_TRUE(decodeIdn("xn--bcher-kva@xn--mnchen-3ya.de", out));
  EXPECT_EQ(out, "xn--bcher-kva@m\xC3\xBCnchen.de");  // local part untouched
  // Everything up to the last '@' is left alone, and the empty label between the two dots
  // survives.
  EXPECT_TRUE(decodeIdn("a@b@xn--tda..de", out));
  EXPECT_EQ(out, "a@b@\xC3\xBC..de");
  // One bad label fails the whole address.
  EXPECT_FALSE(decodeIdn("info@xn--ab!c.de", out));
  EXPECT_EQ(out, "info@xn--ab!c.de");
  EXPECT_FALSE(decodeIdn("info@xn--e28h.de", out));  // would be U+1F600
  EXPECT_EQ(out, "info@xn--e28h.de");
  EXPECT_FALSE(decodeIdn("info\xFF@example.de", out));  // result not UTF-8
  EXPECT_EQ(out, "info\xFF@example.de");

  EXPECT_TRUE(encodeIdn("example.de", out));
  EXPECT_EQ(out, "example.de");
  // Only the domain is lower-cased and encoded; the local part keeps its capital M and its raw
  // UTF-8.
  EXPECT_TRUE(encodeIdn("M\xC3\xBCller@M\xC3\x9CNCHEN.de", out));
  EXPECT_EQ(out, "M\xC3\xBCller@xn--mnchen-3ya.de");
  EXPECT_TRUE(encodeIdn("a..b", out));
  EXPECT_EQ(out, "a..b");
  // The previous call left "a..b" in out, so the empty text shows that a failure clears it.
  EXPECT_FALSE(encodeIdn("bad\xC3.de", out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(encodeIdn("", out));
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace vemo::util::utf8str
