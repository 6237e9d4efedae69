// Value-list tests of the rule context: a value (not) among permitted texts or numbers, values of
// one group among those of another, repeated values, enumeration categories, predefined field
// types, and the uniqueness of the rows of a repeated group.
#include <algorithm>
#include <cstdint>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/RuntimeDataModel.h"
#include "formats/IFormatDefinition.h"
#include "engine/iface/ValidierungsModus.h"
#include "values/IterationInterval.h"
#include "values/RepetitionNotUniqueErrorCache.h"
#include "values/RuntimeController.h"

namespace pellorrules_49_0 {

namespace {

// Whether a number takes part in comparisons (an invalid number equals nothing).
bool comparable(const JVDRationalNumber& v) { return !v.getRationalNumber().isInvalid(); }

// The null check comes first because isNumberField takes a reference. Without metadata a field
// counts as text, so the group tests fall back to comparing texts.
bool numberField(const IMetaDataValidierung* metadata, const std::string& name) {
  return metadata != nullptr && isNumberField(*metadata, name);
}

// The values a test compares with: texts, and their numbers when the tested group is
// number-valued; `uncertain` when the collection may lack values of empty or open occurrences.
struct Collection {
  TextSet texts;
  // Derived from texts by toNumberSet; stays empty while numberValued is false, so readers must
  // pick the set by that flag.
  NumberSet numbers;
  bool numberValued = false;
  bool uncertain = false;
  // Set when a strict collect gave up halfway. The sets are then incomplete, and callers have to
  // answer False before comparing anything with them.
  bool failed = false;
};

}  // namespace

// --- single-value tests --------------------------------------------------------------------------

namespace {

// A field without a value never passes, so this is not the plain negation of oneOfValue: for such
// a field both return False.
LogicValue notOneOfValue(const JVDString& s, const TextSet& set) {
  if (!s.hasValue()) return LogicValue::False;
  if (set.count(s) != 0) return LogicValue::False;
  // The value itself is not in the set, so only special elements can still change the answer. A
  // not-present element makes it False and an empty one makes it TrueEmpty; the first of either
  // kind in set order decides.
  for (const JVDString& element : set) {
    if (element.isNotPresent()) return LogicValue::False;
    if (element.isEmpty()) return LogicValue::TrueEmpty;
  }
  return LogicValue::True;
}

LogicValue oneOfValue(const JVDString& s, const TextSet& set) {
  return s.hasValue() && set.count(s) != 0 ? LogicValue::True : LogicValue::False;
}

}  // namespace

LogicValue RuntimeController::notOneOfById(const RtInternalIdentifier& id, const TextSet& set) {
  return notOneOfValue(getStringById(id), set);
}

LogicValue RuntimeController::notOneOf(const IterationState& state, const FieldReference& reference,
                                       const TextSet& set) {
  return notOneOfValue(getString(state, reference), set);
}

LogicValue RuntimeController::oneOfById(const RtInternalIdentifier& id, const TextSet& set) {
  return oneOfValue(getStringById(id), set);
}

LogicValue RuntimeController::oneOf(const IterationState& state, const FieldReference& reference,
                                    const TextSet& set) {
  return oneOfValue(getString(state, reference), set);
}

// Missing text and text that gives an invalid number both answer False, so a True here means a
// real number was found in the set.
LogicValue RuntimeController::numberOneOfById(const RtInternalIdentifier& id, const NumberSet& set) {
  const std::string t = getValueText(id);
  if (t.empty()) return LogicValue::False;
  const JVDRationalNumber v(t);
  if (!comparable(v)) return LogicValue::False;
  return set.count(v) != 0 ? LogicValue::True : LogicValue::False;
}

LogicValue RuntimeController::numberOneOf(const IterationState& state, const FieldReference& reference,
                                          const NumberSet& set) {
  return numberOneOfById(occurrenceIdentifier(state, reference), set);
}

// Unlike the positive test, this walks the whole set, because a special element weakens or
// overturns the answer even when no number matches.
LogicValue RuntimeController::numberNotOneOfById(const RtInternalIdentifier& id, const NumberSet& set) {
  const std::string t = getValueText(id);
  if (t.empty()) return LogicValue::False;
  const JVDRationalNumber v(t);
  bool uncertain = false;
  for (const JVDRationalNumber& element : set) {
    if (element.isNotPresent()) return LogicValue::False;
    if (element.isEmptyPositive() || element.isEmptyNegative()) {
      // Only noted, not returned, since a later element may still equal v. With the elements empty
      // and 5, the value 5 gives False and the value 7 gives TrueEmpty.
      uncertain = true;
      continue;
    }
    if (element == v) return LogicValue::False;
  }
  return uncertain ? LogicValue::TrueEmpty : LogicValue::True;
}

LogicValue RuntimeController::numberNotOneOf(const IterationState& state, const FieldReference& reference,
                                             const NumberSet& set) {
  return numberNotOneOfById(occurrenceIdentifier(state, reference), set);
}

// Returns an empty set when no numbers are wanted, which lets callers pass their number-valued
// flag straight through instead of branching.
NumberSet RuntimeController::toNumberSet(const TextSet& texts, bool wanted) {
  NumberSet numbers;
  if (!wanted) return numbers;
  for (const JVDString& t : texts) numbers.insert(JVDRationalNumber(t.getText()));
  return numbers;
}

// --- group values against collections ------------------------------------------------------------

namespace {

// Holds references to the controller, its data model and its active index set, so an instance must
// not outlive the controller. The data model is dereferenced in the constructor and has to be set
// by then, while the metadata may be null. The rule methods below create one instance per call.
class ListTests {
 public:
  explicit ListTests(RuntimeController& ctl)
      : ctl(ctl), model(*ctl.getDataModel()), active(ctl.getActiveIndexSet()), metadata(ctl.getMetadata()) {}

  // The first field decides for the whole group. An empty group counts as text.
  bool numberValued(const FieldGroup& group) const {
    return !group.empty() && numberField(metadata, group.front().getName());
  }

  // A fixed list is complete by nature, so uncertain and failed keep their default of false and
  // the answer depends on the tested group alone.
  Collection fromTexts(const TextSet& texts, bool numbers) {
    Collection c;
    c.texts = texts;
    c.numberValued = numbers;
    c.numbers = ctl.toNumberSet(texts, numbers);
    return c;
  }

  // The given values of a group. The strict variant fails on an occurrence that cannot exist or,
  // in a partial run, on an irrelevant field whose level 0 is a range, and turns uncertain on
  // empty occurrences, iteration options and cut ranges; the lenient variant turns uncertain
  // only when a reference with an iteration option contributed a value.
  Collection collect(const IterationState& state, const FieldGroup& group, bool numbers, bool strict) {
    Collection c;
    c.numberValued = numbers;
    for (const FieldReference& reference : group) {
      IterationLayer layer(reference, state);
      const bool option = reference.getIterationOption() != nullptr;
      // Tested before the layer is clipped to the data, while the range at level 0 is still the
      // one the reference and state gave.
      if (strict && layer.firstLevelHasRange() && !model.isRelevantField(layer.getName(), active)) {
        c.failed = true;
        return c;
      }
      const bool cut = ctl.clipLayerToData(layer, false);
      layer.setIndexVectorStore(model);
      // A range that was cut, or an iteration option, means that values may be missing from the
      // collection. The strict callers must then not claim a certain True.
      if (strict && (cut || option)) c.uncertain = true;
      for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
        const RtInternalIdentifier id = cursor.next();
        const int s = ctl.fieldState(id, false);
        if (s == RuntimeController::FIELD_CANNOT_EXIST) {
          if (strict) {
            c.failed = true;
            return c;
          }
          // The lenient variant merely needs the values that do exist, so an impossible occurrence
          // is passed over.
          continue;
        }
        if (s == RuntimeController::FIELD_EMPTY) {
          if (strict) c.uncertain = true;
          continue;
        }
        // Built with the same two flags as the probe in contains, so that a stored value and a
        // looked-up value compare alike.
        c.texts.insert(JVDString(ctl.getValueText(id), false, false));
        // Set after the insert and not per reference, so an option whose occurrences hold no value
        // leaves the collection certain.
        if (!strict && option) c.uncertain = true;
      }
    }
    // Converted once at the end, when the texts of all references are in. The early returns above
    // skip this step, which is why a failed collection has no numbers.
    c.numbers = ctl.toNumberSet(c.texts, numbers);
    return c;
  }

  // The occurrence holds a value and it is (not) in the collection.
  bool in(const RtInternalIdentifier& id, const Collection& c) {
    return ctl.fieldState(id, false) == RuntimeController::FIELD_GIVEN && contains(id, c);
  }
  // Not the complement of in: both demand a given value, so an empty occurrence satisfies neither.
  // A number that is not comparable does count as not contained.
  bool notIn(const RtInternalIdentifier& id, const Collection& c) {
    return ctl.fieldState(id, false) == RuntimeController::FIELD_GIVEN && !contains(id, c);
  }

  bool isEmpty(const Collection& c) const { return c.numberValued ? c.numbers.empty() : c.texts.empty(); }

  // Every value of the tested group lies in the collection.
  LogicValue allIn(const IterationState& state, const FieldGroup& group, const Collection& c) {
    if (group.empty()) return LogicValue::True;
    bool uncertain = false;
    for (const FieldReference& reference : group) {
      IterationLayer layer(reference, state);
      if (layer.firstLevelHasRange() && !model.isRelevantField(layer.getName(), active)) return LogicValue::False;
      std::size_t levels = layer.getDimensionCount();
      // The last level of a kind 1 layer is left out of the clipping below.
      if (layer.isKind1() && levels > 0) levels -= 1;
      // Only active levels are clipped, because the left side of the condition guards the call. A
      // level that really was cut leaves occurrences unvisited, so the claim about all values
      // becomes uncertain.
      for (std::size_t level = 0; level < levels; ++level)
        if (active.isActive(level) && layer.clipLevel(level, model.getMaxIndex(level))) uncertain = true;
      if (reference.getIterationOption() != nullptr) uncertain = true;
      for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
        const RtInternalIdentifier id = cursor.next();
        const int s = ctl.fieldState(id, false);
        if (s == RuntimeController::FIELD_EMPTY) uncertain = true;
        // An occurrence that cannot exist refutes the test outright, whereas an empty one merely
        // makes it uncertain.
        if (s == RuntimeController::FIELD_CANNOT_EXIST) return LogicValue::False;
        if (s == RuntimeController::FIELD_GIVEN && !contains(id, c)) return LogicValue::False;
      }
    }
    // The doubt may come from either side, the tested group or the collection it is compared with.
    return uncertain || c.uncertain ? LogicValue::TrueEmpty : LogicValue::True;
  }

  // Some value of the tested group lies (wantIn) or does not lie in the collection.
  LogicValue anyIn(const IterationState& state, const FieldGroup& group, const Collection& c, bool wantIn) {
    const LogicValue r = anyInUncorrected(state, group, c, wantIn);
    if (r != LogicValue::False && c.uncertain) return LogicValue::TrueEmpty;
    return r;
  }

 private:
  // Compares by number or by text as the collection was built, not by the type of the field at
  // hand, so both sides use one representation.
  bool contains(const RtInternalIdentifier& id, const Collection& c) {
    if (c.numberValued) {
      const JVDRationalNumber v = ctl.getRationalNumberById(id);
      return comparable(v) && c.numbers.count(v) != 0;
    }
    return c.texts.count(JVDString(ctl.getValueText(id), false, false)) != 0;
  }

  bool matches(const RtInternalIdentifier& id, const Collection& c, bool wantIn) {
    return wantIn ? in(id, c) : notIn(id, c);
  }

  LogicValue anyInUncorrected(const IterationState& state, const FieldGroup& group, const Collection& c,
                              bool wantIn) {
    // Nothing can lie in an empty collection, so the walk is saved. The opposite test must go on,
    // because there every given value is a hit.
    if (wantIn && isEmpty(c)) return LogicValue::False;
    for (const FieldReference& reference : group) {
      // A non-repeatable field has a single occurrence, so it needs neither layer nor clipping and
      // its hit is always certain at this stage.
      if (!reference.isRepeatable()) {
        if (matches(occurrenceIdentifier(state, reference), c, wantIn)) return LogicValue::True;
        continue;
      }
      IterationLayer layer(reference, state);
      ctl.clipLayerToData(layer, false);
      if (wantIn) layer.setIndexVectorStore(model);
      // The first hit ends the search across all references. Whether it is certain depends on the
      // iteration option of the reference that supplied it, not on options elsewhere in the group.
      for (IterationCursor cursor = layer.begin(); cursor.hasNext();)
        if (matches(cursor.next(), c, wantIn))
          return reference.getIterationOption() != nullptr ? LogicValue::TrueEmpty : LogicValue::True;
    }
    return LogicValue::False;
  }

  RuntimeController& ctl;
  RuntimeDataModel& model;
  const ActiveIndexSet& active;
  const IMetaDataValidierung* metadata;
};

}  // namespace

LogicValue RuntimeController::allValuesIn(const IterationState& state, const FieldGroup& group, const TextSet& set) {
  ListTests t(*this);
  return t.allIn(state, group, t.fromTexts(set, t.numberValued(group)));
}

// The tested group, not the second one, decides whether numbers or texts are compared. The second
// group is collected strictly, since a gap in it could make a value look foreign.
LogicValue RuntimeController::allValuesInGroup(const IterationState& state, const FieldGroup& group,
                                               const FieldGroup& second) {
  ListTests t(*this);
  // Answered before collecting, so an empty tested group is True even if the second group could
  // not be collected.
  if (group.empty()) return LogicValue::True;
  const Collection c = t.collect(state, second, t.numberValued(group), true);
  if (c.failed) return LogicValue::False;
  return t.allIn(state, group, c);
}

LogicValue RuntimeController::anyValueIn(const IterationState& state, const FieldGroup& group, const TextSet& set) {
  ListTests t(*this);
  return t.anyIn(state, group, t.fromTexts(set, t.numberValued(group)), true);
}

// Collected leniently, because one shared value proves the test however incomplete the second
// group is. The lenient variant never sets failed, so there is no check for it here.
LogicValue RuntimeController::anyValueInGroup(const IterationState& state, const FieldGroup& group,
                                              const FieldGroup& second) {
  ListTests t(*this);
  return t.anyIn(state, group, t.collect(state, second, t.numberValued(group), false), true);
}

LogicValue RuntimeController::anyValueNotIn(const IterationState& state, const FieldGroup& group,
                                            const TextSet& set) {
  ListTests t(*this);
  return t.anyIn(state, group, t.fromTexts(set, t.numberValued(group)), false);
}

LogicValue RuntimeController::anyValueNotInGroup(const IterationState& state, const FieldGroup& group,
                                                 const FieldGroup& second) {
  ListTests t(*this);
  // Without any given value in the tested group there is nothing that could be absent from the
  // second, so the strict collection is skipped.
  if (anyGiven(state, group) == LogicValue::False) return LogicValue::False;
  // Strict, because a value absent from an incomplete collection might still be among the values
  // that were not seen. Such a doubt reaches the result as TrueEmpty through anyIn.
  const Collection c = t.collect(state, second, t.numberValued(group), true);
  if (c.failed) return LogicValue::False;
  return t.anyIn(state, group, c, false);
}

// --- repeated values, categories, predefined types -----------------------------------------------

LogicValue RuntimeController::hasDuplicateValues(const IterationState& state, const FieldGroup& group) {
  if (group.empty()) return LogicValue::False;
  const bool numbers = numberField(metadata, group.front().getName());
  TextSet texts;
  NumberSet values;
  bool option = false;
  // Puts the occurrence's value into the set; true when it was there already.
  auto seenBefore = [&](const RtInternalIdentifier& id) {
    if (numbers) {
      const JVDRationalNumber v = getRationalNumberById(id);
      // Invalid numbers are never stored, so two of them do not count as a repetition.
      if (!comparable(v)) return false;
      return !values.insert(v).second;
    }
    return !texts.insert(JVDString(getValueText(id), false, false)).second;
  };
  for (const FieldReference& reference : group) {
    if (!reference.isRepeatable()) {
      const RtInternalIdentifier id = occurrenceIdentifier(state, reference);
      if (fieldState(id, false) == FIELD_GIVEN && seenBefore(id))
        return option ? LogicValue::TrueEmpty : LogicValue::True;
      continue;
    }
    IterationLayer layer(reference, state);
    clipLayerToData(layer, false);
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      if (fieldState(id, false) != FIELD_GIVEN) continue;
      // Must be set before the set is probed, so that a repetition found at this very occurrence
      // is reported as TrueEmpty. The flag then stays on for later references, because their
      // partner value may stem from this one.
      if (reference.getIterationOption() != nullptr) option = true;
      if (seenBefore(id)) return option ? LogicValue::TrueEmpty : LogicValue::True;
    }
  }
  return LogicValue::False;
}

// Turns the category names into the values the field's enumeration format lists for them, then
// looks for the field's own value there.
LogicValue RuntimeController::valueInCategories(const IterationState& state, const FieldGroup& group,
                                                const std::vector<JVDString>& categories) {
  std::vector<std::string> names;
  names.reserve(categories.size());
  for (const JVDString& category : categories) {
    // A single unusable category makes the whole test False, even when the others are fine.
    if (category.isEmpty() || category.isNotPresent() || category.getText().empty()) return LogicValue::False;
    names.push_back(category.getText());
  }
  // Only the first field is tested. The call to at throws on an empty group, so callers must pass
  // at least one reference.
  const FieldReference& reference = group.at(0);
  const JVDString s = getString(state, reference);
  if (s.isEmpty() || s.isNotPresent() || s.getText().empty()) return LogicValue::False;
  const std::optional<std::set<std::string>> werte =
      enumerationWerteZuKategorien(formatOf(occurrenceIdentifier(state, reference).getName()), names);
  // No result set for these categories means that nothing can match; this is kept apart from a set
  // that exists but lacks the value.
  if (!werte) return LogicValue::False;
  return werte->count(s.getText()) != 0 ? LogicValue::True : LogicValue::False;
}

namespace {

// Whether the verifier of the predefined type accepts (wantValid) or rejects the stored text;
// False for an occurrence without value.
LogicValue predefinedCheck(RuntimeController& ctl, const IterationState& state, const FieldReference& reference,
                           const std::string& typeName, bool wantValid) {
  const RtInternalIdentifier id = occurrenceIdentifier(state, reference);
  if (ctl.fieldState(id, false) != RuntimeController::FIELD_GIVEN) return LogicValue::False;
  // The mode may be absent; the verifier is then called with a null pointer as its last argument.
  const ValidierungsModus* modus = ctl.getModus();
  const int result = pruefeVordefiniertenWert(typeName, ctl.getDataModel()->getWert(id),
                                              modus != nullptr ? modus->defdatenSteuernummer : nullptr);
  // Zero is the one code for acceptance; every other code counts as a rejection, whatever its
  // cause.
  const bool valid = result == 0;
  return valid == wantValid ? LogicValue::True : LogicValue::False;
}

}  // namespace

LogicValue RuntimeController::isValidPredefined(const IterationState& state, const FieldReference& reference,
                                                const std::string& typeName) {
  return predefinedCheck(*this, state, reference, typeName, true);
}

// Not the negation of isValidPredefined: for an occurrence without a value both are False, so an
// empty field triggers neither.
LogicValue RuntimeController::isInvalidPredefined(const IterationState& state, const FieldReference& reference,
                                                  const std::string& typeName) {
  return predefinedCheck(*this, state, reference, typeName, false);
}

// --- rows ----------------------------------------------------------------------------------------

LogicValue RuntimeController::rowsEqual(const ValueRow& a, const ValueRow& b) {
  const bool aEmpty = a.textCells.empty() && a.numberCells.empty();
  const bool bEmpty = b.textCells.empty() && b.numberCells.empty();
  if (aEmpty || bEmpty) return LogicValue::False;
  std::size_t cells = 0;
  std::size_t bothAbsent = 0;
  // A cell that one row lacks altogether counts as absent there.
  const std::size_t texts = std::max(a.textCells.size(), b.textCells.size());
  for (std::size_t i = 0; i < texts; ++i, ++cells) {
    const bool pa = i < a.textCells.size() && a.textCells[i].second;
    const bool pb = i < b.textCells.size() && b.textCells[i].second;
    if (!pa && !pb) {
      ++bothAbsent;
      continue;
    }
    // The order of the conditions matters. Once the presence flags are known to be equal, both
    // cells exist, and only then may the vectors be indexed.
    if (pa != pb || a.textCells[i].first != b.textCells[i].first) return LogicValue::False;
  }
  const std::size_t numbers = std::max(a.numberCells.size(), b.numberCells.size());
  for (std::size_t i = 0; i < numbers; ++i, ++cells) {
    const bool pa = i < a.numberCells.size() && a.numberCells[i].second;
    const bool pb = i < b.numberCells.size() && b.numberCells[i].second;
    if (!pa && !pb) {
      ++bothAbsent;
      continue;
    }
    if (pa != pb || !(a.numberCells[i].first == b.numberCells[i].first)) return LogicValue::False;
  }
  // Rows that share nothing but absent cells are not equal, or else every pair of blank rows would
  // be reported.
  if (bothAbsent == cells) return LogicValue::False;
  return bothAbsent > 0 ? LogicValue::TrueEmpty : LogicValue::True;
}

// The first call with a tuple compares all rows of the surrounding box and stores the equal pairs
// in the cache; later calls only look up their own tuple. One cache must therefore serve a single
// group, level list and box.
LogicValue RuntimeController::rowNotUnique(const IterationState& state, const FieldGroup& group,
                                           const std::vector<int>& levels, RepetitionNotUniqueErrorCache& cache,
                                           int intervalValue) {
  const std::vector<int>& tuple = state.getIndices();
  if (!cache.built && !tuple.empty()) {
    // Levels that are not listed keep the value of the current tuple. With the tuple 1, 2, 3 and
    // level 1 listed, the walk runs from 1, 1, 1 up to 1, the maximum of that level, the maximum
    // last index.
    std::vector<int> lower = tuple;
    std::vector<int> upper = tuple;
    for (int level : levels) {
      // Level 0 is the usb number, and levels beyond the tuple name nothing to walk.
      if (level < 1 || static_cast<std::size_t>(level) >= tuple.size()) continue;
      lower[static_cast<std::size_t>(level)] = 1;
      // The data model counts its levels without the usb number, hence the shift by one.
      upper[static_cast<std::size_t>(level)] = dataModel->getMaxIndexOfLevel(static_cast<std::size_t>(level - 1));
    }
    // The last index is always walked in full, whether or not it is listed. Using back relies on
    // the check for an empty tuple above.
    lower.back() = 1;
    upper.back() = dataModel->getMaxLastIndex();
    const IterationInterval box(lower, upper, &dataModel->getIndexVectorStore(), intervalValue);
    std::vector<std::pair<std::vector<int>, ValueRow>> rows;
    for (IterationIntervalIterator it = box.begin(); it.hasNext();) {
      IterationState rowState;
      it.next(rowState);
      ValueRow row;
      bool discard = false;
      bool anyPresent = false;
      for (const FieldReference& reference : group) {
        const RtInternalIdentifier id = IterationLayer(reference, rowState).currentIdentifier();
        const int s = fieldState(id, false);
        // One impossible field invalidates the whole row; the cells gathered so far are dropped
        // with it.
        if (s == FIELD_CANNOT_EXIST) {
          discard = true;
          break;
        }
        const bool present = s == FIELD_GIVEN;
        anyPresent = anyPresent || present;
        // An absent cell is stored too, with its flag unset, so that cell n means the same field
        // in every row.
        if (numberField(metadata, id.getName()))
          row.numberCells.emplace_back(present ? getRationalNumberById(id) : JVDRationalNumber::EMPTY, present);
        else
          row.textCells.emplace_back(present ? getValueText(id) : std::string(), present);
      }
      if (discard || !anyPresent) continue;
      // Each new row is compared with all rows kept before it, so the effort grows with the square
      // of their number. For the rows A, B, A the third matches the first, and that pair is
      // stored. A TrueEmpty match counts as well.
      for (const auto& earlier : rows)
        if (rowsEqual(earlier.second, row) != LogicValue::False) cache.add(earlier.first, rowState.getIndices());
      // Has to follow the comparison, otherwise the row would match itself; moving it earlier
      // would also empty it.
      rows.emplace_back(rowState.getIndices(), std::move(row));
    }
  }
  cache.built = true;
  // The lookup yields a plain True or False, so the difference between full matches and those with
  // absent cells ends here.
  return cache.contains(tuple) ? LogicValue::True : LogicValue::False;
}

}  // namespace pellorrules_49_0
