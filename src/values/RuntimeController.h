#pragma once
// The context object every generated rule receives. A rule reads field values, tests fields and
// compares values only through the operations of this class; in a run it is always a
// MainValidatorController, which implements the finding operations.
//
// The operations are spread over several source files:
//   RuntimeController.cpp            construction, timers, field states and the group tests
//   RuntimeControllerGetters.cpp     typed value getters and small value functions
//   RuntimeControllerCompare.cpp     comparisons, pattern test and presence tests
//   the files named in the block "Aggregates, dates, lists and structure" below.
#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "engine/ActiveIndexSet.h"
#include "engine/FieldReference.h"
#include "engine/IterationLayer.h"
#include "engine/RtInternalIdentifier.h"
#include "engine/RuntimeDataModel.h"
#include "engine/ValidationLogger.h"
#include "platform/Visibility.h"
#include "util/SpareVector.h"
#include "values/IterationState.h"
#include "values/JVDDate.h"
#include "values/JVDRationalNumber.h"
#include "values/JVDString.h"
#include "values/JVDValue.h"
#include "values/LogicValue.h"

namespace pellorrules_49_0 {

class IMetaDataValidierung;
class IErgebnis;
class ValidierungsModus;
class IFormatDefinition;
class RepetitionNotUniqueErrorCache;

// The fields a test looks at, in the rule's order.
using FieldGroup = std::vector<FieldReference>;

using TextSet = std::set<JVDString>;
using NumberSet = std::set<JVDRationalNumber, NumberSetOrder>;

// One row of a group for the row tests: text cells and number cells (value and present flag),
// each in group order.
struct ValueRow {
  std::vector<std::pair<std::string, bool>> textCells;
  std::vector<std::pair<JVDRationalNumber, bool>> numberCells;
};

// The occurrence a reference names under a state.
RtInternalIdentifier occurrenceIdentifier(const IterationState& state, const FieldReference& reference);

// Comparison workers by operator code (0 ">", 1 "!=", 2 "<", 3 "==", 4 ">=", 5 "<=", 8 to 11
// the difference exceeds 10, 5, 2, 1). compareDateValues is declared in values/CompareDateValues.h.
LogicValue compareNumberValues(const int& op, const JVDRationalNumber& a, const JVDRationalNumber& b);
bool compareStringValues(const int& op, const std::string& a, const std::string& b);

// Date workers; unit codes 1 year, 2 month, 5 day, 11 hour, 12 minute, anything else second.
JVDRationalNumber getDatePart(const JVDDate& date, int unit);
JVDDate addToDate(const JVDDate& date, const JVDRationalNumber& amount, int unit);
JVDRationalNumber dateDifference(const JVDDate& a, const JVDDate& b, int unit);

// The format facts of the bound references' fields under one metadata object, by slot: each
// entry is looked up by the first run that needs it and kept for the runs after it, so that a
// run asks the metadata only for references without slot. Runs on several threads may share one
// table: racing runs write the same answer into an entry's atomics.
class SlotFormats {
 public:
  // Sized to the slots reserved so far; a reference with a later slot has no entry.
  explicit SlotFormats(const IMetaDataValidierung* metadata);
  SlotFormats(const SlotFormats&) = delete;
  SlotFormats& operator=(const SlotFormats&) = delete;

  const IMetaDataValidierung* getMetadata() const { return metadata; }

  struct Facts {
    const IFormatDefinition* format = nullptr;  // null when the metadata have none
    std::optional<bool> nurMinusVorzeichen;     // of a number format
  };
  // The facts of the field of a bound reference; false when the reference has no entry.
  bool find(const FieldReference& reference, Facts& facts) const;

 private:
  struct Entry {
    std::atomic<bool> known{false};
    std::atomic<const IFormatDefinition*> format{nullptr};
    std::atomic<signed char> nurMinusVorzeichen{-1};  // -1 nothing, else 0 or 1
  };
  const IMetaDataValidierung* metadata;
  mutable std::vector<Entry> entries;
};

// What one run learnt about the occurrence of a bound reference; RuntimeController keeps one per
// slot.
struct BoundOccurrence {
  signed char canExist[2] = {-1, -1};  // occurrenceCanExist without and with metadata; -1 not asked
  signed char hasValue = -1;           // the data hold a value; -1 not asked
  bool formatKnown = false;
  // nurMinusVorzeichen of the format: -2 not asked, -1 nothing, else 0 or 1.
  signed char nurMinusVorzeichen = -2;
  int values = -1;  // position of the values read, in boundValueList; -1 none read yet
  const IFormatDefinition* format = nullptr;
  // The data's record of the value, found when hasValue was asked (null: no value).
  const RuntimeDataModel::ValueRecord* record = nullptr;
};

// The bound references of a rule set by field name. A run that has it learns at its start which
// of their occurrences hold a value from one pass over the stored values, instead of one lookup
// per reference. Made once and only read by the runs, on any thread.
class BoundSlotIndex {
 public:
  struct Entry {
    const RtInternalIdentifier* occurrence;  // the reference's bound occurrence
    int slot;
  };
  // `references` must be bound (FieldReference::bindFixedOccurrence) and outlive the index.
  explicit BoundSlotIndex(const std::vector<const FieldReference*>& references);
  BoundSlotIndex(const BoundSlotIndex&) = delete;
  BoundSlotIndex& operator=(const BoundSlotIndex&) = delete;

  // The entries of the references to field `name`: none for a name no reference names.
  std::span<const Entry> ofName(std::string_view name) const {
    for (std::size_t at = hashOf(name) & mask;; at = (at + 1) & mask) {
      const Bucket& bucket = buckets[at];
      if (bucket.count == 0) return {};
      if (bucket.name == name) return std::span<const Entry>(entries.data() + bucket.first, bucket.count);
    }
  }
  // Every slot of the index, once each.
  const std::vector<int>& slots() const { return slotList; }
  // The entries a run starts from, by slot, for every slot reserved when the index was made:
  // the index's slots known to hold no value (until the pass over the values finds one) and able
  // to exist, the others not asked yet. A run copies them instead of setting each slot anew.
  const std::vector<BoundOccurrence>& startEntries() const { return start; }

 private:
  // A cheap hash of a field name: its length and its first and last eight bytes.
  static std::size_t hashOf(std::string_view name) noexcept;
  // The entries of one name. The buckets are a power of two, at most half of them used: a name
  // lies at its hash's bucket or at one of the next, before the first unused one (count 0).
  struct Bucket {
    std::string_view name;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Entry> entries;  // grouped by name
  std::vector<Bucket> buckets;
  std::size_t mask = 0;
  std::vector<int> slotList;
  std::vector<BoundOccurrence> start;
};

class RuntimeController {
 public:
  // Field states of fieldState.
  static constexpr int FIELD_GIVEN = 0;
  static constexpr int FIELD_EMPTY = 1;
  static constexpr int FIELD_CANNOT_EXIST = 2;

  RuntimeController(IErgebnis* ergebnis, RuntimeDataModel* dataModel, ValidationLogger* logger,
                    const ValidierungsModus* modus, IMetaDataValidierung* metadata);
  RuntimeController(const RuntimeController&) = delete;
  RuntimeController& operator=(const RuntimeController&) = delete;
  virtual ~RuntimeController();

  // Logs that the current rule is not evaluated, with the reason.
  virtual void ruleNotEvaluated(const std::string& reason) = 0;

  // --- what a rule needs of its run besides the value operations ------------------------------
  // A context with a result sink (the run's MainValidatorController) overrides all three; this
  // one cannot run rules and throws std::invalid_argument from each.
  // Every rule calls this first: rule path, kind (0 error, 1 hint, else information) and whether
  // a finding keeps the usb the run data gives it.
  virtual void setCurrentRule(const std::string& ruleName, const int& kind, bool usbNotFromState);
  // As setCurrentRule, for a rule path that outlives the rule's run (the path of a rule set's
  // definition): the context may keep a reference to it instead of a copy.
  virtual void enterRule(const std::string& rulePath, int kind, bool usbNotFromState);
  virtual void reportFinding(const std::string& fieldName, const IterationState& state, const std::string& messageId,
                             const std::string& messageText);
  // The finding of a rule whose evaluation failed.
  virtual void reportEvaluationError(const std::string& fieldName, const IterationState& state,
                                     const std::string& messageId, const std::exception& error);

  // --- timing of the run lists -----------------------------------------------------------------
  // Whether the run lists time their rules: only a trace log writes the times.
  bool timingWanted() const { return logger != nullptr && logger->isTraceEnabled(); }
  ValidationLogger::TimeStamp startTimer();
  void logElapsedTime(const std::string& ruleName, int count, const ValidationLogger::TimeStamp& start);

  // --- accessors ------------------------------------------------------------------------------
  ValidationLogger* getLogger() const { return logger; }
  RuntimeDataModel* getDataModel() const { return dataModel; }
  IMetaDataValidierung* getMetadata() const { return metadata; }
  const ValidierungsModus* getModus() const { return modus; }
  IErgebnis* getErgebnis() const { return ergebnis; }
  const ActiveIndexSet& getActiveIndexSet() const { return activeIndexSet; }
  const boost::posix_time::ptime& getReferenceTime() const { return referenceTime; }
  int getMaxIndex(int level) const;
  int getMaxLastIndex() const;
  int getUsbBound() const;

  // --- field states ---------------------------------------------------------------------------
  bool occurrenceCanExist(const RtInternalIdentifier& id, bool consultMetadata) const;
  int fieldState(const RtInternalIdentifier& id, bool consultMetadata) const;
  // The state of the occurrence a reference names under `state`. For a bound reference
  // (FieldReference::bindFixedOccurrence) the answer is worked out once per run.
  int fieldState(const FieldReference& reference, const IterationState& state, bool consultMetadata) {
    BoundOccurrence* entry = boundOccurrence(reference);
    if (entry == nullptr) return unboundFieldState(reference, state, consultMetadata);
    // As fieldState of the identifier: whether the occurrence can exist, then whether it has a value.
    if (!boundCanExist(*entry, reference, consultMetadata)) return FIELD_CANNOT_EXIST;
    return boundHasValue(*entry, reference) ? FIELD_GIVEN : FIELD_EMPTY;
  }
  // What the run knows so far of the occurrences of the bound slots, by slot: a slot beyond them,
  // or one whose hasValue is -1, has not been asked about yet. Asking starts the run's reading of
  // bound occurrences as any bound read does; the entries stay valid until a later slot is read.
  std::span<const BoundOccurrence> knownOccurrences() { return readBound(); }
  // The format definition of the reference's field from the metadata; null when there is none.
  const IFormatDefinition* formatOf(const FieldReference& reference);
  // Lets the run take the format facts of bound references from a table shared with other runs;
  // a table made for other metadata than the run's is not used.
  void useSlotFormats(const SlotFormats* table);
  // Lets the run learn the values of the index's references in one pass when it starts reading
  // bound occurrences (and again after forgetting them); null: one lookup per reference.
  void useBoundSlotIndex(const BoundSlotIndex* index) { slotIndex = index; }

  // --- group tests ----------------------------------------------------------------------------
  LogicValue allGiven(const IterationState& state, const FieldGroup& group);
  LogicValue existsAll(const IterationState& state, const FieldGroup& group);
  LogicValue anyGiven(const IterationState& state, const FieldGroup& group);
  LogicValue existsAny(const IterationState& state, const FieldGroup& group);
  LogicValue noneGiven(const IterationState& state, const FieldGroup& group);
  LogicValue existsNone(const IterationState& state, const FieldGroup& group);
  LogicValue notAllGiven(const IterationState& state, const FieldGroup& group);
  LogicValue existsNotAll(const IterationState& state, const FieldGroup& group);
  LogicValue partiallyGiven(const IterationState& state, const FieldGroup& group);
  LogicValue existsPartially(const IterationState& state, const FieldGroup& group);

  // --- occurrences and index levels -----------------------------------------------------------
  LogicValue occurrenceExists(const std::string& name, int index, int usbKey);
  // Sizes the set to the deepest relevant occurrence of a partial run (at least 3 bits), all set.
  void initIndexLevelFlags(ActiveIndexSet& bits) const;
  // Cuts the index ranges of the layer down to the data; answers whether some range was cut.
  bool clipLayerToData(IterationLayer& layer, bool activeLevelsOnly);
  // Turns the symbolic index values -6 (named level) and -4 (semantic index) into numbers.
  int resolveIndexArgument(const std::string& name, int value, const IterationState& state,
                           const FieldReference& reference) const;

  // --- typed value getters --------------------------------------------------------------------
  JVDString getString(const IterationState& state, const FieldReference& reference);
  JVDString getStringValue(const IterationState& state, const FieldReference& reference);
  JVDString getString(const FieldReference& reference, const IterationState& state);
  JVDString getStringById(const RtInternalIdentifier& id);
  std::string getValueText(const RtInternalIdentifier& id);
  JVDDate getDate(const IterationState& state, const FieldReference& reference);
  JVDDate getDateById(const RtInternalIdentifier& id);
  JVDDate toDate(const JVDString& s, const IFormatDefinition* format);
  JVDDate parseDate(const std::string& text, const std::string& pattern);
  JVDRationalNumber getRationalNumber(const IterationState& state, const FieldReference& reference);
  JVDRationalNumber getRationalNumberById(const RtInternalIdentifier& id);
  JVDRationalNumber getRationalNumberUnchecked(const RtInternalIdentifier& id);
  JVDString getSubstring(const RtInternalIdentifier& id, int from, int to);
  JVDString substring(const RtInternalIdentifier& id, int from, int to);
  JVDRationalNumber getSubstringAsNumber(const RtInternalIdentifier& id, int from, int to);
  JVDRationalNumber getSubstringAsNumber(const IterationState& state, const FieldReference& reference, int from,
                                         int to);
  JVDRationalNumber getLength(const IterationState& state, const FieldReference& reference);
  JVDRationalNumber getLengthById(const RtInternalIdentifier& id);
  JVDRationalNumber roundDown(const JVDRationalNumber& x, int decimals);
  JVDRationalNumber roundUp(const JVDRationalNumber& x, int decimals);
  JVDRationalNumber round(const JVDRationalNumber& x, int decimals);
  JVDRationalNumber roundDownById(const RtInternalIdentifier& id, int decimals);
  JVDRationalNumber roundUpById(const RtInternalIdentifier& id, int decimals);
  JVDRationalNumber roundById(const RtInternalIdentifier& id, int decimals);
  JVDRationalNumber abs(const JVDRationalNumber& x);
  JVDRationalNumber absById(const RtInternalIdentifier& id);
  JVDRationalNumber absOfField(const IterationState& state, const FieldReference& reference);
  static JVDString stringValue(const std::string& text);
  // The first day of the declaration's year at 00:00, flags false (implemented with the getters).
  JVDDate getVeranlagungszeitraum();

  // --- comparisons ----------------------------------------------------------------------------
  LogicValue compareNumbers(const int& op, const JVDRationalNumber& a, const JVDRationalNumber& b);
  LogicValue compareDates(const int& op, const JVDDate& a, const JVDDate& b);
  LogicValue compareString(const int& op, const JVDString& a, const std::string& b);
  LogicValue compareTextString(const int& op, const std::string& a, const JVDString& b);
  LogicValue compareStrings(const int& op, const JVDString& a, const JVDString& b);
  LogicValue compareTexts(const int& op, const std::string& a, const std::string& b);
  // Code 12: the text does not match; any other code: it matches.
  LogicValue matchesPattern(const int& op, const JVDString& value, const std::string& pattern);
  LogicValue valueGiven(const JVDValue& v);
  LogicValue valueNotGiven(const JVDValue& v);

  // Aggregates, dates, lists and structure
  // (RuntimeControllerAggregates.cpp, RuntimeControllerDates.cpp, RuntimeControllerLists.cpp,
  // RuntimeControllerStructure.cpp)
  // --- aggregates over a group ---
  JVDRationalNumber sum(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber maxNumber(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber minNumber(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber firstNumber(const IterationState& state, const FieldGroup& group);
  JVDDate maxDate(const IterationState& state, const FieldGroup& group);
  JVDDate minDate(const IterationState& state, const FieldGroup& group);
  JVDDate firstDate(const IterationState& state, const FieldGroup& group);
  JVDString firstString(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber numberOfDifferentNumbers(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber numberOfDifferentDates(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber numberOfDifferentStrings(const IterationState& state, const FieldGroup& group);
  // --- aggregates over given values ---
  JVDRationalNumber maxOfNumbers(const NumberSet& values);
  JVDRationalNumber minOfNumbers(const NumberSet& values);
  JVDDate maxOfDates(const std::vector<JVDDate>& values);
  JVDDate minOfDates(const std::vector<JVDDate>& values);
  // --- counting aggregates ---
  JVDRationalNumber countGiven(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber countGivenValues(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber countEqualText(const std::string& text, const IterationState& state, const FieldGroup& group);
  JVDRationalNumber countEqualNumber(const JVDRationalNumber& number, const IterationState& state,
                                     const FieldGroup& group);
  JVDRationalNumber countGivenInContexts(const IterationState& state,
                                         const std::map<FieldReference, FieldGroup>& contexts);
  JVDRationalNumber sumOfProducts(const IterationState& state, const FieldGroup& group);

  // --- dates ---
  JVDDate getToday();
  JVDDate getNow();
  JVDRationalNumber getYear(const JVDDate& date);
  JVDRationalNumber getMonth(const JVDDate& date);
  JVDRationalNumber getDay(const JVDDate& date);
  JVDRationalNumber getHour(const JVDDate& date);
  JVDRationalNumber getMinute(const JVDDate& date);
  JVDRationalNumber getSecond(const JVDDate& date);
  JVDRationalNumber getQuarter(const JVDDate& date);
  JVDDate addYears(const JVDDate& date, const JVDRationalNumber& amount);
  JVDDate addMonths(const JVDDate& date, const JVDRationalNumber& amount);
  JVDDate addDays(const JVDDate& date, const JVDRationalNumber& amount);
  JVDDate addHours(const JVDDate& date, const JVDRationalNumber& amount);
  JVDDate addMinutes(const JVDDate& date, const JVDRationalNumber& amount);
  JVDDate addSeconds(const JVDDate& date, const JVDRationalNumber& amount);
  JVDRationalNumber differenceInYears(const JVDDate& a, const JVDDate& b);
  JVDRationalNumber differenceInMonths(const JVDDate& a, const JVDDate& b);
  JVDRationalNumber differenceInDays(const JVDDate& a, const JVDDate& b);
  JVDRationalNumber differenceInHours(const JVDDate& a, const JVDDate& b);
  JVDRationalNumber differenceInMinutes(const JVDDate& a, const JVDDate& b);
  JVDRationalNumber differenceInSeconds(const JVDDate& a, const JVDDate& b);
  JVDDate dateOnly(const JVDDate& d);
  JVDDate timeOfDay(const JVDDate& d);
  JVDDate dateTimeOf(const JVDDate& date, const JVDDate& time);
  JVDDate dateOf(const JVDRationalNumber& day, const JVDRationalNumber& month, const JVDRationalNumber& year);
  JVDDate dateOfCentury(const JVDRationalNumber& day, const JVDRationalNumber& month, const JVDRationalNumber& century,
                        const JVDRationalNumber& yearOfCentury);
  JVDDate timeOf(const JVDRationalNumber& hour, const JVDRationalNumber& minute, const JVDRationalNumber& second);
  JVDDate getRangeStart(const RtInternalIdentifier& id);
  JVDDate getRangeEnd(const RtInternalIdentifier& id);
  JVDDate getDateWithPattern(const RtInternalIdentifier& id, bool startCompletion, const std::string& pattern);
  LogicValue rangesOverlap(const IterationState& state, const FieldGroup& group);
  LogicValue rangeOverlapsAny(const IterationState& state, const FieldGroup& first, const FieldGroup& group);

  // --- value lists ---
  LogicValue notOneOf(const IterationState& state, const FieldReference& reference, const TextSet& set);
  LogicValue notOneOfById(const RtInternalIdentifier& id, const TextSet& set);
  LogicValue oneOf(const IterationState& state, const FieldReference& reference, const TextSet& set);
  LogicValue oneOfById(const RtInternalIdentifier& id, const TextSet& set);
  LogicValue numberOneOf(const IterationState& state, const FieldReference& reference, const NumberSet& set);
  LogicValue numberOneOfById(const RtInternalIdentifier& id, const NumberSet& set);
  LogicValue numberNotOneOf(const IterationState& state, const FieldReference& reference, const NumberSet& set);
  LogicValue numberNotOneOfById(const RtInternalIdentifier& id, const NumberSet& set);
  LogicValue allValuesIn(const IterationState& state, const FieldGroup& group, const TextSet& set);
  LogicValue allValuesInGroup(const IterationState& state, const FieldGroup& group, const FieldGroup& second);
  LogicValue anyValueIn(const IterationState& state, const FieldGroup& group, const TextSet& set);
  LogicValue anyValueInGroup(const IterationState& state, const FieldGroup& group, const FieldGroup& second);
  LogicValue anyValueNotIn(const IterationState& state, const FieldGroup& group, const TextSet& set);
  LogicValue anyValueNotInGroup(const IterationState& state, const FieldGroup& group, const FieldGroup& second);
  LogicValue hasDuplicateValues(const IterationState& state, const FieldGroup& group);
  LogicValue valueInCategories(const IterationState& state, const FieldGroup& group,
                               const std::vector<JVDString>& categories);
  LogicValue isValidPredefined(const IterationState& state, const FieldReference& reference,
                               const std::string& typeName);
  LogicValue isInvalidPredefined(const IterationState& state, const FieldReference& reference,
                                 const std::string& typeName);
  LogicValue rowNotUnique(const IterationState& state, const FieldGroup& group, const std::vector<int>& levels,
                          RepetitionNotUniqueErrorCache& cache, int intervalValue);
  LogicValue rowsEqual(const ValueRow& a, const ValueRow& b);
  NumberSet toNumberSet(const TextSet& texts, bool wanted);

  // --- occurrence counts and structure ---
  JVDRationalNumber countUsbBlocks();
  JVDRationalNumber countOccurrences(const std::string& name, int usbKey);
  LogicValue moreThanOneGiven(const IterationState& state, const FieldGroup& group);
  LogicValue notExactlyOneGiven(const IterationState& state, const FieldGroup& group);
  JVDRationalNumber highestGivenOccurrence(const IterationState& state, const FieldGroup& group);
  LogicValue occurrenceNumbersConsecutive(const IterationState& state, const FieldGroup& group);
  LogicValue occurrenceNumbersHaveGap(const std::string& name, int unused1, int usbKey, int unused2, int unused3);
  LogicValue usbNumbersHaveGap(const std::string& name, int unused1, int unused2, int unused3, int unused4,
                               int unused5);
  LogicValue rowsNotAscending(const IterationState& state, const FieldGroup& group);
  bool previousRowEmpty(const std::vector<int>& tuple, const FieldGroup& group);
  JVDRationalNumber getFirstIndex(const IterationState& state, const FieldReference& reference);
  JVDRationalNumber getFirstIndexById(const RtInternalIdentifier& id);
  JVDRationalNumber getLastIndex(const IterationState& state, const FieldReference& reference);
  JVDRationalNumber getLastIndexById(const RtInternalIdentifier& id);
  bool usbIndexFieldsValid();
  LogicValue occurrenceMissing(const std::string& name, int index, int usbKey, const FieldReference& reference);
  LogicValue occurrenceMissing(const std::string& name, int index, int usbKey, const IterationState& state,
                               const FieldReference& reference);
  // End of block "Aggregates, dates, lists and structure"

 protected:
  // What one run learnt about the occurrence of a bound reference (BoundOccurrence) and the values
  // it read of it. A run reads such an occurrence once: the data do not change while the rules
  // run, and the operations that change them (excluding an occurrence, restricting a partial run)
  // call forgetBoundOccurrences.
  struct BoundValues {
    std::optional<JVDString> text;
    std::optional<JVDRationalNumber> number;
    std::optional<JVDDate> date;
    // The last substring read as a number: its range and value.
    int substringFrom = 0;
    int substringTo = 0;
    std::optional<JVDRationalNumber> substringNumber;
  };
  // The entry of a bound reference; null for a reference without slot.
  BoundOccurrence* boundOccurrence(const FieldReference& reference) {
    const int slot = reference.getFixedSlot();
    if (slot < 0) return nullptr;
    const auto index = static_cast<std::size_t>(slot);
    return index < bound->size() ? &(*bound)[index] : growBound(index);
  }
  int unboundFieldState(const FieldReference& reference, const IterationState& state, bool consultMetadata) const;
  // The entries by slot, the run's reading of bound occurrences begun.
  const std::vector<BoundOccurrence>& readBound() {
    if (bound->empty()) growBound(0);
    return *bound;
  }
  BoundOccurrence* growBound(std::size_t index);
  // Sets what the stored values tell of the occurrences of slotIndex's references: whether each
  // has a value (and its record) and, where nothing is excluded or restricted, that it can exist.
  void learnIndexedOccurrences();
  BoundValues& boundValues(BoundOccurrence& entry);
  bool boundCanExist(BoundOccurrence& entry, const FieldReference& reference, bool consultMetadata) {
    const signed char known = entry.canExist[consultMetadata ? 1 : 0];
    return known >= 0 ? known != 0 : askCanExist(entry, reference, consultMetadata);
  }
  bool askCanExist(BoundOccurrence& entry, const FieldReference& reference, bool consultMetadata);
  bool boundHasValue(BoundOccurrence& entry, const FieldReference& reference) {
    return entry.hasValue >= 0 ? entry.hasValue != 0 : askHasValue(entry, reference);
  }
  bool askHasValue(BoundOccurrence& entry, const FieldReference& reference);
  const JVDString& boundText(BoundOccurrence& entry, const FieldReference& reference);
  // Works out the format facts of a bound reference (formatKnown and nurMinusVorzeichen).
  void learnFormat(BoundOccurrence& entry, const FieldReference& reference);
  std::optional<bool> boundNurMinusVorzeichen(BoundOccurrence& entry, const FieldReference& reference);
  void forgetBoundOccurrences() {
    bound->clear();
    boundValueList->clear();
  }

  // The steps of occurrenceExists under a given state and reference (shared with occurrenceMissing).
  LogicValue occurrenceExistsUnder(const std::string& name, int index, int usbKey, const IterationState& state,
                                   const FieldReference& reference) const;
  // The format definition of a field name from the metadata; null when there is none.
  const IFormatDefinition* formatOf(const std::string& name) const;

  IMetaDataValidierung* metadata;
  IErgebnis* ergebnis;
  ValidationLogger* logger;
  const ValidierungsModus* modus;
  RuntimeDataModel* dataModel;
  ActiveIndexSet activeIndexSet;
  boost::posix_time::ptime referenceTime;
  const SlotFormats* slotFormats = nullptr;
  const BoundSlotIndex* slotIndex = nullptr;
  // By slot number of the bound references; sized on first use. Both lists keep their room on the
  // thread for the next run: every block of a transfer makes them anew, of the same size.
  vemo::util::SpareVector<BoundOccurrence> bound;
  vemo::util::SpareVector<BoundValues> boundValueList;
};

}  // namespace pellorrules_49_0
