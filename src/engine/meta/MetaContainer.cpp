/*
 * Keeps what the metadata tables say about one element group in a key store and links the group to
 * its parent, child groups and fields. The constructor sets the keys known from the table row;
 * setEltern must then run from the top group down, because it reads the parent's lists. Fields and
 * child groups are gathered in vectors until abschliessen stores them, so that call comes last.
 */
#include "engine/meta/MetaContainer.h"

#include <algorithm>

#include "engine/iface/IMetaFeld.h"
#include "engine/meta/MetaPfad.h"

namespace pellorrules_49_0 {

MetaContainer::MetaContainer(const GruppenEintrag* row, const std::map<std::string, std::string>& annotationen)
    : store_(SchluesselListe::container()) {
  const std::string pfad = row->pfad != nullptr ? row->pfad : "";
  store_.setWert(ContainerKey::Name, metapfad::lastPathStep(pfad));
  store_.setWert(ContainerKey::PfadName, pfad);
  if (row->maxIndex != 0) store_.setWert(ContainerKey::MaxIndex, static_cast<long>(row->maxIndex));
  if (row->maxUsb != -1) store_.setWert(ContainerKey::MaxUSB, static_cast<long>(row->maxUsb));
  store_.setWert(ContainerKey::USBIndexFeld, static_cast<const IMetaFeld*>(nullptr));
  // The store gets the member's address, so fields that addFeld appends later appear under this
  // key. The object must therefore stay where it was built.
  store_.setWert(ContainerKey::IndexFields, static_cast<const MetaFeldListe*>(&indexFelder_));
  if (row->indexFields != nullptr && row->indexFields[0] != '\0') {
    const std::string text = row->indexFields;
    std::string::size_type start = 0;
    // Splits at commas without trimming and keeps empty parts: "Nr,Art" gives "Nr" and "Art",
    // while "Nr," gives "Nr" and an empty name.
    for (;;) {
      std::string::size_type pos = text.find(',', start);
      indexFeldNamen_.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
      if (pos == std::string::npos) break;
      start = pos + 1;
    }
  }
  if (!annotationen.empty()) store_.setWert(ContainerKey::Annotation, annotationen);
}

const std::string& MetaContainer::getName() const { return metaWert(store_, ContainerKey::Name); }

boost::any MetaContainer::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
  if (key == ContainerKey::Annotation.text()) return store_.findeAnnotation(key, params);
  return getWert(key);
}

void MetaContainer::addFeld(const IMetaFeld* feld) {
  felder_.push_back(feld);
  if (indexFeldNamen_.empty()) return;
  const std::string* name = metaWertOderNull(*feld, FeldKey::Name);
  const std::string* pfad = metaWertOderNull(*feld, FeldKey::PfadName);
  auto istIndexFeld = [this](const std::string* t) {
    return t != nullptr && std::find(indexFeldNamen_.begin(), indexFeldNamen_.end(), *t) != indexFeldNamen_.end();
  };
  if (istIndexFeld(name) || istIndexFeld(pfad)) indexFelder_.push_back(feld);
}

void MetaContainer::addUntercontainer(const IMetaContainer* kind) { kinder_.push_back(kind); }

// With a parent holding 1, 0 and a maxIndex of 5, "MaxIndices" becomes 1, 0, 5, while the set
// values become 1, 5.
void MetaContainer::setEltern(const MetaContainer* eltern, long maxIndex) {
  MaxIndicesListe maxIndices;
  if (eltern != nullptr) {
    if (const MaxIndicesListe* e = metaWertOderNull(*eltern, ContainerKey::MaxIndices)) maxIndices = *e;
    gesetzteMaxIndices_ = eltern->gesetzteMaxIndices_;
  }
  maxIndices.push_back(maxIndex);
  store_.setWert(ContainerKey::MaxIndices, std::move(maxIndices));
  if (maxIndex != 0) gesetzteMaxIndices_.push_back(maxIndex);
}

void MetaContainer::abschliessen() {
  store_.setWert(ContainerKey::ContainerListe, kinder_);
  store_.setWert(ContainerKey::FelderListe, felder_);
}

}  // namespace pellorrules_49_0
