#include "plugin/JVDGepackteWerte.h"

#include <algorithm>
#include <numeric>

namespace vemo::jvd2 {

namespace {

// The lists in lexicographic order, in one pass: the first index that differs decides, else the
// shorter list comes first.
int compareIndices(const int* a, std::size_t na, const int* b, std::size_t nb) {
  const std::size_t n = std::min(na, nb);
  for (std::size_t k = 0; k < n; ++k)
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  return na == nb ? 0 : na < nb ? -1 : 1;
}

}  // namespace

std::uint32_t JVDNamen::nachgeschlagen(const std::string& name) {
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
  const std::uint32_t nummer = namen_->nummer(name);
  // Where the value before has the same usb number and index list, its record serves this value
  // too; only otherwise is a record written.
  std::uint32_t kennung = static_cast<std::uint32_t>(kennungen_.size());
  if (!eintraege_.empty()) {
    const std::uint32_t vorige = eintraege_.back().kennung;
    const int* satz = kennungen_.data() + vorige;
    if (satz[0] == static_cast<int>(indices.size()) && satz[1] == usb &&
        std::equal(indices.begin(), indices.end(), satz + 2))
      kennung = vorige;
  }
  if (kennung == kennungen_.size()) {
    kennungen_.push_back(static_cast<int>(indices.size()));
    kennungen_.push_back(usb);
    kennungen_.insert(kennungen_.end(), indices.begin(), indices.end());
  }
  eintraege_.push_back(Eintrag{nummer, static_cast<std::uint32_t>(texte_.size()), kennung});
  texte_ += wert;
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

void JVDGepackteWerte::gliederung(const std::vector<std::uint32_t>& positionen, std::vector<Eintrag>& eintraege,
                                  std::vector<int>& kennungen) const {
  eintraege.clear();
  kennungen.clear();
  eintraege.reserve(positionen.size());
  const std::size_t keine = eintraege_.size();
  std::size_t vorige = keine;  // the value taken last
  for (const std::uint32_t i : positionen) {
    const Eintrag& e = eintraege_[i];
    std::uint32_t kennung;
    if (vorige == keine || !gleicheKennung(vorige, i)) {
      kennung = static_cast<std::uint32_t>(kennungen.size());
      kennungen.insert(kennungen.end(), kennungen_.begin() + e.kennung, kennungen_.begin() + e.kennung + kennungLaenge(i));
    } else {
      kennung = eintraege.back().kennung;
    }
    eintraege.push_back(Eintrag{e.name, 0, kennung});
    vorige = i;
  }
}

JVDGepackteWerte JVDGepackteWerte::auswahl(const std::vector<std::uint32_t>& positionen,
                                           const std::vector<Eintrag>& eintraege,
                                           const std::vector<int>& kennungen) const {
  std::size_t texte = 0;
  for (const std::uint32_t i : positionen) texte += wertLaenge(i);
  JVDGepackteWerte ziel(namen_);
  ziel.eintraege_.assign(eintraege.begin(), eintraege.end());
  ziel.kennungen_.assign(kennungen.begin(), kennungen.end());
  ziel.texte_.reserve(texte);
  for (std::size_t k = 0; k < positionen.size(); ++k) {
    const std::uint32_t i = positionen[k];
    ziel.eintraege_[k].text = static_cast<std::uint32_t>(ziel.texte_.size());
    ziel.texte_.append(texte_.data() + eintraege_[i].text, wertLaenge(i));
  }
  return ziel;
}

JVDGepackteWerte JVDGepackteWerte::geordnet() const {
  pruefeIndices();
  const std::vector<std::uint32_t> positionen = reihenfolge();
  std::vector<Eintrag> eintraege;
  std::vector<int> kennungen;
  gliederung(positionen, eintraege, kennungen);
  return auswahl(positionen, eintraege, kennungen);
}

JVDGepackteWerte JVDGepackteWerte::geordnet(Ordnung& zuletzt) const {
  // The same names, usb numbers and index lists in the same order give the same order, and the
  // same entries and records of the sorted values; the names are compared by number, so only
  // names of the same numbering count as the same. Equal records and equal places of them mean
  // equal usb numbers and index lists.
  const auto gleich = [](const Eintrag& a, const Eintrag& b) { return a.name == b.name && a.kennung == b.kennung; };
  const bool wieZuletzt = zuletzt.namen == namen_ && zuletzt.kennungen == kennungen_ &&
                          std::equal(eintraege_.begin(), eintraege_.end(), zuletzt.eintraege.begin(),
                                     zuletzt.eintraege.end(), gleich);
  // The records kept were checked before they were kept: only new ones need checking.
  if (!wieZuletzt) {
    pruefeIndices();
    zuletzt.namen = nullptr;
    zuletzt.positionen = reihenfolge();
    gliederung(zuletzt.positionen, zuletzt.zielEintraege, zuletzt.zielKennungen);
    zuletzt.eintraege = eintraege_;
    zuletzt.kennungen = kennungen_;
    zuletzt.namen = namen_;
  }
  return auswahl(zuletzt.positionen, zuletzt.zielEintraege, zuletzt.zielKennungen);
}

std::size_t JVDGepackteWerte::find(const JVDIdentifierTeile& id) const {
  // The sorted values hold each identifier once: the first one found equal is the one.
  std::size_t von = 0, bis = size();
  while (von < bis) {
    const std::size_t mitte = von + (bis - von) / 2;
    const int c = compare(mitte, id);
    if (c == 0) return mitte;
    if (c < 0)
      von = mitte + 1;
    else
      bis = mitte;
  }
  return size();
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
