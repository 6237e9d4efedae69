/*
 * Pins how a field reference is built, parsed and turned into a concrete identifier or a box of
 * index bounds. A reference comes from the builder or from text such as Kz09@-2@1 and holds one
 * range for the usb and one per index. Some negative numbers in these ranges are placeholders that
 * an IterationState fills, whose first number is the usb and whose others are the indexes. A
 * reference without placeholders can instead be bound to a slot once, and the tests hold that
 * shortcut against the ordinary way through the state.
 */
#include "engine/FieldReference.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "values/IterationInterval.h"

using namespace pellorrules_49_0;

TEST(FieldReference, BuilderChainOfTheGeneratedRules) {
  const FieldReference ref = FieldReferenceBuilder()
                                 .setName("Kz09")
                                 .setKind(1)
                                 .setUsb(-2)
                                 .addIndex(1)
                                 .addIndex(1)
                                 .addIndex(1)
                                 .addIndex(1)
                                 .build();
  EXPECT_EQ(ref.getName(), "Kz09");
  EXPECT_EQ(ref.getUsbSpec(), LayerSpec(-2, -2));
  EXPECT_EQ(ref.getIndexSpecs(), std::vector<LayerSpec>(4, LayerSpec(1, 1)));
  // Kind 1 gives ModeField; the text form in the next test gives ModeElement for the same name and
  // levels.
  EXPECT_EQ(ref.getMode(), FieldReference::ModeField);
  EXPECT_TRUE(ref.isField());
  EXPECT_FALSE(ref.isRepeatable());
  EXPECT_EQ(ref.getSemanticIndexTemplate(), nullptr);
  // The usb counts as a level of its own: one usb range plus four index ranges make 5.
  EXPECT_EQ(ref.getLayerSpecs().size(), 5u);
}

TEST(FieldReference, TextFormParses) {
  const FieldReference plain = parseFieldReference("Kz09@-2@1@1@1@1");
  EXPECT_EQ(plain.getName(), "Kz09");
  EXPECT_EQ(plain.getUsbSpec(), LayerSpec(-2, -2));
  EXPECT_EQ(plain.getIndexSpecs(), std::vector<LayerSpec>(4, LayerSpec(1, 1)));
  EXPECT_EQ(plain.getMode(), FieldReference::ModeElement);
  EXPECT_FALSE(plain.isRepeatable());

  // The letter e is stored as -1, a level to be taken from the state. In 1-3 the two bounds
  // differ, which leaves the index range open, and the reference counts as repeatable.
  const FieldReference range = parseFieldReference("Kz09@e@1-3");
  EXPECT_EQ(range.getUsbSpec(), LayerSpec(-1, -1));
  EXPECT_EQ(range.getIndexSpecs(), (std::vector<LayerSpec>{LayerSpec(1, 3)}));
  EXPECT_TRUE(range.isRepeatable());
  EXPECT_TRUE(range.hasOpenIndexRange());

  // The blanks at the start and before the arrow are dropped. The arrow introduces the second
  // text, and # with a quoted name gives a template of kind 2.
  const FieldReference full = parseFieldReference("  Kz10@-2@-4@2 ->Text#\"Schluessel\"");
  EXPECT_EQ(full.getName(), "Kz10");
  EXPECT_EQ(full.getSecondText(), "Text");
  EXPECT_EQ(full.getIndexSpecs(), (std::vector<LayerSpec>{LayerSpec(-4, -4), LayerSpec(2, 2)}));
  ASSERT_NE(full.getSemanticIndexTemplate(), nullptr);
  EXPECT_EQ(full.getSemanticIndexTemplate()->getKind(), 2);
  EXPECT_EQ(full.getSemanticIndexTemplate()->getSpec().getName(), "Schluessel");

  // Without quotes, what follows # is parsed as a reference with levels of its own, and the
  // template is of kind 1.
  const FieldReference byRef = parseFieldReference("Kz@-2@-4#Idx@-2@e");
  ASSERT_NE(byRef.getSemanticIndexTemplate(), nullptr);
  EXPECT_EQ(byRef.getSemanticIndexTemplate()->getKind(), 1);
  EXPECT_EQ(byRef.getSemanticIndexTemplate()->getReference().getName(), "Idx");
}

TEST(FieldReference, BadTextsThrow) {
  // Refused are an empty or blank text, a name without any level, and a text that starts with the
  // arrow or # and so has no name.
  for (const char* text : {"", "Kz09", "   ", "->x", "#\"n\""}) {
    try {
      parseFieldReference(text);
      FAIL() << text;
    } catch (const std::runtime_error&) {
      // a runtime error, so a rule turns it into a finding
    }
  }
  // boost::bad_lexical_cast derives from std::bad_cast, so a handler for std::runtime_error like
  // the one above does not catch it.
  EXPECT_THROW(parseFieldReference("Kz09@x"), boost::bad_lexical_cast);
  // The minus at the start belongs to the number here and does not separate two bounds.
  EXPECT_EQ(parseIndexSpec("-6"), LayerSpec(-6, -6));
  EXPECT_EQ(parseIndexSpec("7"), LayerSpec(7, 7));
}

// Index numbers read as the standard conversion reads them: what it accepts gives the same
// number, what it refuses throws its error.
TEST(FieldReference, IndexNumbersReadLikeTheConversion) {
  for (const char* text : {"0", "007", "+5", "999999999", "1234567890", "2147483647", "1-12", "3-1-7"}) {
    const std::string s(text);
    // The expected bounds are the text before the first minus and the text after the last one:
    // 1-12 gives 1 and 12, and 3-1-7 gives 3 and 7, with the middle number ignored. Without a
    // minus both bounds are the same number, so 007 gives 7 and 7.
    const std::size_t sign = s.find('-');
    const int first = boost::lexical_cast<int>(s.substr(0, sign));
    const int last = sign == std::string::npos ? first : boost::lexical_cast<int>(s.substr(s.rfind('-') + 1));
    EXPECT_EQ(parseIndexSpec(s), LayerSpec(first, last)) << text;
  }
  // 2147483648 is one more than a 32-bit int holds, and "1-" leaves the upper bound empty. -3 is
  // refused although -6 parses, so a leading minus is not accepted for every number.
  for (const char* text : {"", "x", "1x", "2147483648", "99999999999", " 1", "-3", "1-", "--1", "1.5"})
    EXPECT_THROW(parseIndexSpec(text), boost::bad_lexical_cast) << text;
}

TEST(FieldReference, ResolveLayerSpecs) {
  const std::vector<LayerSpec> specs{LayerSpec(-1, -1), LayerSpec(1, 1)};
  // The -1 takes the number at its own position, here 5. The fixed 1 needs nothing from the list,
  // so a list shorter than the specs is enough as long as it reaches the last placeholder.
  EXPECT_EQ(resolveLayerSpecs(specs, {5}), (std::vector<LayerSpec>{LayerSpec(5, 5), LayerSpec(1, 1)}));
  // A try block instead of EXPECT_THROW, because the message is checked as well. With an empty
  // list there is no number for the -1 at position 0.
  try {
    resolveLayerSpecs(specs, {});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "given iteration state is insufficient to resolve all iterations in given layer spec");
  }
  // Two starts and one end cannot be paired, so lists of different length are refused.
  EXPECT_THROW(startEndIndicesToLayerSpecs({1, 2}, {1}), std::invalid_argument);
  // A round trip: the starts 1, 2 and ends 3, 4 become the ranges 1-3 and 2-4 and are split again
  // into the same lists.
  const IndexBounds b = layerSpecsToStartEndIndices(startEndIndicesToLayerSpecs({1, 2}, {3, 4}));
  EXPECT_EQ(b.starts, (std::vector<int>{1, 2}));
  EXPECT_EQ(b.ends, (std::vector<int>{3, 4}));
}

TEST(FieldReference, CopiesAreIndependentAndOrderIgnoresRepeatable) {
  FieldReference a = FieldReferenceBuilder().setName("A").setUsb(-2).addIndex(1).setSemanticIndexTemplate("n").build();
  FieldReference b = a;
  ASSERT_NE(b.getSemanticIndexTemplate(), nullptr);
  EXPECT_EQ(b.getSemanticIndexTemplate()->getSpec(), a.getSemanticIndexTemplate()->getSpec());
  // Neither is less than the other, which is how an ordered set recognises duplicates.
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  FieldReference c = FieldReferenceBuilder().setName("A").setUsb(-2).addIndex(1).build();
  EXPECT_TRUE(c < a);  // without a template first
  std::set<FieldReference> refs{a, b, c, parseFieldReference("B@-2@1")};
  // Four references go in and three remain: b counts as a duplicate of a, while c, which has no
  // template, and the reference to B are kept.
  EXPECT_EQ(refs.size(), 3u);
  FieldReferenceBuilder copy;
  // The -1 read from e is replaced by 9; the fixed 2 stays as it is.
  copy.initFrom(parseFieldReference("A@-2@e@2")).resolveStateIndexes(9);
  EXPECT_EQ(copy.build().getIndexSpecs(), (std::vector<LayerSpec>{LayerSpec(9, 9), LayerSpec(2, 2)}));

  // Binding a reference leaves its earlier copies unbound; moving it keeps the binding.
  FieldReference fixed = parseFieldReference("K@-2@1");
  const FieldReference unbound = fixed;
  fixed.bindFixedOccurrence(4);
  EXPECT_EQ(fixed.getFixedSlot(), 4);
  ASSERT_NE(fixed.getFixedIdentifier(), nullptr);
  // A slot of -1 together with a null identifier marks a reference that is not bound.
  EXPECT_EQ(unbound.getFixedSlot(), -1);
  EXPECT_EQ(unbound.getFixedIdentifier(), nullptr);
  FieldReference moved = std::move(fixed);
  EXPECT_EQ(moved.getFixedSlot(), 4);
  EXPECT_EQ(moved.getName(), "K");
}

// A bound occurrence is the one any state gives: name, usb, indexes, second text and hash.
TEST(FieldReference, BoundOccurrenceEqualsTheOneOfEveryState) {
  // The states differ in usb, indexes and name, so an identifier that took anything from them
  // could not equal the bound one under both.
  const IterationState outer({-2, 7}, "");
  const IterationState inner({3, 5, 6, 8}, "aussen", &outer);
  // None of these has a placeholder level, which binding requires. G asks for the outer state but
  // has just fixed numbers, so the request changes nothing; Ohne has no index at all.
  const std::vector<FieldReference> refs = {
      parseFieldReference("K@-2@1"),
      parseFieldReference("Kz42@3@2@1@1->Spalte"),
      parseFieldReference("/a/b@-2@1@1"),
      FieldReferenceBuilder().setName("G").setKind(1).setUsb(-2).addIndex(4).setUseOuterState(true).build(),
      FieldReferenceBuilder().setName("Ohne").setKind(1).setUsb(9).build(),
  };
  // A copy on purpose: binding changes the reference, and the list is const.
  for (FieldReference r : refs) {
    r.bindFixedOccurrence(reserveFixedSlots(1));
    ASSERT_NE(r.getFixedIdentifier(), nullptr) << r.getName();
    const RtInternalIdentifier& bound = *r.getFixedIdentifier();
    for (const IterationState* state : {&outer, &inner}) {
      const RtInternalIdentifier made = makeRtInternalIdentifier(r, *state);
      // The parts are compared one by one after ==, so a difference shows even in a part that ==
      // might not cover.
      EXPECT_EQ(bound, made) << r.getName();
      EXPECT_EQ(bound.getUsb(), made.getUsb()) << r.getName();
      EXPECT_EQ(bound.getIndices(), made.getIndices()) << r.getName();
      EXPECT_EQ(bound.getSecondText(), made.getSecondText()) << r.getName();
      EXPECT_EQ(bound.getSemanticIndexSpec(), made.getSemanticIndexSpec()) << r.getName();
      EXPECT_TRUE(bound.hasPrecomputedHash());
      RtInternalIdentifier fresh = made;
      // The hash stored at binding must match the one of an identifier made from the state.
      // Otherwise two equal identifiers could land in different buckets of a hash table and a
      // lookup would miss.
      EXPECT_EQ(RtInternalIdentifierHash::hash32(bound), RtInternalIdentifierHash::hash32(fresh)) << r.getName();
    }
  }
}

TEST(FieldReference, IntervalsFromReferencesAndIdentifiers) {
  const IterationState state({-2, 3, 4}, "");
  // The usb is the first dimension of the box. Both e levels take the state's number at their
  // position, -2 and 3, as lower and upper bound; the last level keeps its own range 1 to 5, so
  // the state's 4 is not used.
  const IterationInterval box = IterationInterval::fromFieldReference(parseFieldReference("F@e@e@1-5"), state);
  EXPECT_EQ(box.lowerBounds(), (std::vector<int>{-2, 3, 1}));
  EXPECT_EQ(box.upperBounds(), (std::vector<int>{-2, 3, 5}));
  // Usb and indexes make four levels to fill, but the state has three numbers.
  EXPECT_THROW(IterationInterval::fromFieldReference(parseFieldReference("F@e@e@e@e"), state), std::invalid_argument);

  const IterationState outer({-2, 7}, "");
  const IterationState inner({-2, 7, 2}, "", &outer);
  const FieldReference usesOuter = FieldReferenceBuilder()
                                       .setName("G")
                                       .setKind(1)
                                       .setUsb(-2)
                                       .addIndex(-1)
                                       .addIndex(1)
                                       .setUseOuterState(true)
                                       .build();
  // The -1 stands at position 1, behind the usb, where the state holds 7; usb and last index come
  // from the reference itself.
  EXPECT_EQ(IterationInterval::fromFieldReference(usesOuter, inner).lowerBounds(), (std::vector<int>{-2, 7, 1}));

  // An identifier with concrete indexes is a box of a single point, lower and upper bounds being
  // equal, and an empty state is enough for it.
  const IterationInterval one =
      IterationInterval::fromIdentifier(RtInternalIdentifier("F", {2, 3}, -2), IterationState());
  EXPECT_EQ(one.lowerBounds(), (std::vector<int>{-2, 2, 3}));
  EXPECT_EQ(one.upperBounds(), (std::vector<int>{-2, 2, 3}));
}

TEST(FieldReference, IdentifiersFromReferencesAndStates) {
  const IterationState state({-2, 3, 4}, "Wert");
  // The usb reads position 0 of the state and gives -2, the first index reads position 1 and gives
  // 3, and the fixed 2 wins over the state's 4.
  const RtInternalIdentifier id = makeRtInternalIdentifier(parseFieldReference("F@e@e@2->t"), state);
  EXPECT_EQ(id.getName(), "F");
  EXPECT_EQ(id.getUsb(), -2);
  EXPECT_EQ(id.getIndices(), (std::vector<int>{3, 2}));
  EXPECT_EQ(id.getSecondText(), "t");
  // An identifier holds one number per index, so the range 1-3 cannot become one.
  EXPECT_THROW(makeRtInternalIdentifier(parseFieldReference("F@e@1-3"), state), std::invalid_argument);
  // a named-level place becomes "any index" qualified by the state's name
  const RtInternalIdentifier named = makeRtInternalIdentifier(parseFieldReference("F@-2@-6@1"), state);
  EXPECT_EQ(named.getIndices(), (std::vector<int>{-4, 1}));
  EXPECT_TRUE(named.getSemanticIndexSpec().isByName());
  EXPECT_EQ(named.getSemanticIndexSpec().getName(), "Wert");
  // by-reference template resolves to the identifier of the referenced occurrence
  const RtInternalIdentifier byRef = makeRtInternalIdentifier(parseFieldReference("F@-2@-4#Idx@-2@e"), state);
  ASSERT_TRUE(byRef.getSemanticIndexSpec().isByIdentifier());
  // Idx is resolved against the same state: its e stands at position 1 and gives 3.
  EXPECT_EQ(byRef.getSemanticIndexSpec().getReference()->getIndices(), (std::vector<int>{3}));

  // Here the -6 is in the state instead of the reference. It becomes -4 in the same way, and the
  // state's name K qualifies it.
  const RtInternalIdentifier fromState = makeIdentifierFromStateSimple("G", IterationState({-2, -6, 2}, "K"));
  EXPECT_EQ(fromState.getIndices(), (std::vector<int>{-4, 2}));
  EXPECT_EQ(fromState.getSemanticIndexSpec().getName(), "K");
  // The way back: each concrete index becomes a range whose start and end are equal.
  const FieldReference back = referenceFromIdentifier(RtInternalIdentifier("/A/B", {1, 2}, -2));
  EXPECT_EQ(back.getMode(), FieldReference::ModeElement);
  EXPECT_EQ(back.getIndexSpecs(), (std::vector<LayerSpec>{LayerSpec(1, 1), LayerSpec(2, 2)}));
  // An empty spec gives kind 0, and one that holds an identifier gives kind 1, the kind the parser
  // gives for an unquoted template.
  EXPECT_EQ(templateFromSpec(SemanticIndexSpec()).getKind(), 0);
  EXPECT_EQ(templateFromSpec(SemanticIndexSpec(RtInternalIdentifier("I", {1}, -2))).getKind(), 1);
}

// A reference bound at once is the reference built and bound afterwards; levels that depend on
// the state, an empty kind or a negative slot are refused.
TEST(FieldReference, FixedOccurrenceEqualsTheBuiltAndBoundReference) {
  const IterationState state({3, 5, 6}, "");
  struct Case {
    const char* name;
    int usb;
    std::vector<int> indices;
    int mode;
  };
  // Zwei has -2 as an index: unlike the numbers refused at the end of this test, it counts as
  // fixed although it is negative.
  const std::vector<Case> cases = {
      {"Kz42", -2, {1, 1, 1, 1}, FieldReference::ModeField},
      {"/Anmeldungssteuern/Steuerfall/Quivelbogen", -2, {1, 1, 1}, FieldReference::ModeElement},
      {"Ohne", 7, {}, FieldReference::ModeField},
      {"Zwei", -2, {2, -2}, FieldReference::ModeField},
  };
  for (const Case& c : cases) {
    FieldReferenceBuilder builder;
    // The builder takes a kind and not a mode: 1 leads to ModeField, 0 to ModeElement.
    builder.setName(c.name).setKind(c.mode == FieldReference::ModeField ? 1 : 0).setUsb(c.usb);
    for (int i : c.indices) builder.addIndex(i);
    FieldReference built = builder.build();
    // Both references describe the same occurrence and therefore share one slot.
    const int slot = reserveFixedSlots(1);
    built.bindFixedOccurrence(slot);
    const FieldReference fixed = FieldReference::fixedOccurrence(c.name, c.usb, c.indices, c.mode, slot);
    EXPECT_FALSE(fixed < built || built < fixed) << c.name;
    EXPECT_EQ(fixed.getName(), c.name);
    EXPECT_EQ(fixed.getIndexSpecs(), built.getIndexSpecs()) << c.name;
    EXPECT_EQ(fixed.getMode(), c.mode);
    EXPECT_FALSE(fixed.isRepeatable());
    EXPECT_TRUE(fixed.isStateIndependent());
    EXPECT_EQ(fixed.getFixedSlot(), slot);
    ASSERT_NE(fixed.getFixedIdentifier(), nullptr) << c.name;
    const RtInternalIdentifier& id = *fixed.getFixedIdentifier();
    EXPECT_EQ(id, *built.getFixedIdentifier()) << c.name;
    // The state's 3, 5 and 6 must leave no trace, since fixed has no level that reads them.
    EXPECT_EQ(id, makeRtInternalIdentifier(fixed, state)) << c.name;
    EXPECT_EQ(id.getUsb(), c.usb);
    EXPECT_EQ(id.getIndices(), c.indices);
    EXPECT_TRUE(id.hasPrecomputedHash());
    RtInternalIdentifier fresh = makeRtInternalIdentifier(built, state);
    EXPECT_EQ(RtInternalIdentifierHash::hash32(id), RtInternalIdentifierHash::hash32(fresh)) << c.name;
  }
  // These three are placeholders, for a number of the state, for any index and for a named level.
  // Each is refused both as an index and as the usb, because a fixed occurrence has no state to
  // fill it from.
  for (const int open : {-1, -4, -6}) {
    EXPECT_THROW(FieldReference::fixedOccurrence("K", -2, {1, open}, FieldReference::ModeField, 0), std::logic_error);
    EXPECT_THROW(FieldReference::fixedOccurrence("K", open, {1}, FieldReference::ModeField, 0), std::logic_error);
  }
  EXPECT_THROW(FieldReference::fixedOccurrence("K", -2, {1}, FieldReference::ModeEmpty, 0), std::logic_error);
  // Slot 0 is accepted as a number, but -1 is the mark of an unbound reference and is refused. The
  // error is a std::logic_error, which handlers for std::runtime_error do not catch.
  EXPECT_THROW(FieldReference::fixedOccurrence("K", -2, {1}, FieldReference::ModeField, -1), std::logic_error);
}
