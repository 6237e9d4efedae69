#include "plugin/JVDDaten.h"

#include <stdexcept>

#include "plugin/HostAccess.h"
#include "util/Conversion.h"

namespace vemo::jvd2 {

using vemo::util::toString;

JVDDaten::JVDDaten(std::string blockPfad) : blockPfad_(std::move(blockPfad)) {}

JVDDaten::JVDDaten(const JVDDaten& other) = default;

JVDDaten::JVDDaten(const JVDDaten& other, OhneWerte)
    : blockPfad_(other.blockPfad_),
      ticket_(other.ticket_),
      headerVersion_(other.headerVersion_),
      nutzdatenVersion_(other.nutzdatenVersion_),
      nutzdatenArt_(other.nutzdatenArt_),
      empfaengerId_(other.empfaengerId_),
      empfaenger_(other.empfaenger_),
      produktName_(other.produktName_),
      produktVersion_(other.produktVersion_),
      datenLieferant_(other.datenLieferant_),
      zusatzInfo_(other.zusatzInfo_),
      anhaengeVersion_(other.anhaengeVersion_),
      dovi_(other.dovi_) {}

JVDDaten::~JVDDaten() = default;

JVDDaten::Werte& JVDDaten::karte() {
  if (!gepackt_.empty()) {
    werte_ = gepackt_.alsKarte();
    gepackt_ = JVDGepackteWerte();
  }
  return werte_;
}

std::string JVDDaten::getWert(const pellorrules_49_0::IIdentifier& id) {
  const JVDIdentifierTeile teile(checkedLookupKey(id));
  if (!gepackt_.empty()) {
    const std::size_t i = gepackt_.find(teile);
    return i == gepackt_.size() ? std::string() : std::string(gepackt_.wert(i));
  }
  const auto it = werte_.find(teile);
  return it == werte_.end() ? std::string() : it->second;
}

std::string JVDDaten::getWert(const pellorrules_49_0::IIdentifier* id) {
  return id == nullptr ? std::string() : getWert(*id);
}

std::string JVDDaten::getPfad(const pellorrules_49_0::IIdentifier& id) { return blockPfad_ + formatDisplayPath(id); }

std::string JVDDaten::getPfad(const pellorrules_49_0::IIdentifier* id) {
  return id == nullptr ? std::string() : getPfad(*id);
}

pellorrules_49_0::IDatenIterator* JVDDaten::iterator() {
  return gepackt_.empty() ? new JVDDatenIterator(werte_) : new JVDDatenIterator(gepackt_);
}

void JVDDaten::addWert(const pellorrules_49_0::IIdentifier& id, std::string value) {
  JVDIdentifier key(id);
  karte().insert_or_assign(std::move(key), std::move(value));
}

vemo::plugin2::iface::IPrintDatenIterator* JVDDaten::printIterator() {
  return gepackt_.empty() ? new JVDDatenIterator(werte_) : new JVDDatenIterator(gepackt_);
}

const std::vector<std::string>& JVDDaten::getZusatzInfo() { return zusatzInfo_; }

void JVDDaten::addZusatzInfo(const std::string& text) { zusatzInfo_.push_back(text); }

bool JVDDaten::hasWert(const pellorrules_49_0::IIdentifier& id) const {
  const JVDIdentifierTeile teile(checkedLookupKey(id));
  if (!gepackt_.empty()) return gepackt_.find(teile) != gepackt_.size();
  return werte_.find(teile) != werte_.end();
}

bool JVDDaten::insertWert(const pellorrules_49_0::IIdentifier& id, const std::string& value) {
  JVDIdentifier key(id);
  return karte().emplace(std::move(key), value).second;
}

bool JVDDaten::operator==(const JVDDaten& other) const {
  Werte hier, dort;
  const Werte& a = gepackt_.empty() ? werte_ : (hier = gepackt_.alsKarte());
  const Werte& b = other.gepackt_.empty() ? other.werte_ : (dort = other.gepackt_.alsKarte());
  return a == b && blockPfad_ == other.blockPfad_ && ticket_ == other.ticket_ &&
         headerVersion_ == other.headerVersion_ && nutzdatenVersion_ == other.nutzdatenVersion_ &&
         nutzdatenArt_ == other.nutzdatenArt_ && empfaengerId_ == other.empfaengerId_ &&
         empfaenger_ == other.empfaenger_ && produktName_ == other.produktName_ &&
         produktVersion_ == other.produktVersion_ && datenLieferant_ == other.datenLieferant_;
}

void JVDDaten::dump() {
  if (!isLogLevelEnabled(1)) return;
  const Werte& werte = karte();
  logLine(1, "JVDDaten  Nutzdaten mit " + toString(static_cast<unsigned long>(werte.size())) + " Feldern.");
  for (const auto& [id, wert] : werte) {
    (void)wert;
    std::string indices;
    for (const int index : id.getIndices()) indices += (indices.empty() ? "" : ", ") + toString(index);
    logLine(1, "JVDDaten  " + id.getName() + " (" + indices + "), Usb: " + toString(id.getUsb()) +
                   ", Index Lieferung: " + id.getQualifier());
  }
}

void JVDNutzdatenListe::dump() {
  logLine(2, "JVDNutzdatenListe  Nutzdatenliste mit " + toString(static_cast<unsigned long>(bloecke_.size())) +
                 " Nutzdatensaetzen");
  if (!isLogLevelEnabled(1)) return;
  for (std::size_t i = 0; i < bloecke_.size(); ++i) {
    logLine(1, "JVDNutzdatenListe  - " + toString(static_cast<unsigned long>(i + 1)) + ". Nutzdatensatz:");
    bloecke_[i]->dump();
  }
}

namespace {

// The walk over packed values keeps an empty map position: past the end it throws what a walk
// over a map throws there.
const JVDDaten::Werte& keineWerte() {
  static const JVDDaten::Werte leer;
  return leer;
}

}  // namespace

JVDDatenIterator::JVDDatenIterator(const JVDGepackteWerte& werte) : position_(keineWerte()), gepackt_(&werte) {}

void JVDDatenIterator::next() {
  if (gepackt_ == nullptr)
    position_.advance();
  else if (stelle_ < gepackt_->size())
    ++stelle_;
}

const JVDIdentifier& JVDDatenIterator::aktuell() {
  if (gepackt_ == nullptr) return position_.current().first;
  if (stelle_ >= gepackt_->size()) return position_.current().first;  // throws
  if (gesetzt_ != stelle_) {
    identifier_.setze(gepackt_->name(stelle_), gepackt_->indices(stelle_), gepackt_->indexAnzahl(stelle_),
                      gepackt_->usb(stelle_));
    gesetzt_ = stelle_;
  }
  return identifier_;
}

const std::string& JVDDatenIterator::getName() {
  if (gepackt_ != nullptr && stelle_ < gepackt_->size()) return gepackt_->name(stelle_);
  return aktuell().getName();
}

std::string JVDDatenIterator::getWert() {
  if (gepackt_ == nullptr) return position_.current().second;
  if (stelle_ >= gepackt_->size()) return position_.current().second;  // throws
  return std::string(gepackt_->wert(stelle_));
}

JVDDaten& JVDNutzdatenListe::at(std::size_t position) const {
  if (position >= bloecke_.size())
    throw std::out_of_range("JVDNutzdatenListe: no block at position " + toString(static_cast<unsigned long>(position)));
  return *bloecke_[position];
}

bool hasTopLevelElement(pellorrules_49_0::IDaten& daten, const std::string& name) {
  const std::unique_ptr<pellorrules_49_0::IDatenIterator> it(daten.iterator());
  for (; it->isValid(); it->next())
    if (firstNameSegment(it->getIdentifier()) == name) return true;
  return false;
}

}  // namespace vemo::jvd2
