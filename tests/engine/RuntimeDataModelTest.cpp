/*
 * Exercises the store of field values that a validation run works on, with metadata faked by a
 * small fixture. Tests write values through setValue, exclude or select occurrences, and then ask
 * the model, or free functions such as occurrenceAllowed, what it holds and what may exist. Fields
 * are named in two ways: internal identifiers use the field name (Kz09), external ones its path
 * (/A/B/Kz09), both followed by indexes and a usb number. Exclusions and selections are built up
 * by several calls, which come before the questions that depend on them. The path helpers at the
 * end need no model.
 */
#include "engine/RuntimeDataModel.h"

#include <gtest/gtest.h>

#include "common/EngineRunTestDoubles.h"

using namespace pellorrules_49_0;
using enginerun_test::FakeMeta;
using enginerun_test::NumberFormat;

namespace {

// /A encloses /A/B, so Kz09 and Name take three indexes, one for each group and one of their own,
// while Top takes two. Only Kz09 has a format, which makes Name the contrast case for number
// handling. meta keeps a bare pointer to number, so both live in the fixture. No usb limit is set
// here; a test that needs one adds it.
struct ModelFixture : ::testing::Test {
  FakeMeta meta;
  NumberFormat number;
  ModelFixture() {
    meta.fieldPaths = {{"Kz09", "/A/B/Kz09"}, {"Name", "/A/B/Name"}, {"Top", "/A/Top"}};
    meta.containers = {"/A", "/A/B"};
    meta.formats["Kz09"] = &number;
  }
};

}  // namespace

TEST_F(ModelFixture, EmptyModelAnswersNeutralBounds) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  // Without values the answer for a level is 1, not 0, even for a depth that no field here has.
  // Only getMaxIndex(0) gives 0.
  EXPECT_EQ(model.getMaxIndex(1), 1);
  EXPECT_EQ(model.getMaxIndexOfLevel(5), 1);
  EXPECT_EQ(model.getMaxIndex(0), 0);
  EXPECT_EQ(model.getMaxUsb(), 0);
  EXPECT_EQ(model.getWert(RtInternalIdentifier("Kz09", {1, 1, 1}, -2)), "");
  EXPECT_FALSE(model.hasValue(RtInternalIdentifier("Kz09", {1, 1, 1}, -2)));
  EXPECT_EQ(model.getUsbCount(), 0);
}

TEST_F(ModelFixture, StoringValuesTracksLevelsLastIndexAndRoots) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  model.setValue(RtInternalIdentifier("Top", {1, 3}, -2), "x", "X");
  EXPECT_EQ(model.getMaxIndexOfLevel(0), 1);
  EXPECT_EQ(model.getMaxLastIndex(), 3);
  model.setValue(RtInternalIdentifier("Kz09", {2, 4, 1}, -2), "12,50", "12.5");
  EXPECT_EQ(model.getMaxIndexOfLevel(0), 2);
  EXPECT_EQ(model.getMaxIndexOfLevel(1), 4);
  // getMaxIndex counts levels from 1 and getMaxIndexOfLevel from 0: for {2, 4, 1} the 4 is level 2
  // of the first and level 1 of the second.
  EXPECT_EQ(model.getMaxIndex(2), 4);
  EXPECT_EQ(model.getWert(RtInternalIdentifier("Kz09", {2, 4, 1}, -2)), "12.5");
  EXPECT_EQ(model.getOriginalWert(RtInternalIdentifier("Kz09", {2, 4, 1}, -2)), "12,50");
  // a second text asks for a display column; formats without display tables answer the value
  EXPECT_EQ(model.getWert(RtInternalIdentifier("Kz09", {2, 4, 1}, -2, SemanticIndexSpec(), "Spalte")), "12.5");
  EXPECT_TRUE(model.hasField("A"));
  // Top came in under /A number 1 and Kz09 under number 2, which makes two occurrences of the root
  // for usb -2.
  EXPECT_EQ(model.getOccurrenceCount("A", -2), 2u);
  EXPECT_EQ(model.getOccurrenceCount("A", 1), 0u);
  EXPECT_EQ(model.getMaxOccurrence({"A"}), 0);  // only usb -2 here
}

TEST_F(ModelFixture, CanonicalNumberValues) {
  ValueStore store(&meta);
  // Leading zeros of the whole part and trailing zeros of the decimals go, and the sign of a plain
  // zero too. "-000,50" loses 000 and the last 0 and becomes "-,5". "0,00" keeps its comma and so
  // stays distinct from "0".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12,50", "12,5"}, {"12,0", "12"},     {"007", "7"},   {"000", "0"}, {"-0", "0"},
      {"0,00", ","},     {"-000,50", "-,5"}, {"-12", "-12"}, {"", ""},     {"100", "100"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(store.canonicalValue("Kz09", in), out) << in;
  // Texts of fields that are no numbers stay as they are.
  EXPECT_EQ(store.canonicalValue("Name", "007,50"), "007,50");
}

TEST_F(ModelFixture, ExclusionDeniesTheOccurrenceAndInStrictModeItsGroups) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  const RtInternalIdentifier excluded("Kz09", {1, 1, 1}, -2);
  // One excluded field occurrence {1, 1, 1} lies in /A/B {1, 1} and /A {1}. Asked without strict
  // mode these groups stay allowed; strict mode denies both, because something inside them is
  // excluded. /A/B {1, 2} holds no exclusion and passes either way.
  model.excludeInternal(excluded);
  EXPECT_FALSE(occurrenceAllowed(excluded, model, false));
  EXPECT_FALSE(canOccurrenceExist(excluded, model, false));
  // A full run denies nothing else.
  EXPECT_TRUE(canOccurrenceExist(RtInternalIdentifier("Kz09", {1, 1, 2}, -2), model, true));
  EXPECT_TRUE(canOccurrenceExist(RtInternalIdentifier("Name", {1, 1, 1}, -2), model, true));
  const RtInternalIdentifier group("/A/B", {1, 1}, -2);
  const RtInternalIdentifier top("/A", {1}, -2);
  EXPECT_TRUE(occurrenceAllowed(group, model, false));
  EXPECT_FALSE(occurrenceAllowed(group, model, true));
  EXPECT_FALSE(occurrenceAllowed(top, model, true));
  EXPECT_TRUE(occurrenceAllowed(RtInternalIdentifier("/A/B", {1, 2}, -2), model, true));
  // The external form of the excluded occurrence names the field's path.
  ASSERT_EQ(model.getExcludedExternal().size(), 1u);
  EXPECT_EQ(model.getExcludedExternal().begin()->getName(), "/A/B/Kz09");
}

TEST_F(ModelFixture, ExcludedExternalIdentifiersAreIndexedAfterTheCheck) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  enginerun_test::FakeMeta* m = &meta;
  (void)m;
  const RtExternalIdentifier item("/A/B/Kz09", {1, 2, 1}, -2);
  model.excludeIdentifier(item);
  // The exclusion was given by path, but the question below uses the field name. indexValues has
  // to run in between, and it must not double the entry, which is why forEachExcluded may visit
  // just one.
  model.indexValues();
  EXPECT_FALSE(occurrenceAllowed(RtInternalIdentifier("Kz09", {1, 2, 1}, -2), model, false));
  int seen = 0;
  model.forEachExcluded([&](const RtExternalIdentifier&) { ++seen; });
  EXPECT_EQ(seen, 1);
}

TEST_F(ModelFixture, PartialRunRestrictsToRelevantOccurrences) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  const RtInternalIdentifier selected("Kz09", {1, 1, 1}, -2);
  model.addRelevantIdentifier(selected);
  model.addRelevantGroups(selected, false);
  model.markRelevant("Kz09");
  // From here on an occurrence must match a relevant entry: {1, 1, 1} was added and passes, its
  // neighbour {1, 1, 2} was not and is denied.
  model.setRestrictedToRelevant();
  EXPECT_TRUE(occurrenceAllowed(selected, model, false));
  EXPECT_FALSE(occurrenceAllowed(RtInternalIdentifier("Kz09", {1, 1, 2}, -2), model, false));
  EXPECT_EQ(model.relevantIds().at("/A").count(RtInternalIdentifier("/A", {1}, -2)), 1u);
  // every enclosing group occurrence is added, the field's own group included
  EXPECT_EQ(model.relevantIds().at("/A/B").count(RtInternalIdentifier("/A/B", {1, 1}, -2)), 1u);
  // a 0 in a relevant entry matches any index
  model.addRelevantIdentifier(RtInternalIdentifier("Name", {1, 0, 1}, -2));
  EXPECT_TRUE(occurrenceAllowed(RtInternalIdentifier("Name", {1, 7, 1}, -2), model, false));
  // strict: element paths must also be relevant containers
  model.addRelevantIdentifier(RtInternalIdentifier("/A/B", {1, 1}, -2));
  EXPECT_TRUE(occurrenceAllowed(RtInternalIdentifier("/A/B", {1, 1}, -2), model, false));
  // Strict mode also consults relevantContainers, a collection apart from relevantIds. The same
  // group is denied here and allowed once it has been inserted there as well.
  EXPECT_FALSE(occurrenceAllowed(RtInternalIdentifier("/A/B", {1, 1}, -2), model, true));
  model.relevantContainers()["/A/B"].insert(RtInternalIdentifier("/A/B", {1, 1}, -2));
  EXPECT_TRUE(occurrenceAllowed(RtInternalIdentifier("/A/B", {1, 1}, -2), model, true));

  ActiveIndexSet partial(3, true);
  EXPECT_TRUE(model.isRelevantField("Kz09", partial));
  // Name has relevant identifiers by now but was not passed to markRelevant, and a partial index
  // set looks at that mark. With the default set, below, the field counts as relevant regardless.
  EXPECT_FALSE(model.isRelevantField("Name", partial));
  EXPECT_TRUE(model.isRelevantField("Name", ActiveIndexSet()));
}

TEST_F(ModelFixture, IndexVectorStoreWildcardExpansion) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  model.setValue(RtInternalIdentifier("Top", {1, 3}, -2), "x", "x");
  IndexVectorStore& store = model.getIndexVectorStore();
  // Vectors start with the usb number, followed by the indexes. Storing {1, 3} also enters its
  // prefixes, so {-2} and {-2, 1} are found exactly.
  EXPECT_TRUE(store.containsExact({-2}));
  EXPECT_TRUE(store.containsExact({-2, 1}));
  EXPECT_TRUE(store.containsExact({-2, 1, 3}));
  EXPECT_FALSE(store.containsExact({-2, 2, 3}));
  EXPECT_TRUE(store.contains({-2, 1, 3}, 0));
  EXPECT_TRUE(store.contains({-2, 7, 3}, 0));  // level 1 is "any index"
  EXPECT_FALSE(store.contains({-2, 1, 4}, 0));
  // {-2, 1, 4} failed above because no stored vector ended in 4. Now {-2, 2, 4} exists, and with
  // the first index free it matches. The store therefore has to take in vectors that arrive after
  // a wildcard question was answered. With -1 as the level no place is free and the match fails
  // again.
  model.setValue(RtInternalIdentifier("Top", {2, 4}, -2), "y", "y");  // arrives after the expansion
  EXPECT_TRUE(store.contains({-2, 1, 4}, 0));
  EXPECT_FALSE(store.contains({-2, 1, 4}, -1));
  // the last entry is never the wildcard place
  EXPECT_FALSE(store.contains({-2, 5}, 0));
}

TEST_F(ModelFixture, LookupByPathOfUnknownValueIsMinusFive) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  model.setValue(RtInternalIdentifier("Kz09", {1, 1, 1}, -2), "5", "5");
  // Storing "5" in the field itself does not make it findable by path: the answer is -5, the same
  // as for a path the metadata does not know.
  EXPECT_EQ(model.lookupByPath("/A/B/Kz09", "5"), -5);
  EXPECT_EQ(model.lookupByPath("/X/Y", "anything"), -5);
  // a by-name spec over a -4 place resolves to -5 when no occurrence holds the value
  const RtInternalIdentifier semantic("Kz09", {1, -4, 1}, -2, SemanticIndexSpec(std::string("7")), "");
  EXPECT_EQ(model.resolveIdentifier(semantic).getIndices(), (std::vector<int>{1, -5, 1}));
  // The external identifier carries the resolved indexes under the field's path.
  EXPECT_EQ(model.externalIdentifier(semantic), RtExternalIdentifier("/A/B/Kz09", {1, -5, 1}, -2));
  EXPECT_FALSE(model.hasValue(semantic));
  // An unresolved name means that there is no value, not that the occurrence is forbidden.
  EXPECT_TRUE(canOccurrenceExist(semantic, model, false));
}

TEST_F(ModelFixture, UsbNumbersPassUnchangedWithoutMaxUsb) {
  RuntimeDataModel model(&meta, nullptr, nullptr);
  UsbMapping& mapping = model.getUsbMapping();
  // The metadata gives Kz09 no usb limit here, so 7 is not renumbered to 1 as it would be for the
  // first block of a limited field.
  EXPECT_EQ(mapping.mapUsb(RtInternalIdentifier("Kz09", {1, 1, 1}, 7)), 7);
  EXPECT_EQ(mapping.mapUsb(RtInternalIdentifier("Kz09", {1, 1, 1}, -2)), -2);
  EXPECT_EQ(mapping.originalUsb(RtInternalIdentifier("Kz09", {1, 1, 1}, 7)), 7);
  EXPECT_EQ(model.externalIdentifier(RtInternalIdentifier("Kz09", {1, 2, 3}, -2)),
            RtExternalIdentifier("/A/B/Kz09", {1, 2, 3}, -2));
}

TEST_F(ModelFixture, UsbMappingRenumbersBlocksInOrderOfArrival) {
  // The limit switches renumbering on. 40 arrives first and becomes 1, 30 becomes 2, and 40 met
  // again in another group occurrence is 1 once more.
  meta.maxUsb["Kz09"] = 5;
  UsbMapping mapping(&meta);
  EXPECT_EQ(mapping.mapUsb(RtInternalIdentifier("Kz09", {1, 1, 1}, 40)), 1);
  EXPECT_EQ(mapping.mapUsb(RtInternalIdentifier("Kz09", {1, 1, 1}, 30)), 2);
  EXPECT_EQ(mapping.mapUsb(RtInternalIdentifier("Kz09", {1, 2, 1}, 40)), 1);
  EXPECT_EQ(mapping.originalUsb(RtInternalIdentifier("Kz09", {1, 1, 1}, 2)), 30);
  // Number 9 was not handed out. The two ways back answer differently then: originalUsb gives 1,
  // usbText gives "0".
  EXPECT_EQ(mapping.originalUsb(RtInternalIdentifier("Kz09", {1, 1, 1}, 9)), 1);
  EXPECT_EQ(mapping.usbText(1), "40");
  EXPECT_EQ(mapping.usbText(9), "0");
}

// Models made one after another share room for their values, and models alive at once keep theirs
// apart: each answers its own values, also beyond the room kept, and an overwritten value.
TEST_F(ModelFixture, ModelsOneAfterAnotherAndAtOnceKeepTheirOwnValues) {
  constexpr int kWerte = 600;  // more than the room kept for a model holds
  // Text and value differ on purpose: the text carries the running number, the value only the
  // mark, so a mix-up between slots shows in the text. Overwriting the first entry at the end
  // checks that a later write replaces an earlier one.
  const auto fuelle = [](RuntimeDataModel& model, const std::string& marke) {
    for (int i = 1; i <= kWerte; ++i)
      model.setValue(RtInternalIdentifier("Kz09", {1, 1, i}, -2), marke + std::to_string(i), marke);
    model.setValue(RtInternalIdentifier("Kz09", {1, 1, 1}, -2), marke + "-neu", marke + "-neu");
  };
  const auto pruefe = [](const RuntimeDataModel& model, const std::string& marke) {
    EXPECT_EQ(model.getOriginalWert(RtInternalIdentifier("Kz09", {1, 1, 1}, -2)), marke + "-neu");
    EXPECT_EQ(model.getWert(RtInternalIdentifier("Kz09", {1, 1, 1}, -2)), marke + "-neu");
    // Starts at 2 because entry 1 was overwritten. The assertion leaves the lambda at the first
    // wrong entry instead of reporting hundreds.
    for (int i = 2; i <= kWerte; ++i)
      ASSERT_EQ(model.getOriginalWert(RtInternalIdentifier("Kz09", {1, 1, i}, -2)), marke + std::to_string(i)) << i;
    EXPECT_FALSE(model.hasValue(RtInternalIdentifier("Kz09", {1, 1, kWerte + 1}, -2)));
  };
  // The second round builds its models after those of the first are gone. Within a round, erstes
  // is checked only after zweites was filled and destroyed, so neither step may have touched its
  // values.
  for (int runde = 0; runde < 2; ++runde) {
    RuntimeDataModel erstes(&meta, nullptr, nullptr);
    fuelle(erstes, "a");
    {
      RuntimeDataModel zweites(&meta, nullptr, nullptr);
      fuelle(zweites, "b");
      pruefe(zweites, "b");
    }
    pruefe(erstes, "a");
  }
}

// Paths are steps between slashes; empty steps (a leading, doubled or trailing slash) do not count.
TEST(RuntimeDataModelPaths, StepsOfAPath) {
  struct Fall {
    std::string pfad;
    std::string erster;
    std::string letzter;
    std::size_t tiefe;
  };
  // "//A//B/" splits into five parts, of which only A and B are not empty, hence depth 2. A path
  // without steps gives empty names and depth 0.
  const std::vector<Fall> faelle = {
      {"", "", "", 0},           {"/", "", "", 0},         {"A", "A", "A", 1},
      {"/A/B/C", "A", "C", 3},   {"A/B", "A", "B", 2},     {"//A//B/", "A", "B", 2},
      {"/Wurzel", "Wurzel", "Wurzel", 1},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(firstPathElement(f.pfad), f.erster) << f.pfad;
    EXPECT_EQ(lastPathElement(f.pfad), f.letzter) << f.pfad;
    EXPECT_EQ(pathDepth(f.pfad), f.tiefe) << f.pfad;
  }
}
