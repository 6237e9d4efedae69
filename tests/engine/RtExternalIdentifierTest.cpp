/*
 * Pins down order, copying and wildcard matching of RtExternalIdentifier, a value made of a name,
 * an index list and a usb number. Copies are made through the IIdentifier interface and turned
 * back into the concrete type. Matching is one-directional: the object it is called on is the
 * pattern, the argument the concrete identifier. passtMitMeta additionally asks a metadata double
 * for the field's index limits.
 */
#include "engine/RtExternalIdentifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace pellorrules_49_0;

TEST(RtExternalIdentifier, OrderIsNameThenUsbThenIndexes) {
    std::set<RtExternalIdentifier> ids{
        RtExternalIdentifier("Kz10", {1}, -2), RtExternalIdentifier("Erstellungsdatum", {1}, -2),
        RtExternalIdentifier("Kz09", {2}, -2), RtExternalIdentifier("Kz09", {1, 1}, -2),
        RtExternalIdentifier("Kz09", {1}, -2), RtExternalIdentifier("Kz09", {1}, 3)};
    std::vector<std::string> seen;
    for (const auto& id : ids) {
        std::string s = id.getName() + ":" + std::to_string(id.getUsb());
        for (int i : id.getIndices()) s += "," + std::to_string(i);
        seen.push_back(s);
    }
    // Names compare as plain text, so the long "Erstellungsdatum" precedes "Kz09". Usb outranks
    // the indexes: -2 with index 2 comes before 3 with index 1. A list that is a prefix of another
    // comes first, as {1} before {1, 1}.
    EXPECT_EQ(seen, (std::vector<std::string>{"Erstellungsdatum:-2,1", "Kz09:-2,1", "Kz09:-2,1,1", "Kz09:-2,2",
                                              "Kz09:3,1", "Kz10:-2,1"}));
}

TEST(RtExternalIdentifier, CloneAndCopies) {
    RtExternalIdentifier id("Kz", 1, 2, -2);
    // clone returns an owning raw pointer, so the caller has to take charge of deleting it.
    std::unique_ptr<IIdentifier> c(id.clone());
    EXPECT_EQ(c->getName(), "Kz");
    EXPECT_EQ(c->getIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(c->getUsb(), -2);
    RtExternalIdentifier fromInterface(*c);
    EXPECT_TRUE(fromInterface == id);
    fromInterface.setUsb(4);
    EXPECT_FALSE(fromInterface == id);
}

TEST(RtExternalIdentifier, PasstTreatsZeroAsWildcard) {
    // Both the first index and the usb are wildcards here, so 7 and 3 are accepted, while the
    // second index must be 2. A wildcard does not stand in for a missing index: {7} fails on its
    // length.
    RtExternalIdentifier pattern("Kz", {0, 2}, 0);
    EXPECT_TRUE(pattern.passt(RtExternalIdentifier("Kz", {7, 2}, 3)));
    EXPECT_FALSE(pattern.passt(RtExternalIdentifier("Kz", {7, 3}, 3)));
    EXPECT_FALSE(pattern.passt(RtExternalIdentifier("Kz", {7}, 3)));
    EXPECT_FALSE(pattern.passt(RtExternalIdentifier("Ky", {7, 2}, 3)));
    EXPECT_FALSE(RtExternalIdentifier("Kz", {1}, 2).passt(RtExternalIdentifier("Kz", {1}, 3)));
}

#include "common/EngineRunTestDoubles.h"

TEST(RtExternalIdentifier, PasstMitMetaLetsOneMatchZeroOnSingleLevels) {
    enginerun_test::FakeMeta meta;
    RtExternalIdentifier pattern("Kz", {1}, -2);
    // The limits are looked up during each call, so changing the double alters the answer for the
    // same pattern: index 0 fits the pattern's 1 under a limit of 1, but not under 2.
    meta.maxIndicesFeld["Kz"] = {1};
    EXPECT_TRUE(pattern.passtMitMeta(RtExternalIdentifier("Kz", {0}, -2), meta));
    meta.maxIndicesFeld["Kz"] = {2};
    EXPECT_FALSE(pattern.passtMitMeta(RtExternalIdentifier("Kz", {0}, -2), meta));
    EXPECT_TRUE(pattern.passtMitMeta(RtExternalIdentifier("Kz", {1}, -2), meta));
    EXPECT_FALSE(pattern.passtMitMeta(RtExternalIdentifier("Kz", {1}, 3), meta));
}
