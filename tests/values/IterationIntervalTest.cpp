/*
 * Drains boxes of inclusive lower and upper index bounds through their iterator and checks which
 * tuples come out, in which order and with which name. An expected walk is written as a literal
 * list of tuples, so a changed order fails as clearly as a missing tuple. The cases go from the
 * plain walk and its empty and overflowing edges to an identifier store that skips absent
 * prefixes, to bounds narrowed after construction, and to a level that runs over a name.
 */
#include "values/IterationInterval.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "engine/IndexVectorStore.h"

using namespace pellorrules_49_0;

namespace {

// One state object is refilled by each next call, so indices and name are copied out before the
// following step. Each call starts afresh from begin, so a box can be walked again after it was
// changed.
std::vector<std::vector<int>> walk(const IterationInterval& box, std::vector<std::string>* names = nullptr) {
  std::vector<std::vector<int>> out;
  IterationIntervalIterator it = box.begin();
  IterationState s;
  while (it.hasNext()) {
    it.next(s);
    out.push_back(s.getIndices());
    if (names) names->push_back(s.getName());
  }
  return out;
}

struct OddOnly : IOccurrenceCondition {
  bool test(const IterationState& s) const override { return s.getLastIndex() % 2 == 1; }
};

}  // namespace

TEST(IterationInterval, SingleTupleBoxOfEveryRule) {
  IterationInterval box({-2, 1}, {-2, 1});
  std::vector<std::string> names;
  EXPECT_EQ(walk(box, &names), (std::vector<std::vector<int>>{{-2, 1}}));
  EXPECT_EQ(names, (std::vector<std::string>{""}));
  EXPECT_EQ(box.tupleCount(), 1);
}

TEST(IterationInterval, OdometerWalkLastLevelFastest) {
  // The last level runs through 1 to 3 before the middle one moves from 1 to 2, giving 1 * 2 * 3 =
  // 6 tuples.
  IterationInterval box({-2, 1, 1}, {-2, 2, 3});
  EXPECT_EQ(walk(box),
            (std::vector<std::vector<int>>{{-2, 1, 1}, {-2, 1, 2}, {-2, 1, 3}, {-2, 2, 1}, {-2, 2, 2}, {-2, 2, 3}}));
  EXPECT_EQ(box.tupleCount(), 6);
  EXPECT_EQ(box.firstState().getIndices(), (std::vector<int>{-2, 1, 1}));
}

TEST(IterationInterval, EmptyBoxYieldsNothing) {
  // The middle level runs from 3 to 2 and so has no value, which empties the whole box although
  // its neighbours are well formed.
  IterationInterval box({-2, 3, 1}, {-2, 2, 5});
  EXPECT_TRUE(walk(box).empty());
  EXPECT_EQ(box.tupleCount(), 0);
  IterationIntervalIterator it = box.begin();
  IterationState s;
  try {
    it.next(s);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "NoSuchElement");
  }
  // firstState simply reports the lower bounds, so getting one does not prove that the box holds a
  // tuple.
  const IterationState first = box.firstState();
  EXPECT_EQ(first.getIndices(), (std::vector<int>{-2, 3, 1}));
  EXPECT_EQ(first.getName(), "");
  // 64-bit: wide levels multiply without overflow, and an empty level still gives 0
  IterationInterval wide({INT_MIN, INT_MIN, 5}, {INT_MAX, INT_MAX, 4});
  // The two wide levels alone make 2^32 * 2^32 = 2^64 tuples, more than int64 can hold, so the
  // empty third level has to win over the cap.
  EXPECT_EQ(wide.tupleCount(), 0);
  IterationInterval huge({INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX});
  // 2^96 tuples are capped at the largest int64 instead of wrapping round.
  EXPECT_EQ(huge.tupleCount(), INT64_MAX);
}

TEST(IterationInterval, BoxWithoutLevelsYieldsOneEmptyTupleOnce) {
  IterationInterval box({}, {});
  EXPECT_EQ(walk(box).size(), 1u);
  EXPECT_EQ(box.tupleCount(), 1);
  EXPECT_FALSE(box.exceedsFilterThreshold());
}

TEST(IterationInterval, FilterThresholdIsMoreThanHundred) {
  // 10 * 10 is exactly 100 and stays below the threshold; 10 * 11 = 110 passes it.
  EXPECT_FALSE(IterationInterval({1, 1}, {10, 10}).exceedsFilterThreshold());
  EXPECT_TRUE(IterationInterval({1, 1}, {10, 11}).exceedsFilterThreshold());
  // levels with a non-positive count are skipped
  EXPECT_TRUE(IterationInterval({1, 5, 1}, {10, 1, 11}).exceedsFilterThreshold());
  IndexVectorStore store;
  IterationInterval small({1, 1}, {10, 10});
  EXPECT_FALSE(small.setOccurrenceFilter(&store));
  EXPECT_EQ(small.getOccurrenceFilter(), nullptr);
}

TEST(IterationInterval, FilterSkipsAbsentPrefixesButNotTheFirstTuple) {
  IndexVectorStore store;
  store.registerIdentifier(RtInternalIdentifier("F", {2, 5}, -2));
  store.registerIdentifier(RtInternalIdentifier("F", {2, 7}, -2));
  // With 1 * 3 * 40 = 120 tuples the box is large enough to accept the filter. Both stored
  // identifiers begin with 2, so nothing is listed below 3.
  IterationInterval box({-2, 1, 1}, {-2, 3, 40});
  ASSERT_TRUE(box.setOccurrenceFilter(&store));
  const auto tuples = walk(box);
  // the first tuple (restart mode) is unfiltered; deeper levels restart unfiltered at their lower bound
  EXPECT_EQ(tuples, (std::vector<std::vector<int>>{{-2, 1, 1}, {-2, 2, 1}, {-2, 2, 5}, {-2, 2, 7}}));
}

TEST(IterationInterval, ClampRestrictAndCondition) {
  IterationInterval box({-2, 1, 1}, {-2, 5, 5});
  EXPECT_FALSE(box.clampUpperBound(0, -5));  // lower == upper: unchanged
  EXPECT_TRUE(box.clampUpperBound(1, 3));
  EXPECT_EQ(box.upperBounds()[1], 3);
  // The requested -1 is raised to the lower bound 1, so the level keeps one value.
  EXPECT_TRUE(box.clampUpperBound(2, -1));  // never below the lower bound
  EXPECT_EQ(box.upperBounds()[2], 1);
  // A limit of 9 above the current 3 changes nothing: clamping only narrows.
  EXPECT_FALSE(box.clampUpperBound(1, 9));

  IterationInterval r({-2, 1, 1}, {-2, 3, 3});
  // The indices apply from the second level on, and 0 leaves a level open: here the middle level
  // is pinned to 2 and the last keeps 1 to 3.
  EXPECT_TRUE(r.restrictToIndices({2, 0}));
  EXPECT_EQ(walk(r), (std::vector<std::vector<int>>{{-2, 2, 1}, {-2, 2, 2}, {-2, 2, 3}}));
  EXPECT_FALSE(r.restrictToIndices({0, 4}));

  OddOnly odd;
  IterationInterval c({-2, 1}, {-2, 5}, &odd, nullptr);
  EXPECT_EQ(walk(c), (std::vector<std::vector<int>>{{-2, 1}, {-2, 3}, {-2, 5}}));
}

TEST(IterationInterval, NamedLevelRunsOverItsName) {
  IterationInterval box({-2, -6, 1}, {-2, -6, 2});
  EXPECT_EQ(box.getNamedLevel(), 1);
  // without a key source and without a name the level yields nothing
  EXPECT_TRUE(walk(box).empty());
  // firstState puts 1 where the bounds hold -6, while the walk below keeps -6 in its tuples.
  EXPECT_EQ(box.firstState().getIndices(), (std::vector<int>{-2, 1, 1}));
  box.setName("Schluessel");
  std::vector<std::string> names;
  EXPECT_EQ(walk(box, &names), (std::vector<std::vector<int>>{{-2, -6, 1}, {-2, -6, 2}}));
  EXPECT_EQ(names, (std::vector<std::string>{"Schluessel", "Schluessel"}));
}

TEST(IterationInterval, BoundsOfDifferentLengthAreRefused) {
  EXPECT_THROW(IterationInterval({1, 1}, {1}), std::invalid_argument);
}
