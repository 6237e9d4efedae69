/*
 * Answers for rule code whether field occurrences can exist, are given or are empty, and combines
 * these answers into group tests. References bound to a fixed slot keep their answers in a per-run
 * entry, filled on first need or in one pass over the data through a BoundSlotIndex; format facts
 * can also come from a table shared by several runs. Other references are resolved against the
 * iteration state on each call. The rule and finding callbacks of this class throw, since they
 * have no place to put a result.
 */
#include "values/RuntimeController.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/RuntimeDataModel.h"
#include "engine/iface/ValidierungsModus.h"
#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

RtInternalIdentifier occurrenceIdentifier(const IterationState& state, const FieldReference& reference) {
  return makeRtInternalIdentifier(reference, state);
}

// A null metadata or modus is tolerated, and without modus the reference time is not-a-date-time.
// The logger and the data model are used later without a null test, so they must be set for the
// calls that need them.
RuntimeController::RuntimeController(IErgebnis* ergebnis, RuntimeDataModel* dataModel, ValidationLogger* logger,
                                     const ValidierungsModus* modus, IMetaDataValidierung* metadata)
    : metadata(metadata),
      ergebnis(ergebnis),
      logger(logger),
      modus(modus),
      dataModel(dataModel),
      activeIndexSet(),
      referenceTime(modus != nullptr ? modus->referenzZeit : boost::posix_time::ptime()) {}

RuntimeController::~RuntimeController() = default;

namespace {

// Shared ending of the callbacks that need a result sink; the text carries whatever name the
// caller passes, a rule or a field.
[[noreturn]] void withoutResultSink(const std::string& what) {
  throw std::invalid_argument("Fehlerhafter Aufruf: Regel " + what + " ohne MainValidatorController");
}

}  // namespace

void RuntimeController::setCurrentRule(const std::string& ruleName, const int&, bool) { withoutResultSink(ruleName); }

void RuntimeController::enterRule(const std::string& rulePath, int kind, bool usbNotFromState) {
  setCurrentRule(rulePath, kind, usbNotFromState);
}

void RuntimeController::reportFinding(const std::string& fieldName, const IterationState&, const std::string&,
                                      const std::string&) {
  withoutResultSink(fieldName);
}

void RuntimeController::reportEvaluationError(const std::string& fieldName, const IterationState&, const std::string&,
                                              const std::exception&) {
  withoutResultSink(fieldName);
}

// --- timing ------------------------------------------------------------------------------------

ValidationLogger::TimeStamp RuntimeController::startTimer() { return logger->startTimer(); }

void RuntimeController::logElapsedTime(const std::string& ruleName, int count,
                                       const ValidationLogger::TimeStamp& start) {
  logger->logElapsedWithCount(ruleName, count, start);
}

// --- bounds ------------------------------------------------------------------------------------

int RuntimeController::getMaxIndex(int level) const {
  // The sign is tested before the cast, because a negative level would turn into a huge unsigned
  // one.
  return level < 0 ? 1 : dataModel->getMaxIndexOfLevel(static_cast<std::size_t>(level));
}

int RuntimeController::getMaxLastIndex() const { return dataModel->getMaxLastIndex(); }

int RuntimeController::getUsbBound() const { return dataModel->getMaxIndex(0); }

const IFormatDefinition* RuntimeController::formatOf(const std::string& name) const {
  return metadata != nullptr ? metadata->getFormatDefinition(name) : nullptr;
}

// --- field states ------------------------------------------------------------------------------

bool RuntimeController::occurrenceCanExist(const RtInternalIdentifier& id, bool consultMetadata) const {
  // With nothing excluded and no run restricted to relevant occurrences, every occurrence without
  // semantic index can exist, strict check or not: no set needs to be asked.
  if (id.getSemanticIndexSpec().isNone() && dataModel->getExcludedIds().empty() &&
      dataModel->getExcludedContainers().empty() && !dataModel->isRestrictedToRelevant())
    return true;
  // The shortcut did not apply, so the model has to be asked. The check stays lenient unless the
  // caller wants metadata, there is some, and its flag does not switch the strict check off.
  bool strict = false;
  // The strict check applies to declarations whose A12DV flag is on.
  if (consultMetadata && metadata != nullptr && !metadata->isNichtA12DV()) strict = true;
  return canOccurrenceExist(id, *dataModel, strict);
}

// Existence is asked first: an occurrence that cannot exist is reported as such even when the data
// hold a value for it.
int RuntimeController::fieldState(const RtInternalIdentifier& id, bool consultMetadata) const {
  if (!occurrenceCanExist(id, consultMetadata)) return FIELD_CANNOT_EXIST;
  return dataModel->hasValue(id) ? FIELD_GIVEN : FIELD_EMPTY;
}

int RuntimeController::unboundFieldState(const FieldReference& reference, const IterationState& state,
                                         bool consultMetadata) const {
  return fieldState(makeRtInternalIdentifier(reference, state), consultMetadata);
}

// --- bound occurrences -------------------------------------------------------------------------

BoundOccurrence* RuntimeController::growBound(std::size_t index) {
  // Has to be read before the next statements fill the list, as it decides twice whether the index
  // is used.
  const bool fresh = bound->empty();
  // A run that learns from an index starts from the index's entries: the room is the spare's, the
  // entries are copied in one go.
  if (fresh && slotIndex != nullptr) *bound = slotIndex->startEntries();
  // Never shrinks, and grows to all reserved slots at once so that later slots rarely force
  // another move. Example: index 4 with 10 reserved slots and an empty list gives 10 entries.
  // Pointers to entries handed out earlier do not survive a growth that reallocates.
  bound->resize(std::max({index + 1, static_cast<std::size_t>(fixedSlotCount()), bound->size()}));
  // At most one value entry per slot: reserved here, the list does not move while a run reads.
  boundValueList->reserve(bound->size());
  if (fresh && slotIndex != nullptr) learnIndexedOccurrences();
  // Taken last, when the list has its final size and the values are learned.
  return &(*bound)[index];
}

void RuntimeController::learnIndexedOccurrences() {
  std::vector<BoundOccurrence>& entries = *bound;
  // The entries start as the index gives them: no value, and able to exist as occurrenceCanExist
  // answers for an occurrence without semantic index (every bound one) when nothing is excluded
  // and the run is not restricted. Otherwise that is asked when needed.
  const bool allCanExist = dataModel->getExcludedIds().empty() && dataModel->getExcludedContainers().empty() &&
                           !dataModel->isRestrictedToRelevant();
  // The start entries claim that everything can exist, which holds only without exclusions and
  // restriction. The value -1 reopens both answers, the one without metadata at position 0 and the
  // one with it at position 1.
  if (!allCanExist) {
    for (const int slot : slotIndex->slots()) {
      BoundOccurrence& entry = entries[static_cast<std::size_t>(slot)];
      entry.canExist[0] = entry.canExist[1] = -1;
    }
  }
  // As findValue of each bound occurrence: a stored value under an equal identifier.
  dataModel->forEachValue([&](const RtInternalIdentifier& id, const RuntimeDataModel::ValueRecord& record) {
    // One pass over the stored values replaces a lookup per slot; the bucket of the name narrows
    // each value to the few references that could mean it.
    for (const BoundSlotIndex::Entry& e : slotIndex->ofName(id.getName())) {
      // The names are equal: the rest of operator== of the identifiers. Two specs of no semantic
      // index are equal (such a spec has neither reference nor name).
      const RtInternalIdentifier& occurrence = *e.occurrence;
      const SemanticIndexSpec& spec = occurrence.getSemanticIndexSpec();
      if (occurrence.getUsb() != id.getUsb() || occurrence.getIndices() != id.getIndices() ||
          (spec.isNone() ? !id.getSemanticIndexSpec().isNone() : spec != id.getSemanticIndexSpec()))
        continue;
      BoundOccurrence& entry = entries[static_cast<std::size_t>(e.slot)];
      entry.hasValue = 1;
      // Only the address is kept, so the record has to stay in place for as long as the entry is
      // used.
      entry.record = &record;
    }
  });
}

RuntimeController::BoundValues& RuntimeController::boundValues(BoundOccurrence& entry) {
  if (entry.values < 0) {
    // The position is noted before the append, so it is that of the new element. An entry stores a
    // position and not a pointer; the returned reference relies on the room reserved in growBound.
    entry.values = static_cast<int>(boundValueList->size());
    boundValueList->emplace_back();
  }
  return (*boundValueList)[static_cast<std::size_t>(entry.values)];
}

// The two variants of the question can differ, so each answer is remembered in its own place.
bool RuntimeController::askCanExist(BoundOccurrence& entry, const FieldReference& reference, bool consultMetadata) {
  const bool can = occurrenceCanExist(*reference.getFixedIdentifier(), consultMetadata);
  entry.canExist[consultMetadata ? 1 : 0] = can ? 1 : 0;
  return can;
}

bool RuntimeController::askHasValue(BoundOccurrence& entry, const FieldReference& reference) {
  // A non-empty text was found among the values; an empty one may be a stored empty value.
  if (entry.values >= 0) {
    const BoundValues& v = (*boundValueList)[static_cast<std::size_t>(entry.values)];
    // Assigns and answers in one step: the remembered text proves a value, and the data need not
    // be asked.
    if (v.text && !v.text->getText().empty()) return (entry.hasValue = 1) != 0;
  }
  // The record is kept for the text: one lookup serves both questions.
  entry.record = dataModel->findValue(*reference.getFixedIdentifier());
  entry.hasValue = entry.record != nullptr ? 1 : 0;
  return entry.hasValue != 0;
}

// Builds the text once and keeps it in the entry's values. An occurrence that cannot exist yields
// NOT_PRESENT, while a missing and a stored empty value both yield EMPTY.
const JVDString& RuntimeController::boundText(BoundOccurrence& entry, const FieldReference& reference) {
  BoundValues& v = boundValues(entry);
  if (!v.text) {
    // As getStringById; without a value the data answer the empty text.
    if (!boundCanExist(entry, reference, false)) {
      v.text = JVDString::NOT_PRESENT;
    } else if (!boundHasValue(entry, reference)) {
      v.text = JVDString::EMPTY;
    } else {
      // The record found together with the value is passed along, which spares a second search by
      // identifier.
      std::string text = dataModel->wertOf(*reference.getFixedIdentifier(), entry.record);
      if (text.empty()) {
        v.text = JVDString::EMPTY;
      } else {
        v.text.emplace(std::move(text), false, false);
      }
    }
  }
  return *v.text;
}

// An unbound reference costs a metadata lookup by name on each call; a bound one only on the
// first, after which the entry answers, a null format included.
const IFormatDefinition* RuntimeController::formatOf(const FieldReference& reference) {
  BoundOccurrence* entry = boundOccurrence(reference);
  if (entry == nullptr) return formatOf(reference.getName());
  if (!entry->formatKnown) learnFormat(*entry, reference);
  return entry->format;
}

void RuntimeController::learnFormat(BoundOccurrence& entry, const FieldReference& reference) {
  SlotFormats::Facts facts;
  // The shared table comes first. It declines slots outside its size, and then this run looks the
  // facts up itself.
  if (slotFormats == nullptr || !slotFormats->find(reference, facts)) {
    facts.format = formatOf(reference.getName());
    facts.nurMinusVorzeichen = nurMinusVorzeichen(facts.format);
  }
  entry.format = facts.format;
  // Packs the optional into a small number: -1 for no statement, 0 for false, 1 for true.
  // boundNurMinusVorzeichen unpacks it again.
  entry.nurMinusVorzeichen = facts.nurMinusVorzeichen ? (*facts.nurMinusVorzeichen ? 1 : 0) : -1;
  entry.formatKnown = true;
}

std::optional<bool> RuntimeController::boundNurMinusVorzeichen(BoundOccurrence& entry,
                                                               const FieldReference& reference) {
  if (!entry.formatKnown) learnFormat(entry, reference);
  if (entry.nurMinusVorzeichen < 0) return std::nullopt;
  return entry.nurMinusVorzeichen != 0;
}

void RuntimeController::useSlotFormats(const SlotFormats* table) {
  // Formats belong to the metadata they were read from, so a table built for another metadata
  // object is dropped and the run falls back on its own lookups.
  slotFormats = table != nullptr && table->getMetadata() == metadata ? table : nullptr;
}

// --- the bound references of a rule set ---------------------------------------------------------

BoundSlotIndex::BoundSlotIndex(const std::vector<const FieldReference*>& references) {
  // Prepares three things: the references ordered by name, a hash table from name to its range of
  // entries, and the start entries a run copies. The references are sorted by slot, freed of
  // duplicates and then sorted by name.
  std::vector<const FieldReference*> sorted;
  for (const FieldReference* r : references) {
    // An entry needs both the identifier to compare with and a slot to write to, so a reference
    // lacking either is refused.
    if (r->getFixedIdentifier() == nullptr || r->getFixedSlot() < 0)
      throw std::logic_error("Fehlerhafter Aufruf: Referenz auf " + r->getName() + " ohne feste Nummer");
    sorted.push_back(r);
  }
  std::sort(sorted.begin(), sorted.end(), [](const FieldReference* a, const FieldReference* b) {
    return a->getFixedSlot() < b->getFixedSlot();
  });
  // unique drops only neighbours, hence the sort by slot before it. Example: slots 7, 3, 7 become
  // 3, 7, 7 and then 3, 7.
  sorted.erase(std::unique(sorted.begin(), sorted.end(),
                           [](const FieldReference* a, const FieldReference* b) {
                             return a->getFixedSlot() == b->getFixedSlot();
                           }),
               sorted.end());
  // Brings equal names together, as each bucket describes one unbroken range; the stable sort
  // keeps the slots ascending within a name.
  std::stable_sort(sorted.begin(), sorted.end(), [](const FieldReference* a, const FieldReference* b) {
    return a->getFixedIdentifier()->getName() < b->getFixedIdentifier()->getName();
  });
  entries.reserve(sorted.size());
  std::vector<Bucket> names;  // in the order of the entries
  for (const FieldReference* r : sorted) {
    const std::string& name = r->getFixedIdentifier()->getName();
    if (names.empty() || names.back().name != name) {
      // Opens a range at the current end of the entries; its count grows with each reference of
      // that name.
      names.push_back(Bucket{name, static_cast<std::uint32_t>(entries.size()), 0});
    }
    ++names.back().count;
    entries.push_back(Entry{r->getFixedIdentifier(), r->getFixedSlot()});
    slotList.push_back(r->getFixedSlot());
  }
  // A power of two lets the mask replace a modulo, and more than twice as many places as names
  // keeps some free, so probing ends. Example: 5 names ask for 11 places and get 16, with mask 15.
  buckets.resize(std::bit_ceil(2 * names.size() + 1));
  mask = buckets.size() - 1;
  for (const Bucket& b : names) {
    // Linear probing: on a collision the next place is tried, wrapping at the end. A count of 0
    // marks a free place, which works because each collected name has at least one entry.
    std::size_t at = hashOf(b.name) & mask;
    while (buckets[at].count != 0) at = (at + 1) & mask;
    buckets[at] = b;
  }
  // Room for every slot reserved so far.
  std::size_t size = static_cast<std::size_t>(std::max(fixedSlotCount(), 0));
  // The list must also cover the highest slot given, as the loop below writes to it directly.
  for (const int slot : slotList) size = std::max(size, static_cast<std::size_t>(slot) + 1);
  start.resize(size);
  for (const int slot : slotList) {
    BoundOccurrence& entry = start[static_cast<std::size_t>(slot)];
    // Entries of indexed slots start as known to be empty and able to exist; a run corrects them
    // from its data in learnIndexedOccurrences. Slots outside the index keep their default state.
    entry.hasValue = 0;
    entry.canExist[0] = entry.canExist[1] = 1;
  }
}

// Reads at most sixteen bytes of a name. In a name of 20 bytes, bytes 8 to 11 do not count, so
// names differing only there collide and are told apart by comparing the names themselves.
std::size_t BoundSlotIndex::hashOf(std::string_view name) noexcept {
  constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15ull;
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  const std::size_t n = name.size();
  // The two pieces overlap for a name shorter than twice their size.
  if (n >= 8) {
    // Copied with memcpy because the characters need not be aligned for a 64-bit read.
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, name.data(), 4);
    std::memcpy(&last, name.data() + n - 4, 4);
    head = first;
    tail = last;
  } else {
    // At most three characters are left, and shifting packs them without loss: "ab" becomes
    // 0x6162.
    for (const char c : name) head = (head << 8) | static_cast<unsigned char>(c);
  }
  // The length takes part so that names with the same pieces but different lengths get different
  // starting values.
  std::uint64_t h = (n * kMix) ^ head;
  h = (h * kMix) ^ tail;
  h *= kMix;
  // A multiplication carries only upwards, while the mask looks at the low bits; folding the upper
  // half down lets it influence the place.
  return static_cast<std::size_t>(h ^ (h >> 32));
}

// --- format facts shared by runs ---------------------------------------------------------------

SlotFormats::SlotFormats(const IMetaDataValidierung* metadata)
    : metadata(metadata), entries(static_cast<std::size_t>(std::max(fixedSlotCount(), 0))) {}

bool SlotFormats::find(const FieldReference& reference, Facts& facts) const {
  const int slot = reference.getFixedSlot();
  // The table has its size from construction, so a slot reserved later is not covered and the
  // caller has to look the facts up itself.
  if (slot < 0 || static_cast<std::size_t>(slot) >= entries.size()) return false;
  Entry& entry = entries[static_cast<std::size_t>(slot)];
  // Seeing the flag set guarantees that the two facts stored before it are visible as well.
  // Threads that arrive together may each do the lookup and store its outcome; none waits for
  // another.
  if (!entry.known.load(std::memory_order_acquire)) {
    // As RuntimeController::formatOf of the field's name. All references of a slot name one field.
    const IFormatDefinition* format =
        metadata != nullptr ? metadata->getFormatDefinition(reference.getName()) : nullptr;
    const std::optional<bool> minus = nurMinusVorzeichen(format);
    entry.format.store(format, std::memory_order_relaxed);
    entry.nurMinusVorzeichen.store(minus ? (*minus ? 1 : 0) : -1, std::memory_order_relaxed);
    // Must stay the last store: it publishes the relaxed ones above it.
    entry.known.store(true, std::memory_order_release);
  }
  facts.format = entry.format.load(std::memory_order_relaxed);
  const signed char minus = entry.nurMinusVorzeichen.load(std::memory_order_relaxed);
  facts.nurMinusVorzeichen = minus < 0 ? std::optional<bool>() : std::optional<bool>(minus != 0);
  return true;
}

// --- group tests -------------------------------------------------------------------------------

LogicValue RuntimeController::allGiven(const IterationState& state, const FieldGroup& group) {
  // An iteration option on a repeatable reference weakens a positive result from True to
  // TrueEmpty. A group without references is True.
  bool option = false;
  for (const FieldReference& reference : group) {
    if (reference.isRepeatable()) {
      // The option counts even when the reference then yields no occurrence.
      if (reference.getIterationOption() != nullptr) option = true;
      // Walked without clipping to the data: an occurrence beyond the stored ones is not given and
      // has to make the result False.
      IterationLayer layer(reference, state);
      for (IterationCursor cursor = layer.begin(); cursor.hasNext();)
        if (fieldState(cursor.next(), false) != FIELD_GIVEN) return LogicValue::False;
    } else if (fieldState(reference, state, false) != FIELD_GIVEN) {
      return LogicValue::False;
    }
  }
  return option ? LogicValue::TrueEmpty : LogicValue::True;
}

LogicValue RuntimeController::existsAll(const IterationState& state, const FieldGroup& group) {
  return allGiven(state, group);
}

LogicValue RuntimeController::anyGiven(const IterationState& state, const FieldGroup& group) {
  for (const FieldReference& reference : group) {
    if (reference.isRepeatable()) {
      IterationLayer layer(reference, state);
      // Clipping is harmless here, as it cuts levels down to what the data reach and only a given
      // occurrence matters. The first one found ends the search, and only the option of its own
      // reference counts.
      clipLayerToData(layer, false);
      layer.setIndexVectorStore(*dataModel);
      for (IterationCursor cursor = layer.begin(); cursor.hasNext();)
        if (fieldState(cursor.next(), false) == FIELD_GIVEN)
          return reference.getIterationOption() != nullptr ? LogicValue::TrueEmpty : LogicValue::True;
    } else if (fieldState(reference, state, false) == FIELD_GIVEN) {
      return LogicValue::True;
    }
  }
  return LogicValue::False;
}

LogicValue RuntimeController::existsAny(const IterationState& state, const FieldGroup& group) {
  return anyGiven(state, group);
}

// Success means that every occurrence is exactly empty. One that cannot exist under the metadata
// check also makes the result False, and a positive answer is always TrueEmpty.
LogicValue RuntimeController::noneGiven(const IterationState& state, const FieldGroup& group) {
  for (const FieldReference& reference : group) {
    if (reference.isRepeatable()) {
      IterationLayer layer(reference, state);
      // Unlike anyGiven, this asks for clipping by the active levels of the index set.
      clipLayerToData(layer, true);
      for (IterationCursor cursor = layer.begin(); cursor.hasNext();)
        if (fieldState(cursor.next(), true) != FIELD_EMPTY) return LogicValue::False;
    } else if (fieldState(reference, state, true) != FIELD_EMPTY) {
      return LogicValue::False;
    }
  }
  return LogicValue::TrueEmpty;
}

LogicValue RuntimeController::existsNone(const IterationState& state, const FieldGroup& group) {
  return noneGiven(state, group);
}

// Looks for one empty occurrence and is not the plain negation of allGiven: an occurrence that
// cannot exist fails allGiven but is passed over here. The layers stay unclipped so that empty
// occurrences beyond the data are found.
LogicValue RuntimeController::notAllGiven(const IterationState& state, const FieldGroup& group) {
  for (const FieldReference& reference : group) {
    if (reference.isRepeatable()) {
      IterationLayer layer(reference, state);
      for (IterationCursor cursor = layer.begin(); cursor.hasNext();)
        if (fieldState(cursor.next(), true) == FIELD_EMPTY) return LogicValue::TrueEmpty;
    } else if (fieldState(reference, state, true) == FIELD_EMPTY) {
      return LogicValue::TrueEmpty;
    }
  }
  return LogicValue::False;
}

LogicValue RuntimeController::existsNotAll(const IterationState& state, const FieldGroup& group) {
  return notAllGiven(state, group);
}

// Needs at least one given and at least one empty occurrence. Example: given, empty, empty is
// TrueEmpty, while a group that is entirely given or entirely empty is False.
LogicValue RuntimeController::partiallyGiven(const IterationState& state, const FieldGroup& group) {
  if (anyGiven(state, group) == LogicValue::False) return LogicValue::False;
  if (notAllGiven(state, group) == LogicValue::False) return LogicValue::False;
  return LogicValue::TrueEmpty;
}

LogicValue RuntimeController::existsPartially(const IterationState& state, const FieldGroup& group) {
  return partiallyGiven(state, group);
}

// --- occurrences -------------------------------------------------------------------------------

namespace {

// Whether some index vector of the set stands at root occurrence `index` (its first entry).
bool holdsRootIndex(const std::set<std::vector<int>>& vectors, int index) {
  // Only the first entry counts: with {2, 1} and {3, 4} in the set, index 3 is found and index 4
  // is not.
  for (const auto& v : vectors)
    if (!v.empty() && v.front() == index) return true;
  return false;
}

}  // namespace

LogicValue RuntimeController::occurrenceExistsUnder(const std::string& name, int index, int usbKey,
                                                    const IterationState& state,
                                                    const FieldReference& reference) const {
  if (!dataModel->hasField(name)) return LogicValue::False;
  // A 0 means that the index or the key is left open. With both open, a known field suffices, even
  // without a stored occurrence.
  if (index == 0 && usbKey == 0) return LogicValue::True;
  const RuntimeDataModel::OccurrencesByUsb* occurrences = dataModel->findFieldOccurrences(name);
  if (occurrences == nullptr) return LogicValue::False;
  if (index == 0) return occurrences->count(usbKey) != 0 ? LogicValue::True : LogicValue::False;
  if (usbKey == 0) {
    // With the key open, the index may stand under any key; it is compared as passed, without
    // resolving the special values.
    for (const auto& entry : *occurrences)
      if (holdsRootIndex(entry.second, index)) return LogicValue::True;
    return LogicValue::False;
  }
  auto entry = occurrences->find(usbKey);
  if (entry == occurrences->end()) return LogicValue::False;
  // Only with both arguments set are -4 and -6 turned into a position before the comparison.
  const int resolved = resolveIndexArgument(name, index, state, reference);
  return holdsRootIndex(entry->second, resolved) ? LogicValue::True : LogicValue::False;
}

LogicValue RuntimeController::occurrenceExists(const std::string& name, int index, int usbKey) {
  // For callers without an iteration: a default reference and state take the place of the context.
  const FieldReference reference;
  const IterationState state;
  return occurrenceExistsUnder(name, index, usbKey, state, reference);
}

int RuntimeController::resolveIndexArgument(const std::string& name, int value, const IterationState& state,
                                            const FieldReference& reference) const {
  // Looks up the position belonging to the name of the current state. Without a state the -6
  // itself is returned and compared like any other index.
  if (value == -6) {
    if (state.isEmpty()) return -6;
    return dataModel->lookupByPath(name, state.getName());
  }
  // Looks up the position through the semantic index of the reference, resolved against the state.
  // Each missing step, be it reference, template or resolved index, returns -4 unchanged.
  if (value == -4) {
    if (reference.isEmpty()) return -4;
    const SemanticIndexTemplate* tmpl = reference.getSemanticIndexTemplate();
    if (tmpl == nullptr) return -4;
    const SemanticIndexSpec spec = tmpl->resolve(state);
    if (spec.isNone()) return -4;
    return dataModel->lookupByPath(name, dataModel->getSemanticName(spec));
  }
  return value;
}

void RuntimeController::initIndexLevelFlags(ActiveIndexSet& bits) const {
  // Finds the deepest level among the relevant occurrences, with two as the least. Example: an
  // identifier with three indices that names no field counts as four, and the set is built with 5
  // and true. Without metadata each identifier gets the extra level.
  std::size_t levels = 2;
  for (const RtInternalIdentifier& id : dataModel->relevantOccurrences()) {
    std::size_t n = id.getIndices().size();
    // An identifier that names no field names a group: count one level more.
    if (metadata == nullptr || !metadata->isFeldEindeutig(id.getName())) n += 1;
    levels = std::max(levels, n);
  }
  bits = ActiveIndexSet(levels + 1, true);
}

bool RuntimeController::clipLayerToData(IterationLayer& layer, bool activeLevelsOnly) {
  if (activeLevelsOnly) return layer.clipActiveLevels(*dataModel, activeIndexSet, 0);
  const std::size_t dimensions = layer.getDimensionCount();
  if (dimensions == 0) return false;
  std::size_t n = dimensions;
  // The last level of such a layer is left out of the loop and handed to clipLastLevel below. With
  // three dimensions, levels 0 and 1 are clipped here and level 2 there.
  if (layer.isKind1()) n -= 1;
  bool cut = false;
  const std::string path = metadata != nullptr ? metadata->getPfadName(layer.getName()) : layer.getName();
  // Level 0 is limited by the occurrences of the path's first element, deeper levels by the
  // model's highest index for that level.
  cut = layer.clipLevel(0, dataModel->getMaxOccurrence({firstPathElement(path)}));
  for (std::size_t i = 1; i < n; ++i)
    if (layer.clipLevel(i, dataModel->getMaxIndex(i))) cut = true;
  // The clipping call must run even when an earlier level was already cut, so its outcome is added
  // to cut and must not be skipped because of it.
  if (layer.isKind1() && layer.clipLastLevel(*dataModel)) cut = true;
  return cut;
}

}  // namespace pellorrules_49_0
