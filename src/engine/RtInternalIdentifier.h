#pragma once
// The runtime's own key of a field occurrence: field name, usb number, occurrence indexes and
// the qualification of an "any index" place (SemanticIndexSpec).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellorrules_49_0 {

// 32-bit FNV-1a (offset basis 0x811c9dc5, prime 0x01000193).
uint32_t fnv1a(const void* data, std::size_t length);
uint32_t fnv1a(const std::string& text);
// FNV-1a over the four bytes of a 32-bit value, least significant byte first.
uint32_t fnv1aOfInt(uint32_t value);
// The hash combiner: seed ^= h + 0x9e3779b9 + (seed << 6) + (seed >> 2), on 32-bit unsigned.
inline void hashCombine(uint32_t& seed, uint32_t h) { seed ^= h + 0x9e3779b9u + (seed << 6) + (seed >> 2); }
// Hash of an index vector: the entries combined in order, starting from 0.
uint32_t indexVectorHash(const std::vector<int>& indices);

struct IndexVectorHash {
  std::size_t operator()(const std::vector<int>& v) const { return indexVectorHash(v); }
};

class RtInternalIdentifier;

// A text owned through a pointer: most identifiers carry none, and then it costs one pointer and
// no allocation. An absent text reads as "".
class OwnedText {
 public:
  OwnedText() = default;
  explicit OwnedText(std::string text) : text_(text.empty() ? nullptr : new std::string(std::move(text))) {}
  OwnedText(const OwnedText& other) : text_(other.text_ != nullptr ? new std::string(*other.text_) : nullptr) {}
  OwnedText(OwnedText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  OwnedText& operator=(const OwnedText& other) {
    if (this != &other) OwnedText(other).swap(*this);
    return *this;
  }
  OwnedText& operator=(OwnedText&& other) noexcept {
    OwnedText(std::move(other)).swap(*this);
    return *this;
  }
  ~OwnedText() { delete text_; }

  void swap(OwnedText& other) noexcept { std::swap(text_, other.text_); }
  const std::string& get() const { return text_ != nullptr ? *text_ : empty(); }

 private:
  static const std::string& empty();

  std::string* text_ = nullptr;
};

// How an "any index" (-4) place of an identifier is meant: not at all (kind 0), by the value of
// another occurrence (kind 1, owned reference identifier) or by a fixed name (kind 2).
class SemanticIndexSpec {
 public:
  static constexpr int None = 0;
  static constexpr int ByIdentifier = 1;
  static constexpr int ByName = 2;

  SemanticIndexSpec() = default;
  explicit SemanticIndexSpec(const RtInternalIdentifier& reference);
  explicit SemanticIndexSpec(std::string name) : name_(std::move(name)), kind_(ByName) {}
  SemanticIndexSpec(const SemanticIndexSpec& other)
      : reference_(other.reference_ != nullptr ? copyOf(*other.reference_) : nullptr),
        name_(other.name_),
        kind_(other.kind_) {}
  SemanticIndexSpec(SemanticIndexSpec&& other) noexcept
      : reference_(std::exchange(other.reference_, nullptr)),
        name_(std::move(other.name_)),
        kind_(std::exchange(other.kind_, None)) {}
  SemanticIndexSpec& operator=(SemanticIndexSpec other) noexcept {
    swap(other);
    return *this;
  }
  ~SemanticIndexSpec() {
    if (reference_ != nullptr) release(reference_);
  }

  void swap(SemanticIndexSpec& other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(reference_, other.reference_);
    name_.swap(other.name_);
  }

  int getKind() const { return kind_; }
  bool isNone() const { return kind_ == None; }
  bool isByIdentifier() const { return kind_ == ByIdentifier; }
  bool isByName() const { return kind_ == ByName; }
  // Null unless this semantic index is of kind 1.
  const RtInternalIdentifier* getReference() const { return reference_; }
  const std::string& getName() const { return name_.get(); }

  bool operator==(const SemanticIndexSpec& other) const;
  bool operator!=(const SemanticIndexSpec& other) const { return !(*this == other); }
  bool operator<(const SemanticIndexSpec& other) const;

 private:
  static RtInternalIdentifier* copyOf(const RtInternalIdentifier& reference);
  static void release(RtInternalIdentifier* reference);

  RtInternalIdentifier* reference_ = nullptr;
  OwnedText name_;
  int kind_ = None;
};

struct SemanticIndexSpecHash {
  uint32_t operator()(const SemanticIndexSpec& spec) const;
};

class RtInternalIdentifier;
using OptionalRtInternalIdentifier = std::optional<RtInternalIdentifier>;

class RtInternalIdentifier {
 public:
  // An empty identifier: no name, no indexes, usb -2.
  RtInternalIdentifier();
  RtInternalIdentifier(std::string name, std::vector<int> indices, int usb);
  RtInternalIdentifier(std::string name, std::vector<int> indices, int usb, SemanticIndexSpec spec,
                       std::string secondText);
  // allIndices: the usb followed by the occurrence indexes (must not be empty).
  RtInternalIdentifier(std::string name, const std::vector<int>& allIndices, SemanticIndexSpec spec,
                       std::string secondText);
  RtInternalIdentifier(const RtInternalIdentifier&) = default;
  // A moved-from identifier forgets its hash.
  RtInternalIdentifier(RtInternalIdentifier&& other) noexcept
      : usb_(other.usb_),
        hash_(other.hash_),
        indices_(std::move(other.indices_)),
        name_(std::move(other.name_)),
        spec_(std::move(other.spec_)),
        secondText_(std::move(other.secondText_)),
        hashKnown_(std::exchange(other.hashKnown_, false)) {}
  RtInternalIdentifier& operator=(const RtInternalIdentifier&) = default;
  RtInternalIdentifier& operator=(RtInternalIdentifier&& other) noexcept {
    usb_ = other.usb_;
    hash_ = other.hash_;
    indices_ = std::move(other.indices_);
    name_ = std::move(other.name_);
    spec_ = std::move(other.spec_);
    secondText_ = std::move(other.secondText_);
    hashKnown_ = std::exchange(other.hashKnown_, false);
    return *this;
  }
  ~RtInternalIdentifier() = default;

  const std::string& getName() const { return name_; }
  const std::vector<int>& getIndices() const { return indices_; }
  int getUsb() const { return usb_; }
  const SemanticIndexSpec& getSemanticIndexSpec() const { return spec_; }
  const std::string& getSecondText() const { return secondText_.get(); }

  void setUsb(int usb) {
    usb_ = usb;
    hashKnown_ = false;
  }
  void setIndices(std::vector<int> indices) {
    indices_ = std::move(indices);
    hashKnown_ = false;
  }

  // Works out the hash (RtInternalIdentifierHash) once and keeps it, for an identifier that is
  // looked up again and again; the setters forget it. Not for an identifier other threads read
  // at the same time.
  void precomputeHash();
  bool hasPrecomputedHash() const { return hashKnown_; }
  uint32_t precomputedHash() const { return hash_; }

  // The usb followed by the indexes.
  std::vector<int> getAllIndices() const;

  RtInternalIdentifier* clone() const;
  // A copy with index `position` replaced by `value` and an empty spec.
  RtInternalIdentifier mitIndex(std::size_t position, int value) const;

  // Fills the 0 places (wildcards) of `pattern` from `concrete`; empty when they do not fit.
  static OptionalRtInternalIdentifier fuelleAus(const RtInternalIdentifier& pattern,
                                                const RtInternalIdentifier& concrete);

  // The second text takes part in neither equality, order nor hash.
  bool operator==(const RtInternalIdentifier& other) const;
  bool operator!=(const RtInternalIdentifier& other) const { return !(*this == other); }
  // Name length, number of indexes, usb, indexes, name bytes, spec (not alphabetical).
  bool operator<(const RtInternalIdentifier& other) const { return compare(other) < 0; }
  // The same order in one pass: negative when this comes first, 0 for equal, positive after.
  int compare(const RtInternalIdentifier& other) const;

 private:
  int usb_;
  uint32_t hash_ = 0;
  std::vector<int> indices_;
  std::string name_;
  SemanticIndexSpec spec_;
  // Most identifiers have no second text: it is held through a pointer.
  OwnedText secondText_;
  bool hashKnown_ = false;
};

// Inline: sorts and ordered containers compare identifiers all the time.
inline int RtInternalIdentifier::compare(const RtInternalIdentifier& other) const {
  if (name_.size() != other.name_.size()) return name_.size() < other.name_.size() ? -1 : 1;
  if (indices_.size() != other.indices_.size()) return indices_.size() < other.indices_.size() ? -1 : 1;
  if (usb_ != other.usb_) return usb_ < other.usb_ ? -1 : 1;
  for (std::size_t i = 0; i < indices_.size(); ++i) {
    if (indices_[i] != other.indices_[i]) return indices_[i] < other.indices_[i] ? -1 : 1;
  }
  const int c = name_.compare(other.name_);  // same length here, so a plain byte comparison
  if (c != 0) return c < 0 ? -1 : 1;
  // Two identifiers without a semantic index are equal here (no reference, no name).
  if (spec_.isNone() && other.spec_.isNone()) return 0;
  if (spec_ < other.spec_) return -1;
  return other.spec_ < spec_ ? 1 : 0;
}

struct RtInternalIdentifierHash {
  std::size_t operator()(const RtInternalIdentifier& id) const { return hash32(id); }
  static uint32_t hash32(const RtInternalIdentifier& id);
};

// Order of group paths in the grouping map of a partial check: longer paths first, paths of
// equal length in byte order, so every subgroup comes before the group that encloses it.
struct LongerPathFirst {
  bool operator()(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return a.size() > b.size();
    return a < b;
  }
};

// --- small index-list operations -------------------------------------------------------------

// out = source[from, min(size, to)) resized to to - from (added places 0); see the .cpp.
void sliceIndices(const std::vector<int>& source, int from, int to, std::vector<int>& out);
std::vector<int> subIndices(const std::vector<int>& v, std::size_t position, std::size_t bound);
std::vector<int> parseIndexList(const std::string& text);
void appendUsbAndIndices(const RtInternalIdentifier& id, std::vector<int>& out);
void usbAndLeadingIndices(const RtInternalIdentifier& id, std::vector<int>& out);
int lastIndex(const RtInternalIdentifier& id);
bool hasAbsoluteName(const RtInternalIdentifier& id);
bool tailEquals(const std::vector<int>& a, const std::vector<int>& b, std::size_t position);
std::string intToText(int value);
int indexOfString(const std::vector<std::string>& texts, const std::string& text);

// The path of the enclosing element: everything before the last "/" ("" when there is none).
std::string parentPath(const std::string& path);
// The occurrence of the group that directly encloses `id` (a field or group at `path`).
OptionalRtInternalIdentifier makeContainerIdentifier(const RtInternalIdentifier& id, const std::string& path);
// How many of n indexes the enclosing group keeps (n - 1, but at least 1 and at most n).
std::size_t containerIndexCount(std::size_t n);
// Whether `group` equals what makeContainerIdentifier(id, path) makes, without making it.
bool isContainerIdentifier(const RtInternalIdentifier& group, const RtInternalIdentifier& id, const std::string& path);

// The same test against many groups: the enclosing group's path and index count are worked out
// once. `id` and `path` must outlive it.
class ContainerTest {
 public:
  ContainerTest(const RtInternalIdentifier& id, const std::string& path);
  // Whether the path has an enclosing group (makeContainerIdentifier gives one).
  bool hasContainer() const { return !groupPath_.empty(); }
  bool isContainer(const RtInternalIdentifier& group) const;
  // The enclosing group against `other` in the order of RtInternalIdentifier::operator<
  // (negative: the group comes first, 0: equal, positive: after), without making the group.
  // Only when hasContainer.
  int compare(const RtInternalIdentifier& other) const;
  // The enclosing group as makeContainerIdentifier makes it. Only when hasContainer.
  RtInternalIdentifier container() const;

 private:
  const RtInternalIdentifier& id_;
  std::string_view groupPath_;  // empty when the path has no enclosing group
  std::size_t keep_;
};

}  // namespace pellorrules_49_0
