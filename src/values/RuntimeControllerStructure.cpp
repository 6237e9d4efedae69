// Occurrence counts and structure tests of the rule context: how many usb blocks or occurrences
// there are, whether more or other than one field of a group is given, whether occurrence numbers
// run without gaps, whether a row was filled while the row before it is empty, and at which
// occurrence a field stands.
#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/RuntimeDataModel.h"
#include "values/RuntimeController.h"

namespace pellorrules_49_0 {

namespace {

// A certain number with all four flags unset, in contrast to the counts below, which set the
// second flag.
JVDRationalNumber plainNumber(std::int64_t n) { return JVDRationalNumber(RationalNumber(n), false, false, false, false); }

// Numbers 1 to n have no gap: the largest equals the count.
LogicValue gapIn(const std::set<int>& numbers) {
  // Works on a set because several fields may carry the same number, which must count once. The
  // numbers 1, 2, 4 have the largest value 4 but the size 3, hence a gap; 1, 2, 3 have none.
  if (numbers.empty()) return LogicValue::False;
  return static_cast<std::size_t>(*numbers.rbegin()) != numbers.size() ? LogicValue::TrueEmpty : LogicValue::False;
}

}  // namespace

// --- counts --------------------------------------------------------------------------------------

JVDRationalNumber RuntimeController::countUsbBlocks() {
  // While active indexes are set, only part of the data is under test, so a total would mislead
  // and no number is given.
  if (activeIndexSet.notEmpty()) return JVDRationalNumber::NOT_PRESENT;
  return JVDRationalNumber(RationalNumber(static_cast<std::int64_t>(dataModel->getUsbCount())), false, true, false,
                           false);
}

// Counts the occurrences of one name under one usb key, with the same refusal as countUsbBlocks
// while active indexes are set.
JVDRationalNumber RuntimeController::countOccurrences(const std::string& name, int usbKey) {
  if (activeIndexSet.notEmpty()) return JVDRationalNumber::NOT_PRESENT;
  return JVDRationalNumber(RationalNumber(static_cast<std::int64_t>(dataModel->getOccurrenceCount(name, usbKey))),
                           false, true, false, false);
}

// --- how many fields are given -------------------------------------------------------------------

LogicValue RuntimeController::moreThanOneGiven(const IterationState& state, const FieldGroup& group) {
  int given = 0;
  bool option = false;
  for (const FieldReference& reference : group) {
    if (!reference.isRepeatable()) {
      // The counter is raised only for a given field, since the left side guards the increment.
      if (fieldState(occurrenceIdentifier(state, reference), false) == FIELD_GIVEN && ++given > 1)
        return option ? LogicValue::TrueEmpty : LogicValue::True;
      continue;
    }
    const bool referenceOption = reference.getIterationOption() != nullptr;
    IterationLayer layer(reference, state);
    clipLayerToData(layer, false);
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      if (fieldState(cursor.next(), false) != FIELD_GIVEN) continue;
      // Set before the count is tested, so that an occurrence reached through an option already
      // weakens the answer it completes. It stays set for later references, whose hit would rest
      // on this occurrence too.
      if (referenceOption) option = true;
      if (++given > 1) return option ? LogicValue::TrueEmpty : LogicValue::True;
    }
  }
  return LogicValue::False;
}

// Handles both ways to miss one: none, or more than one. Any answer of noneGiven other than False
// becomes TrueEmpty, since the finding rests on absent values; exactly one given field falls
// through to False.
LogicValue RuntimeController::notExactlyOneGiven(const IterationState& state, const FieldGroup& group) {
  if (noneGiven(state, group) != LogicValue::False) return LogicValue::TrueEmpty;
  return moreThanOneGiven(state, group);
}

// --- occurrence numbers --------------------------------------------------------------------------

JVDRationalNumber RuntimeController::highestGivenOccurrence(const IterationState& state, const FieldGroup& group) {
  std::int64_t highest = 0;
  std::int64_t seen = 0;
  for (const FieldReference& reference : group) {
    IterationLayer layer(reference, state);
    std::int64_t lastNoted = 0;
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      const int s = fieldState(id, false);
      // One impossible occurrence voids the number for the whole group, whatever was found before
      // it.
      if (s == FIELD_CANNOT_EXIST) return JVDRationalNumber::NOT_PRESENT;
      const std::vector<int> all = id.getAllIndices();
      // Noted for empty occurrences too, since the comparison at the end needs to know how far the
      // walk went. After the loop it holds the last occurrence visited.
      lastNoted = all.empty() ? 0 : all.back();
      if (s == FIELD_GIVEN && lastNoted > highest) highest = lastNoted;
    }
    seen = std::max(seen, lastNoted);
  }
  return JVDRationalNumber(RationalNumber(highest), false, highest < seen, false, false);
}

// The mirror image of gapIn, applied to given fields: 1, 2, 3 is consecutive and 1, 3 is not. A
// positive answer is TrueEmpty, never True.
LogicValue RuntimeController::occurrenceNumbersConsecutive(const IterationState& state, const FieldGroup& group) {
  std::set<int> numbers;
  for (const FieldReference& reference : group) {
    IterationLayer layer(reference, state);
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      const int s = fieldState(id, false);
      if (s == FIELD_CANNOT_EXIST) return LogicValue::False;
      // The index of the first level below the usb number.
      if (s == FIELD_GIVEN && !id.getIndices().empty()) numbers.insert(id.getIndices().front());
    }
  }
  // Without numbers neither this test nor the gap tests below hold, so they are not negations of
  // each other.
  if (numbers.empty()) return LogicValue::False;
  return static_cast<std::size_t>(*numbers.rbegin()) == numbers.size() ? LogicValue::TrueEmpty : LogicValue::False;
}

// Reads the occurrences stored in the model rather than field states, so an index counts as soon
// as an index vector with it is stored. Only the name and the usb key are used.
LogicValue RuntimeController::occurrenceNumbersHaveGap(const std::string& name, int, int usbKey, int, int) {
  if (!dataModel->hasField(name) || activeIndexSet.notEmpty()) return LogicValue::False;
  const RuntimeDataModel::OccurrencesByUsb* occurrences = dataModel->findFieldOccurrences(name);
  if (occurrences == nullptr) return LogicValue::False;
  auto entry = occurrences->find(usbKey);
  if (entry == occurrences->end()) return LogicValue::False;
  // The occurrence numbers of the element: the first index of every stored index vector.
  std::set<int> numbers;
  // Deeper levels repeat the same first index; the set folds them together, so the vectors 1, 1
  // and 1, 2 and 3, 1 give 1 and 3, which is a gap.
  for (const std::vector<int>& v : entry->second)
    if (!v.empty()) numbers.insert(v.front());
  return gapIn(numbers);
}

// Gathers the usb numbers under which the field occurs, going through the mapping backwards from
// usb key to number.
LogicValue RuntimeController::usbNumbersHaveGap(const std::string& name, int, int, int, int, int) {
  if (!dataModel->hasField(name) || activeIndexSet.notEmpty()) return LogicValue::False;
  const RuntimeDataModel::OccurrencesByUsb* occurrences = dataModel->findFieldOccurrences(name);
  if (occurrences == nullptr) return LogicValue::False;
  const std::map<int, int>& mapped = dataModel->getUsbMapping().getEntries();
  std::set<int> numbers;
  // The mapping is ordered by number, so the break takes the smallest number for a key; a key
  // without an entry adds nothing. With 1, 2, 3 mapped to 10, 20, 30 and occurrences under 10 and
  // 30, the set is 1, 3 and has a gap.
  for (const auto& entry : *occurrences)
    for (const auto& [number, usb] : mapped)
      if (usb == entry.first) {
        numbers.insert(number);
        break;
      }
  return gapIn(numbers);
}

// --- rows ----------------------------------------------------------------------------------------

LogicValue RuntimeController::rowsNotAscending(const IterationState& state, const FieldGroup& group) {
  if (logger != nullptr && logger->isDebugEnabled()) logger->debug("zeilenNichtAufsteigend");
  const int row = state.getIndex(2);
  // The first row has no predecessor, and row 0 must not be asked for.
  if (row == 1) return LogicValue::False;
  // A blank row may follow a blank row, so nothing is reported unless this one has a value.
  if (anyGiven(state, group) == LogicValue::False) return LogicValue::False;
  const std::vector<int> previous{state.getIndex(0), state.getIndex(1), row - 1};
  return previousRowEmpty(previous, group) ? LogicValue::TrueEmpty : LogicValue::False;
}

// Every field must be plainly empty. A field that is given or cannot exist makes the answer false,
// so a row that is impossible does not count as left out.
bool RuntimeController::previousRowEmpty(const std::vector<int>& tuple, const FieldGroup& group) {
  for (const FieldReference& reference : group) {
    const IterationState rowState(tuple, "");
    const RtInternalIdentifier id = IterationLayer(reference, rowState).currentIdentifier();
    if (fieldState(id, true) != FIELD_EMPTY) return false;
  }
  return true;
}

// --- occurrence indexes --------------------------------------------------------------------------

JVDRationalNumber RuntimeController::getFirstIndexById(const RtInternalIdentifier& id) {
  if (fieldState(id, false) != FIELD_GIVEN) return JVDRationalNumber::NOT_PRESENT;
  return plainNumber(id.getIndices().empty() ? 0 : id.getIndices().front());
}

JVDRationalNumber RuntimeController::getFirstIndex(const IterationState& state, const FieldReference& reference) {
  return getFirstIndexById(occurrenceIdentifier(state, reference));
}

// Resolves the identifier first, because the marker for an index that does not exist can only be
// recognised in the resolved form. Whether the field holds a value plays no part.
JVDRationalNumber RuntimeController::getLastIndexById(const RtInternalIdentifier& id) {
  const RtInternalIdentifier resolved = dataModel->resolveIdentifier(id);
  const std::vector<int> all = resolved.getAllIndices();
  const int last = all.empty() ? 0 : all.back();
  if (last == kNoSuchSemanticIndex) return JVDRationalNumber::NOT_PRESENT;
  return plainNumber(last);
}

JVDRationalNumber RuntimeController::getLastIndex(const IterationState& state, const FieldReference& reference) {
  return getLastIndexById(occurrenceIdentifier(state, reference));
}

// --- usb index fields and missing occurrences ----------------------------------------------------

bool RuntimeController::usbIndexFieldsValid() {
  if (dataModel->getUsbMapping().hasConflict()) {
    ruleNotEvaluated("Regel wird nicht ausgewertet, da nicht alle USB Index Felder korrekt angegeben sind.");
    return false;
  }
  return true;
}

LogicValue RuntimeController::occurrenceMissing(const std::string& name, int index, int usbKey,
                                                const FieldReference& reference) {
  const IterationState state;
  return occurrenceMissing(name, index, usbKey, state, reference);
}

// Missing means that the occurrence does not exist although it could. Both halves are needed:
// without the second, an occurrence ruled out by the structure would be reported too.
LogicValue RuntimeController::occurrenceMissing(const std::string& name, int index, int usbKey,
                                                const IterationState& state, const FieldReference& reference) {
  if (activeIndexSet.notEmpty()) return LogicValue::False;
  // Any answer other than False counts as existing, so an uncertain find is not reported as
  // missing.
  if (occurrenceExistsUnder(name, index, usbKey, state, reference) != LogicValue::False) return LogicValue::False;
  // The index argument may depend on the state and the reference, so it is resolved before it goes
  // into the identifier.
  const int resolved = resolveIndexArgument(name, index, state, reference);
  const RtInternalIdentifier id("/" + name, {resolved}, usbKey);
  return occurrenceCanExist(id, true) ? LogicValue::TrueEmpty : LogicValue::False;
}

}  // namespace pellorrules_49_0
