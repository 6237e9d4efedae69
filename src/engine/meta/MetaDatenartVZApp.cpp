/*
 * Turns the static tables of one declaration type into linked group and field objects and finds
 * them by path, unique name or internal number. The constructor does all the building in baue:
 * groups first, then fields with their formats, then USB index fields, child lists and root keys,
 * and last the queries object. The order matters, because later steps read what earlier ones
 * stored. Tables that contradict each other end the construction with std::runtime_error. Groups,
 * fields, formats and the queries object belong to the app and are handed out as plain pointers;
 * the table cache belongs to the caller.
 */
#include "engine/meta/MetaDatenartVZApp.h"

#include <algorithm>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "engine/meta/MetaPfad.h"
#include "formats/IFormatDefinition.h"
#include "util/Conversion.h"

namespace pellorrules_49_0 {

namespace {

std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

// A table text as a map key; a null text is the empty text.
std::string_view sicht(const char* t) { return t != nullptr ? std::string_view(t) : std::string_view(); }

std::string dezimal(long n) { return vemo::util::toString(n); }

// Accepts exactly one std::string. The pointer form of any_cast gives null for another type, for
// example a const char*, so the caller gets this error text instead of bad_any_cast. The result
// refers into params and must not outlive it.
const std::string& einTextParameter(const std::vector<boost::any>& params, const char* erwartet) {
  if (params.size() != 1) throw std::runtime_error("Anzahl der Parameter muss 1 sein");
  const std::string* s = boost::any_cast<std::string>(&params[0]);
  if (s == nullptr)
    throw std::runtime_error(std::string("Falscher Datentyp fuer Parameter (erwartet: std::string als ") + erwartet +
                             ").");
  return *s;
}

}  // namespace

// Reads a flat list of name and value pairs that ends with a null in a name position. The entries
// "a", "1", "b", null, null give a = "1" and b = "": the first null is a value and becomes the
// empty text, the second ends the list. If a name repeats, the later value wins.
std::map<std::string, std::string> MetaDatenartVZApp::leseAnnotationsliste(const char* const* liste) {
  std::map<std::string, std::string> result;
  if (liste == nullptr) return result;
  for (const char* const* p = liste; *p != nullptr; p += 2) result[*p] = text(p[1]);
  return result;
}

// A null tableCache is accepted here and matters only once getTableCache is called. If baue
// throws, no object comes into being and the members filled so far are released.
MetaDatenartVZApp::MetaDatenartVZApp(const DatenartDeskriptor* deskriptor, const FeldMetaEintrag* const* tables,
                                     const GruppenEintrag* groups, ITableCache* tableCache)
    : store_(SchluesselListe::app()), tableCache_(tableCache) {
  baue(deskriptor, tables, groups);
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

  // The lookups are sized for all rows at once.
  std::size_t gruppenZeilen = 0;
  // The group table ends with a row whose path is null, each field table with a row whose xpath is
  // null, and the list of field tables with a null pointer. A null groups or tables counts as
  // empty.
  for (const GruppenEintrag* row = groups; row != nullptr && row->pfad != nullptr; ++row) ++gruppenZeilen;
  std::size_t zeilen = 0;
  for (const FeldMetaEintrag* const* table = tables; table != nullptr && *table != nullptr; ++table) {
    for (const FeldMetaEintrag* row = *table; row->xpath != nullptr; ++row) ++zeilen;
  }

  // 3. Groups.
  gruppen_ = std::vector<std::optional<MetaContainer>>(gruppenZeilen);
  // From here on gruppen_ must keep its size: the groups are built in place inside it, and the
  // maps, parents and fields work with their addresses.
  container_ = TextIndex<MetaContainer*>(gruppenZeilen);
  // Has to come before steps 4 and 5, which need the top groups and the parent groups it
  // registers.
  baueContainer(groups);

  // 4. MaxUSB of every group path: that of its top group.
  nachName_ = TextIndex<NamensEintrag>(gruppenZeilen + zeilen);
  for (const GruppenEintrag* row = groups; row != nullptr && row->pfad != nullptr; ++row) {
    // Only maxUsb is set, so the entry has no field; that is how a lookup by name tells a group
    // path from a field.
    nachName_[row->pfad].maxUsb = maxUsbDerTopGruppe(row->pfad);
  }

  // 5. Fields.
  felder_.reserve(zeilen);
  felderNachPfad_ = TextIndex<MetaFeld*>(zeilen);
  felderNachNummer_.reserve(zeilen);
  for (const FeldMetaEintrag* const* table = tables; table != nullptr && *table != nullptr; ++table) {
    for (const FeldMetaEintrag* row = *table; row->xpath != nullptr; ++row) {
      const std::string_view xpath = row->xpath;
      const int maxUsb = maxUsbDerTopGruppe(xpath);
      if (row->annotationen != nullptr) registriereAnnotationen(leseAnnotationsliste(row->annotationen), row->xpath);

      // A field cannot create its group: /A/B/x is rejected unless the group table has /A/B.
      MetaContainer* eltern = containerOderFehler(metapfad::parentPathView(xpath), xpath);
      // Each field has its own heap object, so the plain pointers entered below stay valid for as
      // long as the app lives.
      MetaFeld* feld =
          felder_.emplace_back(std::make_unique<MetaFeld>(this, row, *eltern, formatFuer(*row), maxUsb)).get();
      // A new path gets an empty slot here. A filled slot means that an earlier row, perhaps of
      // another table, had the same path.
      MetaFeld*& eintrag = felderNachPfad_[xpath];
      if (eintrag != nullptr)
        throw std::runtime_error("Inkonsistente Metadatentabellen: Feldpfad '" + std::string(xpath) + "' doppelt");
      eintrag = feld;
      felderNachNummer_.emplace_back(row->interneNr, feld);
      // Unlike a path, a unique name may repeat: the later row replaces the whole entry. Fields
      // with a null name share the entry of the empty text.
      nachName_[sicht(row->uniqueName)] = NamensEintrag{feld, feld->getFormatDefinition(), maxUsb, row->maxZeile};
      eltern->addFeld(feld);
    }
  }
  // The stable sort keeps rows of equal number in table order, which findeFeldNachNummer relies
  // on. Numbers 7, 3, 7 become 3, 7, 7 with the third row last, so that row answers for 7.
  std::stable_sort(felderNachNummer_.begin(), felderNachNummer_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  // 6. USB index fields of the top groups.
  for (IMetaContainer* top : topContainer_) {
    // The cast holds because baueContainer puts only MetaContainer objects into this list.
    MetaContainer* c = static_cast<MetaContainer*>(top);
    const std::string& pfad = c->getUsbIndexFeldPfad();
    if (!pfad.empty()) {
      // The lookup works only after step 5, when the fields of all tables are registered.
      const IMetaFeld* feld = findeFeldNachPfad(pfad);
      if (feld == nullptr)
        throw std::runtime_error("Inkonsistente Metadatentabellen: USB-Indexfeld '" + pfad + "' nicht gefunden");
      c->setWert(ContainerKey::USBIndexFeld, boost::any(feld));
      // Groups without an index field add nothing, so a position in this list is not the position
      // of a top group: if only the second group has one, its name is entry 0.
      usbIndexFeldNamen_.push_back(metapfad::lastPathStep(pfad));
    } else {
      c->setWert(ContainerKey::USBIndexFeld, boost::any(static_cast<const IMetaFeld*>(nullptr)));
    }
  }

  // 7. Child lists of every group.
  for (std::optional<MetaContainer>& c : gruppen_) c->abschliessen();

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
  // Typed null pointers: the keys exist and hold a value of the pointer type, not an empty any.
  store_.setWert(AppKey::XMLReader, static_cast<const IXMLReader*>(nullptr));
  store_.setWert(AppKey::XMLWriter, static_cast<const IXMLWriter*>(nullptr));
  // Addresses for the shortcut in getWert, taken after the three keys have been stored. They are
  // right only while the store leaves these values in place, so storing one of the keys again
  // means taking its address again.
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
    // Must happen before the map is moved into the store. The empty path stands for the
    // declaration type itself.
    registriereAnnotationen(annotationen, "");
    store_.setWert(AppKey::Annotation, std::move(annotationen));
  }

  // 9. The queries object.
  queries_ = std::make_unique<MetaDataValidierungIntern>(this, deskriptor->dezimaltrenner, &usbIndexFeldNamen_,
                                                         deskriptor->vzJahr, &zeitraumBeginn_);
}

MetaDatenartVZApp::~MetaDatenartVZApp() = default;

// Rows with the same type code and format parameter share one format definition, which the map
// owns. The app passed to the factory is still under construction at this point: its root keys
// follow only in step 8.
IFormatDefinition* MetaDatenartVZApp::formatFuer(const FeldMetaEintrag& row) {
  // Creates an empty slot for a new pair. If the factory throws or returns null, the slot stays
  // empty and the next row with this pair tries again.
  std::unique_ptr<IFormatDefinition>& format = formatDefinitionen_[{row.typCode, row.formatParameter}];
  if (!format) format.reset(createFormatDefinition(row.typCode, row.formatParameter, this));
  return format.get();
}

// The second path goes only into the error text, to show which row asked for the group.
MetaContainer* MetaDatenartVZApp::containerOderFehler(std::string_view pfad, std::string_view fuer) const {
  MetaContainer* const* c = container_.find(pfad);
  if (c == nullptr)
    throw std::runtime_error("Inkonsistente Metadatentabellen: Gruppe '" + std::string(pfad) + "' fuer den Pfad '" +
                             std::string(fuer) + "' nicht gefunden");
  return *c;
}

// The limit belongs to the top group, so every path below it gets the same value. The search runs
// from the back; of two top groups with the same name the later one counts.
int MetaDatenartVZApp::maxUsbDerTopGruppe(std::string_view pfad) const {
  const std::string_view name = metapfad::firstPathElementView(pfad);
  for (auto it = topGruppen_.rbegin(); it != topGruppen_.rend(); ++it) {
    if (it->name == name) return it->maxUsb;
  }
  throw std::runtime_error("Inkonsistente Metadatentabellen: keine Hauptgruppe fuer den Pfad '" + std::string(pfad) +
                           "'");
}

// Builds the groups in table order. A parent is looked up among the groups already built, so its
// row must stand before those of its children; otherwise the lookup throws.
void MetaDatenartVZApp::baueContainer(const GruppenEintrag* groups) {
  std::size_t naechste = 0;
  for (const GruppenEintrag* row = groups; row != nullptr && row->pfad != nullptr; ++row) {
    const std::string_view pfad = row->pfad;
    std::map<std::string, std::string> annotationen = leseAnnotationsliste(row->annotationen);
    if (row->annotationen != nullptr) registriereAnnotationen(annotationen, row->pfad);

    const std::string_view elternPfad = metapfad::parentPathView(pfad);
    MetaContainer* eltern = elternPfad.empty() ? nullptr : containerOderFehler(elternPfad, pfad);
    // This reference into the index is written a few lines below, so nothing else may be inserted
    // into container_ in between.
    MetaContainer*& eintrag = container_[pfad];
    if (eintrag != nullptr)
      throw std::runtime_error("Inkonsistente Metadatentabellen: Gruppe '" + std::string(pfad) + "' doppelt");
    // Builds the group inside its reserved slot, which gives it its final address before anyone
    // stores a pointer to it.
    MetaContainer* c = &gruppen_[naechste++].emplace(row, annotationen);
    eintrag = c;
    if (eltern != nullptr) {
      eltern->addUntercontainer(c);
      // Copies the parent's index limits, which are complete because the parent's own setEltern
      // ran when its row was handled.
      c->setEltern(eltern, row->maxIndex);
    } else {
      topContainer_.push_back(c);
      // A table value of -1 is entered here as -2 and reaches the fields that way, while the group
      // object itself gets no "MaxUSB" key.
      topGruppen_.push_back(TopGruppe{metapfad::lastPathStepView(pfad), row->maxUsb != -1 ? row->maxUsb : -2});
      // Only kept at this point, because the field it names does not exist yet; step 6 resolves
      // it.
      c->setUsbIndexFeldPfad(text(row->usbIndexFeldPfad));
      c->setEltern(nullptr, row->maxIndex);
    }
    // One group that names index fields is enough to set the flag, whether or not matching fields
    // turn up later.
    if (row->indexFields != nullptr && row->indexFields[0] != '\0') hatIndexFelder_ = true;
  }
}

// Files each value under its annotation name and then its path. If k is "1" on /A and "2" on /A/x,
// getAnnotierteEntitaeten("k") gives both paths with their values. A second value for the same
// name and path replaces the first.
void MetaDatenartVZApp::registriereAnnotationen(const std::map<std::string, std::string>& annotationen,
                                                const std::string& pfad) {
  for (const auto& [name, wert] : annotationen) annotationRegistry_[name][pfad] = wert;
}

std::map<std::string, std::string> MetaDatenartVZApp::getAnnotierteEntitaeten(const std::string& name) const {
  auto it = annotationRegistry_.find(name);
  return it == annotationRegistry_.end() ? std::map<std::string, std::string>() : it->second;
}

// The first three tests compare addresses, not texts: a caller that passes the key constant's own
// string gets the value without a search. An equal text in another string object takes the normal
// way through the store. The keys that need a parameter are refused with an exception that points
// to getWertParams.
const boost::any& MetaDatenartVZApp::getWert(const std::string& key) const {
  if (&key == &AppKey::A12DV.text() && a12dvWert_ != nullptr) return *a12dvWert_;
  if (&key == &AppKey::Dezimaltrenner.text() && dezimaltrennerWert_ != nullptr) return *dezimaltrennerWert_;
  if (&key == &AppKey::IndexFields.text() && indexFieldsWert_ != nullptr) return *indexFieldsWert_;
  if (key == AppKey::MetaContainer.text() || key == AppKey::MetaFeld.text() ||
      key == AppKey::MetaFeldEindeutig.text()) {
    const char* name = key == AppKey::MetaContainer.text() ? "KEY_MetaContainer"
                       : key == AppKey::MetaFeld.text()    ? "KEY_MetaFeld"
                                                           : "KEY_MetaFeldUnique";
    throw std::runtime_error(std::string("Fuer den Schluessel '") + name +
                             "' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams().");
  }
  return store_.getWert(key);
}

// The lookup keys give an any that holds a pointer, and for an unknown text that pointer is null
// while the any is not empty. Callers must test the pointer. For keys not listed here the
// parameters are ignored.
boost::any MetaDatenartVZApp::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
  if (key == AppKey::MetaFeld.text()) return boost::any(findeFeld(einTextParameter(params, "Feldpfad")));
  if (key == AppKey::MetaContainer.text()) return boost::any(findeContainer(einTextParameter(params, "Pfadname")));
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

IMetaDataValidierung* MetaDatenartVZApp::getMetaDataValidierung() const { return queries_.get(); }

// Takes the set by value and moves it on, so a caller that gives up its own set avoids a copy.
void MetaDatenartVZApp::setErlaubteZeichen(ErlaubteZeichen zeichen) {
  queries_->uebernehmeErlaubteZeichen(std::move(zeichen));
}

const IMetaContainer* MetaDatenartVZApp::findeContainer(const std::string& pfad) const {
  MetaContainer* const* c = container_.find(pfad);
  return c == nullptr ? nullptr : *c;
}

const IMetaFeld* MetaDatenartVZApp::findeFeldNachUniqueName(const std::string& name) const {
  return findeMetaFeldNachUniqueName(name);
}

const MetaFeld* MetaDatenartVZApp::findeMetaFeldNachUniqueName(const std::string& name) const {
  return eintragNachName(name).feld;
}

// A group path has an entry without a field, so its facts are the defaults with only maxUsb filled
// in.
FeldFakten MetaDatenartVZApp::faktenNachName(std::string_view name) const {
  const NamensEintrag& eintrag = eintragNachName(name);
  if (eintrag.feld != nullptr) return eintrag.feld->getFakten();
  FeldFakten fakten;
  fakten.maxUsb = eintrag.maxUsb;
  return fakten;
}

const IMetaFeld* MetaDatenartVZApp::findeFeldNachNummer(int nummer) const {
  // The last field of the number: the one before the first greater number.
  auto it = std::upper_bound(felderNachNummer_.begin(), felderNachNummer_.end(), nummer,
                             [](int n, const auto& eintrag) { return n < eintrag.first; });
  // With the sorted numbers 3, 7, 7, 9, a search for 7 stops at 9 and takes the second 7. For 8 it
  // also stops at 9, but the entry before is 7, so the result is null. For 2 it stops at the
  // beginning, where there is no entry before.
  if (it == felderNachNummer_.begin() || (it - 1)->first != nummer) return nullptr;
  return (it - 1)->second;
}

const IMetaFeld* MetaDatenartVZApp::findeFeldNachPfad(const std::string& pfad) const {
  MetaFeld* const* feld = felderNachPfad_.find(pfad);
  return feld == nullptr ? nullptr : *feld;
}

const IMetaFeld* MetaDatenartVZApp::findeFeld(const std::string& pfadOderName) const {
  return findeMetaFeld(pfadOderName);
}

// The first character decides: a leading slash means a field path, anything else a unique name,
// and neither search falls back on the other. "A/x" is therefore looked up as a name, and a group
// path gives null.
const MetaFeld* MetaDatenartVZApp::findeMetaFeld(const std::string& pfadOderName) const {
  if (!pfadOderName.empty() && pfadOderName[0] == '/') {
    MetaFeld* const* feld = felderNachPfad_.find(pfadOderName);
    return feld == nullptr ? nullptr : *feld;
  }
  return findeMetaFeldNachUniqueName(pfadOderName);
}

const IMetaFeld* MetaDatenartVZApp::findeFeldEindeutig(const std::string& name) const {
  // A unique name stands for the field of its (last) row; the path of that row names the same field.
  return findeFeldNachUniqueName(name);
}

}  // namespace pellorrules_49_0
