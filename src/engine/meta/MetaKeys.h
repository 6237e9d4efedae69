#pragma once
// The key vocabulary of the metadata entities. Every key is a typed constant: MetaKey<T> names
// the key's text and the type its value is held as in the boost::any, so that the code that
// stores a value and the code that reads it never disagree. Read values through the typed
// accessors at the end of this file:
//   metaWertOderNull(entity, key)  -> const T*, null when the key is defined but unset
//   metaWert(entity, key)          -> const T&, boost::bad_any_cast when unset
// Both throw boost::bad_any_cast when a value of another type is stored, and
// SchluesselNichtDefiniertException when the entity does not define the key.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "engine/iface/IMetaEntity.h"

namespace pellorrules_49_0 {

class IMetaContainer;
class IMetaFeld;
class IXMLReader;
class IXMLWriter;

template <class T>
class MetaKey {
 public:
  using Type = T;
  explicit MetaKey(const char* text) : text_(text) {}
  const std::string& text() const { return text_; }
  operator const std::string&() const { return text_; }

 private:
  std::string text_;
};

// Held types used by the vocabulary.
using AnnotationMap = std::map<std::string, std::string>;
using MetaContainerListe = std::vector<const IMetaContainer*>;
using MetaFeldListe = std::vector<const IMetaFeld*>;
using MaxIndicesListe = std::vector<long>;
using EnumerationWerteListe = std::vector<std::string>;
using KategorieWerte = std::map<std::string, std::map<std::string, std::string>>;
using SbKzTabelle = std::map<std::vector<long>, std::pair<std::string, std::string>>;

// Result of the isolated formal check of a field ("Validierung" with parameters) when no check
// was made (a tax-number type without tax-office data); a made check answers bool true.
enum ValidType : int { VALID_NICHT_GEPRUEFT = 0 };

// Keys of the declaration type.
namespace AppKey {
inline const MetaKey<std::string> Datenart{"Datenart"};
inline const MetaKey<std::string> VZ{"VZ"};  // set only when the year is not 0
inline const MetaKey<std::string> AppVersion{"AppVersion"};  // set only when not empty
inline const MetaKey<std::string> Anwendung{"Anwendung"};
inline const MetaKey<std::string> Version{"Version"};
inline const MetaKey<std::string> BranchUrsprung{"BranchUrsprung"};
inline const MetaKey<char> Dezimaltrenner{"Dezimaltrenner"};
inline const MetaKey<bool> VZbasiert{"VZbasiert"};
// With one text parameter (group path) through getWertParams only.
inline const MetaKey<const IMetaContainer*> MetaContainer{"MetaContainer"};
inline const MetaKey<MetaContainerListe> ContainerListe{"ContainerListe"};
// With one text parameter (XPath or unique name) through getWertParams only.
inline const MetaKey<const IMetaFeld*> MetaFeld{"MetaFeld"};
inline const MetaKey<const IXMLReader*> XMLReader{"XMLReader"};
inline const MetaKey<const IXMLWriter*> XMLWriter{"XMLWriter"};
inline const MetaKey<bool> IndexFields{"IndexFields"};
inline const MetaKey<bool> zXMLRootGroupLevelAsRoot{"zXMLRootGroupLevelAsRoot"};
inline const MetaKey<std::string> zXMLRootElementName{"zXMLRootElementName"};
inline const MetaKey<std::string> zXMLSchemaSpecificationVersion{"zXMLSchemaSpecificationVersion"};
inline const MetaKey<std::string> DVLNamespace{"DVLNamespace"};
inline const MetaKey<std::string> AnhaengeVersion{"AnhaengeVersion"};
inline const MetaKey<std::string> AnhaengeNamespace{"AnhaengeNamespace"};
inline const MetaKey<bool> A12DV{"A12DV"};
inline const MetaKey<AnnotationMap> Annotation{"Annotation"};  // set only when there are some
// With one text parameter (annotation name): entity path -> annotation value.
inline const MetaKey<AnnotationMap> AllAnnotatedEntities{"ALL_AnnotatedEntities"};
// Not a defined key: with one text parameter (unique name) through getWertParams only.
inline const MetaKey<const IMetaFeld*> MetaFeldEindeutig{"MetaFeldEindeutig"};
}  // namespace AppKey

// Keys of an element group.
namespace ContainerKey {
inline const MetaKey<std::string> Name{"Name"};
inline const MetaKey<std::string> PfadName{"PfadName"};
inline const MetaKey<MetaContainerListe> ContainerListe{"ContainerListe"};
inline const MetaKey<MetaFeldListe> FelderListe{"FelderListe"};
inline const MetaKey<MaxIndicesListe> MaxIndices{"MaxIndices"};
inline const MetaKey<long> MaxIndex{"MaxIndex"};  // empty when the table gives 0
inline const MetaKey<long> MaxUSB{"MaxUSB"};      // empty when the table gives -1
inline const MetaKey<const IMetaFeld*> USBIndexFeld{"USBIndexFeld"};
inline const MetaKey<const MetaFeldListe*> IndexFields{"IndexFields"};
inline const MetaKey<AnnotationMap> Annotation{"Annotation"};
}  // namespace ContainerKey

// Keys of a field. The twelve format keys are answered from the field's format definition.
namespace FeldKey {
inline const MetaKey<std::string> Name{"Name"};
inline const MetaKey<std::string> PfadName{"PfadName"};
inline const MetaKey<long> MaxZeile{"MaxZeile"};
inline const MetaKey<int> MaxLaenge{"MaxLaenge"};                   // format
inline const MetaKey<int> MinLaenge{"MinLaenge"};                   // format
inline const MetaKey<std::string> Feldtyp{"Feldtyp"};               // format
inline const MetaKey<std::string> Fehlertext{"Fehlertext"};         // format
inline const MetaKey<int> Nachkommastellen{"Nachkommastellen"};     // format
inline const MetaKey<std::string> Format{"Format"};                 // format
inline const MetaKey<std::string> WertWahr{"WertWahr"};             // format
inline const MetaKey<std::string> WertFalsch{"WertFalsch"};         // format
inline const MetaKey<EnumerationWerteListe> EnumerationWerte{"EnumerationWerte"};  // format
inline const MetaKey<char> DezimalTrenner{"DezimalTrenner"};
inline const MetaKey<std::string> FormatKennzeichen{"FormatKennzeichen"};
inline const MetaKey<std::string> UniqueName{"UniqueName"};
inline const MetaKey<std::string> Sonderdruck{"Sonderdruck"};
inline const MetaKey<std::string> EingefuegtKennzeichen{"EingefuegtKennzeichen"};
inline const MetaKey<bool> ErsteSeiteFeld{"ErsteSeiteFeld"};
inline const MetaKey<std::string> EnumerationFreitextBezeichnung{"EnumerationFreitextBezeichnung"};  // never set
inline const MetaKey<std::string> VordruckZeilennummer{"VordruckZeilennummer"};
inline const MetaKey<MaxIndicesListe> MaxIndices{"MaxIndices"};
inline const MetaKey<EnumerationWerteListe> EnumerationOberflaechenwerte{"EnumerationOberflaechenwerte"};  // format
inline const MetaKey<std::string> SValue{"SValue"};                 // format
inline const MetaKey<bool> ExplicitlyMandatory{"ExplicitlyMandatory"};
inline const MetaKey<KategorieWerte> EnumerationCategoryValues{"EnumerationCategoryValues"};  // format
inline const MetaKey<int> InterneNr{"InterneNr"};                   // never set
// Without parameters the internal field number; with parameters the isolated formal check,
// answering ValidType or bool.
inline const MetaKey<int> Validierung{"Validierung"};
inline const MetaKey<bool> TransientField{"TransientField"};
inline const MetaKey<MaxIndicesListe> SbKzRepetition1{"SbKzRepetition1"};  // set only when the table gives a list
inline const MetaKey<SbKzTabelle> SbKz{"SbKz"};
// The table names a field path; answered as that field (null when none).
inline const MetaKey<const IMetaFeld*> IndexFieldRequired4SbKzQuery{"IndexFieldRequired4SbKzQuery"};
inline const MetaKey<bool> IndexField{"IndexField"};
inline const MetaKey<int> HierarchyLevel4UsbMapping{"HierarchyLevel4UsbMapping"};
inline const MetaKey<AnnotationMap> Annotation{"Annotation"};
}  // namespace FeldKey

// Defined-key lists, in order, each ended by a null pointer.
inline constexpr const char* kAppSchluessel[] = {
    "Datenart", "VZ", "AppVersion", "Anwendung", "Version", "BranchUrsprung", "Dezimaltrenner", "VZbasiert",
    "MetaContainer", "ContainerListe", "MetaFeld", "XMLReader", "XMLWriter", "IndexFields",
    "zXMLRootGroupLevelAsRoot", "zXMLRootElementName", "zXMLSchemaSpecificationVersion", "DVLNamespace",
    "AnhaengeVersion", "AnhaengeNamespace", "A12DV", "Annotation", "ALL_AnnotatedEntities", nullptr};

inline constexpr const char* kContainerSchluessel[] = {
    "Name", "PfadName", "ContainerListe", "FelderListe", "MaxIndices", "MaxIndex", "MaxUSB", "USBIndexFeld",
    "IndexFields", "Annotation", nullptr};

inline constexpr const char* kFeldSchluessel[] = {
    "Name", "PfadName", "MaxZeile", "MaxLaenge", "MinLaenge", "Feldtyp", "Fehlertext", "Nachkommastellen",
    "Format", "WertWahr", "WertFalsch", "EnumerationWerte", "DezimalTrenner", "FormatKennzeichen", "UniqueName",
    "Sonderdruck", "EingefuegtKennzeichen", "ErsteSeiteFeld", "EnumerationFreitextBezeichnung",
    "VordruckZeilennummer", "MaxIndices", "EnumerationOberflaechenwerte", "SValue", "ExplicitlyMandatory",
    "EnumerationCategoryValues", "InterneNr", "Validierung", "TransientField", "SbKzRepetition1", "SbKz",
    "IndexFieldRequired4SbKzQuery", "IndexField", "HierarchyLevel4UsbMapping", "Annotation", nullptr};

// The held value of `wert`: null when it is empty; boost::bad_any_cast when it holds another type.
template <class T>
const T* anyWertOderNull(const boost::any& wert, const MetaKey<T>& /*key*/) {
  if (wert.empty()) return nullptr;
  const T* p = boost::any_cast<T>(&wert);
  if (p == nullptr) throw boost::bad_any_cast();
  return p;
}

template <class T>
const T* metaWertOderNull(const IMetaEntity& entity, const MetaKey<T>& key) {
  return anyWertOderNull(entity.getWert(key.text()), key);
}

template <class T>
const T& metaWert(const IMetaEntity& entity, const MetaKey<T>& key) {
  const T* p = metaWertOderNull(entity, key);
  if (p == nullptr) throw boost::bad_any_cast();
  return *p;
}

}  // namespace pellorrules_49_0
