// The declaration's metadata object: its properties, the permitted characters, the fields with
// their marks and SbKz texts, the occurrence limits, and every key of every entity read with its
// held type.

#include "generated/Meta_vemo_tesk_2024.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "common/PayloadDoubles.h"
#include "engine/DatenImpl.h"
#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/iface/ISteuerungsInformation.h"
#include "engine/iface/IXMLReader.h"
#include "engine/iface/IXMLWriter.h"
#include "engine/meta/MetaKeys.h"
#include "engine/RtExternalIdentifier.h"
#include "engine/iface/DarstellungsInformation.h"
#include "formats/IFormatDefinition.h"

using namespace pellorrules_49_0;
using vemo_tesk_2024::Meta_vemo_tesk_2024;

namespace {

// Reads the declaration's metadata in three ways and holds the answers against literal values and
// against each other: typed keys through metaWert, lookups by name or path through getWertParams,
// and the query object from getMetaDataValidierung. The tests share one instance, so fields and
// groups can be compared by pointer. alleFelder and alleGruppen enumerate what exists, feld and
// gruppe look it up, and several tests check one against the other. The closing tests use the
// metadata: they check and convert single values and take an XML payload through the reader into
// run data and out through the writer.
const Meta_vemo_tesk_2024& meta() { return Meta_vemo_tesk_2024::instance(); }

// Wraps a std::string and not a char pointer, because boost::any keeps the exact type and a cast
// to any other type fails.
std::vector<boost::any> param(const std::string& text) { return {boost::any(text)}; }

// Takes a unique name or a full path. An unknown name gives a null pointer and no exception, so
// callers test the result before using it where the name may be missing.
const IMetaFeld* feld(const std::string& pfadOderName) {
  return boost::any_cast<const IMetaFeld*>(meta().getWertParams("MetaFeld", param(pfadOderName)));
}

// Works like feld, but for groups, which are looked up by path.
const IMetaContainer* gruppe(const std::string& pfad) {
  return boost::any_cast<const IMetaContainer*>(meta().getWertParams("MetaContainer", param(pfad)));
}

// Every field of the declaration, by internal number.
std::vector<const IMetaFeld*> alleFelder() {
  std::vector<const IMetaFeld*> felder;
  // Numbers run from 0 to 125, so a field's place in the result equals its internal number. A
  // number without a field would leave a null pointer, which the numbering test looks for.
  for (int nr = 0; nr < 126; ++nr) {
    felder.push_back(meta().getApp().findeFeldNachNummer(nr));
  }
  return felder;
}

// Every group, walking the tree from the top groups.
void sammle(const IMetaContainer* g, std::vector<const IMetaContainer*>& out) {
  // The group comes before its subgroups. The recursion ends at a group whose ContainerListe is
  // empty.
  out.push_back(g);
  for (const IMetaContainer* kind : metaWert(*g, ContainerKey::ContainerListe)) {
    sammle(kind, out);
  }
}

// Starts from the declaration's own list of top groups, so a group that hangs in no list is not
// found. For this declaration the walk yields eight groups.
std::vector<const IMetaContainer*> alleGruppen() {
  std::vector<const IMetaContainer*> gruppen;
  for (const IMetaContainer* top : metaWert(meta(), AppKey::ContainerListe)) {
    sammle(top, gruppen);
  }
  return gruppen;
}

// Accepts string keys alone, so a key of another type is stopped by the compiler and not by a
// failed cast at run time.
const std::string& text(const IMetaEntity& e, const MetaKey<std::string>& key) { return metaWert(e, key); }

}  // namespace

TEST(Meta_vemo_tesk_2024, NameAndDeclarationProperties) {
  EXPECT_EQ(meta().getName(), "vemo_Tesk_2024_49.3.0");
  EXPECT_EQ(metaWert(meta(), AppKey::Datenart), "Tesk");
  EXPECT_EQ(metaWert(meta(), AppKey::VZ), "2024");
  EXPECT_EQ(metaWert(meta(), AppKey::AppVersion), "2024");
  EXPECT_EQ(metaWert(meta(), AppKey::Anwendung), "vemo");
  EXPECT_EQ(metaWert(meta(), AppKey::Version), "4.0");
  EXPECT_EQ(metaWert(meta(), AppKey::BranchUrsprung), "");
  EXPECT_EQ(metaWert(meta(), AppKey::Dezimaltrenner), '.');
  EXPECT_TRUE(metaWert(meta(), AppKey::VZbasiert));
  EXPECT_TRUE(metaWert(meta(), AppKey::A12DV));
  EXPECT_FALSE(metaWert(meta(), AppKey::IndexFields));
  EXPECT_TRUE(metaWert(meta(), AppKey::zXMLRootGroupLevelAsRoot));
  EXPECT_EQ(metaWert(meta(), AppKey::zXMLRootElementName), "Anmeldungssteuern");
  EXPECT_EQ(metaWert(meta(), AppKey::zXMLSchemaSpecificationVersion), "2.0");
  EXPECT_EQ(metaWert(meta(), AppKey::AnhaengeVersion), "1");
  EXPECT_EQ(metaWert(meta(), AppKey::DVLNamespace), vemo_tesk_2024::kDvlNamespace);
  EXPECT_EQ(metaWert(meta(), AppKey::AnhaengeNamespace), vemo_tesk_2024::kAnhaengeNamespace);
  // An unset key is answered with a null pointer here, which lets a test tell "unset" from "set to
  // some value".
  EXPECT_EQ(metaWertOderNull(meta(), AppKey::Annotation), nullptr);
  // Repeated calls return the same object, which the pointer comparisons in the other tests depend
  // on.
  EXPECT_EQ(&Meta_vemo_tesk_2024::instance(), &meta());

  const IMetaDataValidierung* q = meta().getMetaDataValidierung();
  // Fatal, because the lines below dereference the pointer.
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->getJahr(), 2024);
  EXPECT_EQ(q->getDezimaltrenner(), '.');
  EXPECT_EQ(q->getDatenart(), "Tesk");
  // A ptime built from a date alone stands at midnight, so the period is expressed as the first
  // moment of the year.
  EXPECT_EQ(q->getVeranlagungszeitraum(), boost::posix_time::ptime(boost::gregorian::date(2024, 1, 1)));
  // The query is the negation of the A12DV key, which is true above.
  EXPECT_FALSE(q->isNichtA12DV());
  EXPECT_FALSE(q->hasIndexFields());
  EXPECT_TRUE(q->getUsbIndexFeldNamen().empty());
}

TEST(Meta_vemo_tesk_2024, ValidatorInfoAnswersCompiledInConstants) {
  using V = Meta_vemo_tesk_2024;
  for (const auto& [key, wert] : std::map<std::string, std::string>{{"Datenart", "Tesk"},
                                                                    {"AppVersion", "2024"},
                                                                    {"Version", "4.0"},
                                                                    {"Anwendung", "vemo"},
                                                                    {"BranchUrsprung", ""},
                                                                    {"VZ", "2024"}}) {
    const boost::any a = V::validatorInfo(key);
    // The type is settled first, because any_cast by value throws on a mismatch and would end the
    // test without naming the key.
    ASSERT_EQ(a.type(), typeid(std::string)) << key;
    EXPECT_EQ(boost::any_cast<std::string>(a), wert) << key;
  }
  const boost::any trenner = V::validatorInfo("Dezimaltrenner");
  ASSERT_EQ(trenner.type(), typeid(char));
  EXPECT_EQ(boost::any_cast<char>(trenner), '.');
  const boost::any vzBasiert = V::validatorInfo("VZbasiert");
  ASSERT_EQ(vzBasiert.type(), typeid(bool));
  EXPECT_TRUE(boost::any_cast<bool>(vzBasiert));
  EXPECT_TRUE(boost::any_cast<bool>(V::validatorInfo("A12DV")));

  // Keys must match exactly: a trailing space or a lower-case first letter is refused. XMLReader
  // is a key of the metadata object, yet this static query does not answer it.
  for (const std::string key : {"Datenart ", "datenart", "", "Name", "XMLReader"}) {
    try {
      V::validatorInfo(key);
      ADD_FAILURE() << "no error for '" << key << "'";
    } catch (const std::runtime_error& e) {
      // The byte pairs C3 BC are the UTF-8 form of u umlaut, spelled out so that the comparison
      // does not depend on the source file's encoding.
      EXPECT_STREQ(e.what(), "Der Schl\xC3\xBCssel wird nicht unterst\xC3\xBCtzt!");
    }
  }
}

TEST(Meta_vemo_tesk_2024, PermittedCharacters) {
  const ErlaubteZeichen& zeichen = meta().getMetaDataValidierung()->getErlaubteZeichen();
  EXPECT_EQ(zeichen.size(), 188u);
  EXPECT_EQ(zeichen, vemo_tesk_2024::erlaubteZeichen());
  // These are code points, not bytes, which is why values above 0xFF such as 0x20AC occur.
  for (std::uint16_t c : {0x0A, 0x0D, 0x20, 0x7E, 0xE4, 0xA1, 0xBF, 0xFF, 0x152, 0x17E, 0x20AC}) {
    EXPECT_EQ(zeichen.count(c), 1u) << c;
  }
  // 0xA4, 0xA6, 0xB4 and 0xBE lie between the permitted 0xA1 and 0xBF, so the set has gaps and
  // cannot be replaced by a range test.
  for (std::uint16_t c : {0x09, 0x00, 0x7F, 0xA0, 0xA4, 0xA6, 0xB4, 0xBE, 0x100, 0x2013}) {
    EXPECT_EQ(zeichen.count(c), 0u) << c;
  }
}

TEST(Meta_vemo_tesk_2024, FieldsAreNumberedAndUniquelyNamed) {
  std::set<std::string> namen;
  // Runs in step with alleFelder, which returns the fields by ascending number, so it is the
  // number each field is expected to carry.
  int nr = 0;
  for (const IMetaFeld* f : alleFelder()) {
    ASSERT_NE(f, nullptr) << nr;
    EXPECT_EQ(metaWert(*f, FeldKey::Validierung), nr);
    const std::string& name = text(*f, FeldKey::UniqueName);
    // insert reports false for a name that is already in the set, which exposes a duplicate at the
    // field that repeats it.
    EXPECT_TRUE(namen.insert(name).second) << name;
    // Both lookups reach the same field.
    EXPECT_EQ(feld(name), f);
    EXPECT_EQ(feld(text(*f, FeldKey::PfadName)), f);
    EXPECT_EQ(meta().getMetaDataValidierung()->getInterneFeldnummer(name), nr);
    ++nr;
  }
  EXPECT_EQ(namen.size(), 126u);
  // One past the last number gives a null pointer, which confirms that alleFelder stops at the end
  // and leaves no field out.
  EXPECT_EQ(meta().getApp().findeFeldNachNummer(126), nullptr);

  // The group tree holds each field exactly once.
  std::multiset<const IMetaFeld*> inGruppen;
  // The multiset would count a field listed in two groups twice, and the set built from it counts
  // it once. Both sizes being 126 means no field is repeated and none is missing.
  for (const IMetaContainer* g : alleGruppen()) {
    for (const IMetaFeld* f : metaWert(*g, ContainerKey::FelderListe)) {
      inGruppen.insert(f);
    }
  }
  EXPECT_EQ(inGruppen.size(), 126u);
  EXPECT_EQ(std::set<const IMetaFeld*>(inGruppen.begin(), inGruppen.end()).size(), 126u);

  EXPECT_EQ(feld("Transferaufgabe"), feld("/Anmeldungssteuern/QTP/Transferaufgabe"));
  // The plain name may occur in several groups, so the unique name carries a suffix. Lookups need
  // the unique name or the path.
  EXPECT_EQ(text(*feld("Name_2"), FeldKey::Name), "Name");
  EXPECT_EQ(feld("Kz99"), nullptr);
}

TEST(Meta_vemo_tesk_2024, CountsOfTypeCodesAndMarks) {
  // Each map counts one mark over all fields, so a complete map adds up to 126, for example 66 +
  // 52 + 2 + 5 + 1 for the type codes.
  std::map<int, int> codes;
  std::map<std::string, int> feldtypen, eingefuegt, zeile;
  for (const IMetaFeld* f : alleFelder()) {
    const IFormatDefinition* format =
        meta().getMetaDataValidierung()->getFormatDefinition(text(*f, FeldKey::UniqueName));
    // Checked before the type code is read through the pointer.
    ASSERT_NE(format, nullptr);
    ++codes[format->getTypCode()];
    ++feldtypen[metaWert(*f, FeldKey::Feldtyp)];
    ++eingefuegt[text(*f, FeldKey::EingefuegtKennzeichen)];
    ++zeile[text(*f, FeldKey::VordruckZeilennummer)];
  }
  // The format's own type code counts the enumeration among the text formats.
  EXPECT_EQ(codes, (std::map<int, int>{{0, 66}, {1, 52}, {2, 2}, {4, 5}, {6, 1}}));
  // Money amounts name their kind; Kz86 and Kz90 are plain numbers.
  EXPECT_EQ(feldtypen, (std::map<std::string, int>{{"GeldBetragMitCent", 64},
                                                   {"Zahl", 2},
                                                   {"String", 51},
                                                   {"Enumeration", 1},
                                                   {"Ja", 5},
                                                   {"Datum", 2},
                                                   {"Steuernummer", 1}}));
  EXPECT_EQ(eingefuegt, (std::map<std::string, int>{{"", 110}, {"E", 12}, {"J", 1}, {"S", 3}}));
  EXPECT_EQ(zeile[""], 54);
  EXPECT_EQ(zeile["28"], 41);
}

TEST(Meta_vemo_tesk_2024, SbKzRecords) {
  const IMetaFeld* kz42 = feld("Kz42");
  ASSERT_NE(kz42, nullptr);
  const SbKzTabelle& tabelle = metaWert(*kz42, FeldKey::SbKz);
  // The table must hold a record before begin() may be dereferenced.
  ASSERT_EQ(tabelle.size(), 1u);
  // A record is filed under the full index vector and holds a pair. lookupSbKz returns its first
  // part, here "11", and lookupSbKzText its second, here "42".
  EXPECT_EQ(tabelle.begin()->first, (std::vector<long>{1, 1, 1, 1}));
  EXPECT_EQ(tabelle.begin()->second, (std::pair<std::string, std::string>{"11", "42"}));
  EXPECT_EQ(kz42->lookupSbKz({1, 1, 1, 1}, ""), "11");
  EXPECT_EQ(kz42->lookupSbKzText({1, 1, 1, 1}, ""), "42");
  // Neither another index nor a shorter vector falls back to the record for {1, 1, 1, 1}. A miss
  // is answered with an empty text and not with an exception.
  EXPECT_EQ(kz42->lookupSbKz({2, 1, 1, 1}, ""), "");
  EXPECT_EQ(kz42->lookupSbKzText({1, 1, 1}, ""), "");
  EXPECT_EQ(feld("Kz09")->lookupSbKzText({1, 1, 1, 1}, ""), "9");

  // These names begin like Kz42 but are fields of their own without any record, so a lookup on
  // them must not find that of Kz42.
  for (const char* ohne : {"Kz42_Vorjahr", "Kz42_lfdJahr", "Kz42_Folgejahr"}) {
    const IMetaFeld* f = feld(ohne);
    ASSERT_NE(f, nullptr) << ohne;
    EXPECT_TRUE(metaWert(*f, FeldKey::SbKz).empty()) << ohne;
    EXPECT_EQ(f->lookupSbKz({1, 1, 1, 1}, ""), "") << ohne;
    EXPECT_EQ(f->lookupSbKzText({1, 1, 1, 1}, ""), "") << ohne;
  }

  int mitSbKz = 0;
  for (const IMetaFeld* f : alleFelder()) {
    // Counts fields that have a table at all, not the records in it.
    mitSbKz += metaWert(*f, FeldKey::SbKz).empty() ? 0 : 1;
  }
  EXPECT_EQ(mitSbKz, 30);
}

TEST(Meta_vemo_tesk_2024, MaxIndicesPerGroupAndField) {
  // One limit per level of the path, so the length of each vector equals the depth of the group:
  // "/Anmeldungssteuern/Steuerfall/Mandant" has three.
  const std::map<std::string, std::vector<long>> gruppen = {
      {"/Anmeldungssteuern", {1}},
      {"/Anmeldungssteuern/DatenLieferant", {1, 1}},
      {"/Anmeldungssteuern/Steuerfall", {1, 1}},
      {"/Anmeldungssteuern/Steuerfall/Berater", {1, 1, 1}},
      {"/Anmeldungssteuern/Steuerfall/Mandant", {1, 1, 1}},
      {"/Anmeldungssteuern/Steuerfall/Unternehmer", {1, 1, 1}},
      {"/Anmeldungssteuern/Steuerfall/Quivelbogen", {1, 1, 1}},
      {"/Anmeldungssteuern/QTP", {1, 1}},
  };
  std::set<std::string> gefunden;
  for (const IMetaContainer* g : alleGruppen()) {
    const std::string& pfad = metaWert(*g, ContainerKey::PfadName);
    gefunden.insert(pfad);
    // Fatal, because gruppen.at below would throw for a path that is not in the table.
    ASSERT_EQ(gruppen.count(pfad), 1u) << pfad;
    EXPECT_EQ(metaWert(*g, ContainerKey::MaxIndices), gruppen.at(pfad)) << pfad;
    EXPECT_EQ(meta().getMetaDataValidierung()->getMaxIndicesContainer(pfad), gruppen.at(pfad));
    EXPECT_EQ(metaWert(*g, ContainerKey::MaxIndex), 1L);
    EXPECT_EQ(metaWertOderNull(*g, ContainerKey::MaxUSB), nullptr);
    EXPECT_EQ(gruppe(pfad), g);
  }
  // The loop shows that each group found is expected. The count of eight, equal to the table's
  // size, shows the reverse: each expected group exists.
  EXPECT_EQ(gefunden.size(), 8u);
  EXPECT_EQ(metaWert(meta(), AppKey::ContainerListe).size(), 1u);

  for (const IMetaFeld* f : alleFelder()) {
    const std::string& pfad = text(*f, FeldKey::PfadName);
    // Cuts the field's own name off the path. "/Anmeldungssteuern/QTP/Transferaufgabe" becomes
    // "/Anmeldungssteuern/QTP" with {1, 1}, and the line limit appended below makes it {1, 1, 1}.
    const std::string eltern = pfad.substr(0, pfad.rfind('/'));
    std::vector<long> erwartet = gruppen.at(eltern);
    erwartet.push_back(1);  // MaxZeile
    EXPECT_EQ(metaWert(*f, FeldKey::MaxIndices), erwartet) << pfad;
    EXPECT_EQ(meta().getMetaDataValidierung()->getMaxIndicesFeld(text(*f, FeldKey::UniqueName)), erwartet);
    // -2 is the answer for a field without usb, the same number that identifiers carry when they
    // name none.
    EXPECT_EQ(meta().getMetaDataValidierung()->getMaxUSB(text(*f, FeldKey::UniqueName)), -2);
  }
  // This field sits directly in the top group, so it has two limits: one for the group and one for
  // the line.
  EXPECT_EQ(metaWert(*feld("Erstellungsdatum"), FeldKey::MaxIndices), (std::vector<long>{1, 1}));
  EXPECT_EQ(metaWert(*feld("Transferaufgabe"), FeldKey::MaxIndices), (std::vector<long>{1, 1, 1}));
  EXPECT_EQ(metaWert(*feld("Kz09"), FeldKey::MaxIndices), (std::vector<long>{1, 1, 1, 1}));
}

// Every defined key of every entity, read with the type it is documented to hold. A key is either
// set with exactly that type, or (where the table allows it) left unset and answered as empty.
namespace {

// Immer requires a value, Nie forbids one, and Optional accepts both but still fixes the type of a
// value that is there.
enum class Belegt { Immer, Nie, Optional };

// Holds a type_index because a type_info can be neither copied nor assigned and so could not be
// kept in a map's values.
struct Erwartung {
  std::type_index typ;
  Belegt belegt;
};

// The expected type is deduced from the key's own declaration, so the tables below cannot state a
// type that differs from what typed reading uses. The key object itself is not looked at.
template <class T>
Erwartung erwarte(const MetaKey<T>&, Belegt belegt = Belegt::Immer) {
  return {std::type_index(typeid(T)), belegt};
}

// Compares the keys an entity reports with a table in both directions: each reported key must be
// known, and the equal counts rule out a table entry the entity does not report. A fatal failure
// here leaves this helper alone, and the calling test goes on with the next entity.
void pruefeEntitaet(const IMetaEntity& e, const std::map<std::string, Erwartung>& erwartungen,
                    const std::set<std::string>& nurMitParameter, const std::string& wer) {
  EXPECT_EQ(e.getAnnotations().size(), erwartungen.size() + nurMitParameter.size()) << wer;
  for (const std::string& key : e.getAnnotations()) {
    SCOPED_TRACE(wer + " key " + key);
    if (nurMitParameter.count(key) != 0) {
      // A key that needs a parameter must refuse the plain query instead of returning an empty
      // value.
      EXPECT_THROW(e.getWert(key), std::runtime_error);
      continue;
    }
    const auto it = erwartungen.find(key);
    ASSERT_NE(it, erwartungen.end()) << "undocumented key";
    const boost::any& wert = e.getWert(key);
    const Erwartung& erw = it->second;
    // An empty any means "unset". An any that holds a null pointer is not empty and counts as set.
    if (wert.empty()) {
      EXPECT_NE(erw.belegt, Belegt::Immer) << "unset";
    } else {
      EXPECT_NE(erw.belegt, Belegt::Nie) << "set although never set";
      EXPECT_EQ(std::type_index(wert.type()), erw.typ) << "holds " << wert.type().name();
    }
  }
}

}  // namespace

TEST(Meta_vemo_tesk_2024, EveryKeyOfEveryEntityHoldsItsDocumentedType) {
  // ALL_AnnotatedEntities is listed as never set because the plain query finds nothing. Asked with
  // a parameter further down, the same key does return a map.
  const std::map<std::string, Erwartung> app = {
      {"Datenart", erwarte(AppKey::Datenart)},
      {"VZ", erwarte(AppKey::VZ)},
      {"AppVersion", erwarte(AppKey::AppVersion)},
      {"Anwendung", erwarte(AppKey::Anwendung)},
      {"Version", erwarte(AppKey::Version)},
      {"BranchUrsprung", erwarte(AppKey::BranchUrsprung)},
      {"Dezimaltrenner", erwarte(AppKey::Dezimaltrenner)},
      {"VZbasiert", erwarte(AppKey::VZbasiert)},
      {"ContainerListe", erwarte(AppKey::ContainerListe)},
      {"XMLReader", erwarte(AppKey::XMLReader)},
      {"XMLWriter", erwarte(AppKey::XMLWriter)},
      {"IndexFields", erwarte(AppKey::IndexFields)},
      {"zXMLRootGroupLevelAsRoot", erwarte(AppKey::zXMLRootGroupLevelAsRoot)},
      {"zXMLRootElementName", erwarte(AppKey::zXMLRootElementName)},
      {"zXMLSchemaSpecificationVersion", erwarte(AppKey::zXMLSchemaSpecificationVersion)},
      {"DVLNamespace", erwarte(AppKey::DVLNamespace)},
      {"AnhaengeVersion", erwarte(AppKey::AnhaengeVersion)},
      {"AnhaengeNamespace", erwarte(AppKey::AnhaengeNamespace)},
      {"A12DV", erwarte(AppKey::A12DV)},
      {"Annotation", erwarte(AppKey::Annotation, Belegt::Nie)},
      {"ALL_AnnotatedEntities", erwarte(AppKey::AllAnnotatedEntities, Belegt::Nie)},
  };
  // The two extra keys work with a parameter alone, so they are kept out of the table and counted
  // separately.
  pruefeEntitaet(meta(), app, {"MetaContainer", "MetaFeld"}, "declaration");
  // The keys that take a parameter, with theirs.
  EXPECT_EQ(meta().getWertParams("MetaFeld", param("Kz09")).type(), typeid(const IMetaFeld*));
  // Asks for the type alone: whether the pointer inside is the right field is checked by the
  // numbering test for MetaFeld.
  EXPECT_EQ(meta().getWertParams("MetaFeldEindeutig", param("Kz09")).type(), typeid(const IMetaFeld*));
  EXPECT_EQ(meta().getWertParams("MetaContainer", param("/Anmeldungssteuern")).type(), typeid(const IMetaContainer*));
  EXPECT_EQ(meta().getWertParams("ALL_AnnotatedEntities", param("x")).type(), typeid(AnnotationMap));

  // One table serves all groups, so a key must be set in each group or in none of them.
  const std::map<std::string, Erwartung> container = {
      {"Name", erwarte(ContainerKey::Name)},
      {"PfadName", erwarte(ContainerKey::PfadName)},
      {"ContainerListe", erwarte(ContainerKey::ContainerListe)},
      {"FelderListe", erwarte(ContainerKey::FelderListe)},
      {"MaxIndices", erwarte(ContainerKey::MaxIndices)},
      {"MaxIndex", erwarte(ContainerKey::MaxIndex)},
      {"MaxUSB", erwarte(ContainerKey::MaxUSB, Belegt::Nie)},  // every row gives -1
      {"USBIndexFeld", erwarte(ContainerKey::USBIndexFeld)},
      {"IndexFields", erwarte(ContainerKey::IndexFields)},
      {"Annotation", erwarte(ContainerKey::Annotation, Belegt::Nie)},
  };
  for (const IMetaContainer* g : alleGruppen()) {
    pruefeEntitaet(*g, container, {}, g->getName());
  }

  // Format keys: set only where the field's format defines them.
  const Belegt F = Belegt::Optional;
  const std::map<std::string, Erwartung> feldKeys = {
      {"Name", erwarte(FeldKey::Name)},
      {"PfadName", erwarte(FeldKey::PfadName)},
      {"MaxZeile", erwarte(FeldKey::MaxZeile)},
      {"MaxLaenge", erwarte(FeldKey::MaxLaenge, F)},
      {"MinLaenge", erwarte(FeldKey::MinLaenge, F)},
      {"Feldtyp", erwarte(FeldKey::Feldtyp)},
      {"Fehlertext", erwarte(FeldKey::Fehlertext, F)},
      {"Nachkommastellen", erwarte(FeldKey::Nachkommastellen, F)},
      {"Format", erwarte(FeldKey::Format, F)},
      {"WertWahr", erwarte(FeldKey::WertWahr, F)},
      {"WertFalsch", erwarte(FeldKey::WertFalsch, F)},
      {"EnumerationWerte", erwarte(FeldKey::EnumerationWerte, F)},
      {"DezimalTrenner", erwarte(FeldKey::DezimalTrenner)},
      {"FormatKennzeichen", erwarte(FeldKey::FormatKennzeichen)},
      {"UniqueName", erwarte(FeldKey::UniqueName)},
      {"Sonderdruck", erwarte(FeldKey::Sonderdruck)},
      {"EingefuegtKennzeichen", erwarte(FeldKey::EingefuegtKennzeichen)},
      {"ErsteSeiteFeld", erwarte(FeldKey::ErsteSeiteFeld)},
      {"EnumerationFreitextBezeichnung", erwarte(FeldKey::EnumerationFreitextBezeichnung, Belegt::Nie)},
      {"VordruckZeilennummer", erwarte(FeldKey::VordruckZeilennummer)},
      {"MaxIndices", erwarte(FeldKey::MaxIndices)},
      {"EnumerationOberflaechenwerte", erwarte(FeldKey::EnumerationOberflaechenwerte, F)},
      {"SValue", erwarte(FeldKey::SValue, F)},
      {"ExplicitlyMandatory", erwarte(FeldKey::ExplicitlyMandatory)},
      {"EnumerationCategoryValues", erwarte(FeldKey::EnumerationCategoryValues)},
      {"InterneNr", erwarte(FeldKey::InterneNr, Belegt::Nie)},
      {"Validierung", erwarte(FeldKey::Validierung)},
      {"TransientField", erwarte(FeldKey::TransientField)},
      {"SbKzRepetition1", erwarte(FeldKey::SbKzRepetition1, Belegt::Nie)},  // no row gives a list
      {"SbKz", erwarte(FeldKey::SbKz)},
      {"IndexFieldRequired4SbKzQuery", erwarte(FeldKey::IndexFieldRequired4SbKzQuery)},
      {"IndexField", erwarte(FeldKey::IndexField)},
      {"HierarchyLevel4UsbMapping", erwarte(FeldKey::HierarchyLevel4UsbMapping)},
      {"Annotation", erwarte(FeldKey::Annotation, Belegt::Nie)},
  };
  // A map silently drops a key that is listed twice, so the count catches a slip in the table
  // before it is applied to 126 fields.
  ASSERT_EQ(feldKeys.size(), 34u);
  for (const IMetaFeld* f : alleFelder()) {
    pruefeEntitaet(*f, feldKeys, {}, text(*f, FeldKey::UniqueName));
    // The key is set for each field but holds a null pointer, which the table check accepts
    // because it looks at the type and not at the value.
    EXPECT_EQ(metaWert(*f, FeldKey::IndexFieldRequired4SbKzQuery), nullptr);
  }
}

TEST(Meta_vemo_tesk_2024, FormatKeysOfSampleFields) {
  EXPECT_EQ(metaWert(*feld("Kz09"), FeldKey::MinLaenge), 5);
  // The limits cover both forms of the value: five digits alone reach the minimum, and the parts
  // that may follow need the room up to 95.
  EXPECT_EQ(metaWert(*feld("Kz09"), FeldKey::MaxLaenge), 95);
  EXPECT_EQ(metaWert(*feld("Name_0"), FeldKey::MinLaenge), 1);
  EXPECT_EQ(metaWert(*feld("Name_0"), FeldKey::MaxLaenge), 45);
  EXPECT_EQ(metaWert(*feld("Zeitraum"), FeldKey::Feldtyp), "Enumeration");
  EXPECT_EQ(metaWert(*feld("Zeitraum"), FeldKey::MinLaenge), 2);
  EXPECT_EQ(metaWert(*feld("Zeitraum"), FeldKey::MaxLaenge), 2);
  EXPECT_EQ(metaWert(*feld("Zeitraum"), FeldKey::EnumerationWerte).size(), 17u);
  // Positions start at 0, so this is the fourteenth display value.
  EXPECT_EQ(metaWert(*feld("Zeitraum"), FeldKey::EnumerationOberflaechenwerte).at(13), "I. Kalendervierteljahr");
  EXPECT_EQ(metaWert(*feld("Erstellungsdatum"), FeldKey::Format), "JJJJMMTT");
  EXPECT_EQ(metaWert(*feld("Kz10"), FeldKey::WertWahr), "1");
  EXPECT_EQ(metaWert(*feld("Kz83"), FeldKey::DezimalTrenner), '.');
}

// The facts answered in one lookup agree with the single queries (the interface's own answer),
// for every field by unique name and by path, for group paths and for names of nothing.
TEST(Meta_vemo_tesk_2024, FieldFactsAgreeWithTheSingleQueries) {
  const IMetaDataValidierung* q = meta().getMetaDataValidierung();
  // Compares field by field to show which fact differs. The flag leaves out uniqueName and
  // maxIndices, which are compared for the lookup by path or name but not for the one by unique
  // name.
  auto expectSame = [](const FeldFakten& a, const FeldFakten& b, const std::string& name, bool mitNamen) {
    EXPECT_EQ(a.eindeutig, b.eindeutig) << name;
    EXPECT_EQ(a.pfadName, b.pfadName) << name;
    EXPECT_EQ(a.maxUsb, b.maxUsb) << name;
    EXPECT_EQ(a.indexFeld, b.indexFeld) << name;
    EXPECT_EQ(a.format, b.format) << name;
    if (!mitNamen) return;
    EXPECT_EQ(a.uniqueName, b.uniqueName) << name;
    EXPECT_EQ(a.maxIndices, b.maxIndices) << name;
  };
  // The first four entries are no fields: an unknown name, an unknown path, the empty text and a
  // group's path. With two names for each of the 126 fields the list grows to 256.
  std::vector<std::string> namen = {"Kz99", "/Anmeldungssteuern/Kz99", "", "/Anmeldungssteuern/Steuerfall/Mandant"};
  for (const IMetaFeld* f : alleFelder()) {
    namen.push_back(text(*f, FeldKey::UniqueName));
    namen.push_back(text(*f, FeldKey::PfadName));
  }
  for (const std::string& name : namen) {
    // front() must not be called on an empty string, so the emptiness test has to come first.
    const bool pfad = !name.empty() && name.front() == '/';
    if (!pfad) {
      // Naming the interface in the call switches virtual dispatch off, so the right side runs the
      // interface's own implementation while the left runs the one of this object.
      expectSame(q->getFeldFakten(name), q->IMetaDataValidierung::getFeldFakten(name), name, false);
    }
    expectSame(q->getFeldFaktenPfadOderName(name), q->IMetaDataValidierung::getFeldFaktenPfadOderName(name), name,
               true);
  }
}

TEST(Meta_vemo_tesk_2024, QueryErrorsNameTheText) {
  const IMetaDataValidierung* q = meta().getMetaDataValidierung();
  try {
    q->getInterneFeldnummer("Kz99");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    // The message carries the text that was asked for, so a caller can tell which name was wrong.
    EXPECT_STREQ(e.what(), "Feld <Kz99> in Regelmenge nicht definiert");
  }
  try {
    q->getMaxIndicesContainer("/Anmeldungssteuern/Nirgendwo");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Container </Anmeldungssteuern/Nirgendwo> in Regelmenge nicht definiert");
  }
  // A group has no separate unique name and is answered with its path, while a field's path is
  // turned into its short name.
  EXPECT_EQ(q->getUniqueName("/Anmeldungssteuern/Steuerfall"), "/Anmeldungssteuern/Steuerfall");
  EXPECT_EQ(q->getUniqueName("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09"), "Kz09");
  EXPECT_EQ(q->getPfadName("Kz09"), "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09");
  // The highest number, since 126 fields are counted from 0.
  EXPECT_EQ(q->getInterneFeldnummer("Transferaufgabe"), 125);
  // Lists the direct children with their full paths and goes no level deeper.
  EXPECT_EQ(q->getElementNamen("/Anmeldungssteuern/Steuerfall"),
            (std::set<std::string>{"/Anmeldungssteuern/Steuerfall/Berater", "/Anmeldungssteuern/Steuerfall/Mandant",
                                   "/Anmeldungssteuern/Steuerfall/Quivelbogen",
                                   "/Anmeldungssteuern/Steuerfall/Unternehmer"}));
  // Fields are listed by unique name, hence Name_2 and Vorname_1, whereas the groups above come as
  // paths.
  EXPECT_EQ(q->getFeldNamen("/Anmeldungssteuern/Steuerfall/Mandant"),
            (std::set<std::string>{"Name_2", "Vorname_1", "MandantenNr", "Bearbeiterkennzeichen"}));
  // Differs from the lookup through getWertParams, which returns a null pointer for the same
  // unknown name.
  EXPECT_THROW(q->getMetaFeld("Kz99"), std::invalid_argument);

  // Three wrong uses of the parameter: none given, an empty list and a number where a text is
  // needed. They raise runtime_error, while unknown names raise invalid_argument, and neither of
  // these is derived from the other.
  EXPECT_THROW(meta().getWert("MetaFeld"), std::runtime_error);
  EXPECT_THROW(meta().getWertParams("MetaFeld", {}), std::runtime_error);
  EXPECT_THROW(meta().getWertParams("MetaContainer", {boost::any(1)}), std::runtime_error);
}

namespace {

// The isolated formal check of a field: true when the value passes.
bool gueltig(const std::string& feldName, const std::string& wert) {
  try {
    // The field name has to exist, because feld returns a null pointer for an unknown one and it
    // is used at once.
    const boost::any a = feld(feldName)->getWertParams("Validierung", {boost::any(wert)});
    // The type is tested before the cast, so an answer of another type counts as not valid instead
    // of throwing.
    return a.type() == typeid(bool) && boost::any_cast<bool>(a);
  } catch (const std::runtime_error& e) {
    // Only the refusal of the value counts as invalid; any other error fails the test.
    const std::string text = e.what();
    // The refused value is part of the expected beginning, which ties the exception to this very
    // check.
    EXPECT_EQ(text.rfind("Der Wert '" + wert + "' ist fuer das Feld '", 0), 0u) << text;
    return false;
  }
}

}  // namespace

TEST(Meta_vemo_tesk_2024, FormatsOfTheDeclarationsFields) {
  // Kz09: five digits, optionally with five parts each beginning with "*".
  EXPECT_TRUE(gueltig("Kz09", "12345"));
  // Splits into the digits and the five parts "*Name", "*Strasse 1", "*12345", "*Ort" and "*", so
  // the last part may be empty.
  EXPECT_TRUE(gueltig("Kz09", "12345*Name*Strasse 1*12345*Ort*"));
  EXPECT_FALSE(gueltig("Kz09", "1234"));
  // Two parts are neither none nor five, so the value is refused.
  EXPECT_FALSE(gueltig("Kz09", "12345*a*b"));
  // Postcodes and house numbers.
  EXPECT_TRUE(gueltig("PLZ_2", "01067"));
  EXPECT_FALSE(gueltig("PLZ_2", "1067"));
  EXPECT_TRUE(gueltig("Hausnummer_1", "12"));
  EXPECT_FALSE(gueltig("Hausnummer_1", "12a"));
  // Money with cents and plain counts.
  EXPECT_TRUE(gueltig("Kz42", "1234.56"));
  EXPECT_TRUE(gueltig("Kz42", "-3.10"));
  // The amount needs its two decimals: 1234.56 passes and a whole number does not.
  EXPECT_FALSE(gueltig("Kz42", "1234"));
  EXPECT_TRUE(gueltig("Kz86", "12"));
  EXPECT_FALSE(gueltig("Kz86", "-5"));
  // Eight digits are too long for this count, which also takes no sign, as the line before shows.
  EXPECT_FALSE(gueltig("Kz86", "12345678"));
  // Dates and the yes mark.
  EXPECT_TRUE(gueltig("Erstellungsdatum", "20240229"));
  // 29 February exists in 2024 but not in 2023, so the check knows the calendar and not just the
  // digits.
  EXPECT_FALSE(gueltig("Erstellungsdatum", "20230229"));
  EXPECT_TRUE(gueltig("Jahr", "2024"));
  EXPECT_TRUE(gueltig("Kz10", "1"));
  EXPECT_FALSE(gueltig("Kz10", "2"));
  // The period enumeration.
  EXPECT_TRUE(gueltig("Zeitraum", "41"));
  EXPECT_TRUE(gueltig("Zeitraum", "19"));
  // 13 is refused although 19 and 41 pass, so the codes are a list and not a range.
  EXPECT_FALSE(gueltig("Zeitraum", "13"));
}

TEST(Meta_vemo_tesk_2024, ZeitraumConvertsToItsDisplayValueAndBack) {
  const IMetaFeld* zeitraum = feld("Zeitraum");
  DarstellungsInformation info;
  // Switches the conversion of enumerations on. The calls above the last one depend on it.
  info.setWert("KonvertiereEnumerationen", "j");
  // With true the internal code becomes the display value, and with false in the next call the way
  // back is taken.
  EXPECT_EQ(zeitraum->convert("41", &info, true, nullptr), "I. Kalendervierteljahr");
  EXPECT_EQ(zeitraum->convert("I. Kalendervierteljahr", &info, false, nullptr), "41");
  EXPECT_EQ(zeitraum->convert("03", &info, true, nullptr), "M\xC3\xA4rz");
  // Without the setting both forms are the internal one.
  EXPECT_EQ(zeitraum->convert("41", nullptr, true, nullptr), "41");
}

using test_common::Steuerung;

TEST(Meta_vemo_tesk_2024, PayloadReaderAndResultWriterServeTheDeclaration) {
  const IXMLReader* reader = metaWert(meta(), AppKey::XMLReader);
  const IXMLWriter* writer = metaWert(meta(), AppKey::XMLWriter);
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(writer, nullptr);

  // Two attributes and three values in different groups, small enough that each can be followed
  // through the reader.
  const std::string payload =
      "<Anmeldungssteuern art=\"Tesk\" version=\"2024\">"
      "<DatenLieferant><Name>Muster GmbH</Name></DatenLieferant>"
      "<Steuerfall><Quivelbogen><Jahr>2024</Jahr><Kz09>12345</Kz09></Quivelbogen></Steuerfall>"
      "</Anmeldungssteuern>";
  Steuerung steuerung;
  DatenImpl daten;
  ZXMLReadTargets ziele;
  // The targets hold plain pointers to the two locals above, which must stay alive while the
  // reader fills them. The attributes go to the first, the field values to the second.
  ziele.steuerungsInformation = &steuerung;
  ziele.daten = &daten;
  ZXMLErrorList fehler;
  reader->read(payload, ziele, nullptr, fehler);
  // The reader collects its errors in the list, so an empty list has to be checked before the
  // values are relied on.
  EXPECT_TRUE(fehler.empty());
  EXPECT_EQ(steuerung.art, "Tesk");
  EXPECT_EQ(steuerung.version, "2024");

  // Every value lands on a field of the declaration, with one index per level.
  ASSERT_EQ(daten.getWerte().size(), 3u);
  for (const auto& [id, wert] : daten.getWerte()) {
    // Fatal, because feld would return a null pointer for an unknown name and the next line
    // dereferences it.
    ASSERT_TRUE(meta().getMetaDataValidierung()->isFeld(id.getName())) << id.getName();
    // The payload gives no indices, so the reader has to supply one per level. Their number must
    // match the field's limits, or the occurrence would not fit the metadata.
    EXPECT_EQ(id.getIndices().size(), metaWert(*feld(id.getName()), FeldKey::MaxIndices).size()) << id.getName();
  }
  // Reads by path and with all indices 1, because each element occurs once in the payload.
  EXPECT_EQ(daten.getWert(RtExternalIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09", {1, 1, 1, 1}, -2)),
            "12345");

  std::string xml;
  writer->write(xml, daten, nullptr, nullptr, ZXMLWriteParameter(), 1);
  // Looks for fragments and not for the whole document, so the layout and any further elements
  // around them are left open.
  EXPECT_NE(xml.find(vemo_tesk_2024::kDvlNamespace), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Kz09>12345</Kz09>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Name>Muster GmbH</Name>"), std::string::npos) << xml;
}
