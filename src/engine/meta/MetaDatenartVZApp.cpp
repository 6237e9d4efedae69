#include "engine/meta/MetaDatenartVZApp.h"

#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "engine/meta/MetaContainer.h"
#include "engine/meta/MetaDataValidierungIntern.h"
#include "engine/meta/MetaFeld.h"
#include "engine/meta/MetaPfad.h"
#include "formats/IFormatDefinition.h"
#include "util/Conversion.h"

namespace pellorrules_49_0 {

namespace {

std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

// A table text as a map key; a null text is the empty text.
std::string_view sicht(const char* t) { return t != nullptr ? std::string_view(t) : std::string_view(); }

std::string dezimal(long n) { return vemo::util::toString(n); }

const std::string& einTextParameter(const std::vector<boost::any>& params, const char* erwartet) {
  if (params.size() != 1) throw std::runtime_error("Anzahl der Parameter muss 1 sein");
  const std::string* s = boost::any_cast<std::string>(&params[0]);
  if (s == nullptr)
    throw std::runtime_error(std::string("Falscher Datentyp fuer Parameter (erwartet: std::string als ") + erwartet +
                             ").");
  return *s;
}

}  // namespace

std::map<std::string, std::string> MetaDatenartVZApp::leseAnnotationsliste(const char* const* liste) {
  std::map<std::string, std::string> result;
  if (liste == nullptr) return result;
  for (const char* const* p = liste; *p != nullptr; p += 2) result[*p] = text(p[1]);
  return result;
}

MetaDatenartVZApp::MetaDatenartVZApp(const DatenartDeskriptor* deskriptor, const FeldMetaEintrag* const* tables,
                                     const GruppenEintrag* groups, ITableCache* tableCache)
    : store_(SchluesselListe::app()), tableCache_(tableCache) {
  // The groups, fields and queries are owned through raw pointers; free what was built when a
  // later step fails, since the destructor does not run then.
  try {
    baue(deskriptor, tables, groups);
  } catch (...) {
    freigeben();
    throw;
  }
}

void MetaDatenartVZApp::baue(const DatenartDeskriptor* deskriptor, const FeldMetaEintrag* const* tables,
                             const GruppenEintrag* groups) {
  if (deskriptor == nullptr) throw std::runtime_error("MetaDatenartVZApp: kein Deskriptor der Datenart");
  // 1. Start of the assessment period (a year outside the date library's range throws).
  zeitraumBeginn_ = boost::posix_time::ptime(boost::gregorian::date(deskriptor->zeitraumJahr, 1, 1));

  // 2. Name.
  name_ = text(deskriptor->anwendung) + "_" + text(deskriptor->datenart) + "_" +
          (deskriptor->vzBasiert ? dezimal(deskriptor->vzJahr) : text(deskriptor->appVersion)) + "_" +
          text(deskriptor->generatorVersion);

  // 3. Groups.
  baueContainer(groups);

  // 4. MaxUSB of every group path: that of its top group.
  auto maxUsbDerTopGruppe = [this](const std::string& pfad) {
    auto it = topContainerNachName_.find(metapfad::firstPathElement(pfad));
    if (it == topContainerNachName_.end())
      throw std::runtime_error("Inkonsistente Metadatentabellen: keine Hauptgruppe fuer den Pfad '" + pfad + "'");
    const long* maxUsb = metaWertOderNull(*it->second, ContainerKey::MaxUSB);
    return maxUsb != nullptr ? static_cast<int>(*maxUsb) : -2;
  };
  for (const GruppenEintrag* row = groups; row != nullptr && row->pfad != nullptr; ++row) {
    nachName_[row->pfad].maxUsb = maxUsbDerTopGruppe(row->pfad);
  }

  // 5. Fields (the lookup maps sized for all rows at once).
  std::size_t zeilen = 0;
  for (const FeldMetaEintrag* const* table = tables; table != nullptr && *table != nullptr; ++table) {
    for (const FeldMetaEintrag* row = *table; row->xpath != nullptr; ++row) ++zeilen;
  }
  felderNachPfad_.reserve(zeilen);
  // Sparse, so that the names a check asks meet few neighbours in their buckets.
  nachName_.reserve(4 * (nachName_.size() + zeilen));
  felderNachNummer_.reserve(zeilen);
  for (const FeldMetaEintrag* const* table = tables; table != nullptr && *table != nullptr; ++table) {
    for (const FeldMetaEintrag* row = *table; row->xpath != nullptr; ++row) {
      const std::string xpath = row->xpath;
      const std::string_view uniqueName = sicht(row->uniqueName);
      const int maxUsb = maxUsbDerTopGruppe(xpath);
      std::map<std::string, std::string> annotationen = leseAnnotationsliste(row->annotationen);
      if (row->annotationen != nullptr) registriereAnnotationen(annotationen, xpath);

      MetaContainer* eltern = containerOderFehler(metapfad::parentPath(xpath), xpath);
      std::unique_ptr<MetaFeld> neu(
          new MetaFeld(this, row, *eltern, formatFuer(*row), std::move(annotationen), maxUsb));
      MetaFeld* feld = neu.get();
      auto [pos, eingefuegt] = felderNachPfad_.emplace(row->xpath, feld);
      if (!eingefuegt) throw std::runtime_error("Inkonsistente Metadatentabellen: Feldpfad '" + xpath + "' doppelt");
      neu.release();
      felderNachNummer_[row->interneNr] = feld;
      nachName_[uniqueName] = NamensEintrag{feld, feld->getFormatDefinition(), maxUsb, row->maxZeile};
      eltern->addFeld(feld);
    }
  }

  // 6. USB index fields of the top groups.
  for (IMetaContainer* top : topContainer_) {
    MetaContainer* c = static_cast<MetaContainer*>(top);
    const std::string& pfad = c->getUsbIndexFeldPfad();
    if (!pfad.empty()) {
      const IMetaFeld* feld = findeFeldNachPfad(pfad);
      if (feld == nullptr)
        throw std::runtime_error("Inkonsistente Metadatentabellen: USB-Indexfeld '" + pfad + "' nicht gefunden");
      c->setWert(ContainerKey::USBIndexFeld, boost::any(feld));
      usbIndexFeldNamen_.push_back(metapfad::lastPathStep(pfad));
    } else {
      c->setWert(ContainerKey::USBIndexFeld, boost::any(static_cast<const IMetaFeld*>(nullptr)));
    }
  }

  // 7. Child lists of every group.
  for (auto& [pfad, c] : container_) static_cast<MetaContainer*>(c)->abschliessen();

  // 8. Root keys.
  store_.setWert(AppKey::Datenart, text(deskriptor->datenart));
  if (deskriptor->vzJahr != 0) store_.setWert(AppKey::VZ, dezimal(deskriptor->vzJahr));
  if (deskriptor->appVersion != nullptr && deskriptor->appVersion[0] != '\0')
    store_.setWert(AppKey::AppVersion, text(deskriptor->appVersion));
  store_.setWert(AppKey::VZbasiert, deskriptor->vzBasiert);
  store_.setWert(AppKey::Anwendung, text(deskriptor->anwendung));
  store_.setWert(AppKey::Version, text(deskriptor->version));
  store_.setWert(AppKey::BranchUrsprung, text(deskriptor->branchUrsprung));
  store_.setWert(AppKey::Dezimaltrenner, deskriptor->dezimaltrenner);
  store_.setWert(AppKey::ContainerListe, MetaContainerListe(topContainer_.begin(), topContainer_.end()));
  store_.setWert(AppKey::IndexFields, hatIndexFelder_);
  store_.setWert(AppKey::A12DV, deskriptor->a12dv);
  store_.setWert(AppKey::XMLReader, static_cast<const IXMLReader*>(nullptr));
  store_.setWert(AppKey::XMLWriter, static_cast<const IXMLWriter*>(nullptr));
  a12dvWert_ = &store_.getWert(AppKey::A12DV);
  dezimaltrennerWert_ = &store_.getWert(AppKey::Dezimaltrenner);
  indexFieldsWert_ = &store_.getWert(AppKey::IndexFields);
  store_.setWert(AppKey::zXMLRootGroupLevelAsRoot, deskriptor->zXmlRootGroupLevelAsRoot);
  store_.setWert(AppKey::zXMLRootElementName, text(deskriptor->zXmlRootElementName));
  store_.setWert(AppKey::zXMLSchemaSpecificationVersion, text(deskriptor->zXmlSchemaSpecificationVersion));
  store_.setWert(AppKey::DVLNamespace, text(deskriptor->dvlNamespace));
  store_.setWert(AppKey::AnhaengeVersion, text(deskriptor->anhaengeVersion));
  store_.setWert(AppKey::AnhaengeNamespace, text(deskriptor->anhaengeNamespace));
  if (deskriptor->annotationen != nullptr) {
    std::map<std::string, std::string> annotationen = leseAnnotationsliste(deskriptor->annotationen);
    registriereAnnotationen(annotationen, "");
    store_.setWert(AppKey::Annotation, std::move(annotationen));
  }

  // 9. The queries object.
  queries_ = new MetaDataValidierungIntern(this, deskriptor->dezimaltrenner, &usbIndexFeldNamen_,
                                           deskriptor->vzJahr, &zeitraumBeginn_);
}

MetaDatenartVZApp::~MetaDatenartVZApp() { freigeben(); }

void MetaDatenartVZApp::freigeben() {
  for (auto& [pfad, c] : container_) delete static_cast<MetaContainer*>(c);
  container_.clear();
  for (auto& [pfad, f] : felderNachPfad_) delete f;
  felderNachPfad_.clear();
  delete queries_;
  queries_ = nullptr;
  formatDefinitionen_.clear();
}

IFormatDefinition* MetaDatenartVZApp::formatFuer(const FeldMetaEintrag& row) {
  std::unique_ptr<IFormatDefinition>& format = formatDefinitionen_[{row.typCode, row.formatParameter}];
  if (!format) format.reset(createFormatDefinition(row.typCode, row.formatParameter, this));
  return format.get();
}

MetaContainer* MetaDatenartVZApp::containerOderFehler(const std::string& pfad, const std::string& fuer) const {
  auto it = container_.find(pfad);
  if (it == container_.end())
    throw std::runtime_error("Inkonsistente Metadatentabellen: Gruppe '" + pfad + "' fuer den Pfad '" + fuer +
                             "' nicht gefunden");
  return static_cast<MetaContainer*>(it->second);
}

void MetaDatenartVZApp::baueContainer(const GruppenEintrag* groups) {
  for (const GruppenEintrag* row = groups; row != nullptr && row->pfad != nullptr; ++row) {
    const std::string pfad = row->pfad;
    std::map<std::string, std::string> annotationen = leseAnnotationsliste(row->annotationen);
    if (row->annotationen != nullptr) registriereAnnotationen(annotationen, pfad);

    const std::string elternPfad = metapfad::parentPath(pfad);
    // Look the parent up before the group is entered, so that a failure leaks nothing.
    MetaContainer* eltern = elternPfad.empty() ? nullptr : containerOderFehler(elternPfad, pfad);
    std::unique_ptr<MetaContainer> neu(new MetaContainer(row, annotationen));
    auto [pos, eingefuegt] = container_.emplace(pfad, neu.get());
    if (!eingefuegt) throw std::runtime_error("Inkonsistente Metadatentabellen: Gruppe '" + pfad + "' doppelt");
    MetaContainer* c = neu.release();
    if (eltern != nullptr) {
      eltern->addUntercontainer(c);
      c->setEltern(eltern, row->maxIndex);
    } else {
      topContainer_.push_back(c);
      topContainerNachName_[metapfad::lastPathStep(pfad)] = c;
      c->setUsbIndexFeldPfad(text(row->usbIndexFeldPfad));
      c->setEltern(nullptr, row->maxIndex);
    }
    if (row->indexFields != nullptr && row->indexFields[0] != '\0') hatIndexFelder_ = true;
  }
}

void MetaDatenartVZApp::registriereAnnotationen(const std::map<std::string, std::string>& annotationen,
                                                const std::string& pfad) {
  for (const auto& [name, wert] : annotationen) annotationRegistry_[name][pfad] = wert;
}

std::map<std::string, std::string> MetaDatenartVZApp::getAnnotierteEntitaeten(const std::string& name) const {
  auto it = annotationRegistry_.find(name);
  return it == annotationRegistry_.end() ? std::map<std::string, std::string>() : it->second;
}

const boost::any& MetaDatenartVZApp::getWert(const std::string& key) const {
  if (&key == &AppKey::A12DV.text() && a12dvWert_ != nullptr) return *a12dvWert_;
  if (&key == &AppKey::Dezimaltrenner.text() && dezimaltrennerWert_ != nullptr) return *dezimaltrennerWert_;
  if (&key == &AppKey::IndexFields.text() && indexFieldsWert_ != nullptr) return *indexFieldsWert_;
  if (key == AppKey::MetaContainer.text() || key == AppKey::MetaFeld.text() || key == AppKey::MetaFeldEindeutig.text()) {
    const char* name = key == AppKey::MetaContainer.text() ? "KEY_MetaContainer"
                       : key == AppKey::MetaFeld.text()    ? "KEY_MetaFeld"
                                                           : "KEY_MetaFeldUnique";
    throw std::runtime_error(std::string("Fuer den Schluessel '") + name +
                             "' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams().");
  }
  return store_.getWert(key);
}

boost::any MetaDatenartVZApp::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
  if (key == AppKey::MetaFeld.text())
    return boost::any(findeFeld(einTextParameter(params, "Feldpfad")));
  if (key == AppKey::MetaContainer.text())
    return boost::any(findeContainer(einTextParameter(params, "Pfadname")));
  if (key == AppKey::MetaFeldEindeutig.text())
    return boost::any(findeFeldEindeutig(einTextParameter(params, "UniqueName")));
  if (key == AppKey::Annotation.text()) return store_.findeAnnotation(key, params);
  if (key == AppKey::AllAnnotatedEntities.text())
    return boost::any(getAnnotierteEntitaeten(einTextParameter(params, "Annotation key")));
  return getWert(key);
}

ITableCache* MetaDatenartVZApp::getTableCache() const {
  if (tableCache_ == nullptr)
    throw std::runtime_error(
        "MetaDatenartVZApp::getTableCache() has been called although the generated code has not provided any "
        "ITableCache. This should not happen.");
  return tableCache_;
}

IMetaDataValidierung* MetaDatenartVZApp::getMetaDataValidierung() const { return queries_; }

void MetaDatenartVZApp::setErlaubteZeichen(ErlaubteZeichen zeichen) {
  queries_->uebernehmeErlaubteZeichen(std::move(zeichen));
}



const IMetaContainer* MetaDatenartVZApp::findeContainer(const std::string& pfad) const {
  auto it = container_.find(pfad);
  return it == container_.end() ? nullptr : it->second;
}

const IMetaFeld* MetaDatenartVZApp::findeFeldNachUniqueName(const std::string& name) const {
  return findeMetaFeldNachUniqueName(name);
}

const MetaFeld* MetaDatenartVZApp::findeMetaFeldNachUniqueName(const std::string& name) const {
  return eintragNachName(name).feld;
}

const IMetaFeld* MetaDatenartVZApp::findeFeldNachNummer(int nummer) const {
  auto it = felderNachNummer_.find(nummer);
  return it == felderNachNummer_.end() ? nullptr : it->second;
}

const IMetaFeld* MetaDatenartVZApp::findeFeldNachPfad(const std::string& pfad) const {
  auto it = felderNachPfad_.find(pfad);
  return it == felderNachPfad_.end() ? nullptr : it->second;
}

const IMetaFeld* MetaDatenartVZApp::findeFeld(const std::string& pfadOderName) const {
  return findeMetaFeld(pfadOderName);
}

const MetaFeld* MetaDatenartVZApp::findeMetaFeld(const std::string& pfadOderName) const {
  if (!pfadOderName.empty() && pfadOderName[0] == '/') {
    auto it = felderNachPfad_.find(pfadOderName);
    return it == felderNachPfad_.end() ? nullptr : it->second;
  }
  return findeMetaFeldNachUniqueName(pfadOderName);
}

const IMetaFeld* MetaDatenartVZApp::findeFeldEindeutig(const std::string& name) const {
  // A unique name stands for the field of its (last) row; the path of that row names the same field.
  return findeFeldNachUniqueName(name);
}

}  // namespace pellorrules_49_0
