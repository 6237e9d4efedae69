/*
 * Keeps values under identifiers copied into a host type of their own, looks them up, walks over
 * them and formats identifiers as display paths.
 */
#include "HostDaten.h"

#include <stdexcept>
#include <utility>

namespace tesk::host {

HostIdentifier::HostIdentifier(std::string name, std::vector<int> indices, int usb)
    : name_(std::move(name)), indices_(std::move(indices)), usb_(usb) {}

HostIdentifier HostIdentifier::von(const pellorrules_49_0::IIdentifier& id) {
  return HostIdentifier(id.getName(), id.getIndices(), id.getUsb());
}

// Pairs each level of the name with the index at the same position. Name "/a/b", indices 1, 2, 3
// and usb 5 give "/[5]/a[1]/b[2][3]"; with usb -2 the leading "/[5]" is absent.
std::string anzeigePfad(const pellorrules_49_0::IIdentifier& id) {
  std::vector<std::string> ebenen;
  const std::string& name = id.getName();
  std::string::size_type start = 0;
  while (start <= name.size()) {
    auto pos = name.find('/', start);
    if (pos == std::string::npos) pos = name.size();
    // A leading "/" (and any doubled one) gives no level of its own.
    if (pos > start) ebenen.push_back(name.substr(start, pos - start));
    start = pos + 1;
  }
  const std::vector<int>& indices = id.getIndices();
  std::string pfad;
  if (id.getUsb() != -2) pfad += "/[" + std::to_string(id.getUsb()) + "]";
  for (std::size_t i = 0; i < ebenen.size(); ++i) {
    pfad += "/" + ebenen[i] + "[";
    // A level without an index keeps empty brackets, as in "/a[]".
    if (i < indices.size()) pfad += std::to_string(indices[i]);
    pfad += "]";
  }
  // Surplus indices follow the last level, so none is lost from the display.
  for (std::size_t i = ebenen.size(); i < indices.size(); ++i) pfad += "[" + std::to_string(indices[i]) + "]";
  return pfad;
}

// An absent identifier gives an empty string, which callers cannot tell from a stored empty value.
std::string HostDaten::getWert(const pellorrules_49_0::IIdentifier& id) {
  const auto it = werte_.find(HostIdentifier::von(id));
  return it == werte_.end() ? std::string() : it->second;
}

// Each call allocates a new iterator and keeps no pointer to it, so deleting it falls to the
// caller.
pellorrules_49_0::IDatenIterator* HostDaten::iterator() { return new HostDatenIterator(werte_); }

void HostDaten::addWert(const pellorrules_49_0::IIdentifier& id, std::string value) {
  werte_.emplace(HostIdentifier::von(id), std::move(value));
}

void HostDatenIterator::next() {
  // Stepping at the end has no effect, whereas both getters throw there.
  if (pos_ != end_) ++pos_;
}

const pellorrules_49_0::IIdentifier& HostDatenIterator::getIdentifier() {
  if (pos_ == end_) throw std::out_of_range("HostDatenIterator: kein aktueller Wert");
  return pos_->first;
}

std::string HostDatenIterator::getWert() {
  if (pos_ == end_) throw std::out_of_range("HostDatenIterator: kein aktueller Wert");
  return pos_->second;
}

}  // namespace tesk::host
