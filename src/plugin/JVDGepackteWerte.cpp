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
  if (zuletzt_ != kKeine) {
    const std::uint32_t erwartet = danach_[zuletzt_];
    if (erwartet != kKeine && *namen_[erwartet] == name) return zuletzt_ = erwartet;
  }
  // Room first, so that a new name is either in all three lists or in none.
  if (namen_.size() == namen_.capacity()) namen_.reserve(2 * namen_.size() + 16);
  if (danach_.size() == danach_.capacity()) danach_.reserve(2 * danach_.size() + 16);
  const auto [eintrag, neu] = nummern_.try_emplace(name, static_cast<std::uint32_t>(namen_.size()));
  if (neu) {
    namen_.push_back(&eintrag->first);
    danach_.push_back(kKeine);
  }
  if (zuletzt_ != kKeine) danach_[zuletzt_] = eintrag->second;
  return zuletzt_ = eintrag->second;
}

void JVDGepackteWerte::add(const std::string& name, const std::vector<int>& indices, int usb,
                           const std::string& wert) {
  if (namen_ == nullptr) namen_ = std::make_shared<JVDNamen>();
  eintraege_.push_back(Eintrag{namen_->nummer(name), static_cast<std::uint32_t>(texte_.size()),
                               static_cast<std::uint32_t>(indices_.size()), usb});
  texte_ += wert;
  indices_.insert(indices_.end(), indices.begin(), indices.end());
}

void JVDGepackteWerte::clear() {
  eintraege_.clear();
  texte_.clear();
  indices_.clear();
}

int JVDGepackteWerte::compare(std::size_t a, std::size_t b) const {
  const Eintrag& x = eintraege_[a];
  const Eintrag& y = eintraege_[b];
  if (x.name != y.name)
    if (const int c = namen_->name(x.name).compare(namen_->name(y.name)); c != 0) return c;
  if (x.usb != y.usb) return x.usb < y.usb ? -1 : 1;
  return compareIndices(indices(a), indexAnzahl(a), indices(b), indexAnzahl(b));
}

int JVDGepackteWerte::compare(std::size_t a, const JVDIdentifierTeile& b) const {
  const Eintrag& x = eintraege_[a];
  if (const int c = namen_->name(x.name).compare(b.name); c != 0) return c;
  if (x.usb != b.usb) return x.usb < b.usb ? -1 : 1;
  return compareIndices(indices(a), indexAnzahl(a), b.indices.data(), b.indices.size());
}

void JVDGepackteWerte::pruefeIndices() const {
  for (std::size_t i = 0; i < size(); ++i)
    if (indexAnzahl(i) == 0) (void)JVDIdentifier(name(i), std::vector<int>(), usb(i));
}

std::vector<std::uint32_t> JVDGepackteWerte::reihenfolge() const {
  std::vector<std::uint32_t> folge(eintraege_.size());
  std::iota(folge.begin(), folge.end(), 0u);
  // Equal identifiers stay in the order added; the last of each run is the one kept.
  std::stable_sort(folge.begin(), folge.end(),
                   [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
  std::size_t behalten = 0;
  for (std::size_t k = 0; k < folge.size(); ++k)
    if (k + 1 == folge.size() || compare(folge[k], folge[k + 1]) != 0) folge[behalten++] = folge[k];
  folge.resize(behalten);
  return folge;
}

JVDGepackteWerte JVDGepackteWerte::auswahl(const std::vector<std::uint32_t>& positionen) const {
  std::size_t texte = 0, indexZahlen = 0;
  for (const std::uint32_t i : positionen) {
    texte += wertLaenge(i);
    indexZahlen += indexAnzahl(i);
  }
  JVDGepackteWerte ziel(namen_);
  ziel.eintraege_.reserve(positionen.size());
  ziel.texte_.reserve(texte);
  ziel.indices_.reserve(indexZahlen);
  for (const std::uint32_t i : positionen) {
    const Eintrag& e = eintraege_[i];
    ziel.eintraege_.push_back(Eintrag{e.name, static_cast<std::uint32_t>(ziel.texte_.size()),
                                      static_cast<std::uint32_t>(ziel.indices_.size()), e.usb});
    ziel.texte_.append(texte_, e.text, wertLaenge(i));
    ziel.indices_.insert(ziel.indices_.end(), indices(i), indices(i) + indexAnzahl(i));
  }
  return ziel;
}

JVDGepackteWerte JVDGepackteWerte::geordnet() const {
  pruefeIndices();
  return auswahl(reihenfolge());
}

JVDGepackteWerte JVDGepackteWerte::geordnet(Ordnung& zuletzt) const {
  pruefeIndices();
  // The same names, usb numbers and index lists in the same order give the same order; the
  // names are compared by number, so only names of the same numbering count as the same.
  const auto gleich = [](const Eintrag& a, const Eintrag& b) {
    return a.name == b.name && a.index == b.index && a.usb == b.usb;
  };
  const bool wieZuletzt = zuletzt.namen == namen_.get() && zuletzt.indices == indices_ &&
                          std::equal(eintraege_.begin(), eintraege_.end(), zuletzt.eintraege.begin(),
                                     zuletzt.eintraege.end(), gleich);
  if (!wieZuletzt) {
    zuletzt.namen = nullptr;
    zuletzt.positionen = reihenfolge();
    zuletzt.eintraege = eintraege_;
    zuletzt.indices = indices_;
    zuletzt.namen = namen_.get();
  }
  return auswahl(zuletzt.positionen);
}

std::size_t JVDGepackteWerte::find(const JVDIdentifierTeile& id) const {
  std::size_t von = 0, bis = size();
  while (von < bis) {
    const std::size_t mitte = von + (bis - von) / 2;
    if (compare(mitte, id) < 0)
      von = mitte + 1;
    else
      bis = mitte;
  }
  return von < size() && compare(von, id) == 0 ? von : size();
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
