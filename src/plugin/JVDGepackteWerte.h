#pragma once
// The values of one block held packed: all texts in one string, all indices in one list, the
// names once for all blocks of a transfer, and one small entry per value that says where its parts
// lie. A block read from a transfer keeps its values so from the read to the check, in a few
// allocations instead of a map node, a name and an index list per value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plugin/JVDIdentifier.h"

namespace vemo::jvd2 {

// The names of the values of the blocks of one transfer, each kept once under a number. Names
// are added only while the transfer is read, by the one thread that reads it; the blocks that
// share them afterwards only read them.
class JVDNamen {
 public:
  std::uint32_t nummer(const std::string& name) {
    if (zuletzt_ != kKeine) {
      const std::uint32_t erwartet = danach_[zuletzt_];
      if (erwartet != kKeine && *namen_[erwartet] == name) return zuletzt_ = erwartet;
    }
    return nachgeschlagen(name);
  }
  const std::string& name(std::uint32_t nummer) const { return *namen_[nummer]; }

 private:
  // The number of a name other than the one expected, looked up or newly given.
  std::uint32_t nachgeschlagen(const std::string& name);
  static constexpr std::uint32_t kKeine = 0xFFFFFFFFu;
  std::unordered_map<std::string, std::uint32_t> nummern_;
  std::vector<const std::string*> namen_;  // the keys of nummern_, which stay where they are
  // The blocks of a transfer mostly name their values in the same order: the number asked for
  // after each number the last time is compared first, before the name is looked up.
  std::vector<std::uint32_t> danach_;  // by number; kKeine: none yet
  std::uint32_t zuletzt_ = kKeine;     // the number given last
};

class JVDGepackteWerte {
 public:
  // With names of its own (made at the first value), or with the names shared by the blocks of
  // one transfer.
  JVDGepackteWerte() = default;
  explicit JVDGepackteWerte(std::shared_ptr<JVDNamen> namen) : namen_(std::move(namen)) {}

  // Appends a value in the order read; nothing is sorted or checked yet.
  void add(const std::string& name, const std::vector<int>& indices, int usb, const std::string& wert);
  void clear();
  bool empty() const { return eintraege_.empty(); }
  std::size_t size() const { return eintraege_.size(); }

  // The values in identifier order (name, usb, indices, as JVDIdentifier orders them), of equal
  // identifiers the one added last, in room of exactly their size. An empty index list throws
  // std::invalid_argument, as making its JVDIdentifier does.
  JVDGepackteWerte geordnet() const;
  // The same, for one who packs many blocks of one transfer: blocks mostly hold the same
  // identifiers in the same order, and for those the order found for the block before is taken
  // over after one comparison of the identifiers, without sorting them again.
  class Ordnung;
  JVDGepackteWerte geordnet(Ordnung& zuletzt) const;
  // In a store made by geordnet(): the position of the value of the identifier, size() for none.
  std::size_t find(const JVDIdentifierTeile& id) const;
  // The same values as a map.
  JVDWerteMap alsKarte() const;

  const std::string& name(std::size_t i) const { return namen_->name(eintraege_[i].name); }
  std::string_view wert(std::size_t i) const { return {texte_.data() + eintraege_[i].text, wertLaenge(i)}; }
  const int* indices(std::size_t i) const { return kennungen_.data() + eintraege_[i].kennung + 2; }
  std::size_t indexAnzahl(std::size_t i) const {
    return static_cast<std::size_t>(kennungen_[eintraege_[i].kennung]);
  }
  int usb(std::size_t i) const { return kennungen_[eintraege_[i].kennung + 1]; }
  // Where the record of the value's usb number and indices lies: values with the same place have
  // the same usb number and indices.
  std::uint32_t kennungStelle(std::size_t i) const { return eintraege_[i].kennung; }

 private:
  // Offsets within the document, which is below 4 GiB. The texts lie in the order of the entries,
  // so where the next entry's text starts, the entry's own ends. The usb number and the index list
  // of a value lie together in kennungen_ as one record: the number of indices, the usb number,
  // the indices. Values next to each other mostly have the same record (the fields of one group):
  // such a value points at the record of the one before it instead of holding one of its own.
  struct Eintrag {
    std::uint32_t name;     // the name's number in namen_
    std::uint32_t text;     // where the value starts in texte_
    std::uint32_t kennung;  // where its record starts in kennungen_
  };
  std::size_t wertLaenge(std::size_t i) const {
    return (i + 1 < eintraege_.size() ? eintraege_[i + 1].text : texte_.size()) - eintraege_[i].text;
  }
  // Throws for an entry with an empty index list, as making its JVDIdentifier does.
  void pruefeIndices() const;
  // The positions of the values geordnet() keeps, in its order.
  std::vector<std::uint32_t> reihenfolge() const;
  // The entries and records a store of the values at those positions, in that order, holds: a
  // value shares the record of the value before it where they are the same. The entries' text
  // offsets are left for auswahl() to set.
  void gliederung(const std::vector<std::uint32_t>& positionen, std::vector<Eintrag>& eintraege,
                  std::vector<int>& kennungen) const;
  // The values at those positions, in that order, with the entries and records gliederung() made
  // for them, in room of exactly their size.
  JVDGepackteWerte auswahl(const std::vector<std::uint32_t>& positionen, const std::vector<Eintrag>& eintraege,
                           const std::vector<int>& kennungen) const;
  std::size_t kennungLaenge(std::size_t i) const { return indexAnzahl(i) + 2; }
  // Whether the values at those positions have the same usb number and index list.
  bool gleicheKennung(std::size_t a, std::size_t b) const;
  // Of the entries at those positions: below 0, 0 or above 0, as JVDIdentifier::compare.
  int compare(std::size_t a, std::size_t b) const;
  int compare(std::size_t a, const JVDIdentifierTeile& b) const;

  std::shared_ptr<JVDNamen> namen_;
  std::vector<Eintrag> eintraege_;
  std::string texte_;
  std::vector<int> kennungen_;
};

// The identifiers of the block ordered last and the order found for them.
class JVDGepackteWerte::Ordnung {
 private:
  friend class JVDGepackteWerte;
  // The names the order was found under (none: no order kept), held so that no other table can
  // take their place while the order is kept.
  std::shared_ptr<const JVDNamen> namen;
  std::vector<Eintrag> eintraege;   // of the block ordered last, as added (the text offsets unused)
  std::vector<int> kennungen;
  std::vector<std::uint32_t> positionen;  // the order found for them
  // The entries and records of the values in that order (the text offsets unused).
  std::vector<Eintrag> zielEintraege;
  std::vector<int> zielKennungen;
};

}  // namespace vemo::jvd2
