// Aggregates of the rule context: sums, maxima, minima, first values and counts of different
// values over the occurrences of a group, and the counting aggregates.
#include <cstdint>
#include <type_traits>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/RuntimeDataModel.h"
#include "values/Combiner.h"
#include "values/RuntimeController.h"

namespace pellorrules_49_0 {

namespace {

// The strict occurrence check applies to declarations whose A12DV flag is on.
bool strictCheck(const IMetaDataValidierung* metadata) { return metadata != nullptr && !metadata->isNichtA12DV(); }

// Null metadata gives a null format, which the worker below hands on to the combiner unchanged.
const IFormatDefinition* fieldFormat(const IMetaDataValidierung* metadata, const std::string& name) {
  return metadata != nullptr ? metadata->getFormatDefinition(name) : nullptr;
}

// Builds a counting result. emptyPositive says the true count could still turn out higher,
// emptyNegative that it could turn out lower; the comparisons by operator read these flags to
// choose between True and TrueEmpty.
JVDRationalNumber count(std::int64_t n, bool emptyPositive, bool emptyNegative) {
  return JVDRationalNumber(RationalNumber(n), false, emptyPositive, emptyNegative, false);
}

// The not-present value of a result type: the answer of an aggregate that met an occurrence that
// cannot exist.
template <class T>
T notPresent();
template <>
JVDRationalNumber notPresent<JVDRationalNumber>() { return JVDRationalNumber::NOT_PRESENT; }
template <>
JVDDate notPresent<JVDDate>() { return JVDDate::NOT_PRESENT; }
template <>
JVDString notPresent<JVDString>() { return JVDString::NOT_PRESENT; }

// The value of a bound reference's occurrence as the getter reads it; the run keeps the values of
// the usual getters.
template <class Value>
Value readBound(RuntimeController& ctl, const IterationState& state, const FieldReference& reference,
                Value (RuntimeController::*getter)(const RtInternalIdentifier&)) {
  // Only the standard getter of each value type goes through the overload that takes the state and
  // the reference. A different getter of the same value type must not be swapped for it, so it
  // falls through to the call by identifier at the end.
  if constexpr (std::is_same_v<Value, JVDRationalNumber>) {
    if (getter == &RuntimeController::getRationalNumberById) return ctl.getRationalNumber(state, reference);
  } else if constexpr (std::is_same_v<Value, JVDDate>) {
    if (getter == &RuntimeController::getDateById) return ctl.getDate(state, reference);
  } else if constexpr (std::is_same_v<Value, JVDString>) {
    if (getter == &RuntimeController::getStringById) return ctl.getString(state, reference);
  }
  // The identifier is dereferenced without a test, so the reference must be bound; the worker
  // checks getFixedSlot() >= 0 before it calls this.
  return (ctl.*getter)(*reference.getFixedIdentifier());
}

// The aggregate worker: walks the occurrences of every reference of the group, reads each with
// the getter and feeds it to the combiner. The combiner arrives by its concrete type, so the
// calls below reach its own operations.
template <class C, class Value>
typename C::ResultType aggregate(RuntimeController& ctl, const IterationState& state, const FieldGroup& group,
                                 C combiner, Value (RuntimeController::*getter)(const RtInternalIdentifier&),
                                 bool filter) {
  RuntimeDataModel& model = *ctl.getDataModel();
  const ActiveIndexSet& active = ctl.getActiveIndexSet();
  const IMetaDataValidierung* metadata = ctl.getMetadata();
  bool option = false;
  // Without references the answer is whatever the combiner yields when nothing was added or
  // marked.
  if (group.empty()) return combiner.result(false);
  for (const FieldReference& reference : group) {
    if (reference.getFixedSlot() >= 0 && reference.getIterationOption() == nullptr && active.isEmpty()) {
      // A bound reference without condition in a full run: a box of the one occurrence, which no
      // clipping changes and no filter applies to. Read as the walk below reads it.
      const int fieldState = ctl.fieldState(reference, state, false);
      // One occurrence that cannot exist decides the whole aggregate: values already combined from
      // earlier references are dropped.
      if (fieldState == RuntimeController::FIELD_CANNOT_EXIST) return notPresent<typename C::ResultType>();
      // The branch is compiled only for number combiners, so the other combiners do not need an
      // emptyLooksAtFormat().
      if constexpr (std::is_base_of_v<NumberCombiner::NumberCombiner, C>) {
        // The number of an occurrence without value is the empty number, which a number combiner
        // marks as empty instead of combining it.
        if (fieldState == RuntimeController::FIELD_EMPTY && getter == &RuntimeController::getRationalNumberById) {
          // The format is looked up only for a combiner that uses it when marking empty; the
          // others get null.
          combiner.markEmpty(combiner.emptyLooksAtFormat() ? ctl.formatOf(reference) : nullptr);
          continue;
        }
      }
      combiner.add(readBound(ctl, state, reference, getter), ctl.formatOf(reference), true);
      continue;
    }
    IterationLayer layer(reference, state);
    // The total has to be taken before any clipping, since it is compared below with the number of
    // occurrences really walked.
    const std::int64_t total = layer.getOccurrenceCount();
    std::int64_t walked = 0;
    const IFormatDefinition* format = fieldFormat(metadata, layer.getName());
    // A first level with a range is clipped before the general clipping to the data. If that cuts
    // something off, the field must be relevant for the active indices, otherwise there is no
    // answer; if it is relevant, the cut part only marks the result as empty.
    if (layer.firstLevelHasRange() && layer.clipFirstLevel(model)) {
      if (!model.isRelevantField(layer.getName(), active)) return notPresent<typename C::ResultType>();
      combiner.markEmpty(format);
    }
    if (ctl.clipLayerToData(layer, true)) combiner.markEmpty(format);
    // Sticky across the group: a single reference with an iteration option is enough for the
    // combiner to be told so in result().
    if (reference.getIterationOption() != nullptr) option = true;
    // The first-value aggregates pass filter as false. They walk the layer without the index
    // vector store and do not compare the walked occurrences with the total.
    if (filter) {
      layer.setIndexVectorStore(model);
      // The data match matters only in a partial run, that is with active indices; a full run goes
      // straight to the walk.
      if (active.notEmpty() && layer.matchesData(model, strictCheck(metadata))) return notPresent<typename C::ResultType>();
    }
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      // The existence test comes before the read, so the combiner is not fed from an occurrence
      // that cannot exist.
      if (!ctl.occurrenceCanExist(id, false)) return notPresent<typename C::ResultType>();
      combiner.add((ctl.*getter)(id), format, true);
      ++walked;
    }
    // Occurrences that were counted but not walked have no value yet. With a total of 5 and 3
    // walked, the combiner is marked empty because the other two could still change the result.
    if (filter && walked < total) combiner.markEmpty(format);
  }
  return combiner.result(option);
}

// Feeds given values in container order, without field access.
template <class C, class Container>
typename C::ResultType combineValues(C combiner, const Container& values) {
  // Given values have no field behind them, hence the null format; result(false) follows because
  // no iteration option can be involved.
  for (const auto& v : values) combiner.add(v, nullptr, false);
  return combiner.result(false);
}

}  // namespace

// --- aggregates over a group ---------------------------------------------------------------------

JVDRationalNumber RuntimeController::sum(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, NumberCombiner::SummeCombiner(), &RuntimeController::getRationalNumberById,
                   true);
}

JVDRationalNumber RuntimeController::maxNumber(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, NumberCombiner::MaxWertCombiner(),
                   &RuntimeController::getRationalNumberById, true);
}

JVDRationalNumber RuntimeController::minNumber(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, NumberCombiner::MinWertCombiner(),
                   &RuntimeController::getRationalNumberById, true);
}

// Reads without the filter, unlike the sum and the extremes: occurrences missing from the data do
// not by themselves mark the first value as empty through the total.
JVDRationalNumber RuntimeController::firstNumber(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, NumberCombiner::FirstValueCombinerNumber(),
                   &RuntimeController::getRationalNumberById, false);
}

JVDDate RuntimeController::maxDate(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, DateCombiner::MaxValueCombiner(), &RuntimeController::getDateById, true);
}

JVDDate RuntimeController::minDate(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, DateCombiner::MinValueCombiner(), &RuntimeController::getDateById, true);
}

JVDDate RuntimeController::firstDate(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, FirstValueCombinerDate(), &RuntimeController::getDateById, false);
}

JVDString RuntimeController::firstString(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, FirstValueCombinerString(), &RuntimeController::getStringById, false);
}

JVDRationalNumber RuntimeController::numberOfDifferentNumbers(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, NumberOfDifferentValuesCombiner<JVDRationalNumber>(),
                   &RuntimeController::getRationalNumberById, true);
}

// The values read are dates but the result is a number. The worker therefore takes its not-present
// answer from the combiner's ResultType and not from the type of the getter.
JVDRationalNumber RuntimeController::numberOfDifferentDates(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, NumberOfDifferentValuesCombiner<JVDDate>(), &RuntimeController::getDateById,
                   true);
}

JVDRationalNumber RuntimeController::numberOfDifferentStrings(const IterationState& state, const FieldGroup& group) {
  return aggregate(*this, state, group, NumberOfDifferentValuesCombiner<JVDString>(),
                   &RuntimeController::getStringById, true);
}

// --- aggregates over given values ----------------------------------------------------------------

JVDRationalNumber RuntimeController::maxOfNumbers(const NumberSet& values) {
  // The values are fed in the iteration order of the set; an empty set gives the result of an
  // untouched combiner.
  return combineValues(NumberCombiner::MaxWertCombiner(), values);
}

JVDRationalNumber RuntimeController::minOfNumbers(const NumberSet& values) {
  return combineValues(NumberCombiner::MinWertCombiner(), values);
}

JVDDate RuntimeController::maxOfDates(const std::vector<JVDDate>& values) {
  return combineValues(DateCombiner::MaxValueCombiner(), values);
}

JVDDate RuntimeController::minOfDates(const std::vector<JVDDate>& values) {
  return combineValues(DateCombiner::MinValueCombiner(), values);
}

// --- counting aggregates -------------------------------------------------------------------------

JVDRationalNumber RuntimeController::countGiven(const IterationState& state, const FieldGroup& group) {
  std::int64_t given = 0;
  std::int64_t total = 0;
  bool option = false;
  // An empty group counts as an exact 0, with neither empty flag set.
  if (group.empty()) return count(0, false, false);
  const bool strict = strictCheck(metadata);
  for (const FieldReference& reference : group) {
    IterationLayer layer(reference, state);
    // Two cases have no answer: a ranged first level while the model's option flag is set, and a
    // partial run whose active indices match the layer's data.
    if ((layer.firstLevelHasRange() && dataModel->getOptionFlag()) ||
        (activeIndexSet.notEmpty() && layer.matchesData(*dataModel, strict)))
      return JVDRationalNumber::NOT_PRESENT;
    // Added up before the clipping, so occurrences that are cut off still count as possible ones.
    // This is why the return value of the clipping below is not needed here.
    total += layer.getOccurrenceCount();
    clipLayerToData(layer, true);
    layer.setIndexVectorStore(*dataModel);
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      int s = fieldState(id, false);
      // An empty state is asked for again with the second argument set, and that second answer
      // decides. The order matters: the test for occurrences that cannot exist must see the final
      // state.
      if (s == FIELD_EMPTY) s = fieldState(id, true);
      if (s == FIELD_CANNOT_EXIST) return JVDRationalNumber::NOT_PRESENT;
      if (s == FIELD_GIVEN) {
        ++given;
        // Set only when an occurrence under an iteration option is really given; an option without
        // a given occurrence leaves the result to the comparison with the total.
        if (reference.getIterationOption() != nullptr) option = true;
      }
    }
  }
  // A given occurrence under an option makes the count uncertain in both directions.
  if (option) return count(given, true, true);
  // With 3 given out of 5 the result is 3 with emptyPositive: a test for more than 2 is then True,
  // while a test for less than 4 is only TrueEmpty, because the count could still grow.
  return count(given, total > given, false);
}

JVDRationalNumber RuntimeController::countGivenValues(const IterationState& state, const FieldGroup& group) {
  return countGiven(state, group);
}

namespace {

// The shared worker of countEqualText and countEqualNumber; `matches` compares one given
// occurrence with the target.
template <class Matches>
JVDRationalNumber countEqual(RuntimeController& ctl, const IterationState& state, const FieldGroup& group,
                             Matches matches) {
  std::int64_t n = 0;
  bool uncertain = false;
  bool matchedOption = false;
  if (group.empty()) return count(0, false, false);
  RuntimeDataModel& model = *ctl.getDataModel();
  for (const FieldReference& reference : group) {
    IterationLayer layer(reference, state);
    if (layer.firstLevelHasRange() && model.getOptionFlag()) return JVDRationalNumber::NOT_PRESENT;
    // The clipping must stay on the left of the || so that it runs for every reference. With the
    // operands swapped, a reference with an iteration option would be walked unclipped.
    if (ctl.clipLayerToData(layer, true) || reference.getIterationOption() != nullptr) uncertain = true;
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      const int s = ctl.fieldState(id, false);
      if (s == RuntimeController::FIELD_CANNOT_EXIST) return JVDRationalNumber::NOT_PRESENT;
      if (s == RuntimeController::FIELD_EMPTY) {
        // An empty occurrence could later be filled with the target value, so it does not count
        // but leaves the result open upwards. Two matches and one empty occurrence give 2 with
        // emptyPositive.
        uncertain = true;
      } else if (matches(id)) {
        ++n;
        if (reference.getIterationOption() != nullptr) matchedOption = true;
      }
    }
  }
  // A match under an iteration option could also fall away, so it outranks the merely upward
  // uncertainty.
  if (matchedOption) return count(n, true, true);
  return count(n, uncertain, false);
}

}  // namespace

JVDRationalNumber RuntimeController::countEqualText(const std::string& text, const IterationState& state,
                                                    const FieldGroup& group) {
  // Compares the text form of the value, whatever the type of the field; the number variant below
  // compares by numeric equality instead.
  return countEqual(*this, state, group, [&](const RtInternalIdentifier& id) { return getValueText(id) == text; });
}

JVDRationalNumber RuntimeController::countEqualNumber(const JVDRationalNumber& number, const IterationState& state,
                                                      const FieldGroup& group) {
  return countEqual(*this, state, group,
                    [&](const RtInternalIdentifier& id) { return getRationalNumberById(id) == number; });
}

// Counts the context occurrences in which at least one of the fields to read is given. As soon as
// one is found, the iterator is moved on to the next context occurrence, so two given fields in
// the same one add 1 and not 2.
JVDRationalNumber RuntimeController::countGivenInContexts(const IterationState& state,
                                                          const std::map<FieldReference, FieldGroup>& contexts) {
  std::int64_t given = 0;
  std::int64_t total = 0;
  for (const auto& [context, read] : contexts) {
    OccurrenceIterator it(context, read, state);
    if (activeIndexSet.notEmpty() && it.anyLayerMatches(*dataModel, false)) return JVDRationalNumber::NOT_PRESENT;
    // Taken before the clipping, as in countGiven, so that occurrences cut off leave the count
    // open upwards.
    total += it.getOccurrenceCount();
    it.clip(*dataModel, activeIndexSet);
    // An identifier with an empty name marks the end of the iteration.
    for (RtInternalIdentifier id = it.next(); !id.getName().empty(); id = it.next()) {
      const int s = fieldState(id, false);
      if (s == FIELD_CANNOT_EXIST) return JVDRationalNumber::NOT_PRESENT;
      if (s == FIELD_GIVEN) {
        ++given;
        // Each context occurrence counts at most once.
        if (!it.advance()) break;
      }
    }
  }
  return count(given, given < total, false);
}

JVDRationalNumber RuntimeController::sumOfProducts(const IterationState& state, const FieldGroup& group) {
  // Starts as an exact 0, which is also the answer for an empty group.
  JVDRationalNumber acc(RationalNumber(0), false, false, false, false);
  bool uncertain = false;
  if (group.empty()) return acc;
  std::vector<IterationLayer> layers;
  layers.reserve(group.size());
  for (const FieldReference& reference : group) {
    layers.emplace_back(reference, state);
    if (clipLayerToData(layers.back(), true) || reference.getIterationOption() != nullptr) uncertain = true;
  }
  // The cursors are created only after all layers are clipped and the vector no longer grows, so
  // they walk the final state of the layers.
  IterationCursor first = layers.front().begin();
  IterationCursor last = layers.back().begin();
  // Both sides advance in step and the walk ends with the shorter one: 3 occurrences against 2
  // give two products. Pairs are formed by position in the walk, not by comparing indices.
  while (first.hasNext() && last.hasNext()) {
    const RtInternalIdentifier a = first.next();
    const RtInternalIdentifier b = last.next();
    // Both factors are tested first because the reads below are the unchecked ones.
    if (!occurrenceCanExist(a, false) || !occurrenceCanExist(b, false)) return JVDRationalNumber::NOT_PRESENT;
    acc = acc.add(getRationalNumberUnchecked(a).multiply(getRationalNumberUnchecked(b)));
  }
  // A missing product could have either sign, so the sum is rebuilt from its plain value and left
  // open in both directions.
  if (uncertain) return JVDRationalNumber(acc.getRationalNumber(), false, true, true, false);
  return acc;
}

}  // namespace pellorrules_49_0
