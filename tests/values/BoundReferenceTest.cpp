// References of the rule set whose occurrence does not depend on the state are bound: built once
// with their identifier and a slot, and read once per run. A bound reference must answer exactly
// what the same reference answers unbound, for given, empty, stored-empty and impossible fields.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ControllerTestDoubles.h"
#include "values/RuntimeController.h"

using namespace pellorrules_49_0;
using namespace ctl_test;

namespace {

FieldReference bound(const std::string& name, int levels) {
  FieldReference r = fieldRef(name, levels);
  r.bindFixedOccurrence(reserveFixedSlots(1));
  return r;
}

std::string show(const JVDString& s) {
  return s.getText() + (s.isEmpty() ? "|empty" : "") + (s.isNotPresent() ? "|absent" : "");
}

std::string show(const JVDRationalNumber& n) {
  return n.getRationalNumber().toString() + (n.isEmptyPositive() ? "|may be more" : "") +
         (n.isEmptyNegative() ? "|may be less" : "") + (n.isNotPresent() ? "|absent" : "") +
         (n.hasValue() ? "" : "|novalue");
}

// Every answer the rules ask of one reference (and of a group with a second, given field), in
// one line, asked twice so that the second reading comes from what the run kept.
std::vector<std::string> answers(RuntimeController& c, const FieldReference& r, const FieldReference& other) {
  const IterationState s = quivelbogen();
  std::vector<std::string> out;
  for (int round = 0; round < 2; ++round) {
    out.push_back(std::to_string(c.fieldState(r, s, false)) + std::to_string(c.fieldState(r, s, true)));
    for (const FieldGroup& g : {FieldGroup{r}, FieldGroup{r, other}}) {
      out.push_back(std::string(logicValueName(c.allGiven(s, g))) + logicValueName(c.anyGiven(s, g)) +
                    logicValueName(c.noneGiven(s, g)) + logicValueName(c.notAllGiven(s, g)) +
                    logicValueName(c.partiallyGiven(s, g)));
      out.push_back(show(c.sum(s, g)));
    }
    out.push_back(show(c.getString(s, r)));
    out.push_back(show(c.getRationalNumber(s, r)));
    out.push_back(show(c.getLength(s, r)));
    out.push_back(show(c.getSubstringAsNumber(s, r, 0, 2)));
    out.push_back(show(c.getSubstringAsNumber(s, r, 1, 3)));
    out.push_back(logicValueName(c.notOneOf(s, r, {JVDString("12", false, false)})));
  }
  return out;
}

}  // namespace

TEST(BoundReference, AnswersAsTheUnboundReference) {
  struct Case {
    const char* what;
    const char* value;  // nullptr: not in the data
    bool excluded;      // left out by the formal check
  };
  const std::vector<Case> cases = {
      {"given", "1234", false},
      {"stored empty", "", false},
      {"not in the data", nullptr, false},
      {"excluded", "1234", true},
  };
  // Unbound; bound; bound with the format facts from a table the runs share (the second run
  // reads what the first one put there); bound with a table made for other metadata.
  enum Variant { kUnbound, kBound, kSharedTable, kOtherTable };
  for (const Case& c : cases) {
    for (const char* field : {"Kz42", "Kz43"}) {  // without and with a sign
      const char* other = std::string(field) == "Kz42" ? "Kz43" : "Kz42";
      std::vector<std::vector<std::string>> got;
      for (Variant variant : {kUnbound, kBound, kSharedTable, kOtherTable}) {
        const bool bind = variant != kUnbound;
        const FieldReference tested = bind ? bound(field, 4) : fieldRef(field, 4);
        const FieldReference given = bind ? bound(other, 4) : fieldRef(other, 4);
        World w;
        World elsewhere;
        const SlotFormats table(variant == kOtherTable ? &elsewhere.meta : &w.meta);
        for (int run = 0; run < (variant == kSharedTable ? 2 : 1); ++run) {
          World fresh;
          World& world = run == 0 ? w : fresh;
          Controller ctl{&world.sink, world.model.get(), &world.logger, &world.modus, &w.meta};
          if (variant == kSharedTable || variant == kOtherTable) ctl.useSlotFormats(&table);
          const RtInternalIdentifier id(field, {1, 1, 1, 1}, -2);
          if (c.value != nullptr) world.model->setValue(id, c.value, c.value);
          if (c.excluded) world.model->excludeInternal(id);
          world.set(other, {1, 1, 1, 1}, "5");
          got.push_back(answers(ctl, tested, given));
        }
      }
      for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i], got[0]) << c.what << ", " << field << ", " << i;
    }
  }
}

TEST(BoundReference, OnlyStateIndependentReferencesBind) {
  const IterationState s({-2, 1, 2, 3, 4}, "");
  FieldReference fixed = fieldRef("Kz42", 4);
  EXPECT_TRUE(fixed.isStateIndependent());
  fixed.bindFixedOccurrence(reserveFixedSlots(1));
  ASSERT_NE(fixed.getFixedIdentifier(), nullptr);
  EXPECT_EQ(*fixed.getFixedIdentifier(), makeRtInternalIdentifier(fixed, s));
  // A copy keeps the binding.
  const FieldReference copy = fixed;
  EXPECT_EQ(copy.getFixedSlot(), fixed.getFixedSlot());

  const std::vector<FieldReference> dependent = {
      FieldReferenceBuilder().setName("Kz42").setKind(1).setUsb(-2).addIndex(1).addIndex(-1).build(),  // from the state
      FieldReferenceBuilder().setName("Kz42").setKind(1).setUsb(-2).addIndex(-6).build(),              // named level
      FieldReferenceBuilder().setName("Kz42").setKind(1).setUsb(-2).addIndex(-4).build(),              // any index
      FieldReferenceBuilder().setName("Kz42").setKind(1).setUsb(-2).addIndexRange(1, 3).build(),       // a range
      FieldReferenceBuilder().setName("Kz42").setKind(1).setUsb(-2).addIndex(1).setSemanticIndexTemplate("x").build(),
      FieldReference(),
  };
  for (const FieldReference& r : dependent) {
    EXPECT_FALSE(r.isStateIndependent());
    FieldReference copy = r;
    EXPECT_THROW(copy.bindFixedOccurrence(reserveFixedSlots(1)), std::logic_error);
    EXPECT_EQ(copy.getFixedSlot(), -1);
  }
  EXPECT_THROW(fieldRef("Kz42", 4).bindFixedOccurrence(-1), std::logic_error);
}

TEST(BoundReference, SlotsAreUniqueAcrossReservations) {
  const int first = reserveFixedSlots(3);
  const int second = reserveFixedSlots(2);
  EXPECT_GE(second, first + 3);
  EXPECT_GE(fixedSlotCount(), second + 2);
}

TEST(BoundReference, ManyValuesAndValuesStoredAfterTheFirstQuestion) {
  // Every field of a large data set is found, every other one is not, whatever the order of the
  // questions; a value stored after the run asked about other fields is found too.
  World w;
  Controller ctl{&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta};
  const IterationState s = quivelbogen();
  std::vector<FieldReference> given, missing;
  for (int i = 0; i < 600; ++i) {
    const std::string name = "F" + std::to_string(i);
    if (i % 3 == 0) {
      w.set(name, {1, 1, 1, 1}, std::to_string(i));
      given.push_back(bound(name, 4));
    } else {
      w.set(name, {1, 1, 1, 2}, "at another occurrence");
      missing.push_back(bound(name, 4));
    }
  }
  for (std::size_t i = 0; i < given.size(); ++i) {
    EXPECT_EQ(ctl.fieldState(missing[2 * i], s, false), RuntimeController::FIELD_EMPTY) << i;
    EXPECT_EQ(ctl.fieldState(given[i], s, false), RuntimeController::FIELD_GIVEN) << i;
    EXPECT_EQ(show(ctl.getString(s, given[i])), std::to_string(3 * i));
  }
  FieldReference late = bound("Kz42", 4);
  w.set("Kz42", {1, 1, 1, 1}, "7");
  EXPECT_EQ(ctl.fieldState(late, s, false), RuntimeController::FIELD_GIVEN);
  EXPECT_EQ(show(ctl.getString(s, late)), "7");
  for (int i = 0; i < 50; ++i) {
    const std::string name = "G" + std::to_string(i);
    w.set(name, {1, 1, 1, 1}, name);
    const FieldReference r = bound(name, 4);
    EXPECT_EQ(ctl.fieldState(r, s, false), RuntimeController::FIELD_GIVEN) << name;
    EXPECT_EQ(show(ctl.getString(s, r)), name);
  }
}

namespace {

// A controller that forgets what it learnt, as a run does after leaving a value out.
struct ForgettingController : Controller {
  using Controller::Controller;
  void leaveOut(const RtInternalIdentifier& id) {
    dataModel->excludeInternal(id);
    forgetBoundOccurrences();
  }
};

}  // namespace

TEST(BoundReference, ARunWithTheIndexOfItsReferencesAnswersAsWithout) {
  // A run given the index of its bound references learns their values in one pass when it
  // starts; it must answer what a run without the index answers, also for a reference of the
  // same name at another occurrence, one whose value lies elsewhere, and after an exclusion
  // (which makes the run forget and learn again).
  struct Case {
    const char* what;
    const char* value;   // at the tested occurrence; nullptr: none
    const char* beside;  // at another occurrence of the same field; nullptr: none
    bool excluded;
  };
  const std::vector<Case> cases = {
      {"given", "1234", nullptr, false},         {"given beside another", "1234", "99", false},
      {"stored empty", "", nullptr, false},      {"only at another occurrence", nullptr, "99", false},
      {"not in the data", nullptr, nullptr, false}, {"excluded", "1234", "99", true},
  };
  for (const Case& c : cases) {
    for (const char* field : {"Kz42", "Kz43"}) {
      const char* other = std::string(field) == "Kz42" ? "Kz43" : "Kz42";
      std::vector<std::vector<std::string>> got;
      for (bool indexed : {false, true}) {
        const FieldReference tested = bound(field, 4);
        const FieldReference given = bound(other, 4);
        FieldReference elsewhere =
            FieldReferenceBuilder().setName(field).setKind(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1).addIndex(2).build();
        elsewhere.bindFixedOccurrence(reserveFixedSlots(1));
        const BoundSlotIndex index({&tested, &given, &elsewhere, &tested});
        World w;
        ForgettingController ctl{&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta};
        if (indexed) ctl.useBoundSlotIndex(&index);
        const RtInternalIdentifier id(field, {1, 1, 1, 1}, -2);
        if (c.value != nullptr) w.model->setValue(id, c.value, c.value);
        if (c.beside != nullptr) w.set(field, {1, 1, 1, 2}, c.beside);
        if (c.excluded) w.model->excludeInternal(id);
        w.set(other, {1, 1, 1, 1}, "5");
        std::vector<std::string> out = answers(ctl, tested, given);
        out.push_back(show(ctl.getString(quivelbogen(), elsewhere)));
        ctl.leaveOut(RtInternalIdentifier(other, {1, 1, 1, 1}, -2));
        const std::vector<std::string> after = answers(ctl, tested, given);
        out.insert(out.end(), after.begin(), after.end());
        got.push_back(out);
      }
      EXPECT_EQ(got[1], got[0]) << c.what << ", " << field;
    }
  }
}

TEST(BoundReference, TheIndexFindsEveryNameItHoldsAndNoOther) {
  // Many names, some of them at several occurrences, so that names share buckets; a name found
  // must answer exactly its own references, one not held (a prefix, a longer name, the empty
  // name) none. The run starts from entries for every slot the index holds.
  std::vector<FieldReference> references;
  references.reserve(80);
  std::map<std::string, std::set<int>> slotsByName;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Kz" + std::to_string(10 + i) + (i % 3 == 0 ? "_Vorjahr" : "");
    for (int occurrence = 1; occurrence <= 1 + i % 2; ++occurrence) {
      FieldReference r = FieldReferenceBuilder().setName(name).setKind(1).setUsb(-2).addIndex(1).addIndex(1)
                             .addIndex(1).addIndex(occurrence).build();
      r.bindFixedOccurrence(reserveFixedSlots(1));
      slotsByName[name].insert(r.getFixedSlot());
      references.push_back(std::move(r));
    }
  }
  std::vector<const FieldReference*> pointers;
  for (const FieldReference& r : references) pointers.push_back(&r);
  const BoundSlotIndex index(pointers);
  for (const auto& [name, slots] : slotsByName) {
    std::set<int> found;
    for (const BoundSlotIndex::Entry& e : index.ofName(name)) {
      found.insert(e.slot);
      EXPECT_EQ(e.occurrence->getName(), name);
    }
    EXPECT_EQ(found, slots) << name;
  }
  for (const std::string absent : {"Kz1", "Kz100", "Kz10_Vorjahrx", "", "Kz11_Vorjahr"}) {
    EXPECT_TRUE(index.ofName(absent).empty()) << absent;
  }
  for (const int slot : index.slots()) {
    ASSERT_LT(static_cast<std::size_t>(slot), index.startEntries().size());
    EXPECT_EQ(index.startEntries()[static_cast<std::size_t>(slot)].hasValue, 0) << slot;
  }
}
