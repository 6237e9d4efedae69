/*
 * Exercises an identifier used as a key: its 32-bit hash, equality, order and copying, then
 * helpers that slice, fill and compare index lists, and finally how an enclosing group is derived
 * from a field's path. Besides name, usb and indexes an identifier can carry a SemanticIndexSpec,
 * which counts in comparisons, and a second text, which does not. A group is reached in two ways,
 * built by makeContainerIdentifier or compared against through ContainerTest, and the last tests
 * hold both to the same answers.
 */
#include "engine/RtInternalIdentifier.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <unordered_set>

using namespace pellorrules_49_0;

TEST(RtInternalIdentifierHashing, Fnv1aMatchesPublishedVectors) {
  // No byte is mixed in for the empty text, so the result is the FNV-1a starting value itself.
  EXPECT_EQ(fnv1a(std::string()), 0x811c9dc5u);
  EXPECT_EQ(fnv1a(std::string("a")), 0xe40c292cu);
  EXPECT_EQ(fnv1a(std::string("foobar")), 0xbf9cf968u);
}

TEST(RtInternalIdentifierHashing, CombinerIsTheWrittenFormulaOn32Bits) {
  uint32_t seed = 0;
  hashCombine(seed, 5);
  EXPECT_EQ(seed, 5u + 0x9e3779b9u);
  // With all bits set, the sum carries past 32 bits and the left shift drops its top six. Unsigned
  // arithmetic wraps, so the expected value can be written out as the plain formula.
  uint32_t s2 = 0xffffffffu;
  hashCombine(s2, 0xffffffffu);
  const uint32_t expected = 0xffffffffu ^ (0xffffffffu + 0x9e3779b9u + (0xffffffffu << 6) + (0xffffffffu >> 2));
  EXPECT_EQ(s2, expected);
}

TEST(RtInternalIdentifierHashing, IdentifierHashFollowsItsParts) {
  RtInternalIdentifier id("Kz09", {1, 2}, -2);
  // The formula is repeated here so that the expected hash does not rest on hashCombine, the
  // function hash32 may share.
  auto comb = [](uint32_t& s, uint32_t h) { s ^= h + 0x9e3779b9u + (s << 6) + (s >> 2); };
  // The indexes are first folded into a seed of their own, as raw numbers, and that result then
  // enters the identifier's hash as a single part.
  uint32_t iv = 0;
  comb(iv, 1);
  comb(iv, 2);
  uint32_t minus2 = 0xfffffffeu;
  // These are the bytes of -2 with the lowest first, as a little-endian machine stores 0xfffffffe.
  const unsigned char usbBytes[4] = {0xfe, 0xff, 0xff, 0xff};
  (void)minus2;
  const uint32_t zero = 0;
  uint32_t seed = 0;
  // The order of the four parts matters, because each step mixes in shifted copies of the seed so
  // far; swapping name and usb, for example, would give another hash.
  comb(seed, fnv1a(std::string("Kz09")));
  comb(seed, iv);
  comb(seed, fnv1a(usbBytes, 4));
  comb(seed, fnv1a(&zero, 4));
  EXPECT_EQ(RtInternalIdentifierHash::hash32(id), seed);
}

TEST(RtInternalIdentifier, SecondTextTakesNoPartInEqualityOrderOrHash) {
  RtInternalIdentifier a("Kz09", {1, 1}, -2, SemanticIndexSpec(), "x");
  RtInternalIdentifier b("Kz09", {1, 1}, -2, SemanticIndexSpec(), "y");
  // Equality, order and hash have to agree on this. Hashed containers need equal keys to have
  // equal hashes, and a std::set takes two elements as one when neither is less. Inserting b after
  // a would therefore keep the element with "x".
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_EQ(RtInternalIdentifierHash()(a), RtInternalIdentifierHash()(b));
}

// Earlier criteria win even when later ones point the other way. "Kz10" with four indexes precedes
// "Erstellungsdatum" with one, because 4 characters are fewer than 16. "Zz" with index 9 precedes
// "Aa" with index 1, because usb -2 is below 3. The characters of the name decide only once
// length, index count, usb and indexes are equal.
TEST(RtInternalIdentifier, OrderIsLengthCountUsbIndexesBytesSpec) {
  // Each pair: first sorts before second, decided by one criterion.
  const std::vector<std::pair<RtInternalIdentifier, RtInternalIdentifier>> cases = {
      {RtInternalIdentifier("Kz10", {1, 1, 1, 1}, -2), RtInternalIdentifier("Erstellungsdatum", {1}, -2)},
      {RtInternalIdentifier("Kz09", {1, 1, 1}, -2), RtInternalIdentifier("Kz10", {1, 1, 1, 1}, -2)},
      {RtInternalIdentifier("Zz", {9}, -2), RtInternalIdentifier("Aa", {1}, 3)},
      {RtInternalIdentifier("Zz", {1, 2}, -2), RtInternalIdentifier("Aa", {1, 3}, -2)},
      {RtInternalIdentifier("Ab", {1}, -2), RtInternalIdentifier("Ac", {1}, -2)},
      {RtInternalIdentifier("Ab", {1}, -2), RtInternalIdentifier("Ab", {1}, -2, SemanticIndexSpec("n"), "")},
      {RtInternalIdentifier("Ab", {1}, -2, SemanticIndexSpec("a"), ""),
       RtInternalIdentifier("Ab", {1}, -2, SemanticIndexSpec("b"), "")},
  };
  for (const auto& [lo, hi] : cases) {
    EXPECT_TRUE(lo < hi) << lo.getName() << " vs " << hi.getName();
    EXPECT_FALSE(hi < lo) << lo.getName() << " vs " << hi.getName();
    // compare must agree in sign with operator<; only the sign is checked here, not a particular
    // value.
    EXPECT_LT(lo.compare(hi), 0) << lo.getName() << " vs " << hi.getName();
    EXPECT_GT(hi.compare(lo), 0) << lo.getName() << " vs " << hi.getName();
    EXPECT_EQ(lo.compare(RtInternalIdentifier(lo)), 0) << lo.getName();
  }
  std::set<RtInternalIdentifier> ordered;
  ordered.insert(RtInternalIdentifier("Erstellungsdatum", {1}, -2));
  ordered.insert(RtInternalIdentifier("Kz10", {1}, -2));
  // The shorter name comes first, the reverse of the plain text order that RtExternalIdentifier
  // uses for the same two names.
  EXPECT_EQ(ordered.begin()->getName(), "Kz10");
}

TEST(RtInternalIdentifier, SpecWithReferenceIsDeepCopiedAndCompared) {
  RtInternalIdentifier ref("Index", {1, 2}, -2);
  SemanticIndexSpec spec(ref);
  SemanticIndexSpec copy = spec;
  ASSERT_TRUE(copy.isByIdentifier());
  // Different addresses with equal content show that each spec holds its own reference object, so
  // a copy does not depend on the life of its source.
  ASSERT_NE(copy.getReference(), spec.getReference());
  EXPECT_TRUE(*copy.getReference() == ref);
  EXPECT_TRUE(copy == spec);
  // The identifier passed in is a temporary that is gone after this statement, yet the spec is
  // compared below, so the spec has to keep its own copy.
  SemanticIndexSpec other(RtInternalIdentifier("Index", {1, 3}, -2));
  EXPECT_FALSE(other == spec);
  EXPECT_TRUE(spec < other);
  // an absent reference sorts first among specs of the same kind
  RtInternalIdentifier withSpec("Kz", {-4}, -2, spec, "");
  RtInternalIdentifier copied = withSpec;
  EXPECT_TRUE(copied == withSpec);
  EXPECT_EQ(RtInternalIdentifierHash()(copied), RtInternalIdentifierHash()(withSpec));
  // Assignment replaces the whole state: the spec copied from withSpec must not survive under the
  // new index.
  copied = RtInternalIdentifier("Kz", {1}, -2);
  EXPECT_TRUE(copied.getSemanticIndexSpec().isNone());
  std::unordered_set<RtInternalIdentifier, RtInternalIdentifierHash> hashed{withSpec, copied};
  EXPECT_EQ(hashed.size(), 2u);
}

TEST(RtInternalIdentifier, CopiesAndMovesKeepTheHeldTexts) {
  const RtInternalIdentifier original("Kz09", {-4}, 1, SemanticIndexSpec("Zeile"), "Spalte");
  RtInternalIdentifier copy = original;
  RtInternalIdentifier assigned;
  assigned = copy;
  const RtInternalIdentifier& same = assigned;
  assigned = same;  // assigning an identifier to itself keeps its texts
  for (const RtInternalIdentifier* id : {&copy, &assigned}) {
    // The second text has to be checked by itself, since the equality test below would pass even
    // if it were lost.
    EXPECT_EQ(id->getSecondText(), "Spalte");
    EXPECT_EQ(id->getSemanticIndexSpec().getName(), "Zeile");
    EXPECT_TRUE(*id == original);
  }
  copy.precomputeHash();
  RtInternalIdentifier moved = std::move(copy);
  EXPECT_TRUE(moved.hasPrecomputedHash());
  EXPECT_EQ(moved.getSecondText(), "Spalte");
  // The precomputed mark moves along with the content. Were it to stay behind, the emptied source
  // would still claim a hash that belonged to its former name and indexes.
  EXPECT_FALSE(copy.hasPrecomputedHash());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_EQ(copy.getSecondText(), "");
  EXPECT_TRUE(copy.getSemanticIndexSpec().isNone());
  assigned = std::move(moved);
  EXPECT_EQ(assigned.getSecondText(), "Spalte");
  EXPECT_EQ(assigned.getSemanticIndexSpec().getName(), "Zeile");
  // No second text and an unnamed spec read as empty texts.
  const RtInternalIdentifier plain("Kz09", {1}, 1);
  EXPECT_EQ(plain.getSecondText(), "");
  EXPECT_EQ(SemanticIndexSpec(std::string()).getName(), "");
  EXPECT_TRUE(SemanticIndexSpec(std::string()).isByName());
}

TEST(RtInternalIdentifier, AllIndicesConstructorAndMitIndex) {
  // In this constructor the first number is the usb and the rest are the indexes: {-2, 3, 4} gives
  // usb -2 and indexes {3, 4}.
  RtInternalIdentifier id("Kz09", std::vector<int>{-2, 3, 4}, SemanticIndexSpec("n"), "t");
  EXPECT_EQ(id.getUsb(), -2);
  EXPECT_EQ(id.getIndices(), (std::vector<int>{3, 4}));
  EXPECT_EQ(id.getAllIndices(), (std::vector<int>{-2, 3, 4}));
  // The position counts from zero within the indexes and skips the usb, so position 1 turns {3, 4}
  // into {3, 9}. The result drops the semantic index spec, while id itself keeps its old value.
  RtInternalIdentifier changed = id.mitIndex(1, 9);
  EXPECT_EQ(changed.getIndices(), (std::vector<int>{3, 9}));
  EXPECT_TRUE(changed.getSemanticIndexSpec().isNone());
  EXPECT_THROW(id.mitIndex(5, 1), std::out_of_range);
}

TEST(RtInternalIdentifier, FuelleAusFillsWildcardsOnly) {
  RtInternalIdentifier pattern("F", {0, 2}, -2);
  // The pattern sets the length of the result: 0 takes the 3, the fixed 2 agrees, and the surplus
  // 9 is ignored.
  auto filled = RtInternalIdentifier::fuelleAus(pattern, RtInternalIdentifier("F", {3, 2, 9}, -2));
  ASSERT_TRUE(filled.has_value());
  EXPECT_EQ(filled->getIndices(), (std::vector<int>{3, 2}));
  EXPECT_FALSE(RtInternalIdentifier::fuelleAus(pattern, RtInternalIdentifier("F", {3, 5}, -2)).has_value());
  // Surplus concrete indexes are accepted but missing ones are not: {3} leaves nothing to hold
  // against the pattern's second index, so there is no result.
  EXPECT_FALSE(RtInternalIdentifier::fuelleAus(pattern, RtInternalIdentifier("F", {3}, -2)).has_value());
  // usb: a wildcard usb takes the concrete one, a fixed different one refuses
  auto usbFilled =
      RtInternalIdentifier::fuelleAus(RtInternalIdentifier("F", {1}, 0), RtInternalIdentifier("F", {1}, 4));
  ASSERT_TRUE(usbFilled.has_value());
  EXPECT_EQ(usbFilled->getUsb(), 4);
  EXPECT_FALSE(RtInternalIdentifier::fuelleAus(RtInternalIdentifier("F", {1}, 3), RtInternalIdentifier("F", {1}, 4)));
}

TEST(RtInternalIdentifier, SliceIndices) {
  std::vector<int> out{42};
  // The range includes its start and excludes its end. Positions 1 and 2 give 6 and 7, and
  // position 3, past the end of the source, is filled with 0. The 42 already in out is replaced,
  // not kept in front.
  sliceIndices({5, 6, 7}, 1, 4, out);
  EXPECT_EQ(out, (std::vector<int>{6, 7, 0}));
  // A start equal to the source size is still allowed and gives an empty list; one step further, 4
  // for a size of 3, throws.
  sliceIndices({5, 6, 7}, 3, 3, out);
  EXPECT_TRUE(out.empty());
  try {
    sliceIndices({5, 6, 7}, 4, 5, out);
    FAIL() << "expected invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "Value for params i_from (4), i_to (5) and the size of input vector i_source (3) "
                 "are incompatible.");
  }
  EXPECT_THROW(sliceIndices({5, 6, 7}, 2, 1, out), std::invalid_argument);
}

TEST(RtInternalIdentifier, ContainerIdentifier) {
  // The group's name comes from the path without its last part, not from the identifier's own
  // name. A single index is kept as it is.
  auto one = makeContainerIdentifier(RtInternalIdentifier("Kz09", {1}, -2), "/A/Kz09");
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->getName(), "/A");
  EXPECT_EQ(one->getIndices(), (std::vector<int>{1}));
  // With more than one index the last is dropped, so {1, 2, 3} becomes {1, 2}, and the usb 5
  // carries over unchanged.
  auto three = makeContainerIdentifier(RtInternalIdentifier("Kz09", {1, 2, 3}, 5), "/A/B/Kz09");
  ASSERT_TRUE(three.has_value());
  EXPECT_EQ(three->getName(), "/A/B");
  EXPECT_EQ(three->getIndices(), (std::vector<int>{1, 2}));
  EXPECT_EQ(three->getUsb(), 5);
  EXPECT_FALSE(makeContainerIdentifier(RtInternalIdentifier("A", {1}, -2), "A").has_value());
}

TEST(RtInternalIdentifier, SmallListOperations) {
  EXPECT_EQ(subIndices({1, 2, 3, 4}, 1, 3), (std::vector<int>{2, 3}));
  // Unlike sliceIndices, an end beyond the list is not filled with zeros: from 2 to 9 in a list of
  // two gives an empty list.
  EXPECT_TRUE(subIndices({1, 2}, 2, 9).empty());
  EXPECT_EQ(parseIndexList("1,20,-2"), (std::vector<int>{1, 20, -2}));
  RtInternalIdentifier id("/A/B", {1, 2}, -2);
  std::vector<int> v;
  appendUsbAndIndices(id, v);
  EXPECT_EQ(v, (std::vector<int>{-2, 1, 2}));
  v.clear();
  // The last index is left out here, so indexes {1, 2} with usb -2 give {-2, 1}.
  usbAndLeadingIndices(id, v);
  EXPECT_EQ(v, (std::vector<int>{-2, 1}));
  EXPECT_EQ(lastIndex(id), 2);
  EXPECT_THROW(lastIndex(RtInternalIdentifier("X", {}, -2)), std::out_of_range);
  EXPECT_TRUE(hasAbsoluteName(id));
  EXPECT_FALSE(hasAbsoluteName(RtInternalIdentifier("Kz", {1}, -2)));
  // The number is the position where comparing begins: from 1 on both lists read {2, 3}, from 0 on
  // the 1 meets the 9. A start at the end of the lists, as with 2 for two elements, answers false
  // although nothing differs.
  EXPECT_TRUE(tailEquals({1, 2, 3}, {9, 2, 3}, 1));
  EXPECT_FALSE(tailEquals({1, 2, 3}, {9, 2, 3}, 0));
  EXPECT_FALSE(tailEquals({1, 2}, {1, 2}, 2));
  EXPECT_EQ(intToText(-1234567), "-1234567");
  // A repeated text answers its first position, and a text not found answers -1.
  EXPECT_EQ(indexOfString({"a", "b", "b"}, "b"), 1);
  EXPECT_EQ(indexOfString({"a"}, "c"), -1);
}

TEST(RtInternalIdentifier, GroupingMapPutsLongerPathsFirst) {
  // "/R/G" and "/R/H" are equally long, so the comparison must fall back on the text. By length
  // alone the map would take them for the same key and lose one entry. Walking the map meets
  // nested groups before the ones enclosing them.
  std::map<std::string, int, LongerPathFirst> grouping{{"/R", 1}, {"/R/G", 2}, {"/R/H", 3}, {"/R/G/S", 4}};
  std::vector<std::string> order;
  for (const auto& [path, v] : grouping) order.push_back(path);
  EXPECT_EQ(order, (std::vector<std::string>{"/R/G/S", "/R/G", "/R/H", "/R"}));
}

// The group test answers what comparing with the made group answers, for one group or many.
TEST(RtInternalIdentifier, ContainerTestAgreesWithTheMadeGroup) {
  const RtInternalIdentifier feld("Kz09", {2, 3, 1}, 4);
  const std::string pfad = "/A/B/Kz09";
  const RtInternalIdentifier gleich("/A/B", {2, 3}, 4);
  struct Fall {
    const char* was;
    RtInternalIdentifier gruppe;
    bool erwartet;
  };
  // Each refused group departs from the made one, "/A/B" with {2, 3} and usb 4, in a single part,
  // so a comparison that skipped that part would show up here.
  const std::vector<Fall> faelle = {
      {"the made group", gleich, true},
      {"another usb", RtInternalIdentifier("/A/B", {2, 3}, 5), false},
      {"another index", RtInternalIdentifier("/A/B", {2, 4}, 4), false},
      {"all indexes", RtInternalIdentifier("/A/B", {2, 3, 1}, 4), false},
      {"another path", RtInternalIdentifier("/A/C", {2, 3}, 4), false},
      {"the path's root", RtInternalIdentifier("/A", {2, 3}, 4), false},
      {"a semantic index", RtInternalIdentifier("/A/B", {2, 3}, 4, SemanticIndexSpec(std::string("x")), ""), false},
  };
  // One test object is built for the field and asked about many groups, whereas
  // isContainerIdentifier receives field and path again with each call.
  const ContainerTest test(feld, pfad);
  for (const Fall& fall : faelle) {
    EXPECT_EQ(test.isContainer(fall.gruppe), fall.erwartet) << fall.was;
    EXPECT_EQ(isContainerIdentifier(fall.gruppe, feld, pfad), fall.erwartet) << fall.was;
    EXPECT_EQ(fall.gruppe == *makeContainerIdentifier(feld, pfad), fall.erwartet) << fall.was;
  }
  // A top-level element and a bare name have no enclosing group.
  for (const std::string ohne : {"/A", "Kz09"}) {
    // Cutting the last part off "/A" leaves an empty name. The group offered here has just that
    // name along with the fitting indexes and usb, and must still be refused.
    EXPECT_FALSE(ContainerTest(feld, ohne).isContainer(RtInternalIdentifier("", {2, 3}, 4))) << ohne;
    EXPECT_FALSE(makeContainerIdentifier(feld, ohne).has_value()) << ohne;
  }
  // One index stays one index.
  const RtInternalIdentifier einfach("/A/K", {7}, -2);
  EXPECT_TRUE(ContainerTest(einfach, "/A/K").isContainer(RtInternalIdentifier("/A", {7}, -2)));
}

// The group of a test takes its place among identifiers as the made group does, and the made
// group is the one makeContainerIdentifier makes.
TEST(RtInternalIdentifier, ContainerTestOrdersItsGroupAsTheMadeOne) {
  const RtInternalIdentifier feld("Kz09", {2, 3, 1}, 4);
  const std::string pfad = "/A/B/Kz09";
  const ContainerTest test(feld, pfad);
  // This check comes first because container() and the dereferenced optional below are read on the
  // assumption that a group exists.
  ASSERT_TRUE(test.hasContainer());
  const RtInternalIdentifier gemacht = *makeContainerIdentifier(feld, pfad);
  EXPECT_EQ(test.container(), gemacht);
  EXPECT_EQ(test.container().getName(), "/A/B");
  // The candidates lie on both sides of the made group: usb 3 and 5 around 4, last index 2 and 4
  // around 3, "/A/A" and "/A/C" around "/A/B", and shorter and longer names and index lists.
  const std::vector<RtInternalIdentifier> andere = {
      gemacht,
      RtInternalIdentifier("/A/B", {2, 3}, 3),
      RtInternalIdentifier("/A/B", {2, 3}, 5),
      RtInternalIdentifier("/A/B", {2, 2}, 4),
      RtInternalIdentifier("/A/B", {2, 4}, 4),
      RtInternalIdentifier("/A/B", {2}, 4),
      RtInternalIdentifier("/A/B", {2, 3, 1}, 4),
      RtInternalIdentifier("/A/A", {2, 3}, 4),
      RtInternalIdentifier("/A/C", {2, 3}, 4),
      RtInternalIdentifier("/A", {2, 3}, 4),
      RtInternalIdentifier("/A/BB", {2, 3}, 4),
      RtInternalIdentifier("/A/B", {2, 3}, 4, SemanticIndexSpec(std::string("x")), ""),
  };
  for (const RtInternalIdentifier& anderer : andere) {
    // The expected value is derived from operator< in both directions. compare places the group
    // relative to its argument and must return exactly -1, 0 or 1: usb 5 gives -1 because the
    // group's 4 is smaller, and the shorter path "/A" gives 1.
    const int erwartet = gemacht < anderer ? -1 : (anderer < gemacht ? 1 : 0);
    EXPECT_EQ(test.compare(anderer), erwartet) << anderer.getName() << " " << anderer.getUsb();
  }
  EXPECT_FALSE(ContainerTest(feld, "/A").hasContainer());
  EXPECT_FALSE(ContainerTest(feld, "Kz09").hasContainer());
}
