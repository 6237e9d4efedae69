#pragma once
// The values of one block held packed: all names and texts in one string, all indices in one
// list, and one small entry per value that says where its parts lie. A block read from a transfer
// keeps its values so from the read to the check, in a few allocations instead of a map node, a
// name and an index list per value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/JVDIdentifier.h"

namespace vemo::jvd2 {

class JVDGepackteWerte {
 public:
  // Appends a value in the order read; nothing is sorted or checked yet.
  void add(const std::string& name, const std::vector<int>& indices, int usb, const std::string& wert);
  void clear();
  bool empty() const { return eintraege_.empty(); }
  std::size_t size() const { return eintraege_.size(); }

  // The values in identifier order (name, usb, indices, as JVDIdentifier orders them), of equal
  // identifiers the one added last, in room of exactly their size. An empty index list throws
  // std::invalid_argument, as making its JVDIdentifier does.
  JVDGepackteWerte geordnet() const;
  // In a store made by geordnet(): the position of the value of the identifier, size() for none.
  std::size_t find(const JVDIdentifierTeile& id) const;
  // The same values as a map.
  JVDWerteMap alsKarte() const;

  std::string_view name(std::size_t i) const { return {texte_.data() + eintraege_[i].text, eintraege_[i].name}; }
  std::string_view wert(std::size_t i) const {
    return {texte_.data() + eintraege_[i].text + eintraege_[i].name, eintraege_[i].wert};
  }
  const int* indices(std::size_t i) const { return indices_.data() + eintraege_[i].index; }
  std::size_t indexAnzahl(std::size_t i) const { return eintraege_[i].indices; }
  int usb(std::size_t i) const { return eintraege_[i].usb; }

 private:
  // Offsets and lengths within the document, which is below 4 GiB.
  struct Eintrag {
    std::uint32_t text;     // where the name starts in texte_; the value follows it
    std::uint32_t name;     // name length
    std::uint32_t wert;     // value length
    std::uint32_t index;    // where the indices start in indices_
    std::uint32_t indices;  // index count
    int usb;
  };
  // Below 0, 0 or above 0, as JVDIdentifier::compare.
  int compare(const Eintrag& a, const Eintrag& b) const;
  int compare(const Eintrag& a, const JVDIdentifierTeile& b) const;

  std::vector<Eintrag> eintraege_;
  std::string texte_;
  std::vector<int> indices_;
};

}  // namespace vemo::jvd2
