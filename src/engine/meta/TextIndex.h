#pragma once
// A lookup table from texts to values for a set of texts known when the table is made: the
// metadata's fields by path and by unique name, its groups by path. The keys view texts that
// outlive the table (the constant tables of a declaration type). The slots are one array of at
// least one and a half times the capacity, rounded up to a power of two, searched from the
// text's hash onwards (open addressing), so that the table costs one allocation and a lookup one
// hash and, nearly always, one text comparison.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace pellorrules_49_0 {

// The hash of a key: eight bytes a step, each step a rotation, an exclusive or and a
// multiplication, then the high bits folded onto the low ones the slot number is cut from. Keys
// are paths of some fifty bytes: a byte-wise hash would spend most of a lookup on them.
inline std::size_t textIndexHash(std::string_view key) {
  constexpr std::uint64_t faktor = 0x9e3779b97f4a7c15u;
  std::uint64_t h = key.size();
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::uint64_t wort;
    std::memcpy(&wort, key.data() + i, 8);
    h = (std::rotl(h, 5) ^ wort) * faktor;
  }
  if (i < key.size()) {
    std::uint64_t rest = 0;
    std::memcpy(&rest, key.data() + i, key.size() - i);
    h = (std::rotl(h, 5) ^ rest) * faktor;
  }
  h ^= h >> 32;
  h *= faktor;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

template <class T>
class TextIndex {
 public:
  TextIndex() = default;
  // Room for `kapazitaet` distinct texts.
  explicit TextIndex(std::size_t kapazitaet)
      : kapazitaet_(kapazitaet), slots_(std::bit_ceil(kapazitaet + kapazitaet / 2 + 2)) {}

  // The value of the text, a value-initialised one entered first when the text is new. More
  // distinct texts than the capacity throw std::length_error.
  T& operator[](std::string_view key) {
    if (slots_.empty()) throw std::length_error("TextIndex: ohne Kapazitaet");
    const std::size_t hash = textIndexHash(key);
    Slot& slot = slots_[position(key, hash)];
    if (!slot.belegt) {
      if (anzahl_ == kapazitaet_) throw std::length_error("TextIndex: Kapazitaet ueberschritten");
      slot.belegt = true;
      slot.hash = hash;
      slot.key = key;
      ++anzahl_;
    }
    return slot.wert;
  }

  // The value of the text; null when the text is not entered.
  const T* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[position(key, textIndexHash(key))];
    return slot.belegt ? &slot.wert : nullptr;
  }

  std::size_t size() const { return anzahl_; }

 private:
  struct Slot {
    bool belegt = false;
    std::size_t hash = 0;
    std::string_view key;
    T wert{};
  };

  // The slot of the text, or the free slot where it belongs (the table always keeps one free).
  std::size_t position(std::string_view key, std::size_t hash) const {
    const std::size_t maske = slots_.size() - 1;
    for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
      const Slot& slot = slots_[i];
      if (!slot.belegt || (slot.hash == hash && slot.key == key)) return i;
    }
  }

  std::size_t kapazitaet_ = 0;
  std::vector<Slot> slots_;
  std::size_t anzahl_ = 0;
};

}  // namespace pellorrules_49_0
