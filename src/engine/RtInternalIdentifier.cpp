/*
 * Implements the identifier key with its hash, equality and order, the pattern filling, the
 * derivation of an enclosing group and helpers on index lists. Equality, order and hash have to
 * agree on which parts count, because hashed and ordered containers rely on that; the second text
 * is left out of all three. An identifier can own a semantic index whose reference is again an
 * identifier, so copying, comparing and hashing can recurse through both types. ContainerTest
 * derives the group's path and index count once, and the free functions for enclosing groups
 * delegate to it, so the rule for what encloses what stays in one place.
 */
#include "engine/RtInternalIdentifier.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <boost/lexical_cast.hpp>

#include "util/Conversion.h"

namespace pellorrules_49_0 {

uint32_t fnv1a(const void* data, std::size_t length) {
  constexpr uint32_t prime = 0x01000193u;
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint32_t h = 0x811c9dc5u;
  // Declared outside the loops because the second one finishes the bytes the first leaves over:
  // for length 10, two rounds take 8 bytes and the tail loop takes 2.
  std::size_t i = 0;
  // Four bytes a round: the same steps, with a quarter of the loop's own work.
  for (; i + 4 <= length; i += 4) {
    h = (h ^ bytes[i]) * prime;
    h = (h ^ bytes[i + 1]) * prime;
    h = (h ^ bytes[i + 2]) * prime;
    h = (h ^ bytes[i + 3]) * prime;
  }
  for (; i < length; ++i) h = (h ^ bytes[i]) * prime;
  return h;
}

uint32_t fnv1a(const std::string& text) { return fnv1a(text.data(), text.size()); }

uint32_t fnv1aOfInt(uint32_t value) {
  // Shifting the bytes out, instead of reading the value's memory, gives the same hash whatever
  // the byte order of the machine.
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value & 0xffu), static_cast<unsigned char>((value >> 8) & 0xffu),
      static_cast<unsigned char>((value >> 16) & 0xffu), static_cast<unsigned char>((value >> 24) & 0xffu)};
  return fnv1a(bytes, 4);
}

// The seed of each step enters the next, so the order of the indexes counts. An empty vector gives
// 0.
uint32_t indexVectorHash(const std::vector<int>& indices) {
  uint32_t seed = 0;
  for (int i : indices) hashCombine(seed, static_cast<uint32_t>(i));
  return seed;
}

// --- OwnedText, SemanticIndexSpec -------------------------------------------------------------

const std::string& OwnedText::empty() {
  // One shared string that lives on after the call, so get() can return a reference even when no
  // text is held.
  static const std::string none;
  return none;
}

SemanticIndexSpec::SemanticIndexSpec(const RtInternalIdentifier& reference)
    : reference_(copyOf(reference)), kind_(ByIdentifier) {}

// Copying and deleting the reference are done here because RtInternalIdentifier is still an
// incomplete type where the header defines the inline copy constructor and destructor. The copy is
// deep, so each spec owns its own reference.
RtInternalIdentifier* SemanticIndexSpec::copyOf(const RtInternalIdentifier& reference) {
  return new RtInternalIdentifier(reference);
}

void SemanticIndexSpec::release(RtInternalIdentifier* reference) { delete reference; }

bool SemanticIndexSpec::operator==(const SemanticIndexSpec& other) const {
  if (kind_ != other.kind_) return false;
  // References are compared by value, not by address; a reference on one side only makes the specs
  // unequal.
  if (reference_ && other.reference_) {
    if (!(*reference_ == *other.reference_)) return false;
  } else if (reference_ || other.reference_) {
    return false;
  }
  return getName() == other.getName();
}

bool SemanticIndexSpec::operator<(const SemanticIndexSpec& other) const {
  if (kind_ != other.kind_) return kind_ < other.kind_;
  if (reference_ && other.reference_) {
    // Both directions are tested, so that references equal in order fall through to the name.
    if (*reference_ < *other.reference_) return true;
    if (*other.reference_ < *reference_) return false;
  } else if (reference_ != nullptr || other.reference_ != nullptr) {
    return reference_ == nullptr;  // the absent reference first
  }
  return getName() < other.getName();
}

// The kind is not mixed in. That can cost a collision but not correctness, since equal specs still
// get equal hashes. A spec of kind 0 gives 0.
uint32_t SemanticIndexSpecHash::operator()(const SemanticIndexSpec& spec) const {
  uint32_t seed = 0;
  if (spec.isByName()) {
    hashCombine(seed, fnv1a(spec.getName()));
  } else if (spec.isByIdentifier() && spec.getReference()) {
    hashCombine(seed, fnv1aOfInt(RtInternalIdentifierHash::hash32(*spec.getReference())));
  }
  return seed;
}

// --- RtInternalIdentifier --------------------------------------------------------------------

RtInternalIdentifier::RtInternalIdentifier() : usb_(-2) {}

RtInternalIdentifier::RtInternalIdentifier(std::string name, std::vector<int> indices, int usb)
    : usb_(usb), indices_(std::move(indices)), name_(std::move(name)) {}

RtInternalIdentifier::RtInternalIdentifier(std::string name, std::vector<int> indices, int usb, SemanticIndexSpec spec,
                                           std::string secondText)
    : usb_(usb),
      indices_(std::move(indices)),
      name_(std::move(name)),
      spec_(std::move(spec)),
      secondText_(std::move(secondText)) {}

// The first entry becomes the usb and the rest the indexes: {3,1,2} gives usb 3 and {1,2}.
// getAllIndices builds the same list back.
RtInternalIdentifier::RtInternalIdentifier(std::string name, const std::vector<int>& allIndices, SemanticIndexSpec spec,
                                           std::string secondText)
    : usb_(allIndices.empty() ? -2 : allIndices.front()),
      indices_(allIndices.empty() ? std::vector<int>() : std::vector<int>(allIndices.begin() + 1, allIndices.end())),
      name_(std::move(name)),
      spec_(std::move(spec)),
      secondText_(std::move(secondText)) {}

std::vector<int> RtInternalIdentifier::getAllIndices() const {
  std::vector<int> all;
  all.reserve(indices_.size() + 1);
  all.push_back(usb_);
  all.insert(all.end(), indices_.begin(), indices_.end());
  return all;
}

RtInternalIdentifier* RtInternalIdentifier::clone() const { return new RtInternalIdentifier(*this); }

RtInternalIdentifier RtInternalIdentifier::mitIndex(std::size_t position, int value) const {
  std::vector<int> indices = indices_;
  // at() throws std::out_of_range for a position the identifier does not have, so no index is ever
  // added here.
  indices.at(position) = value;
  return RtInternalIdentifier(name_, std::move(indices), usb_, SemanticIndexSpec(), secondText_.get());
}

// Names are not compared, so the caller has to pair identifiers of the same field. Example:
// pattern usb 0 with {1,0} and concrete usb 3 with {1,5} give usb 3 with {1,5}; concrete {2,5}
// would give nothing, because 2 contradicts the fixed 1.
OptionalRtInternalIdentifier RtInternalIdentifier::fuelleAus(const RtInternalIdentifier& pattern,
                                                             const RtInternalIdentifier& concrete) {
  // Surplus indexes of the concrete identifier are ignored, but too few would make the loop below
  // read past its end.
  if (concrete.indices_.size() < pattern.indices_.size()) return std::nullopt;
  bool taken = false;
  int usb = pattern.usb_;
  // A 0 on the concrete side contradicts nothing and fills nothing, so the pattern's own value
  // stays.
  if (concrete.usb_ != pattern.usb_ && concrete.usb_ != 0) {
    if (pattern.usb_ != 0) return std::nullopt;
    usb = concrete.usb_;
    taken = true;
  }
  std::vector<int> indices = pattern.indices_;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int c = concrete.indices_[i];
    if (c != indices[i] && c != 0) {
      if (indices[i] != 0) return std::nullopt;
      indices[i] = c;
      taken = true;
    }
  }
  // With nothing filled in, the copy of the pattern also keeps a hash worked out earlier.
  if (!taken) return pattern;
  return RtInternalIdentifier(pattern.name_, std::move(indices), usb, pattern.spec_, pattern.secondText_.get());
}

bool RtInternalIdentifier::operator==(const RtInternalIdentifier& other) const {
  return name_ == other.name_ && indices_.size() == other.indices_.size() && usb_ == other.usb_ &&
         indices_ == other.indices_ &&
         // Without a semantic index on either side the specs are equal (no reference, no name).
         ((spec_.isNone() && other.spec_.isNone()) || spec_ == other.spec_);
}

void RtInternalIdentifier::precomputeHash() {
  // Cleared first, because hash32 would otherwise hand back the stored value instead of computing
  // it.
  hashKnown_ = false;
  hash_ = RtInternalIdentifierHash::hash32(*this);
  hashKnown_ = true;
}

uint32_t RtInternalIdentifierHash::hash32(const RtInternalIdentifier& id) {
  if (id.hasPrecomputedHash()) return id.precomputedHash();
  uint32_t seed = 0;
  hashCombine(seed, fnv1a(id.getName()));
  hashCombine(seed, indexVectorHash(id.getIndices()));
  hashCombine(seed, fnv1aOfInt(static_cast<uint32_t>(id.getUsb())));
  // Without a semantic index, the hash of that part is the hash of 0: FNV-1a of four zero bytes
  // multiplies the offset basis by the prime four times.
  constexpr uint32_t ohneSpec = 0x811c9dc5u * 0x01000193u * 0x01000193u * 0x01000193u * 0x01000193u;
  const SemanticIndexSpec& spec = id.getSemanticIndexSpec();
  // Both branches have to agree for kind 0: the constant equals fnv1aOfInt(0), and
  // SemanticIndexSpecHash gives 0 for such a spec.
  hashCombine(seed, spec.isNone() ? ohneSpec : fnv1aOfInt(SemanticIndexSpecHash()(spec)));
  return seed;
}

bool isContainerIdentifier(const RtInternalIdentifier& group, const RtInternalIdentifier& id, const std::string& path) {
  return ContainerTest(id, path).isContainer(group);
}

ContainerTest::ContainerTest(const RtInternalIdentifier& id, const std::string& path)
    : id_(id), keep_(containerIndexCount(id.getIndices().size())) {
  const std::size_t slash = path.rfind('/');
  // Path "/A/B" gives the group path "/A". For "/A" or "A" it stays empty, which stands for no
  // enclosing group.
  if (slash != std::string::npos && slash != 0) groupPath_ = std::string_view(path).substr(0, slash);
}

bool ContainerTest::isContainer(const RtInternalIdentifier& group) const {
  // Without this test, a group with an empty name could pass for the container of a top-level
  // path.
  if (groupPath_.empty()) return false;
  if (group.getUsb() != id_.getUsb() || !group.getSemanticIndexSpec().isNone()) return false;
  const auto& ix = id_.getIndices();
  const auto& groupIx = group.getIndices();
  if (groupIx.size() != keep_ || !std::equal(ix.begin(), ix.begin() + keep_, groupIx.begin())) return false;
  return std::string_view(group.getName()) == groupPath_;
}

// Any change to the order in RtInternalIdentifier::compare has to be repeated here, or searches in
// a sorted sequence of groups go wrong.
int ContainerTest::compare(const RtInternalIdentifier& other) const {
  // The steps of operator<: name length, number of indexes, usb, indexes, name bytes, semantic index.
  const std::string& name = other.getName();
  if (groupPath_.size() != name.size()) return groupPath_.size() < name.size() ? -1 : 1;
  const auto& ix = id_.getIndices();
  const auto& otherIx = other.getIndices();
  if (keep_ != otherIx.size()) return keep_ < otherIx.size() ? -1 : 1;
  if (id_.getUsb() != other.getUsb()) return id_.getUsb() < other.getUsb() ? -1 : 1;
  // keep_ is never larger than the number of indexes of id_, so ix[i] stays in range.
  for (std::size_t i = 0; i < keep_; ++i)
    if (ix[i] != otherIx[i]) return ix[i] < otherIx[i] ? -1 : 1;
  const int c = groupPath_.compare(name);
  if (c != 0) return c < 0 ? -1 : 1;
  // The group has no semantic index, which comes before any other.
  return other.getSemanticIndexSpec().isNone() ? 0 : -1;
}

RtInternalIdentifier ContainerTest::container() const {
  const auto& ix = id_.getIndices();
  return RtInternalIdentifier(std::string(groupPath_),
                              std::vector<int>(ix.begin(), ix.begin() + static_cast<std::ptrdiff_t>(keep_)),
                              id_.getUsb());
}

// --- index-list operations -------------------------------------------------------------------

void sliceIndices(const std::vector<int>& source, int from, int to, std::vector<int>& out) {
  // Widened to a signed type so that the comparisons with the int parameters do not turn negative
  // values into huge unsigned ones.
  const long long size = static_cast<long long>(source.size());
  if (from < 0 || from > size || to < from) {
    throw std::invalid_argument("Value for params i_from (" + intToText(from) + "), i_to (" + intToText(to) +
                                ") and the size of input vector i_source (" + std::to_string(size) +
                                ") are incompatible.");
  }
  // The output is cleared before the source is read, so the two must be different vectors.
  out.clear();
  // A start exactly at the end gives an empty result without padding, even when to lies further
  // on.
  if (from == size || from == to) return;
  const long long end = std::min<long long>(size, to);
  out.assign(source.begin() + from, source.begin() + end);
  // Source {5,6} with from 1 and to 4 copies {6} and is padded to {6,0,0}.
  out.resize(static_cast<std::size_t>(to - from), 0);
}

// Never throws: the exclusive bound is cut to the vector's size, and an empty range gives an empty
// result. {1,2,3} with position 1 and bound 9 gives {2,3}.
std::vector<int> subIndices(const std::vector<int>& v, std::size_t position, std::size_t bound) {
  const std::size_t end = std::min(bound, v.size());
  if (position >= end) return {};
  return std::vector<int>(v.begin() + static_cast<std::ptrdiff_t>(position),
                          v.begin() + static_cast<std::ptrdiff_t>(end));
}

std::vector<int> parseIndexList(const std::string& text) {
  std::vector<int> result;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // An empty piece, as in "1,,2" or an empty text, and a piece with spaces make lexical_cast
    // throw bad_lexical_cast.
    result.push_back(
        boost::lexical_cast<int>(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return result;
}

void appendUsbAndIndices(const RtInternalIdentifier& id, std::vector<int>& out) {
  out.push_back(id.getUsb());
  out.insert(out.end(), id.getIndices().begin(), id.getIndices().end());
}

// Appends without clearing out: usb 2 with {4,7} adds 2 and 4. Without any index only the usb is
// added.
void usbAndLeadingIndices(const RtInternalIdentifier& id, std::vector<int>& out) {
  out.push_back(id.getUsb());
  const auto& ix = id.getIndices();
  if (!ix.empty()) out.insert(out.end(), ix.begin(), ix.end() - 1);
}

int lastIndex(const RtInternalIdentifier& id) {
  if (id.getIndices().empty()) throw std::out_of_range("identifier '" + id.getName() + "' has no index");
  return id.getIndices().back();
}

bool hasAbsoluteName(const RtInternalIdentifier& id) { return !id.getName().empty() && id.getName().front() == '/'; }

bool tailEquals(const std::vector<int>& a, const std::vector<int>& b, std::size_t position) {
  // A position at or past the end counts as unequal, so two empty vectors do not match either.
  if (a.size() != b.size() || position >= a.size()) return false;
  for (std::size_t i = position; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

std::string intToText(int value) { return vemo::util::toString(value); }

// With duplicates the first position wins; -1 means the text does not occur.
int indexOfString(const std::vector<std::string>& texts, const std::string& text) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == text) return static_cast<int>(i);
  return -1;
}

// "/A" and "A" both give an empty result, "/A/B" gives "/A".
std::string parentPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash);
}

// The outer max keeps a single index instead of dropping it: 0, 1, 2 and 3 indexes give 0, 1, 1
// and 2.
std::size_t containerIndexCount(std::size_t n) { return std::min(n, std::max<std::size_t>(n > 0 ? n - 1 : 0, 1)); }

OptionalRtInternalIdentifier makeContainerIdentifier(const RtInternalIdentifier& id, const std::string& path) {
  const ContainerTest test(id, path);
  if (!test.hasContainer()) return std::nullopt;
  return test.container();
}

}  // namespace pellorrules_49_0
