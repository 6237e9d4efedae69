#pragma once
// The data of one validation run as the rules see it: the converted value of every field
// occurrence, the occurrences the formal check left out, unknown fields, the highest index per
// level, the occurrences per root element and usb number, the application conditions and the
// selection of a partial run. Companions: UsbMapping (renumbering of usb block numbers),
// ValueStore (which group occurrence holds a value in its index field) and IndexVectorStore (the
// index prefixes present, the occurrence filter of iteration boxes).

#include <functional>
#include <cstddef>
#include <map>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ActiveIndexSet.h"
#include "engine/IndexVectorStore.h"
#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/Interfaces.h"
#include "engine/RtExternalIdentifier.h"
#include "engine/RtInternalIdentifier.h"
#include "util/SpareVector.h"
#include "values/IterationState.h"

namespace pellorrules_49_0 {

class IMetaDataValidierung;
class ValidierungsModus;
class DarstellungsEinstellungen;

// Markers of index places.
constexpr int kNoUsb = -2;
constexpr int kAnyIndex = -4;
constexpr int kNoSuchSemanticIndex = -5;

class UsbMapping {
 public:
  explicit UsbMapping(const IMetaDataValidierung* metadata);

  int mapUsb(const RtInternalIdentifier& identifier);
  void registerUsb(const RtInternalIdentifier& identifier, const std::string& valueText);
  int originalUsb(const RtInternalIdentifier& identifier) const;
  const std::map<int, int>& getEntries() const { return numberToUsb_; }
  std::set<RtInternalIdentifier> mapAll(const std::set<RtInternalIdentifier>& identifiers);
  std::string usbText(int number) const;
  bool hasConflict() const { return conflict_; }
  bool isKeyed() const { return keyed_; }
  // Number of distinct usb index values registered (keyed mappings).
  std::size_t keyedValueCount() const;

 private:
  std::string keyOf(const RtInternalIdentifier& identifier) const;
  // The mapped number of a usb value; a value not seen before gets the next number.
  int numberFor(int usb);

  std::map<std::string, std::map<int, int>> byKey_;         // key -> mapped number -> usb
  std::map<std::string, std::map<int, int>> byKeyReverse_;  // key -> usb -> mapped number
  std::map<int, int> numberToUsb_;
  std::map<int, int> usbToNumber_;
  int counter_ = 0;
  bool keyed_ = false;
  bool conflict_ = false;
  const IMetaDataValidierung* metadata_;
};

class ValueStore {
 public:
  explicit ValueStore(const IMetaDataValidierung* metadata)
      : metadata_(metadata), withIndexFields_(metadata != nullptr && metadata->hasIndexFields()) {}
  // It keeps pointers into its own maps.
  ValueStore(const ValueStore&) = delete;
  ValueStore& operator=(const ValueStore&) = delete;

  void registerValue(const RtInternalIdentifier& identifier, const std::string& internerWert);
  // The same with the facts of the identifier's name and the path the metadata gives it (its
  // "PfadName" for a field known by unique name, else the name itself), when the caller has them.
  void registerValue(const RtInternalIdentifier& identifier, const std::string& internerWert, const std::string& path,
                     const FeldFakten& fakten);
  // An index field occurrence whose value was left out (or is missing).
  void noteMissingIndexValue(const RtInternalIdentifier& identifier);
  // The occurrence index of the group at `groupPath` under `prefix` whose index field holds
  // `value`; -5 when none does.
  int lookupOccurrence(const std::string& groupPath, const std::vector<int>& prefix, const std::string& value) const;
  // The canonical values stored for the group under the prefix (sorted, distinct).
  void collectValues(const std::string& groupPath, const std::vector<int>& prefix, std::set<std::string>& out) const;
  // Whether an occurrence of the group (usb + prefix + group index) is known whose index field has no value.
  bool knowsGroupWithoutIndexValue(const std::string& groupPath, const std::vector<int>& groupKey) const;
  // Index-field occurrences without value in group occurrences that exist.
  std::vector<RtInternalIdentifier> missingIndexFieldOccurrences() const;

  std::string canonicalValue(const std::string& fieldName, const std::string& text) const;
  // The canonical form of a number text (no sign of zero, no leading or trailing zeros).
  std::string canonicalNumber(const std::string& text) const;

 private:
  const IMetaDataValidierung* metadata_;
  // Whether any group of the declaration has index fields: without, no group occurrence can
  // lack an index value, and the group occurrences need not be kept.
  bool withIndexFields_;
  std::map<std::string, std::map<std::vector<int>, std::map<std::string, int>>> occurrenceByValue_;
  // group path -> group occurrences seen (usb, indexes down to the group); only kept when the
  // declaration has index fields
  std::map<std::string, std::set<std::vector<int>>, std::less<>> groupOccurrences_;
  // group path -> unique names of its index fields that were seen or noted missing
  std::map<std::string, std::set<std::string>> indexFieldNames_;
  // index field name -> group occurrences (usb, indexes down to the group) where it has a value
  std::map<std::string, std::set<std::vector<int>>> withValue_;
  // group path -> group occurrences noted without index value
  std::map<std::string, std::set<std::vector<int>>> withoutValue_;
  // Room for a lookup key, reused from value to value.
  std::vector<int> scratch_;
  // The group occurrences and the occurrence of the value registered last: values come mostly in
  // identifier order, so the next one often falls into the same.
  std::set<std::vector<int>>* lastGroupSet_ = nullptr;
  std::string_view lastGroup_;
  const std::vector<int>* lastGroupKey_ = nullptr;
};

class RuntimeDataModel {
 public:
  struct FieldRecord {
    bool relevant = false;
  };
  struct ValueRecord {
    ValueRecord() = default;
    ValueRecord(std::string&& wert, std::string&& internerWert)
        : wert(std::move(wert)), internerWert(std::move(internerWert)) {}

    std::string wert;
    std::string internerWert;
  };
  using OccurrencesByUsb = std::map<int, std::set<std::vector<int>>>;
  using IdentifierSetsByName = std::map<std::string, std::set<RtInternalIdentifier>>;

  RuntimeDataModel(const IMetaDataValidierung* metadata, const ValidierungsModus* modus,
                   const DarstellungsEinstellungen* darstellung);
  RuntimeDataModel(const RuntimeDataModel&) = delete;
  RuntimeDataModel& operator=(const RuntimeDataModel&) = delete;

  // --- filling ---
  void setApplikationsBedingungen(const ApplikationsBedingungen& bedingungen) { bedingungen_ = bedingungen; }
  void setSelection(const IdentifierSelection& selection) { selection_ = selection; }
  void setDaten(IDaten* daten) { daten_ = daten; }
  void setOptionFlag(bool value) { optionFlag_ = value; }
  void setRestrictedToRelevant() { restrictedToRelevant_ = true; }
  void setRestrictedToRelevant(bool value) { restrictedToRelevant_ = value; }
  void markRelevant(const std::string& fieldName) { fieldRecords_[fieldName].relevant = true; }
  void addRelevantIdentifier(const RtInternalIdentifier& identifier) {
    relevantIds_[identifier.getName()].insert(identifier);
  }
  void addRelevantGroups(const RtInternalIdentifier& identifier, bool firstIndexOnly);
  void addUnknownIdentifier(const IIdentifier& item);
  void excludeIdentifier(const IIdentifier& item);
  void excludeInternal(const RtInternalIdentifier& identifier);
  void indexValues();
  void setValue(const RtInternalIdentifier& identifier, std::string wert, std::string internerWert);
  // The same, taking the identifier and the texts over.
  void setValue(RtInternalIdentifier&& identifier, std::string&& wert, std::string&& internerWert);
  // The same with the facts of the identifier's name (getFeldFakten), when the caller has them.
  void setValue(RtInternalIdentifier&& identifier, std::string&& wert, std::string&& internerWert,
                const FeldFakten& fakten);
  // Room for this many values in all, before they are stored.
  void reserveValues(std::size_t count) {
    // Only ever grown: a smaller table would leave the buckets it had unused in the arena.
    if (static_cast<float>(count) > static_cast<float>(values_.bucket_count()) * values_.max_load_factor())
      values_.reserve(count);
    indexVectorStore_.reserveDeferred(count);
  }
  void convertValues();

  // --- reading ---
  IDaten* getDaten() const { return daten_; }
  IApplikationsBed* getApplikationsBedingung(const std::string& name) const;
  const IdentifierSelection& getSelection() const { return selection_; }
  // The value record of the occurrence (semantic index resolved), or null when it has no value.
  // Records stay where they are until values are stored again.
  const ValueRecord* findValue(const RtInternalIdentifier& identifier) const;
  // The value getWert answers for the occurrence whose record findValue gave (null: no value).
  std::string wertOf(const RtInternalIdentifier& identifier, const ValueRecord* record) const;
  std::string getWert(const RtInternalIdentifier& identifier) const;
  const std::string& getOriginalWert(const RtInternalIdentifier& identifier) const;
  bool hasValue(const RtInternalIdentifier& identifier) const;
  RtInternalIdentifier resolveIdentifier(const RtInternalIdentifier& identifier) const;
  std::string getSemanticName(const SemanticIndexSpec& spec) const;
  int lookupByPath(const std::string& path, const std::string& value) const;
  const OccurrencesByUsb* findFieldOccurrences(const std::string& rootName) const;
  bool hasField(const std::string& rootName) const;
  std::size_t getOccurrenceCount(const std::string& rootName, int usb) const;
  int getMaxOccurrence(const std::vector<std::string>& rootNames) const;
  int getUsbCount() const;
  int getMaxIndex(std::size_t level) const;
  int getMaxIndexOfLevel(std::size_t i) const;
  int getMaxLastIndex() const { return maxLastIndex_; }
  int getMaxUsb() const { return maxUsb_; }
  IndexVectorStore& getIndexVectorStore() { return indexVectorStore_; }
  std::vector<std::string> collectOccurrenceKeys(const std::vector<std::string>& groupPaths,
                                                 const std::vector<int>& tuple) const;
  const std::map<std::string, std::vector<RtExternalIdentifier>>& getUnknownIdentifiers() const { return unknown_; }
  bool getOptionFlag() const { return optionFlag_; }
  bool isRestrictedToRelevant() const { return restrictedToRelevant_; }
  RtExternalIdentifier externalIdentifier(const RtInternalIdentifier& identifier) const;
  void forEachExcluded(const std::function<void(const RtExternalIdentifier&)>& callback) const;
  IterationState resolveStateIndex(const IterationState& state, const std::string& groupPath, std::size_t n,
                                   const std::string& value) const;
  // A full run (empty active set) takes every field; a partial run only fields marked relevant.
  bool isRelevantField(const std::string& name, const ActiveIndexSet& activeIndexSet) const;

  // --- sets of the partial run and of the formal check ---
  const std::set<RtInternalIdentifier>& getExcludedIds() const { return excludedIds_; }
  const std::set<RtExternalIdentifier>& getExcludedExternal() const { return excludedExternal_; }
  const std::set<RtInternalIdentifier>& getExcludedContainers() const { return excludedContainers_; }
  IdentifierSetsByName& relevantIds() { return relevantIds_; }
  const IdentifierSetsByName& relevantIds() const { return relevantIds_; }
  IdentifierSetsByName& relevantContainers() { return relevantContainers_; }
  const IdentifierSetsByName& relevantContainers() const { return relevantContainers_; }
  std::set<RtInternalIdentifier>& relevantOccurrences() { return relevantOccurrences_; }
  const std::set<RtInternalIdentifier>& relevantOccurrences() const { return relevantOccurrences_; }
  const std::map<std::string, FieldRecord>& getFieldRecords() const { return fieldRecords_; }
  UsbMapping& getUsbMapping() { return usbMapping_; }
  ValueStore& getValueStore() { return valueStore_; }
  const ValueStore& getValueStore() const { return valueStore_; }
  const IMetaDataValidierung* getMetadata() const { return metadata_; }
  // The field's "PfadName" (a path answers itself when the metadata does not know it).
  std::string pfadName(const std::string& name) const;
  // The same as a reference: into the metadata, or the name itself (which must outlive it).
  const std::string& pfadNameRef(const std::string& name) const;

 private:

  void registerExcluded(const RtInternalIdentifier& identifier);

  std::map<std::string, FieldRecord> fieldRecords_;
  // The table's nodes and buckets are cut from one arena, whose first piece (room for the values
  // of a usual payload and the buckets) is kept from the model before: every block of a transfer
  // makes a model. All of it is given back at once with the model, as values are never taken out.
  struct ValuesRoom {
    // Left as it is when made: the arena writes what it hands out.
    ValuesRoom() {}
    alignas(std::max_align_t) std::byte bytes[8192];
  };
  vemo::util::SpareVector<ValuesRoom> valuesRoom_;
  std::pmr::monotonic_buffer_resource valuesArena_;
  std::pmr::unordered_map<RtInternalIdentifier, ValueRecord, RtInternalIdentifierHash> values_{&valuesArena_};
  std::set<RtInternalIdentifier> excludedIds_;
  std::set<RtExternalIdentifier> excludedExternal_;
  std::map<std::string, std::vector<RtExternalIdentifier>> unknown_;
  int maxLastIndex_ = 0;
  std::map<std::string, OccurrencesByUsb, std::less<>> occurrencesByRoot_;
  IDaten* daten_ = nullptr;
  ApplikationsBedingungen bedingungen_;
  IdentifierSelection selection_;
  const IMetaDataValidierung* metadata_;
  const ValidierungsModus* modus_;
  const DarstellungsEinstellungen* darstellung_;
  std::set<RtInternalIdentifier> relevantOccurrences_;
  UsbMapping usbMapping_;
  int maxUsb_ = 0;
  bool usbNumbered_ = false;
  ValueStore valueStore_;
  bool restrictedToRelevant_ = false;
  bool optionFlag_ = false;
  IdentifierSetsByName relevantIds_;
  IdentifierSetsByName relevantContainers_;
  std::set<RtInternalIdentifier> excludedContainers_;
  std::vector<int> maxIndexPerLevel_;  // starts as {1}
  IndexVectorStore indexVectorStore_;
  // The root's occurrences under the usb, and the indexes, of the value stored last (see ValueStore).
  std::set<std::vector<int>>* lastRootSet_ = nullptr;
  std::string_view lastRoot_;
  int lastRootUsb_ = 0;
  const std::vector<int>* lastRootIndices_ = nullptr;

 public:
  // Calls visit(identifier, record) for every stored value, in no particular order: lets a
  // reader learn about many occurrences in one pass instead of one lookup each.
  template <class Visit>
  void forEachValue(Visit&& visit) const {
    for (const auto& [identifier, record] : values_) visit(identifier, record);
  }
};

// --- free functions over the model ----------------------------------------------------------

bool occurrenceAllowed(const RtInternalIdentifier& identifier, const RuntimeDataModel& model, bool strict);
bool canOccurrenceExist(const RtInternalIdentifier& identifier, const RuntimeDataModel& model, bool strict);
// True without a set; else whether the set holds the identifier under its name (equal or matching).
bool isRelevantIdentifier(const RtInternalIdentifier& identifier,
                          const RuntimeDataModel::IdentifierSetsByName* relevant);
// Whether `pattern` (0 = any usb or index) stands for `identifier`.
bool identifierMatches(const RtInternalIdentifier& pattern, const RtInternalIdentifier& identifier);
// The first n + 1 steps of a path ("/A/B/C", 1 -> "/A/B").
std::string pathPrefix(const std::string& path, std::size_t n);
// Number of steps of a path.
std::size_t pathDepth(const std::string& path);
std::string firstPathElement(const std::string& path);
std::string lastPathElement(const std::string& path);

// --- metadata helpers of the runtime -----------------------------------------------------------

std::string toUniqueFieldName(const IMetaDataValidierung& metadata, const std::string& path);
RtInternalIdentifier toRtInternalIdentifier(const IIdentifier& identifier, const IMetaDataValidierung* metadata);
int getFieldMappingValue(const IMetaDataValidierung& metadata, const std::string& nameOrPath);
// The display text of a value in a column of the field's string format (the value itself for
// other formats).
std::string displayValue(const IMetaDataValidierung& metadata, const std::string& name, const std::string& value,
                         const std::string& column);
bool isNumberField(const IMetaDataValidierung& metadata, const std::string& name);
bool hasUsbIndexFields(const IMetaDataValidierung& metadata);
long maxIndexAt(const IMetaDataValidierung& metadata, const std::string& name, std::size_t i);

}  // namespace pellorrules_49_0
