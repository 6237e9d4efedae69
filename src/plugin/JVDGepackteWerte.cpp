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
  const std::size_t i = eintraege_.size();
  eintraege_.push_back(Eintrag{namen_->nummer(name), static_cast<std::uint32_t>(texte_.size()),
                               static_cast<std::uint32_t>(kennungen_.size())});
  texte_ += wert;
  kennungen_.push_back(static_cast<int>(indices.size()));
  kennungen_.push_back(usb);
  kennungen_.insert(kennungen_.end(), indices.begin(), indices.end());
  // The record just written goes again where the value before has the same one.
  if (i > 0 && gleicheKennung(i - 1, i)) {
    kennungen_.resize(eintraege_[i].kennung);
    eintraege_[i].kennung = eintraege_[i - 1].kennung;
  }
}

void JVDGepackteWerte::clear() {
  eintraege_.clear();
  texte_.clear();
  kennungen_.clear();
}

bool JVDGepackteWerte::gleicheKennung(std::size_t a, std::size_t b) const {
  const std::uint32_t x = eintraege_[a].kennung;
  const std::uint32_t y = eintraege_[b].kennung;
  return x == y || std::equal(kennungen_.begin() + x, kennungen_.begin() + x + kennungLaenge(a),
                              kennungen_.begin() + y, kennungen_.begin() + y + kennungLaenge(b));
}

int JVDGepackteWerte::compare(std::size_t a, std::size_t b) const {
  const Eintrag& x = eintraege_[a];
  const Eintrag& y = eintraege_[b];
  if (x.name != y.name)
    if (const int c = namen_->name(x.name).compare(namen_->name(y.name)); c != 0) return c;
  if (x.kennung == y.kennung) return 0;
  if (usb(a) != usb(b)) return usb(a) < usb(b) ? -1 : 1;
  return compareIndices(indices(a), indexAnzahl(a), indices(b), indexAnzahl(b));
}

int JVDGepackteWerte::compare(std::size_t a, const JVDIdentifierTeile& b) const {
  const Eintrag& x = eintraege_[a];
  if (const int c = namen_->name(x.name).compare(b.name); c != 0) return c;
  if (usb(a) != b.usb) return usb(a) < b.usb ? -1 : 1;
  return compareIndices(indices(a), indexAnzahl(a), b.indices.data(), b.indices.size());
}

JVDGepackteWerte JVDGepackteWerte::geordnet() const {
  for (std::size_t i = 0; i < size(); ++i)
    if (indexAnzahl(i) == 0) (void)JVDIdentifier(name(i), std::vector<int>(), usb(i));
  std::vector<std::uint32_t> folge(eintraege_.size());
  std::iota(folge.begin(), folge.end(), 0u);
  // Equal identifiers stay in the order added; the last of each run is the one kept.
  std::stable_sort(folge.begin(), folge.end(),
                   [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
  // Drops the values overwritten by a later one; a kept value shares the record of the kept value
  // before it where they are the same. Counted first, for room of exactly their size.
  std::size_t texte = 0, kennungsZahlen = 0, anzahl = 0;
  std::size_t vorige = folge.size();  // the value kept last
  for (std::size_t k = 0; k < folge.size(); ++k) {
    const std::uint32_t i = folge[k];
    if (k + 1 < folge.size() && compare(i, folge[k + 1]) == 0) continue;
    texte += wertLaenge(i);
    if (vorige == folge.size() || !gleicheKennung(vorige, i)) kennungsZahlen += kennungLaenge(i);
    vorige = i;
    ++anzahl;
  }
  JVDGepackteWerte ziel(namen_);
  ziel.eintraege_.reserve(anzahl);
  ziel.texte_.reserve(texte);
  ziel.kennungen_.reserve(kennungsZahlen);
  vorige = folge.size();
  for (std::size_t k = 0; k < folge.size(); ++k) {
    const std::uint32_t i = folge[k];
    if (k + 1 < folge.size() && compare(i, folge[k + 1]) == 0) continue;
    const Eintrag& e = eintraege_[i];
    std::uint32_t kennung;
    if (vorige == folge.size() || !gleicheKennung(vorige, i)) {
      kennung = static_cast<std::uint32_t>(ziel.kennungen_.size());
      ziel.kennungen_.insert(ziel.kennungen_.end(), kennungen_.begin() + e.kennung,
                             kennungen_.begin() + e.kennung + kennungLaenge(i));
    } else {
      kennung = ziel.eintraege_.back().kennung;
    }
    ziel.eintraege_.push_back(Eintrag{e.name, static_cast<std::uint32_t>(ziel.texte_.size()), kennung});
    ziel.texte_.append(texte_, e.text, wertLaenge(i));
    vorige = i;
  }
  return ziel;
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
