/*
 * Holds a field occurrence as name, usb and index list, and compares it in two ways. Equality and
 * ordering take each number literally, so 0 is an ordinary value there. The two match methods read
 * the object as a pattern instead, in which 0 leaves a place open; the second also consults the
 * metadata for the index maxima of the field.
 */
#include "engine/RtExternalIdentifier.h"

#include <utility>

#include "engine/iface/IMetaDataValidierung.h"

namespace pellorrules_49_0 {

RtExternalIdentifier::RtExternalIdentifier(const IIdentifier& other)
    : usb_(other.getUsb()), indices_(other.getIndices()), name_(other.getName()) {}

RtExternalIdentifier::RtExternalIdentifier(const RtExternalIdentifier& other)
    : IIdentifier(), usb_(other.usb_), indices_(other.indices_), name_(other.name_) {}

RtExternalIdentifier::RtExternalIdentifier(std::string name, std::vector<int> indices, int usb)
    : usb_(usb), indices_(std::move(indices)), name_(std::move(name)) {}

RtExternalIdentifier::RtExternalIdentifier(std::string name, int firstIndex, int secondIndex, int usb)
    : usb_(usb), indices_{firstIndex, secondIndex}, name_(std::move(name)) {}

RtExternalIdentifier& RtExternalIdentifier::operator=(const RtExternalIdentifier& other) {
  usb_ = other.usb_;
  indices_ = other.indices_;
  name_ = other.name_;
  return *this;
}

RtExternalIdentifier::~RtExternalIdentifier() = default;

// The caller owns the returned object and has to delete it.
IIdentifier* RtExternalIdentifier::clone() const { return new RtExternalIdentifier(*this); }

bool RtExternalIdentifier::operator==(const RtExternalIdentifier& other) const {
  return name_ == other.name_ && indices_.size() == other.indices_.size() && usb_ == other.usb_ &&
         indices_ == other.indices_;
}

bool RtExternalIdentifier::operator<(const RtExternalIdentifier& other) const {
  const int c = name_.compare(other.name_);
  if (c != 0) return c < 0;
  if (usb_ != other.usb_) return usb_ < other.usb_;
  return indices_ < other.indices_;  // lexicographic, a proper prefix first
}

// Matching has a direction: a 0 in the argument is no wildcard. Pattern usb 0 with indexes {0,2}
// accepts usb 3 with {5,2} but not {5,1}. Index lists of different length never match.
bool RtExternalIdentifier::passt(const IIdentifier& id) const {
  if (usb_ != 0 && usb_ != id.getUsb()) return false;
  if (name_ != id.getName()) return false;
  const auto& other = id.getIndices();
  if (other.size() != indices_.size()) return false;
  for (std::size_t i = 0; i < indices_.size(); ++i)
    if (indices_[i] != 0 && indices_[i] != other[i]) return false;
  return true;
}

bool RtExternalIdentifier::passtMitMeta(const IIdentifier& id, const IMetaDataValidierung& metadata) const {
  if (name_ != id.getName()) return false;
  const auto& other = id.getIndices();
  if (other.size() != indices_.size()) return false;
  if (usb_ != 0 && usb_ != id.getUsb()) return false;
  const std::vector<long>& maxima = metadata.getMaxIndicesFeld(name_);
  for (std::size_t i = 0; i < indices_.size(); ++i) {
    if (indices_[i] == 0 || indices_[i] == other[i]) continue;
    // A level for which the metadata lists no maximum does not count as single.
    const bool singleLevel = i < maxima.size() && maxima[i] == 1;
    // With maximum 1, pattern {1} accepts occurrence {0}; with maximum 5 it is rejected.
    if (indices_[i] == 1 && other[i] == 0 && singleLevel) continue;
    return false;
  }
  return true;
}

}  // namespace pellorrules_49_0
