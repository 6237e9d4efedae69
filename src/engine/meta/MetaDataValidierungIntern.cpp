/*
 * Answers a run's questions about the declaration type, its fields and its groups from the app's
 * metadata. A query first resolves a text to a field or group through the app and then reads one
 * key of that object. Some queries take only a unique name, others also a path. Where an object is
 * required, an unknown text raises std::invalid_argument; yes/no questions about a field or group
 * answer false, and the set-valued queries return an empty set. References to metadata texts and
 * lists lead into the app's objects and last no longer than those.
 */
#include "engine/meta/MetaDataValidierungIntern.h"

#include <stdexcept>

#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/meta/MetaDatenartVZApp.h"
#include "engine/meta/MetaFeld.h"
#include "engine/meta/MetaKeys.h"

namespace pellorrules_49_0 {

// Stores the pointers without reading through them, because the app calls this as the last step of
// its own construction. The app, the name list and the start time stay owned by the caller and
// must outlive this object.
MetaDataValidierungIntern::MetaDataValidierungIntern(const MetaDatenartVZApp* app, char dezimaltrenner,
                                                     const std::vector<std::string>* usbIndexFeldNamen, int vzJahr,
                                                     const boost::posix_time::ptime* zeitraumBeginn)
    : app_(app),
      dezimaltrenner_(dezimaltrenner),
      usbIndexFeldNamen_(usbIndexFeldNamen),
      vzJahr_(vzJahr),
      zeitraumBeginn_(zeitraumBeginn) {}

MetaDataValidierungIntern::~MetaDataValidierungIntern() = default;

void MetaDataValidierungIntern::setErlaubteZeichen(const ErlaubteZeichen& zeichen) {
  erlaubteZeichen_ = zeichen;
  // Made from the member after the assignment, so the ASCII form belongs to the set now held.
  // Change the one only together with the other.
  erlaubteAscii_ = asciiZeichenVon(erlaubteZeichen_);
}

// Takes over the caller's set instead of copying it. The ASCII form has to come from the member,
// since the argument has been moved from by then.
void MetaDataValidierungIntern::uebernehmeErlaubteZeichen(ErlaubteZeichen&& zeichen) {
  erlaubteZeichen_ = std::move(zeichen);
  erlaubteAscii_ = asciiZeichenVon(erlaubteZeichen_);
}

const std::string& MetaDataValidierungIntern::getAnwendung() const { return metaWert(*app_, AppKey::Anwendung); }
const std::string& MetaDataValidierungIntern::getDatenart() const { return metaWert(*app_, AppKey::Datenart); }
bool MetaDataValidierungIntern::isVZbasiert() const { return metaWert(*app_, AppKey::VZbasiert); }
// The app stores "VZ" only when the descriptor's year is not 0, and "AppVersion" only when its
// text is not empty, so either key can be absent.
const std::string& MetaDataValidierungIntern::getVZ() const { return metaWert(*app_, AppKey::VZ); }
const std::string& MetaDataValidierungIntern::getAppVersion() const { return metaWert(*app_, AppKey::AppVersion); }
const std::string& MetaDataValidierungIntern::getVersion() const { return metaWert(*app_, AppKey::Version); }

// A type that is not VZ-based gives 2000 whatever vzJahr_ holds; a vzJahr_ of 2023 comes back only
// when isVZbasiert is true.
int MetaDataValidierungIntern::getJahr() const { return isVZbasiert() ? vzJahr_ : 2000; }

const IMetaFeld* MetaDataValidierungIntern::findeFeldEindeutig(const std::string& name) const {
  return app_->findeFeldEindeutig(name);
}

const IMetaFeld* MetaDataValidierungIntern::getFeldEindeutig(const std::string& name) const {
  const IMetaFeld* feld = findeFeldEindeutig(name);
  if (feld == nullptr) throw std::invalid_argument("Feld <" + name + "> in Regelmenge nicht definiert");
  return feld;
}

const IMetaContainer* MetaDataValidierungIntern::getContainer(const std::string& pfad) const {
  const IMetaContainer* c = app_->findeContainer(pfad);
  if (c == nullptr) throw std::invalid_argument("Container <" + pfad + "> in Regelmenge nicht definiert");
  return c;
}

// Tries the text as a unique field name first and as a group path second, so a field wins if both
// exist. When neither fits, the exception comes from getContainer and therefore speaks of a
// container.
const std::string& MetaDataValidierungIntern::getPfadName(const std::string& name) const {
  if (const IMetaFeld* feld = findeFeldEindeutig(name)) return metaWert(*feld, FeldKey::PfadName);
  return metaWert(*getContainer(name), ContainerKey::PfadName);
}

const std::string& MetaDataValidierungIntern::getUniqueName(const std::string& pfadOderName) const {
  if (const IMetaFeld* feld = app_->findeFeld(pfadOderName)) return metaWert(*feld, FeldKey::UniqueName);
  // A group answers its own path (held by the group, so the reference outlives the argument).
  if (const IMetaContainer* c = app_->findeContainer(pfadOderName)) return metaWert(*c, ContainerKey::PfadName);
  throw std::invalid_argument("Feld <" + pfadOderName + "> in Regelmenge nicht definiert");
}

bool MetaDataValidierungIntern::isFeld(const std::string& pfadOderName) const {
  return app_->findeFeld(pfadOderName) != nullptr;
}

bool MetaDataValidierungIntern::isContainer(const std::string& pfad) const {
  return app_->findeContainer(pfad) != nullptr;
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndices(const IMetaEntity* entity) const {
  if (entity == nullptr) throw std::invalid_argument("Fehlerhafter Aufruf: getMaxIndices ohne Metadatenobjekt");
  // Fields and groups hold "MaxIndices" with the same type under the same text.
  return metaWert(*entity, FeldKey::MaxIndices);
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndicesFeld(const std::string& name) const {
  return getMaxIndices(getFeldEindeutig(name));
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndicesContainer(const std::string& pfad) const {
  return metaWert(*getContainer(pfad), ContainerKey::MaxIndices);
}

int MetaDataValidierungIntern::getInterneFeldnummer(const std::string& name) const {
  return metaWert(*getFeldEindeutig(name), FeldKey::Validierung);
}

bool MetaDataValidierungIntern::isFeldEindeutig(const std::string& name) const {
  return findeFeldEindeutig(name) != nullptr;
}

bool MetaDataValidierungIntern::isNichtA12DV() const { return !metaWert(*app_, AppKey::A12DV); }

// The pointer leads to the group's own list; a group without index fields gives an empty list, not
// null.
const std::vector<const IMetaFeld*>* MetaDataValidierungIntern::getIndexFields(const std::string& pfad) const {
  return metaWert(*getContainer(pfad), ContainerKey::IndexFields);
}

// An unknown name and a field without the key both count as "no index field", so a caller can ask
// about any text without handling an exception.
bool MetaDataValidierungIntern::isIndexField(const std::string& name) const {
  const IMetaFeld* feld = findeFeldEindeutig(name);
  if (feld == nullptr) return false;
  const bool* b = metaWertOderNull(*feld, FeldKey::IndexField);
  return b != nullptr && *b;
}

bool MetaDataValidierungIntern::hasIndexFields() const { return metaWert(*app_, AppKey::IndexFields); }

bool MetaDataValidierungIntern::isExplicitlyMandatory(const std::string& pfadOderName) const {
  const IMetaFeld* feld = app_->findeFeld(pfadOderName);
  if (feld == nullptr) return false;
  const bool* b = metaWertOderNull(*feld, FeldKey::ExplicitlyMandatory);
  return b != nullptr && *b;
}

const IMetaFeld* MetaDataValidierungIntern::getMetaFeld(const std::string& pfadOderName) const {
  const IMetaFeld* feld = app_->findeFeld(pfadOderName);
  if (feld == nullptr) throw std::invalid_argument("The set of fields does not contain <" + pfadOderName + ">.");
  return feld;
}

// Gives the direct child groups only, sorted by path. An unknown path gives the same empty set as
// a group without children; isContainer tells the two apart.
std::set<std::string> MetaDataValidierungIntern::getContainerPfade(const std::string& pfad) const {
  std::set<std::string> result;
  const IMetaContainer* c = app_->findeContainer(pfad);
  if (c == nullptr) return result;
  if (const MetaContainerListe* kinder = metaWertOderNull(*c, ContainerKey::ContainerListe)) {
    for (const IMetaContainer* k : *kinder) result.insert(metaWert(*k, ContainerKey::PfadName));
  }
  return result;
}

// Fields are listed by unique name, not by path, so two fields of the group that share a name
// appear once.
std::set<std::string> MetaDataValidierungIntern::getFeldNamen(const std::string& pfad) const {
  std::set<std::string> result;
  const IMetaContainer* c = app_->findeContainer(pfad);
  if (c == nullptr) return result;
  if (const MetaFeldListe* felder = metaWertOderNull(*c, ContainerKey::FelderListe)) {
    for (const IMetaFeld* f : *felder) result.insert(metaWert(*f, FeldKey::UniqueName));
  }
  return result;
}

// Mixes two kinds of text: for a group /A with a field named Betrag and a child group /A/B the
// result holds "/A/B" and "Betrag". It goes one level deep; the content of /A/B takes another
// call.
std::set<std::string> MetaDataValidierungIntern::getElementNamen(const std::string& pfad) const {
  std::set<std::string> result = getFeldNamen(pfad);
  std::set<std::string> pfade = getContainerPfade(pfad);
  result.insert(pfade.begin(), pfade.end());
  return result;
}

int MetaDataValidierungIntern::getMaxUSB(const std::string& name) const { return app_->maxUsbNachName(name); }

IFormatDefinition* MetaDataValidierungIntern::getFormatDefinition(const std::string& name) const {
  return app_->formatNachName(name);
}

int MetaDataValidierungIntern::getMaxZeile(const std::string& name) const { return app_->maxZeileNachName(name); }

FeldFakten MetaDataValidierungIntern::getFeldFakten(const std::string& name) const {
  return app_->faktenNachName(name);
}

// Resolves field paths too. A text that is no field, a group path included, gives default facts,
// whereas getFeldFakten still fills in maxUsb for a group path.
FeldFakten MetaDataValidierungIntern::getFeldFaktenPfadOderName(const std::string& pfadOderName) const {
  const MetaFeld* feld = app_->findeMetaFeld(pfadOderName);
  return feld != nullptr ? feld->getFaktenNachUniqueName() : FeldFakten();
}

}  // namespace pellorrules_49_0
