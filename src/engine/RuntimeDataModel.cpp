/*
 * Keeps the field values of one payload, each under a name, a usb and a list of indexes, and
 * decides which occurrences exist, are excluded or count as relevant. UsbMapping turns incoming
 * usb numbers into internal ones and back, while ValueStore remembers which group occurrence
 * carries which index field value. setValue feeds a value to ValueStore, to the maxima, to the
 * occurrences of its root step and last to the value table. resolveIdentifier later uses
 * ValueStore to replace a wildcard index by a real occurrence number. convertValues has to run
 * after the values are stored, because it looks for index fields missing from groups already seen.
 * The free functions at the end combine the exclusion and relevance sets with this resolution.
 */
#include "engine/RuntimeDataModel.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include <boost/any.hpp>
#include <boost/lexical_cast.hpp>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/IMetaFeld.h"
#include "formats/FormatDefinitionString.h"
#include "formats/IFormatDefinition.h"
#include "engine/iface/ValidierungsModus.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

namespace {

// Gives a missing value a text that lives as long as the program, so getOriginalWert can return a
// reference even when there is no record.
const std::string& sharedEmptyText() {
  static const std::string empty;
  return empty;
}

// Empty steps are dropped, so "/A//B/" gives A and B, and an empty path or "/" gives no steps.
std::vector<std::string> pathSteps(const std::string& path) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) steps.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return steps;
}

// firstPathElement without a copy: a view into the path of its first non-empty step.
std::string_view firstPathStep(const std::string& path) {
  // Leading slashes are skipped, so "//A/B" gives "A" and "/" gives an empty view. The view points
  // into the path, which has to outlive it.
  std::size_t start = 0;
  while (start < path.size() && path[start] == '/') ++start;
  std::size_t end = start;
  while (end < path.size() && path[end] != '/') ++end;
  return std::string_view(path).substr(start, end - start);
}

// key = the usb followed by the first `count` indexes (fewer when there are fewer); the key's
// room is reused.
void fillUsbKey(int usb, const std::vector<int>& indices, std::size_t count, std::vector<int>& key) {
  key.clear();
  key.push_back(usb);
  for (std::size_t i = 0; i < count && i < indices.size(); ++i) key.push_back(indices[i]);
}

// Builds the key form shared by the occurrence sets of ValueStore: withUsb(2, {3, 1}, 1) gives {2,
// 3}. Keys compared with those sets have to start with the usb too.
std::vector<int> withUsb(int usb, const std::vector<int>& indices, std::size_t count) {
  std::vector<int> key;
  key.reserve(count + 1);
  fillUsbKey(usb, indices, count, key);
  return key;
}

// parentPath as a view into the path.
std::string_view parentPathView(const std::string& path) {
  // "/A/B/F" gives "/A/B", while "/F" and "F" both give an empty view, which callers take as
  // having no group.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view() : std::string_view(path).substr(0, slash);
}

std::string uniqueNameOf(const IMetaFeld* feld) {
  const boost::any& v = feld->getWert("UniqueName");
  // The pointer form of any_cast gives null instead of throwing when another type or nothing is
  // held, and the name is then empty.
  const std::string* s = boost::any_cast<std::string>(&v);
  return s ? *s : std::string();
}

}  // namespace

// --- path helpers ------------------------------------------------------------------------------

std::string pathPrefix(const std::string& path, std::size_t n) {
  const std::vector<std::string> steps = pathSteps(path);
  std::string prefix;
  // n counts from zero and is included: for "/A/B/F", n = 1 gives "/A/B". An n past the end gives
  // the whole path, and the result starts with a slash even if the input did not.
  for (std::size_t i = 0; i <= n && i < steps.size(); ++i) prefix += "/" + steps[i];
  return prefix;
}

// The steps of pathSteps, counted without building them.
std::size_t pathDepth(const std::string& path) {
  // The count has to agree with pathSteps, because addRelevantGroups uses it to bound its calls of
  // pathPrefix.
  std::size_t depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) ++depth;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return depth;
}

// The first step of pathSteps, found without building the others.
std::string firstPathElement(const std::string& path) { return std::string(firstPathStep(path)); }

std::string lastPathElement(const std::string& path) {
  const std::vector<std::string> steps = pathSteps(path);
  return steps.empty() ? std::string() : steps.back();
}

// --- metadata helpers --------------------------------------------------------------------------

std::string toUniqueFieldName(const IMetaDataValidierung& metadata, const std::string& path) {
  return metadata.getUniqueName(path);
}

// Only the name is translated here. The usb is taken over as it is, so a caller that needs the
// internal number has to call mapUsb afterwards, as indexValues does.
RtInternalIdentifier toRtInternalIdentifier(const IIdentifier& identifier, const IMetaDataValidierung* metadata) {
  std::string name = metadata ? toUniqueFieldName(*metadata, identifier.getName()) : identifier.getName();
  return RtInternalIdentifier(std::move(name), identifier.getIndices(), identifier.getUsb());
}

// A leading slash marks a path, which is turned into the unique name before the maximum is asked
// for. Any other text is taken to be a unique name already.
int getFieldMappingValue(const IMetaDataValidierung& metadata, const std::string& nameOrPath) {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') return metadata.getMaxUSB(metadata.getUniqueName(nameOrPath));
  return metadata.getMaxUSB(nameOrPath);
}

std::string displayValue(const IMetaDataValidierung& metadata, const std::string& name, const std::string& value,
                         const std::string& column) {
  // The cast gives null both for a missing format and for a format of another kind, and in both
  // cases the value is returned unchanged.
  const auto* format = dynamic_cast<const FormatDefinitionString*>(metadata.getFormatDefinition(name));
  return format != nullptr ? format->getOberflaechenwert(value, column) : value;
}

bool isNumberField(const IMetaDataValidierung& metadata, const std::string& name) {
  const IFormatDefinition* format = metadata.getFormatDefinition(name);
  return format != nullptr && format->getTypCode() == IFormatDefinition::TYP_ZAHL;
}

bool hasUsbIndexFields(const IMetaDataValidierung& metadata) { return !metadata.getUsbIndexFeldNamen().empty(); }

// at() throws std::out_of_range when i is not below the number of levels of the field.
long maxIndexAt(const IMetaDataValidierung& metadata, const std::string& name, std::size_t i) {
  return metadata.getMaxIndicesFeld(name).at(i);
}

// --- UsbMapping --------------------------------------------------------------------------------

UsbMapping::UsbMapping(const IMetaDataValidierung* metadata)
    : keyed_(metadata != nullptr && hasUsbIndexFields(*metadata)), metadata_(metadata) {}

// The key is the first path step, and in keyed mode also "$" and the first index. A missing index
// and index 0 both count as 1, so indexes {0, 2} below "/A" give "A$1". mapUsb, registerUsb and
// originalUsb find each other's entries only because they all build the key here.
std::string UsbMapping::keyOf(const RtInternalIdentifier& identifier) const {
  std::string key = firstPathElement(metadata_ ? metadata_->getPfadName(identifier.getName()) : identifier.getName());
  if (keyed_) {
    const int first = identifier.getIndices().empty() ? 1 : identifier.getIndices().front();
    key += "$" + intToText(first == 0 ? 1 : first);
  }
  return key;
}

// Gives the internal number of a usb, handing out the next one when the pair of key and usb is
// new. 0 and -2 are passed through, as is the usb of a field whose maximum usb is -2; originalUsb
// makes the same exceptions, so the way back fits.
int UsbMapping::mapUsb(const RtInternalIdentifier& identifier) {
  const int usb = identifier.getUsb();
  if (usb == 0 || usb == -2) return usb;
  if (metadata_ == nullptr || metadata_->getMaxUSB(identifier.getName()) == -2) return usb;
  const std::string key = keyOf(identifier);
  auto& reverse = byKeyReverse_[key];
  auto found = reverse.find(usb);
  if (found != reverse.end()) return found->second;
  const int number = ++counter_;
  // Both directions are written together: this method searches by usb in byKeyReverse_,
  // originalUsb searches by number in byKey_.
  reverse[usb] = number;
  byKey_[key][number] = usb;
  if (!keyed_) {
    // The tables without a key take a usb only in unkeyed mode. In keyed mode they hold index
    // field values put there by numberFor, and usbs would distort keyedValueCount.
    usbToNumber_[usb] = number;
    numberToUsb_[number] = usb;
  } else {
    // In keyed mode the pairs are expected from registerUsb. A usb without one still gets a
    // number, and the flag records that this happened.
    conflict_ = true;
  }
  return number;
}

// The argument is a usb in unkeyed mode and the integer value of an index field in keyed mode.
// Equal arguments get the same number, also when they come from different keys.
int UsbMapping::numberFor(int usb) {
  auto it = usbToNumber_.find(usb);
  if (it != usbToNumber_.end()) return it->second;
  const int number = ++counter_;
  usbToNumber_[usb] = number;
  numberToUsb_[number] = usb;
  return number;
}

// Enters a usb before mapUsb is asked for it. In unkeyed mode each identifier counts; in keyed
// mode the number follows the value of a usb index field, so that equal values share a number.
void UsbMapping::registerUsb(const RtInternalIdentifier& identifier, const std::string& valueText) {
  if (metadata_ == nullptr) return;
  const int usb = identifier.getUsb();
  if (!keyed_) {
    const std::string key = keyOf(identifier);
    const int number = numberFor(usb);
    byKey_[key][number] = usb;
    byKeyReverse_[key][usb] = number;
    return;
  }
  const auto& names = metadata_->getUsbIndexFeldNamen();
  const std::string last = lastPathElement(metadata_->getPfadName(identifier.getName()));
  // Other fields say nothing about the number in keyed mode and are skipped before their text is
  // parsed, since that text need not be an integer.
  if (std::find(names.begin(), names.end(), last) == names.end()) return;
  const std::string key = keyOf(identifier);
  const int value = boost::lexical_cast<int>(valueText);  // throws for a value that is no integer
  const int number = numberFor(value);
  auto& forKey = byKey_[key];
  // Two usbs with the same value under one key would need the same number. With value 7 from usb 1
  // and then usb 2, usb 1 keeps the number and usb 2 gets no entry here, so a later mapUsb gives
  // it a number of its own.
  if (forKey.count(number) != 0) {
    conflict_ = true;
    return;
  }
  forKey[number] = usb;
  byKeyReverse_[key][usb] = number;
}

// The way back from mapUsb. A key or number that was never entered gives 1, and nothing is added
// to the tables by asking.
int UsbMapping::originalUsb(const RtInternalIdentifier& identifier) const {
  const int number = identifier.getUsb();
  if (number == 0 || number == -2) return number;
  if (metadata_ == nullptr || metadata_->getMaxUSB(identifier.getName()) == -2) return number;
  auto k = byKey_.find(keyOf(identifier));
  if (k == byKey_.end()) return 1;
  auto n = k->second.find(number);
  return n == k->second.end() ? 1 : n->second;
}

std::set<RtInternalIdentifier> UsbMapping::mapAll(const std::set<RtInternalIdentifier>& identifiers) {
  std::set<RtInternalIdentifier> mapped;
  for (const auto& id : identifiers) {
    // Elements of a set cannot be changed in place, and a new usb may change their order, so a
    // copy goes into a new set. Identifiers that become equal are merged.
    RtInternalIdentifier copy = id;
    copy.setUsb(mapUsb(id));
    mapped.insert(std::move(copy));
  }
  return mapped;
}

// A number that was never handed out gives the text "0".
std::string UsbMapping::usbText(int number) const {
  auto it = numberToUsb_.find(number);
  return it == numberToUsb_.end() ? std::string("0") : intToText(it->second);
}

std::size_t UsbMapping::keyedValueCount() const { return usbToNumber_.size(); }

// --- ValueStore --------------------------------------------------------------------------------

std::string ValueStore::canonicalValue(const std::string& fieldName, const std::string& text) const {
  if (metadata_ == nullptr || !isNumberField(*metadata_, fieldName)) return text;
  return canonicalNumber(text);
}

// Brings equal numbers to one text so that they can serve as the same map key. With "," as the
// separator, "-007,50" becomes "-7,5". metadata_ must not be null here, which the callers in this
// class check first.
std::string ValueStore::canonicalNumber(const std::string& text) const {
  if (text.empty()) return text;
  std::string rest = text;
  const bool negative = rest.front() == '-';
  if (negative) rest.erase(0, 1);
  rest = StringUtil::trimLeft(rest, "0");
  const char sep = metadata_->getDezimaltrenner();
  // Trailing zeros may go only behind a separator: "100" has to stay as it is, while "1,50" and
  // "1,5" have to become the same key.
  if (rest.find(sep) != std::string::npos) {
    rest = StringUtil::trimRight(rest, "0");
    rest = StringUtil::trimRight(rest, std::string(1, sep));
  }
  // Zero loses all its digits above, as "0,00" does. The sign is dropped with them, so "-0" and
  // "0" are the same key.
  if (rest.empty()) return "0";
  return negative ? "-" + rest : rest;
}

void ValueStore::registerValue(const RtInternalIdentifier& identifier, const std::string& internerWert) {
  if (metadata_ == nullptr) return;
  const std::string& name = identifier.getName();
  const FeldFakten fakten = metadata_->getFeldFakten(name);
  // pfadName is dereferenced only for a field known by unique name; for others the name itself
  // serves as the path.
  registerValue(identifier, internerWert, fakten.eindeutig ? *fakten.pfadName : name, fakten);
}

// Records that the group occurrence of the value exists and, for an index field, which occurrence
// has which value. An index field needs at least two indexes: the last is the field's own, the one
// before it is the group's.
void ValueStore::registerValue(const RtInternalIdentifier& identifier, const std::string& internerWert,
                               const std::string& path, const FeldFakten& fakten) {
  if (metadata_ == nullptr) return;
  const std::string& name = identifier.getName();
  const auto& ix = identifier.getIndices();
  // The group's path is only looked for where it is needed.
  const bool ofIndexField = ix.size() >= 2 && fakten.indexFeld;
  if (!withIndexFields_ && !ofIndexField) return;
  const std::string_view group = parentPathView(path);
  // Every stored value tells that its group occurrence exists.
  if (withIndexFields_ && !group.empty() && !ix.empty()) {
    // Values often come in runs from the same group, so the set found last is kept and the map is
    // searched only when the group changes.
    if (lastGroupSet_ == nullptr || group != lastGroup_) {
      auto entry = groupOccurrences_.find(group);
      if (entry == groupOccurrences_.end())
        entry = groupOccurrences_.emplace(std::string(group), std::set<std::vector<int>>()).first;
      lastGroupSet_ = &entry->second;
      // Taken from the stored key and not from group, which is only a view into the caller's path.
      lastGroup_ = entry->first;
      // The remembered key belongs to the former group's set. If it were kept, an equal key of the
      // new group would be taken as already inserted.
      lastGroupKey_ = nullptr;
    }
    fillUsbKey(identifier.getUsb(), ix, ix.size() - 1, scratch_);
    if (lastGroupKey_ == nullptr || *lastGroupKey_ != scratch_)
      lastGroupKey_ = &*lastGroupSet_->insert(scratch_).first;  // copied only when new
  }
  if (!ofIndexField) return;
  const std::string groupPath(group);
  // For indexes {3, 2, 1} the prefix is {3} and the group occurrence is 2. A number "07" is
  // therefore stored under {3} and "7" with the value 2. If the same value comes again under the
  // same prefix, the later occurrence replaces the earlier one.
  const std::vector<int> prefix(ix.begin(), ix.end() - 2);
  const bool zahl = fakten.format != nullptr && fakten.format->getTypCode() == IFormatDefinition::TYP_ZAHL;
  occurrenceByValue_[groupPath][prefix][zahl ? canonicalNumber(internerWert) : internerWert] = ix[ix.size() - 2];
  indexFieldNames_[groupPath].insert(name);
  // Has the same form as the keys in groupOccurrences_, so that missingIndexFieldOccurrences can
  // compare the two directly.
  withValue_[name].insert(withUsb(identifier.getUsb(), ix, ix.size() - 1));
}

void ValueStore::noteMissingIndexValue(const RtInternalIdentifier& identifier) {
  if (metadata_ == nullptr) return;
  const std::string& name = identifier.getName();
  const auto& ix = identifier.getIndices();
  // Without an index there is no group occurrence to note, and size() - 1 below would wrap around.
  if (ix.empty()) return;
  const std::string path = metadata_->isFeldEindeutig(name) ? metadata_->getPfadName(name) : name;
  const std::string group = parentPath(path);
  withoutValue_[group].insert(withUsb(identifier.getUsb(), ix, ix.size() - 1));
  indexFieldNames_[group].insert(name);
}

// Finds the occurrence of a group whose index field has the given value, below the given outer
// indexes. Each failed step gives kNoSuchSemanticIndex, which callers may put into an index list
// as a marker.
int ValueStore::lookupOccurrence(const std::string& groupPath, const std::vector<int>& prefix,
                                 const std::string& value) const {
  auto g = occurrenceByValue_.find(groupPath);
  if (g == occurrenceByValue_.end()) return kNoSuchSemanticIndex;
  auto p = g->second.find(prefix);
  if (p == g->second.end()) return kNoSuchSemanticIndex;
  std::string key = value;
  if (metadata_ != nullptr) {
    const std::vector<const IMetaFeld*>* fields = nullptr;
    // A group path for which the metadata throws counts as having no index fields, and the value
    // is then searched for as written.
    try {
      fields = metadata_->getIndexFields(groupPath);
    } catch (const std::exception&) {
      fields = nullptr;
    }
    // registerValue stored numbers in canonical form, so the search text needs it too, else "07"
    // would miss "7". Only with exactly one index field is it clear whose format applies.
    if (fields != nullptr && fields->size() == 1 && (*fields)[0] != nullptr)
      key = canonicalValue(uniqueNameOf((*fields)[0]), value);
  }
  auto v = p->second.find(key);
  return v == p->second.end() ? kNoSuchSemanticIndex : v->second;
}

// Adds to out without clearing it, so a caller can gather the values of several groups in one
// sorted set without duplicates.
void ValueStore::collectValues(const std::string& groupPath, const std::vector<int>& prefix,
                               std::set<std::string>& out) const {
  auto g = occurrenceByValue_.find(groupPath);
  if (g == occurrenceByValue_.end()) return;
  auto p = g->second.find(prefix);
  if (p == g->second.end()) return;
  for (const auto& [value, occurrence] : p->second) out.insert(value);
}

// groupKey has to have the form made by withUsb: the usb first, then the indexes of the group.
bool ValueStore::knowsGroupWithoutIndexValue(const std::string& groupPath, const std::vector<int>& groupKey) const {
  auto g = withoutValue_.find(groupPath);
  return g != withoutValue_.end() && g->second.count(groupKey) != 0;
}

// Lists the index fields that have no value in a group occurrence known from other values. It
// compares the occurrences with withValue_ for each index field of the group.
std::vector<RtInternalIdentifier> ValueStore::missingIndexFieldOccurrences() const {
  std::vector<RtInternalIdentifier> result;
  if (metadata_ == nullptr) return result;
  for (const auto& [group, occurrences] : groupOccurrences_) {
    const std::vector<const IMetaFeld*>* fields = nullptr;
    try {
      if (metadata_->isContainer(group)) fields = metadata_->getIndexFields(group);
    } catch (const std::exception&) {
      fields = nullptr;
    }
    if (fields == nullptr) continue;
    for (const IMetaFeld* feld : *fields) {
      if (feld == nullptr) continue;
      const std::string name = uniqueNameOf(feld);
      auto with = withValue_.find(name);
      for (const auto& key : occurrences) {
        if (with != withValue_.end() && with->second.count(key) != 0) continue;
        // The key {2, 3, 1} becomes usb 2 with indexes {3, 1, 1}: the first entry is the usb, and
        // the added 1 is the field's own index inside the group occurrence.
        std::vector<int> indices(key.begin() + 1, key.end());
        indices.push_back(1);
        result.emplace_back(name, std::move(indices), key.front());
      }
    }
  }
  return result;
}

// --- RuntimeDataModel --------------------------------------------------------------------------

RuntimeDataModel::RuntimeDataModel(const IMetaDataValidierung* metadata, const ValidierungsModus* modus,
                                   const DarstellungsEinstellungen* darstellung)
    : valuesArena_((valuesRoom_->resize(1), valuesRoom_->front().bytes), sizeof(ValuesRoom::bytes)),
      metadata_(metadata),
      modus_(modus),
      darstellung_(darstellung),
      usbMapping_(metadata),
      valueStore_(metadata) {
  // Room for the values of a usual payload without growing the table step by step, and for the
  // levels of a usual declaration.
  values_.reserve(64);
  maxIndexPerLevel_.reserve(8);
  // Level 0 starts at 1, the same value getMaxIndexOfLevel gives for a level without an entry.
  maxIndexPerLevel_.push_back(1);
}

std::string RuntimeDataModel::pfadName(const std::string& name) const { return pfadNameRef(name); }

// May return the argument itself, so the argument has to live as long as the result is used. A
// name for which the metadata throws also answers itself.
const std::string& RuntimeDataModel::pfadNameRef(const std::string& name) const {
  if (metadata_ == nullptr || (!name.empty() && name.front() == '/')) return name;
  try {
    return metadata_->getPfadName(name);
  } catch (const std::exception&) {
    return name;
  }
}

void RuntimeDataModel::addRelevantGroups(const RtInternalIdentifier& identifier, bool firstIndexOnly) {
  const std::string path = pfadName(identifier.getName());
  const std::size_t steps = pathDepth(path);
  const auto& ix = identifier.getIndices();
  // Every enclosing group occurrence, from the top: "/A/B/F" has the groups "/A" and "/A/B".
  for (std::size_t i = 0; i + 1 < steps; ++i) {
    const std::string group = pathPrefix(path, i);
    // A group at depth i has i + 1 indexes. For "/A/B/F" with {2, 3, 1} this adds "/A" with {2}
    // and "/A/B" with {2, 3}; with firstIndexOnly both get {2}. The min below keeps a shorter
    // index list from being read past its end.
    const std::size_t count = firstIndexOnly ? 1 : i + 1;
    std::vector<int> indices(ix.begin(), ix.begin() + static_cast<std::ptrdiff_t>(std::min(count, ix.size())));
    relevantIds_[group].insert(RtInternalIdentifier(group, std::move(indices), identifier.getUsb()));
  }
}

void RuntimeDataModel::addUnknownIdentifier(const IIdentifier& item) { unknown_[item.getName()].emplace_back(item); }

void RuntimeDataModel::excludeIdentifier(const IIdentifier& item) {
  // Only the external form is kept at this point. The internal sets that occurrenceAllowed reads
  // are filled when indexValues runs.
  excludedExternal_.insert(RtExternalIdentifier(item));
}

// Excludes the identifier and then climbs from container to container, each round starting from
// the one found before.
void RuntimeDataModel::registerExcluded(const RtInternalIdentifier& identifier) {
  excludedIds_.insert(identifier);
  RtInternalIdentifier current = identifier;
  std::string path = pfadName(identifier.getName());
  while (true) {
    OptionalRtInternalIdentifier group = makeContainerIdentifier(current, path);
    if (!group) break;
    // A container already in the set was entered by an earlier climb, which also took care of
    // those above it, so the climb can stop.
    if (!excludedContainers_.insert(*group).second) break;
    path = group->getName();
    current = *group;
  }
}

// Takes an identifier whose usb is already internal. It has to fill the internal and the external
// sets itself, since indexValues works only from external to internal.
void RuntimeDataModel::excludeInternal(const RtInternalIdentifier& identifier) {
  registerExcluded(identifier);
  excludedExternal_.insert(externalIdentifier(identifier));
  if (metadata_ != nullptr && metadata_->isIndexField(identifier.getName()))
    valueStore_.noteMissingIndexValue(identifier);
}

void RuntimeDataModel::indexValues() {
  for (const auto& external : excludedExternal_) {
    RtInternalIdentifier id = toRtInternalIdentifier(external, metadata_);
    // The name has to be translated before this, because mapUsb builds its key from the internal
    // name.
    id.setUsb(usbMapping_.mapUsb(id));
    registerExcluded(id);
    if (metadata_ != nullptr && metadata_->isIndexField(id.getName())) valueStore_.noteMissingIndexValue(id);
  }
}

void RuntimeDataModel::setValue(const RtInternalIdentifier& identifier, std::string wert, std::string internerWert) {
  setValue(RtInternalIdentifier(identifier), std::move(wert), std::move(internerWert));
}

void RuntimeDataModel::setValue(RtInternalIdentifier&& identifier, std::string&& wert, std::string&& internerWert) {
  // The name's metadata is looked up once for all the containers below.
  const FeldFakten fakten = metadata_ != nullptr ? metadata_->getFeldFakten(identifier.getName()) : FeldFakten();
  setValue(std::move(identifier), std::move(wert), std::move(internerWert), fakten);
}

void RuntimeDataModel::setValue(RtInternalIdentifier&& identifier, std::string&& wert, std::string&& internerWert,
                                const FeldFakten& fakten) {
  // This name, the path and the index list refer to the identifier's own data. They may be used
  // only until the identifier is moved into values_ below.
  const std::string& name = identifier.getName();
  // The path of a field known by unique name, else the name itself.
  const bool eindeutig = fakten.eindeutig;
  const std::string& feldPfad = eindeutig ? *fakten.pfadName : name;
  valueStore_.registerValue(identifier, internerWert, feldPfad, fakten);
  const auto& ix = identifier.getIndices();
  std::size_t counted = ix.size();
  if (eindeutig && !ix.empty()) {
    // The last index of such a field is its own repetition and not a group level: {2, 5, 3} raises
    // levels 0 and 1 to 2 and 5, and maxLastIndex_ to 3. For other names each index counts as a
    // level.
    counted = ix.size() - 1;
    maxLastIndex_ = std::max(maxLastIndex_, ix.back());
  }
  for (std::size_t k = 0; k < counted; ++k) {
    if (maxIndexPerLevel_.size() <= k) maxIndexPerLevel_.resize(k + 1, 1);
    maxIndexPerLevel_[k] = std::max(maxIndexPerLevel_[k], ix[k]);
  }
  maxUsb_ = std::max(maxUsb_, identifier.getUsb());
  // Once set, this stays set. Until a field with numbered usbs is stored, getUsbCount answers 0.
  if (!usbNumbered_ && metadata_ != nullptr && fakten.maxUsb != -2) usbNumbered_ = true;
  // pfadName(name): a path answers itself; a field known by unique name answers feldPfad.
  const bool eigenerPfad = metadata_ == nullptr || (!name.empty() && name.front() == '/');
  const std::string_view wurzel = firstPathStep(eigenerPfad ? name : (eindeutig ? feldPfad : pfadNameRef(name)));
  const int usb = identifier.getUsb();
  // As in registerValue, a run of values with the same root and usb reuses the set found last. The
  // remembered index list is reset with it, since it belongs to the former set.
  if (lastRootSet_ == nullptr || usb != lastRootUsb_ || wurzel != lastRoot_) {
    auto wurzelEintrag = occurrencesByRoot_.find(wurzel);
    if (wurzelEintrag == occurrencesByRoot_.end())
      wurzelEintrag = occurrencesByRoot_.emplace(std::string(wurzel), OccurrencesByUsb()).first;
    lastRootSet_ = &wurzelEintrag->second[usb];
    lastRoot_ = wurzelEintrag->first;
    lastRootUsb_ = usb;
    lastRootIndices_ = nullptr;
  }
  if (lastRootIndices_ == nullptr || *lastRootIndices_ != ix) lastRootIndices_ = &*lastRootSet_->insert(ix).first;
  // The texts go straight into a new record; an equal identifier stored before takes them over.
  const auto stored = values_.try_emplace(std::move(identifier), std::move(wert), std::move(internerWert));
  // try_emplace leaves its arguments unmoved when the key is already there, so both texts are
  // still complete here.
  if (!stored.second) {
    stored.first->second.wert = std::move(wert);
    stored.first->second.internerWert = std::move(internerWert);
  }
  // The key stays in its node while the model lives (values are never taken out).
  if (stored.second) indexVectorStore_.registerLater(stored.first->first);
}

void RuntimeDataModel::convertValues() {
  if (metadata_ == nullptr) return;
  // The list is a finished copy, so setValue may change the value store while the loop runs.
  for (const RtInternalIdentifier& id : valueStore_.missingIndexFieldOccurrences()) {
    // A field that is explicitly mandatory stays missing; it is neither filled in nor excluded.
    if (metadata_->isExplicitlyMandatory(id.getName())) continue;
    const IFormatDefinition* format = metadata_->getFormatDefinition(id.getName());
    if (format == nullptr) continue;
    const boost::any* sValue = format->getWert("SValue");
    const std::string* text = sValue ? boost::any_cast<std::string>(sValue) : nullptr;
    if (text == nullptr || text->empty()) continue;
    // With a selection in force the missing field is excluded instead of getting the text of
    // "SValue" as its value.
    if (!selection_.empty()) {
      excludeInternal(id);
      continue;
    }
    const std::string converted =
        format->konvertiere(*text, darstellung_, false, modus_ ? modus_->defdatenSteuernummer : nullptr);
    setValue(id, *text, converted);
  }
}

IApplikationsBed* RuntimeDataModel::getApplikationsBedingung(const std::string& name) const {
  auto it = bedingungen_.find(name);
  return it == bedingungen_.end() ? nullptr : it->second;
}

// Replaces the first kAnyIndex by the occurrence whose index field has the wanted value. For
// "/A/B/F" with {2, any, 1} the wildcard is at 1, so the group is "/A/B" and the prefix {2}; if
// the value is found in occurrence 4, the result is {2, 4, 1}. The result carries no semantic
// index any more.
RtInternalIdentifier RuntimeDataModel::resolveIdentifier(const RtInternalIdentifier& identifier) const {
  const SemanticIndexSpec& spec = identifier.getSemanticIndexSpec();
  if (spec.isNone()) return identifier;
  const auto& ix = identifier.getIndices();
  auto wildcard = std::find(ix.begin(), ix.end(), kAnyIndex);
  if (wildcard == ix.end())
    return RtInternalIdentifier(identifier.getName(), ix, identifier.getUsb(), SemanticIndexSpec(),
                                identifier.getSecondText());
  const std::string value = getSemanticName(spec);
  const std::size_t p = static_cast<std::size_t>(wildcard - ix.begin());
  const std::string group = pathPrefix(pfadName(identifier.getName()), p);
  std::vector<int> indices = ix;
  // If no occurrence has the value, the marker kNoSuchSemanticIndex lands in the list;
  // canOccurrenceExist looks for it there.
  indices[p] = valueStore_.lookupOccurrence(group, std::vector<int>(ix.begin(), wildcard), value);
  return RtInternalIdentifier(identifier.getName(), std::move(indices), identifier.getUsb(), SemanticIndexSpec(),
                              identifier.getSecondText());
}

std::string RuntimeDataModel::getSemanticName(const SemanticIndexSpec& spec) const {
  // getWert resolves the reference in turn, so references may be nested, but they must not lead
  // back to themselves.
  if (spec.isByIdentifier() && spec.getReference() != nullptr) return getWert(*spec.getReference());
  if (spec.isByName()) return spec.getName();
  return std::string();
}

const RuntimeDataModel::ValueRecord* RuntimeDataModel::findValue(const RtInternalIdentifier& identifier) const {
  // Without a semantic index the identifier resolves to itself: no copy needed.
  auto it = identifier.getSemanticIndexSpec().isNone() ? values_.find(identifier)
                                                       : values_.find(resolveIdentifier(identifier));
  return it == values_.end() ? nullptr : &it->second;
}

std::string RuntimeDataModel::wertOf(const RtInternalIdentifier& identifier, const ValueRecord* record) const {
  // A missing value and an empty one look the same to callers of getWert; hasValue tells them
  // apart.
  if (record == nullptr) return sharedEmptyText();
  // A reference with a second text asks for a display variant of the value (a column of the
  // field's display table).
  if (!identifier.getSecondText().empty() && metadata_ != nullptr)
    return displayValue(*metadata_, identifier.getName(), record->internerWert, identifier.getSecondText());
  return record->internerWert;
}

std::string RuntimeDataModel::getWert(const RtInternalIdentifier& identifier) const {
  return wertOf(identifier, findValue(identifier));
}

// Returns the text given as wert, not the converted internerWert that getWert uses.
const std::string& RuntimeDataModel::getOriginalWert(const RtInternalIdentifier& identifier) const {
  const ValueRecord* record = findValue(identifier);
  return record == nullptr ? sharedEmptyText() : record->wert;
}

bool RuntimeDataModel::hasValue(const RtInternalIdentifier& identifier) const {
  return findValue(identifier) != nullptr;
}

int RuntimeDataModel::lookupByPath(const std::string& path, const std::string& value) const {
  // The empty prefix matches only entries whose index field had exactly two indexes, that is,
  // groups with no outer index.
  return valueStore_.lookupOccurrence(parentPath(path), std::vector<int>(), value);
}

const RuntimeDataModel::OccurrencesByUsb* RuntimeDataModel::findFieldOccurrences(const std::string& rootName) const {
  auto it = occurrencesByRoot_.find(rootName);
  return it == occurrencesByRoot_.end() ? nullptr : &it->second;
}

bool RuntimeDataModel::hasField(const std::string& rootName) const {
  auto it = occurrencesByRoot_.find(rootName);
  return it != occurrencesByRoot_.end() && !it->second.empty();
}

// Counts the distinct index lists stored for this root and usb, so storing the same identifier
// twice counts once.
std::size_t RuntimeDataModel::getOccurrenceCount(const std::string& rootName, int usb) const {
  const OccurrencesByUsb* byUsb = findFieldOccurrences(rootName);
  if (byUsb == nullptr) return 0;
  auto it = byUsb->find(usb);
  return it == byUsb->end() ? 0 : it->second.size();
}

// The result is the highest usb with an occurrence among the given roots, not an index, and 0 if
// there is none.
int RuntimeDataModel::getMaxOccurrence(const std::vector<std::string>& rootNames) const {
  int highest = 0;
  for (const auto& name : rootNames) {
    const OccurrencesByUsb* byUsb = findFieldOccurrences(name);
    if (byUsb == nullptr) continue;
    for (const auto& [usb, set] : *byUsb)
      if (!set.empty()) highest = std::max(highest, usb);
  }
  return highest;
}

int RuntimeDataModel::getUsbCount() const {
  if (!usbNumbered_) return 0;
  // In keyed mode the count is that of the distinct index field values; otherwise the highest usb
  // stored so far stands for it.
  if (usbMapping_.isKeyed()) return static_cast<int>(usbMapping_.keyedValueCount());
  return maxUsb_;
}

int RuntimeDataModel::getMaxIndex(std::size_t level) const {
  // Level 0 means the usb, so level n asks for the index at position n - 1.
  return level == 0 ? maxUsb_ : getMaxIndexOfLevel(level - 1);
}

int RuntimeDataModel::getMaxIndexOfLevel(std::size_t i) const {
  return i < maxIndexPerLevel_.size() ? maxIndexPerLevel_[i] : 1;
}

std::vector<std::string> RuntimeDataModel::collectOccurrenceKeys(const std::vector<std::string>& groupPaths,
                                                                 const std::vector<int>& tuple) const {
  std::set<std::string> keys;
  if (metadata_ == nullptr) return {};
  for (const auto& path : groupPaths) {
    const std::vector<long>& maxima = metadata_->getMaxIndicesContainer(path);
    std::vector<int> prefix;
    // The last level is left out because it is the group's own index, whose values are being
    // collected. tuple is shifted by one place: with maxima {1, 5, 9} and tuple {0, 2, 3} the
    // prefix is {1, 3}, the 1 because that level cannot repeat and the 3 from tuple[2].
    for (std::size_t level = 0; level + 1 < maxima.size(); ++level) {
      if (maxima[level] == 1)
        prefix.push_back(1);
      else
        prefix.push_back(level + 1 < tuple.size() ? tuple[level + 1] : 1);
    }
    valueStore_.collectValues(path, prefix, keys);
  }
  return std::vector<std::string>(keys.begin(), keys.end());
}

RtExternalIdentifier RuntimeDataModel::externalIdentifier(const RtInternalIdentifier& identifier) const {
  // Without a semantic index the identifier is its own resolution: no copy of it is made.
  if (identifier.getSemanticIndexSpec().isNone())
    return RtExternalIdentifier(pfadNameRef(identifier.getName()), identifier.getIndices(),
                                usbMapping_.originalUsb(identifier));
  const RtInternalIdentifier resolved = resolveIdentifier(identifier);
  // The indexes and the usb come from the resolved identifier, so that no wildcard reaches the
  // outside where a matching occurrence was found.
  return RtExternalIdentifier(pfadNameRef(identifier.getName()), resolved.getIndices(),
                              usbMapping_.originalUsb(resolved));
}

void RuntimeDataModel::forEachExcluded(const std::function<void(const RtExternalIdentifier&)>& callback) const {
  for (const auto& id : excludedExternal_) callback(id);
}

// Slot 0 of the state is not part of the prefix: with {1, 2, 4} and n = 2 the prefix is {2}, and
// slot 2 receives the occurrence found for the value.
IterationState RuntimeDataModel::resolveStateIndex(const IterationState& state, const std::string& groupPath,
                                                   std::size_t n, const std::string& value) const {
  std::vector<int> indices = state.getIndices();
  if (n >= indices.size()) indices.resize(n + 1, 1);
  // The max keeps the end of the range from lying before its start when n is 0; the prefix is then
  // empty.
  const std::vector<int> prefix(indices.begin() + 1,
                                indices.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(n, 1)));
  indices[n] = valueStore_.lookupOccurrence(groupPath, prefix, value);
  return IterationState(std::move(indices), value, state.getParent());
}

bool RuntimeDataModel::isRelevantField(const std::string& name, const ActiveIndexSet& activeIndexSet) const {
  // An empty active set means no restriction, so even a field without a record is relevant.
  if (activeIndexSet.isEmpty()) return true;
  auto it = fieldRecords_.find(name);
  return it != fieldRecords_.end() && it->second.relevant;
}

// --- free functions ----------------------------------------------------------------------------

bool identifierMatches(const RtInternalIdentifier& pattern, const RtInternalIdentifier& identifier) {
  // 0 in the pattern matches any usb or index: {0, 2} matches {5, 2} but not {5, 3}. It works only
  // on the pattern's side, so the two arguments cannot be swapped.
  if (pattern.getName() != identifier.getName()) return false;
  if (pattern.getIndices().size() != identifier.getIndices().size()) return false;
  if (pattern.getUsb() != 0 && pattern.getUsb() != identifier.getUsb()) return false;
  for (std::size_t i = 0; i < pattern.getIndices().size(); ++i) {
    const int p = pattern.getIndices()[i];
    if (p != 0 && p != identifier.getIndices()[i]) return false;
  }
  return true;
}

namespace {

bool inSetsByName(const RtInternalIdentifier& identifier, const RuntimeDataModel::IdentifierSetsByName& sets) {
  auto it = sets.find(identifier.getName());
  if (it == sets.end()) return false;
  // The exact search is the quick way; the loop after it is needed for entries that contain 0 and
  // match without being equal.
  if (it->second.count(identifier) != 0) return true;
  for (const auto& entry : it->second)
    if (identifierMatches(entry, identifier)) return true;
  return false;
}

}  // namespace

bool isRelevantIdentifier(const RtInternalIdentifier& identifier,
                          const RuntimeDataModel::IdentifierSetsByName* relevant) {
  // A null pointer means that there is no restriction, unlike an empty map, which lets nothing
  // through.
  return relevant == nullptr || inSetsByName(identifier, *relevant);
}

// Exclusion wins over relevance, so it is tested first. strict also rejects excluded containers
// and, in a restricted model, asks that an absolute name be among the relevant containers.
bool occurrenceAllowed(const RtInternalIdentifier& identifier, const RuntimeDataModel& model, bool strict) {
  if (model.getExcludedIds().count(identifier) != 0) return false;
  if (strict && model.getExcludedContainers().count(identifier) != 0) return false;
  if (!model.isRestrictedToRelevant()) return true;
  const bool r = inSetsByName(identifier, model.relevantIds());
  if (!strict || !r) return r;
  if (hasAbsoluteName(identifier)) return inSetsByName(identifier, model.relevantContainers());
  return true;
}

// Tests an identifier that may still have a semantic index. The reference, the index field and the
// resolved identifier each have to be allowed, and the first that is not settles the answer.
bool canOccurrenceExist(const RtInternalIdentifier& identifier, const RuntimeDataModel& model, bool strict) {
  const SemanticIndexSpec& spec = identifier.getSemanticIndexSpec();
  if (spec.isNone()) return occurrenceAllowed(identifier, model, strict);
  if (spec.isByIdentifier() && spec.getReference() != nullptr &&
      !occurrenceAllowed(*spec.getReference(), model, strict))
    return false;
  const auto& ix = identifier.getIndices();
  auto wildcard = std::find(ix.begin(), ix.end(), kAnyIndex);
  const IMetaDataValidierung* metadata = model.getMetadata();
  std::string group;
  std::size_t p = 0;
  if (wildcard != ix.end()) {
    p = static_cast<std::size_t>(wildcard - ix.begin());
    group = pathPrefix(model.pfadName(identifier.getName()), p);
    const std::vector<const IMetaFeld*>* fields = nullptr;
    if (metadata != nullptr) {
      try {
        if (metadata->isContainer(group)) fields = metadata->getIndexFields(group);
      } catch (const std::exception&) {
        fields = nullptr;
      }
    }
    if (fields != nullptr && fields->size() == 1 && (*fields)[0] != nullptr) {
      // The index field has the indexes up to and including the wildcard and then its own 1: {2,
      // any, 4, 1} gives {2, any, 1}. It carries the same spec, so resolveIdentifier finds the
      // same occurrence for it.
      std::vector<int> indexFieldIndices(ix.begin(), wildcard + 1);
      indexFieldIndices.push_back(1);
      const RtInternalIdentifier indexField(uniqueNameOf((*fields)[0]), std::move(indexFieldIndices),
                                            identifier.getUsb(), spec, std::string());
      if (!occurrenceAllowed(model.resolveIdentifier(indexField), model, strict)) return false;
    }
  }
  const RtInternalIdentifier resolved = model.resolveIdentifier(identifier);
  const auto& rix = resolved.getIndices();
  // The marker shows that no occurrence has the wanted value. The group itself may still rule the
  // identifier out, so it is checked before the final test.
  if (wildcard != ix.end() && std::find(rix.begin(), rix.end(), kNoSuchSemanticIndex) != rix.end()) {
    // The usb and p + 1 indexes give the form that noteMissingIndexValue stores for an index field
    // directly in this group.
    const std::vector<int> groupKey = withUsb(identifier.getUsb(), rix, p + 1);
    if (model.getValueStore().knowsGroupWithoutIndexValue(group, groupKey)) return false;
    if (model.isRestrictedToRelevant()) {
      const RtInternalIdentifier groupOccurrence(
          group, std::vector<int>(rix.begin(), rix.begin() + static_cast<std::ptrdiff_t>(p + 1)), identifier.getUsb());
      // The marker stands in the place of the group's index, so a relevant entry that has 0 there
      // still matches.
      if (!inSetsByName(groupOccurrence, model.relevantIds())) return false;
    }
  }
  return occurrenceAllowed(resolved, model, strict);
}

}  // namespace pellorrules_49_0
