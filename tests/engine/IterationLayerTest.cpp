/*
 * Checks how field references with index ranges are expanded into single occurrences. A layer
 * combines a parsed reference with an iteration state into an interval per level, its cursor walks
 * that box, and clipping pulls the upper bounds down to what the data model holds. The occurrence
 * iterator builds on this by walking read references for every occurrence of a context. Level
 * flags decide which levels may be clipped.
 */
#include "engine/IterationLayer.h"

#include <gtest/gtest.h>

#include "common/EngineRunTestDoubles.h"
#include "engine/RuntimeDataModel.h"

using namespace pellorrules_49_0;

TEST(IterationLayer, CursorYieldsIdentifiersOfTheBox) {
    // The state starts with the Usb -2, followed by index 4. The level written as e takes that 4
    // and 1-2 stays a range, so the box has three dimensions, Usb included, and two occurrences.
    IterationLayer layer(parseFieldReference("F@-2@e@1-2->t"), IterationState({-2, 4}, ""));
    EXPECT_EQ(layer.getOccurrenceCount(), 2);
    EXPECT_EQ(layer.getDimensionCount(), 3u);
    EXPECT_TRUE(layer.levelHasRange(2));
    EXPECT_FALSE(layer.firstLevelHasRange());
    IterationCursor c = layer.begin();
    std::vector<std::vector<int>> seen;
    while (c.hasNext()) {
        const RtInternalIdentifier id = c.next();
        EXPECT_EQ(id.getName(), "F");
        EXPECT_EQ(id.getSecondText(), "t");
        seen.push_back(id.getIndices());
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{4, 1}, {4, 2}}));
    // An exhausted cursor throws, unlike the occurrence iterator, which answers with an empty
    // identifier.
    EXPECT_THROW(c.next(), std::runtime_error);
    // The walk leaves the layer itself on its first occurrence.
    EXPECT_EQ(layer.currentIdentifier().getIndices(), (std::vector<int>{4, 1}));
    EXPECT_FALSE(layer.isOutsideBox(RtInternalIdentifier("F", {4, 2}, -2)));
    EXPECT_TRUE(layer.isOutsideBox(RtInternalIdentifier("F", {4, 3}, -2)));
    // Index 0 counts as inside although the range starts at 1.
    EXPECT_FALSE(layer.isOutsideBox(RtInternalIdentifier("F", {4, 0}, -2)));
}

TEST(IterationLayer, ClippingToTheData) {
    enginerun_test::FakeMeta meta;
    meta.fieldPaths = {{"F", "/A/F"}};
    RuntimeDataModel model(&meta, nullptr, nullptr);
    model.setValue(RtInternalIdentifier("F", {2, 3}, -2), "v", "v");
    IterationLayer layer(parseFieldReference("F@-2@1-9@1-9"));
    layer.isKind1(); // element reference (mode 2) from text
    EXPECT_FALSE(layer.clipFirstLevel(model)); // level 0 holds a single value
    EXPECT_TRUE(layer.clipActiveLevels(model, ActiveIndexSet(), 1));
    EXPECT_EQ(layer.getInterval().upperBounds(), (std::vector<int>{-2, 2, 1})); // element: all levels by level max
    // Same ranges as above, but as kind 1: with the value at {2, 3} the bounds shrink from 9 and 9
    // to 2 and 3.
    IterationLayer field(FieldReferenceBuilder().setName("F").setKind(1).setUsb(-2).addIndexRange(1, 9).addIndexRange(1, 9).build());
    EXPECT_TRUE(field.clipActiveLevels(model, ActiveIndexSet(), 1));
    EXPECT_EQ(field.getInterval().upperBounds(), (std::vector<int>{-2, 2, 3})); // last level by the line maximum
    ActiveIndexSet none(3, false);
    IterationLayer untouched(FieldReferenceBuilder().setName("F").setKind(1).setUsb(-2).addIndexRange(1, 9).addIndexRange(1, 9).build());
    EXPECT_FALSE(untouched.clipActiveLevels(model, none, 1));
    EXPECT_TRUE(field.matchesData(model, false)); // no relevant entries for F: matches
}

TEST(OccurrenceIterator, AllOfTheFirstReferenceThenTheSecondThenEmpty) {
    const FieldReference context = parseFieldReference("/A@-2@1");
    const std::vector<FieldReference> read{parseFieldReference("F@-2@e@1-2"), parseFieldReference("G@-2@e@1-3")};
    OccurrenceIterator it(context, read, IterationState({-2, 1}, ""));
    // This counts the context's occurrences, not the five that are read below.
    EXPECT_EQ(it.getOccurrenceCount(), 1);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        const RtInternalIdentifier id = it.next();
        seen.push_back(id.getName() + std::to_string(id.getIndices().back()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"F1", "F2", "G1", "G2", "G3"}));
    // Copied after the last occurrence, so the copy must be at its end too.
    OccurrenceIterator copy = it;
    const RtInternalIdentifier end = it.next();
    EXPECT_TRUE(end.getName().empty());
    EXPECT_TRUE(end.getIndices().empty());
    EXPECT_EQ(end.getUsb(), -2);
    EXPECT_TRUE(copy.next().getName().empty());
}

TEST(OccurrenceIterator, WalksEveryContextOccurrence) {
    const FieldReference context = parseFieldReference("/A@-2@1-2");
    const std::vector<FieldReference> read{parseFieldReference("F@-2@e@1")};
    // The context's own index wins over the state's 1: for its second occurrence e becomes 2,
    // which gives {2, 1}.
    OccurrenceIterator it(context, read, IterationState({-2, 1}, ""));
    OccurrenceIterator copy = it;
    EXPECT_EQ(it.next().getIndices(), (std::vector<int>{1, 1}));
    EXPECT_EQ(it.next().getIndices(), (std::vector<int>{2, 1}));
    EXPECT_TRUE(it.next().getName().empty());
    // the copy walks on its own intervals
    EXPECT_EQ(copy.next().getIndices(), (std::vector<int>{1, 1}));
    EXPECT_EQ(copy.next().getIndices(), (std::vector<int>{2, 1}));
}

TEST(ActiveIndexSet, Levels) {
    ActiveIndexSet empty;
    EXPECT_TRUE(empty.isEmpty());
    // A set without levels restricts nothing, so even level 7 is active.
    EXPECT_TRUE(empty.isActive(7));
    EXPECT_TRUE(empty.lastLevelActive());
    ActiveIndexSet three(3, false);
    EXPECT_TRUE(three.notEmpty());
    EXPECT_FALSE(three.isActive(1));
    // Level 2 is the last of three and answers active although its flag is off; lastLevelActive
    // reports the flag itself.
    EXPECT_TRUE(three.isActive(2));
    EXPECT_FALSE(three.lastLevelActive());
    three.set(1, true);
    EXPECT_TRUE(three.isActive(1));
    EXPECT_FALSE(three == ActiveIndexSet(3, false));
    // Forty levels do not fit a 32-bit word; position 40 is past the end and reads as false.
    ActiveIndexSet wide(40, true);
    EXPECT_TRUE(wide.test(35));
    EXPECT_FALSE(wide.test(40));
}
