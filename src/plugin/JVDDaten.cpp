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

std::string JVDDaten::getWert(const pellorrules_49_0::IIdentifier& id) {
  const auto it = werte_.find(JVDIdentifierTeile(checkedLookupKey(id)));
  return it == werte_.end() ? std::string() : it->second;
}

std::string JVDDaten::getWert(const pellorrules_49_0::IIdentifier* id) {
  return id == nullptr ? std::string() : getWert(*id);
}

std::string JVDDaten::getPfad(const pellorrules_49_0::IIdentifier& id) { return blockPfad_ + formatDisplayPath(id); }

std::string JVDDaten::getPfad(const pellorrules_49_0::IIdentifier* id) {
  return id == nullptr ? std::string() : getPfad(*id);
}

pellorrules_49_0::IDatenIterator* JVDDaten::iterator() { return new JVDDatenIterator(werte_); }

void JVDDaten::addWert(const pellorrules_49_0::IIdentifier& id, std::string value) {
  werte_.insert_or_assign(JVDIdentifier(id), std::move(value));
}

vemo::plugin2::iface::IPrintDatenIterator* JVDDaten::printIterator() { return new JVDDatenIterator(werte_); }

const std::vector<std::string>& JVDDaten::getZusatzInfo() { return zusatzInfo_; }

void JVDDaten::addZusatzInfo(const std::string& text) { zusatzInfo_.push_back(text); }

bool JVDDaten::hasWert(const pellorrules_49_0::IIdentifier& id) const {
  return werte_.find(JVDIdentifierTeile(checkedLookupKey(id))) != werte_.end();
}

bool JVDDaten::insertWert(const pellorrules_49_0::IIdentifier& id, const std::string& value) {
  return werte_.emplace(JVDIdentifier(id), value).second;
}

bool JVDDaten::operator==(const JVDDaten& other) const {
  return werte_ == other.werte_ && blockPfad_ == other.blockPfad_ && ticket_ == other.ticket_ &&
         headerVersion_ == other.headerVersion_ && nutzdatenVersion_ == other.nutzdatenVersion_ &&
         nutzdatenArt_ == other.nutzdatenArt_ && empfaengerId_ == other.empfaengerId_ &&
         empfaenger_ == other.empfaenger_ && produktName_ == other.produktName_ &&
         produktVersion_ == other.produktVersion_ && datenLieferant_ == other.datenLieferant_;
}

void JVDDaten::dump() {
  if (!isLogLevelEnabled(1)) return;
  logLine(1, "JVDDaten  Nutzdaten mit " + toString(static_cast<unsigned long>(werte_.size())) + " Feldern.");
  for (const auto& [id, wert] : werte_) {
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
