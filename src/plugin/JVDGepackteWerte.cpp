#include "plugin/JVDGepackteWerte.h"

#include <algorithm>
#include <numeric>

namespace vemo::jvd2 {

namespace {

int compareIndices(const int* a, std::size_t na, const int* b, std::size_t nb) {
  if (std::lexicographical_compare(a, a + na, b, b + nb)) return -1;
  return std::lexicographical_compare(b, b + nb, a, a + na) ? 1 : 0;
}

}  // namespace

std::uint32_t JVDNamen::nummer(const std::string& name) {
  const auto [eintrag, neu] = nummern_.try_emplace(name, static_cast<std::uint32_t>(namen_.size()));
  if (neu) namen_.push_back(&eintrag->first);
  return eintrag->second;
}

void JVDGepackteWerte::add(const std::string& name, const std::vector<int>& indices, int usb,
                           const std::string& wert) {
  if (namen_ == nullptr) namen_ = std::make_shared<JVDNamen>();
  eintraege_.push_back(Eintrag{namen_->nummer(name), static_cast<std::uint32_t>(texte_.size()),
                               static_cast<std::uint32_t>(wert.size()), static_cast<std::uint32_t>(indices_.size()),
                               static_cast<std::uint32_t>(indices.size()), usb});
  texte_ += wert;
  indices_.insert(indices_.end(), indices.begin(), indices.end());
}

void JVDGepackteWerte::clear() {
  eintraege_.clear();
  texte_.clear();
  indices_.clear();
}

int JVDGepackteWerte::compare(const Eintrag& a, const Eintrag& b) const {
  if (a.name != b.name)
    if (const int c = namen_->name(a.name).compare(namen_->name(b.name)); c != 0) return c;
  if (a.usb != b.usb) return a.usb < b.usb ? -1 : 1;
  return compareIndices(indices_.data() + a.index, a.indices, indices_.data() + b.index, b.indices);
}

int JVDGepackteWerte::compare(const Eintrag& a, const JVDIdentifierTeile& b) const {
  if (const int c = namen_->name(a.name).compare(b.name); c != 0) return c;
  if (a.usb != b.usb) return a.usb < b.usb ? -1 : 1;
  return compareIndices(indices_.data() + a.index, a.indices, b.indices.data(), b.indices.size());
}

JVDGepackteWerte JVDGepackteWerte::geordnet() const {
  for (std::size_t i = 0; i < size(); ++i)
    if (indexAnzahl(i) == 0) (void)JVDIdentifier(name(i), std::vector<int>(), usb(i));
  std::vector<std::uint32_t> folge(eintraege_.size());
  std::iota(folge.begin(), folge.end(), 0u);
  // Equal identifiers stay in the order added; the last of each run is the one kept.
  std::stable_sort(folge.begin(), folge.end(), [this](std::uint32_t a, std::uint32_t b) {
    return compare(eintraege_[a], eintraege_[b]) < 0;
  });
  std::size_t texte = 0, indices = 0, anzahl = 0;
  for (std::size_t k = 0; k < folge.size(); ++k) {
    const Eintrag& e = eintraege_[folge[k]];
    if (k + 1 < folge.size() && compare(e, eintraege_[folge[k + 1]]) == 0) continue;
    texte += e.wert;
    indices += e.indices;
    ++anzahl;
  }
  JVDGepackteWerte ziel(namen_);
  ziel.eintraege_.reserve(anzahl);
  ziel.texte_.reserve(texte);
  ziel.indices_.reserve(indices);
  for (std::size_t k = 0; k < folge.size(); ++k) {
    const std::uint32_t i = folge[k];
    if (k + 1 < folge.size() && compare(eintraege_[i], eintraege_[folge[k + 1]]) == 0) continue;
    const Eintrag& e = eintraege_[i];
    ziel.eintraege_.push_back(Eintrag{e.name, static_cast<std::uint32_t>(ziel.texte_.size()), e.wert,
                                      static_cast<std::uint32_t>(ziel.indices_.size()), e.indices, e.usb});
    ziel.texte_.append(texte_, e.text, e.wert);
    ziel.indices_.insert(ziel.indices_.end(), indices_.begin() + e.index, indices_.begin() + e.index + e.indices);
  }
  return ziel;
}

std::size_t JVDGepackteWerte::find(const JVDIdentifierTeile& id) const {
  const auto it = std::lower_bound(eintraege_.begin(), eintraege_.end(), id,
                                   [this](const Eintrag& e, const JVDIdentifierTeile& k) { return compare(e, k) < 0; });
  return it != eintraege_.end() && compare(*it, id) == 0 ? static_cast<std::size_t>(it - eintraege_.begin()) : size();
}

JVDWerteMap JVDGepackteWerte::alsKarte() const {
  JVDWerteMap karte;
  for (std::size_t i = 0; i < size(); ++i)
    karte.insert_or_assign(JVDIdentifier(name(i), std::vector<int>(indices(i), indices(i) + indexAnzahl(i)),
                                         usb(i)),
                           std::string(wert(i)));
  return karte;
}

}  // namespace vemo::jvd2
