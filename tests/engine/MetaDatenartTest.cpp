/*
 * Tests the metadata built from static field and group tables: the root object, its groups and
 * fields, and the query interface the validation uses. A small hand-written declaration is turned
 * into one root object, and values are then read by key, either typed or as boost::any with
 * parameters, so the tests fix both the value and its held type. Further parts cover conversions,
 * lookups that depend on indices, damaged tables and first reads from several threads. The tables
 * are handed over as pointers and must outlive the root object.
 */
#include "engine/meta/MetaDatenartVZApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/FormalUngueltigException.h"
#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaDataValidierung.h"
#include "engine/meta/MetaDataValidierungIntern.h"
#include "engine/meta/MetaFeld.h"
#include "engine/RuntimeDataModel.h"
#include "engine/iface/DarstellungsInformation.h"
#include "formats/CheckCommand.h"
#include "formats/FormatParameter.h"

using namespace pellorrules_49_0;

namespace {

// A small declaration: /R with the groups G (3 occurrences, index field "Zeitraum"), G/Sub
// (2 occurrences) and H (MaxIndex 0).
FormatParameter textParameter() {
  // Value initialisation clears the members that belong to other formats. The same holds for the
  // builders below, each of which fills just the member of its own format.
  FormatParameter p{};
  p.string = FormatParameterString{-1, 20, 1, 20, "", "", false, false};
  return p;
}
// Field rows keep a pointer to their parameters, so these live at namespace scope instead of
// inside the row builder.
const FormatParameter kText = textParameter();

// Both lists end with a null pointer and run in parallel: position 0 pairs 01 with Januar. The
// shortest and longest internal values, 2 and 12 characters, are the lengths expected later.
const char* const kZeitraumWerte[] = {"01", "Kalenderjahr", nullptr};
const char* const kZeitraumAnzeige[] = {"Januar", "Kalenderjahr", nullptr};
FormatParameter enumParameter() {
  FormatParameter p{};
  p.enumeration = FormatParameterEnumeration{"", kZeitraumWerte, kZeitraumAnzeige, nullptr, nullptr, ""};
  return p;
}
const FormatParameter kEnum = enumParameter();

FormatParameter jaParameter() {
  FormatParameter p{};
  p.ja = FormatParameterJa{"X"};
  return p;
}
const FormatParameter kJa = jaParameter();

FormatParameter jaNeinParameter() {
  FormatParameter p{};
  p.jaNein = FormatParameterJaNein{"ja", "nein"};
  return p;
}
const FormatParameter kJaNein = jaNeinParameter();

FormatParameter zahlParameter() {
  FormatParameter p{};
  p.zahl = FormatParameterZahl{true, true, false, 11, 2, 2, -1, 4, 15, 15, true, "", ""};
  return p;
}
const FormatParameter kBetrag = zahlParameter();

FormatParameter datumParameter() {
  FormatParameter p{};
  // The pattern is reported in German letters as JJJJMMTT, and its eight characters give the
  // maximum length.
  p.datum = FormatParameterDatum{"yyyyMMdd", true, 0};
  return p;
}
const FormatParameter kDatum = datumParameter();

// The numbers name occurrences of the repeating levels and -1 marks unused places. For Kz42 this
// means second G, first Sub, so the indices {1, 2, 1, 1} match; levels with maximum 1 do not
// appear.
const SbKzEintrag kSbKz42[] = {{{2, 1, -1, -1, -1}, "11", "42"}};
const SbKzEintrag kSbKz43[] = {{{2, -1, -1, -1, -1}, "11", "43"}};
const int32_t kWiederholung43[] = {2};
// Name and value alternate until a null name. The entry Leer has a null value, which is read back
// as an empty string, so the first null here is not the end of the list.
const char* const kFeldAnnotationen[] = {"Anno", "fWert", "Leer", nullptr, nullptr};
const char* const kGruppenAnnotationen[] = {"Anno", "gWert", nullptr};

// Fills a row with harmless defaults, which tests then override for single fields. The maximum
// line of 1 becomes the last number of the field's MaxIndices.
FeldMetaEintrag zeile(int nr, const char* name, const char* pfad, int typ, const FormatParameter* p) {
  FeldMetaEintrag z{};
  z.interneNr = nr;
  z.uniqueName = name;
  z.xpath = pfad;
  z.maxZeile = 1;
  z.typCode = typ;
  z.formatParameter = p;
  z.formatKennzeichen = "";
  z.sonderdruck = "";
  z.eingefuegtKennzeichen = "E";
  z.vordruckZeilennummer = "17";
  z.hierarchyLevel4UsbMapping = -1;
  return z;
}

// Builds the rows anew on each call, so a declaration owns its own copy. The internal numbers
// equal the positions in the table.
std::vector<FeldMetaEintrag> felder() {
  std::vector<FeldMetaEintrag> f;
  f.push_back(zeile(0, "Text1", "/R/G/Text1", 1, &kText));
  f.push_back(zeile(1, "Zeitraum", "/R/G/Zeitraum", 7, &kEnum));
  f.push_back(zeile(2, "Ja1", "/R/H/Ja1", 4, &kJa));
  f.push_back(zeile(3, "JN", "/R/H/JN", 5, &kJaNein));
  f.push_back(zeile(4, "Betrag", "/R/Betrag", 0, &kBetrag));
  // Kz42 lies two groups deep and carries annotations and a lookup table, so it is used for the
  // tests of paths, indices and annotations.
  FeldMetaEintrag kz42 = zeile(5, "Kz42", "/R/G/Sub/Kz42", 1, &kText);
  kz42.sbKzAnzahl = 1;
  kz42.sbKz = kSbKz42;
  kz42.annotationen = kFeldAnnotationen;
  kz42.explicitlyMandatory = true;
  f.push_back(kz42);
  FeldMetaEintrag kz43 = zeile(6, "Kz43", "/R/G/Kz43", 1, &kText);
  kz43.sbKzAnzahl = 1;
  kz43.sbKz = kSbKz43;
  // Given as a path here, but answered later as a pointer to the field object Zeitraum.
  kz43.indexFieldRequired4SbKzQuery = "/R/G/Zeitraum";
  kz43.sbKzRepetition1Anzahl = 1;
  kz43.sbKzRepetition1 = kWiederholung43;
  kz43.indexField = true;
  f.push_back(kz43);
  f.push_back(zeile(7, "Datum", "/R/Datum", 2, &kDatum));
  // The table is passed as a bare pointer without a length, so a last row without name and path
  // closes it.
  FeldMetaEintrag ende{};
  ende.typCode = 10;
  ende.hierarchyLevel4UsbMapping = -1;
  f.push_back(ende);
  return f;
}

// The columns hold path, MaxIndex, index field, MaxUSB, Usb index field and annotations. A parent
// has to be listed for every group below the top, -1 leaves MaxUSB unset, and a null path ends the
// table.
const GruppenEintrag kGruppen[] = {
    {"/R", 1, "", -1, "", nullptr},
    {"/R/G", 3, "Zeitraum", -1, "", kGruppenAnnotationen},
    {"/R/G/Sub", 2, "", -1, "", nullptr},
    {"/R/H", 0, "", -1, "", nullptr},
    {nullptr, 0, nullptr, 0, nullptr, nullptr},
};

// The values are assigned by position, so their order must follow the struct. The parameters vary
// whether the declaration is based on a year, which year it is, and the A12DV flag.
DatenartDeskriptor deskriptor(bool vzBasiert, int vzJahr, bool a12dv) {
  return DatenartDeskriptor{"49.3.0", '.', "Tesk", vzJahr, 2024, "2024x", "vemo", "4.0", "", vzBasiert, true,
                            "Anmeldungssteuern", "2.0", "urn:dvl", "1", "urn:anh", a12dv, nullptr, 0};
}

// Owns everything the root object points to. The app is the last member and is therefore destroyed
// first, while descriptor and rows still exist. Moving such an object would leave the app with the
// address of the old descriptor.
struct Deklaration {
  explicit Deklaration(DatenartDeskriptor d = deskriptor(true, 2024, true)) : desk(d), zeilen(felder()) {
    tabellen[0] = zeilen.data();
    // A null entry ends the list of tables.
    tabellen[1] = nullptr;
    app = std::make_unique<MetaDatenartVZApp>(&desk, tabellen, kGruppen, nullptr);
  }
  const IMetaFeld& feld(const std::string& name) const {
    const IMetaFeld* f = app->findeFeld(name);
    // Throwing with the name makes a mistyped field fail clearly instead of dereferencing null.
    if (f == nullptr) throw std::runtime_error("kein Feld " + name);
    return *f;
  }
  const IMetaDataValidierung& q() const { return *app->getMetaDataValidierung(); }
  DatenartDeskriptor desk;
  std::vector<FeldMetaEintrag> zeilen;
  const FeldMetaEintrag* tabellen[2];
  std::unique_ptr<MetaDatenartVZApp> app;
};

// Wraps the text as std::string on purpose: a literal put straight into boost::any would be held
// as a char pointer and fail the type checks of the keys.
std::vector<boost::any> eins(const std::string& s) { return {boost::any(s)}; }

// Throws bad_any_cast if another type is held, so each use also checks the type.
template <class T>
T als(const boost::any& a) {
  return boost::any_cast<T>(a);
}

}  // namespace

TEST(MetaDatenartVZApp, RootKeysAndName) {
  Deklaration d;
  const MetaDatenartVZApp& app = *d.app;
  // The name joins application, data type, year and release with underscores.
  EXPECT_EQ(app.getName(), "vemo_Tesk_2024_49.3.0");
  EXPECT_EQ(metaWert(app, AppKey::Datenart), "Tesk");
  EXPECT_EQ(metaWert(app, AppKey::VZ), "2024");
  EXPECT_EQ(metaWert(app, AppKey::Dezimaltrenner), '.');
  EXPECT_TRUE(metaWert(app, AppKey::VZbasiert));
  EXPECT_TRUE(metaWert(app, AppKey::IndexFields));  // /R/G lists an index field
  EXPECT_EQ(metaWert(app, AppKey::ContainerListe).size(), 1u);
  // A key can be present and hold a null pointer, as here, or have no value at all, as Annotation
  // on the next line. The two reading functions keep these cases apart.
  EXPECT_EQ(metaWert(app, AppKey::XMLReader), nullptr);
  EXPECT_EQ(metaWertOderNull(app, AppKey::Annotation), nullptr);
  EXPECT_EQ(app.getAnnotations().size(), 23u);
  EXPECT_EQ(als<std::string>(app.getWertParams("Datenart", {})), "Tesk");
  EXPECT_TRUE(app.getWertParams("Annotation", eins("x")).empty());
}

TEST(MetaDatenartVZApp, NameWithoutYearUsesAppVersion) {
  // Without a year the application version takes its place in the name. VZ then has no value, so
  // the cast inside getVZ fails, while getJahr still answers with 2000.
  Deklaration d(deskriptor(false, 0, false));
  EXPECT_EQ(d.app->getName(), "vemo_Tesk_2024x_49.3.0");
  EXPECT_EQ(metaWertOderNull(*d.app, AppKey::VZ), nullptr);
  EXPECT_THROW(d.q().getVZ(), boost::bad_any_cast);
  EXPECT_EQ(d.q().getJahr(), 2000);
  EXPECT_TRUE(d.q().isNichtA12DV());
  // Without A12DV a unique name is looked up through its alias path.
  EXPECT_EQ(als<const IMetaFeld*>(d.app->getWertParams("MetaFeldEindeutig", eins("Kz42"))), &d.feld("Kz42"));
}

TEST(MetaDatenartVZApp, FieldAndGroupLookups) {
  Deklaration d;
  const MetaDatenartVZApp& app = *d.app;
  const IMetaFeld* byName = als<const IMetaFeld*>(app.getWertParams("MetaFeld", eins("Kz42")));
  const IMetaFeld* byPath = als<const IMetaFeld*>(app.getWertParams("MetaFeld", eins("/R/G/Sub/Kz42")));
  ASSERT_NE(byName, nullptr);
  // Comparing pointers shows that name and path lead to the same object, not to equal copies.
  EXPECT_EQ(byName, byPath);
  // A path with a leading "/" is never looked up by unique name.
  EXPECT_EQ(als<const IMetaFeld*>(app.getWertParams("MetaFeld", eins("/Kz42"))), nullptr);
  EXPECT_EQ(als<const IMetaFeld*>(app.getWertParams("MetaFeldEindeutig", eins("Kz42"))), byName);
  // This key accepts unique names and does not fall back to paths.
  EXPECT_EQ(als<const IMetaFeld*>(app.getWertParams("MetaFeldEindeutig", eins("/R/G/Sub/Kz42"))), nullptr);
  EXPECT_NE(als<const IMetaContainer*>(app.getWertParams("MetaContainer", eins("/R/G"))), nullptr);
  // An unknown path is no error: the result holds a null pointer of the expected type.
  EXPECT_EQ(als<const IMetaContainer*>(app.getWertParams("MetaContainer", eins("/R/X"))), nullptr);
  EXPECT_EQ(app.findeFeldNachNummer(5), byName);

  struct Fehler {
    const char* key;
    std::vector<boost::any> params;
    const char* text;
  };
  // Covers too few and too many parameters as well as a wrong type. Each key names in its message
  // what it expected.
  const Fehler faelle[] = {
      {"MetaFeld", {}, "Anzahl der Parameter muss 1 sein"},
      {"MetaContainer", {boost::any(std::string("a")), boost::any(std::string("b"))},
       "Anzahl der Parameter muss 1 sein"},
      {"MetaFeld", {boost::any(1)}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Feldpfad)."},
      {"MetaContainer", {boost::any(1)}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Pfadname)."},
      {"MetaFeldEindeutig", {boost::any(1)},
       "Falscher Datentyp fuer Parameter (erwartet: std::string als UniqueName)."},
  };
  for (const auto& f : faelle) {
    try {
      app.getWertParams(f.key, f.params);
      ADD_FAILURE() << f.key;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), f.text);
    }
  }
  // These keys make no sense without a parameter. The message quotes the name of the constant,
  // which differs from the key text most clearly for MetaFeldEindeutig.
  const char* refused[][2] = {{"MetaFeld", "KEY_MetaFeld"},
                              {"MetaContainer", "KEY_MetaContainer"},
                              {"MetaFeldEindeutig", "KEY_MetaFeldUnique"}};
  for (auto& r : refused) {
    try {
      app.getWert(r[0]);
      ADD_FAILURE() << r[0];
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Fuer den Schluessel '") + r[1] +
                                           "' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams().");
    }
  }
  EXPECT_THROW(app.getTableCache(), std::runtime_error);
}

TEST(MetaDatenartVZApp, GroupKeys) {
  Deklaration d;
  const IMetaContainer& r = *d.app->findeContainer("/R");
  const IMetaContainer& g = *d.app->findeContainer("/R/G");
  const IMetaContainer& h = *d.app->findeContainer("/R/H");
  EXPECT_EQ(metaWert(g, ContainerKey::Name), "G");
  EXPECT_EQ(g.getName(), "G");
  EXPECT_EQ(metaWert(g, ContainerKey::PfadName), "/R/G");
  // MaxIndices lists the maxima from the top group down to the group itself: 1 for /R, then 3 for
  // /R/G.
  EXPECT_EQ(metaWert(g, ContainerKey::MaxIndices), (MaxIndicesListe{1, 3}));
  EXPECT_EQ(metaWert(g, ContainerKey::MaxIndex), 3L);
  // MaxIndex 0 stays empty but still enters MaxIndices.
  EXPECT_EQ(metaWertOderNull(h, ContainerKey::MaxIndex), nullptr);
  EXPECT_EQ(metaWert(h, ContainerKey::MaxIndices), (MaxIndicesListe{1, 0}));
  // The table's -1 means no value here, not a maximum of -1.
  EXPECT_EQ(metaWertOderNull(g, ContainerKey::MaxUSB), nullptr);
  // Counts direct children: G and H, but not Sub, which belongs to G. In the same way the three
  // fields of G leave out Kz42.
  EXPECT_EQ(metaWert(r, ContainerKey::ContainerListe).size(), 2u);
  EXPECT_EQ(metaWert(g, ContainerKey::FelderListe).size(), 3u);
  EXPECT_EQ(metaWert(r, ContainerKey::USBIndexFeld), nullptr);
  const MetaFeldListe* index = metaWert(g, ContainerKey::IndexFields);
  ASSERT_EQ(index->size(), 1u);
  // The index list refers to the field object itself, so later lookups can compare pointers.
  EXPECT_EQ((*index)[0], &d.feld("Zeitraum"));
  EXPECT_EQ(als<std::string>(g.getWertParams("Annotation", eins("Anno"))), "gWert");
  EXPECT_EQ(g.getAnnotations().size(), 10u);
  // The registry lists every annotated entity by path.
  auto annotiert = als<AnnotationMap>(d.app->getWertParams("ALL_AnnotatedEntities", eins("Anno")));
  EXPECT_EQ(annotiert, (AnnotationMap{{"/R/G", "gWert"}, {"/R/G/Sub/Kz42", "fWert"}}));
  EXPECT_TRUE(als<AnnotationMap>(d.app->getWertParams("ALL_AnnotatedEntities", eins("Nix"))).empty());
}

TEST(MetaDatenartVZApp, InconsistentTablesNameThePath) {
  // The group /R/X is missing between the two rows. Construction has to stop and name the path it
  // could not attach.
  const GruppenEintrag ohneEltern[] = {{"/R", 1, "", -1, "", nullptr},
                                       {"/R/X/Y", 1, "", -1, "", nullptr},
                                       {nullptr, 0, nullptr, 0, nullptr, nullptr}};
  DatenartDeskriptor desk = deskriptor(true, 2024, true);
  std::vector<FeldMetaEintrag> z = felder();
  const FeldMetaEintrag* t[] = {z.data(), nullptr};
  try {
    MetaDatenartVZApp app(&desk, t, ohneEltern, nullptr);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/R/X/Y"), std::string::npos) << e.what();
  }
  // A field whose group is missing.
  const GruppenEintrag nurR[] = {{"/R", 1, "", -1, "", nullptr}, {nullptr, 0, nullptr, 0, nullptr, nullptr}};
  try {
    MetaDatenartVZApp app(&desk, t, nurR, nullptr);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/R/G/Text1"), std::string::npos) << e.what();
  }
  // A field outside every top group.
  const GruppenEintrag anderer[] = {{"/Q", 1, "", -1, "", nullptr}, {nullptr, 0, nullptr, 0, nullptr, nullptr}};
  // All fields lie below /R, which this table does not contain.
  EXPECT_THROW(MetaDatenartVZApp(&desk, t, anderer, nullptr), std::runtime_error);
  // A year out of the date library's range.
  DatenartDeskriptor falschesJahr = desk;
  // The Boost date library accepts years up to 9999, and its exception for a bad year derives from
  // std::out_of_range.
  falschesJahr.zeitraumJahr = 99999;
  EXPECT_THROW(MetaDatenartVZApp(&falschesJahr, t, kGruppen, nullptr), std::out_of_range);
}

TEST(MetaFeld, StoredKeysWithTheirHeldTypes) {
  Deklaration d;
  const IMetaFeld& f = d.feld("Kz42");
  EXPECT_EQ(f.getName(), "Kz42");
  EXPECT_EQ(metaWert(f, FeldKey::PfadName), "/R/G/Sub/Kz42");
  EXPECT_EQ(metaWert(f, FeldKey::UniqueName), "Kz42");
  // The suffix matters: this number is held as long, while others such as Validierung are held as
  // int, and reading with the wrong type would throw.
  EXPECT_EQ(metaWert(f, FeldKey::MaxZeile), 1L);
  // Without parameters this key answers the internal field number, whereas the key InterneNr below
  // has no value.
  EXPECT_EQ(metaWert(f, FeldKey::Validierung), 5);
  EXPECT_EQ(metaWert(f, FeldKey::EingefuegtKennzeichen), "E");
  EXPECT_EQ(metaWert(f, FeldKey::VordruckZeilennummer), "17");
  EXPECT_FALSE(metaWert(f, FeldKey::ErsteSeiteFeld));
  EXPECT_TRUE(metaWert(f, FeldKey::ExplicitlyMandatory));
  EXPECT_EQ(metaWert(f, FeldKey::HierarchyLevel4UsbMapping), -1);
  EXPECT_EQ(metaWert(f, FeldKey::DezimalTrenner), '.');
  // One number per group on the path, 1, 3 and 2, followed by the maximum line of the field.
  EXPECT_EQ(metaWert(f, FeldKey::MaxIndices), (MaxIndicesListe{1, 3, 2, 1}));
  // Present with a null pointer, because the row names no such field; the repetition list on the
  // next line has no value instead.
  EXPECT_EQ(metaWert(f, FeldKey::IndexFieldRequired4SbKzQuery), nullptr);
  EXPECT_EQ(metaWertOderNull(f, FeldKey::SbKzRepetition1), nullptr);
  EXPECT_EQ(metaWertOderNull(f, FeldKey::EnumerationFreitextBezeichnung), nullptr);
  EXPECT_EQ(metaWertOderNull(f, FeldKey::InterneNr), nullptr);
  EXPECT_EQ(f.getAnnotations().size(), 34u);
  EXPECT_EQ(als<std::string>(f.getWertParams("Annotation", eins("Anno"))), "fWert");
  EXPECT_EQ(als<std::string>(f.getWertParams("Annotation", eins("Leer"))), "");
  EXPECT_THROW(f.getWert("Unbekannt"), SchluesselNichtDefiniertException);
  // MaxIndex 0 of /R/H is not part of a field's MaxIndices.
  EXPECT_EQ(metaWert(d.feld("Ja1"), FeldKey::MaxIndices), (MaxIndicesListe{1, 1}));
}

TEST(MetaFeld, FormatKeys) {
  Deklaration d;
  const IMetaFeld& text = d.feld("Text1");
  EXPECT_EQ(metaWert(text, FeldKey::Feldtyp), "String");
  EXPECT_EQ(metaWert(text, FeldKey::MinLaenge), 1);  // the metadata minimum
  EXPECT_EQ(metaWert(text, FeldKey::MaxLaenge), 20);
  EXPECT_TRUE(metaWert(text, FeldKey::EnumerationCategoryValues).empty());
  EXPECT_EQ(metaWertOderNull(text, FeldKey::SValue), nullptr);

  const IMetaFeld& e = d.feld("Zeitraum");
  EXPECT_EQ(metaWert(e, FeldKey::Feldtyp), "Enumeration");
  // Derived from the list of values: 01 is the shortest with 2 characters and Kalenderjahr the
  // longest with 12.
  EXPECT_EQ(metaWert(e, FeldKey::MinLaenge), 2);
  EXPECT_EQ(metaWert(e, FeldKey::MaxLaenge), 12);
  EXPECT_FALSE(metaWert(e, FeldKey::Fehlertext).empty());  // the default text of error 86
  EXPECT_EQ(metaWert(e, FeldKey::EnumerationWerte), (EnumerationWerteListe{"01", "Kalenderjahr"}));
  EXPECT_EQ(metaWert(e, FeldKey::EnumerationOberflaechenwerte), (EnumerationWerteListe{"Januar", "Kalenderjahr"}));

  const IMetaFeld& jn = d.feld("JN");
  EXPECT_EQ(metaWert(jn, FeldKey::WertWahr), "ja");
  EXPECT_EQ(metaWert(jn, FeldKey::WertFalsch), "nein");
  EXPECT_EQ(metaWert(d.feld("Betrag"), FeldKey::Nachkommastellen), 2);
  EXPECT_EQ(metaWert(d.feld("Datum"), FeldKey::Format), "JJJJMMTT");
}

TEST(MetaFeld, LengthsUnderDisplayInformation) {
  Deklaration d;
  DarstellungsInformation leer;
  const IMetaFeld& jn = d.feld("JN");
  // Without display texts of its own the field uses ja and nein, which gives 4 as the longest and
  // 2 as the shortest.
  EXPECT_EQ(als<int>(jn.getWertParams("MaxLaenge", {boost::any(leer)})), 4);
  EXPECT_EQ(als<int>(jn.getWertParams("MinLaenge", {boost::any(leer)})), 2);
  DarstellungsInformation info;
  // The replacement text has ten characters, longer than nein, so it sets the maximum. For the
  // field Ja1 it replaces the single X.
  info.setWert("WertWahr", "wahrhaftig");
  EXPECT_EQ(als<int>(jn.getWertParams("MaxLaenge", {boost::any(info)})), 10);
  EXPECT_EQ(als<int>(d.feld("Ja1").getWertParams("MaxLaenge", {boost::any(info)})), 10);
  EXPECT_EQ(als<int>(d.feld("Ja1").getWertParams("MaxLaenge", {boost::any(leer)})), 1);
  EXPECT_EQ(als<int>(d.feld("Datum").getWertParams("MaxLaenge", {boost::any(leer)})), 8);
  try {
    // A wrong type is refused for this field because its length depends on the parameter.
    jn.getWertParams("MaxLaenge", {boost::any(1)});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Falscher Datentyp fuer Parameter (erwartet: DarstellungsInformation).");
  }
  try {
    jn.getWertParams("MaxLaenge", {boost::any(leer), boost::any(leer)});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter darf hoechstens 1 sein");
  }
  // A text field ignores the parameter.
  EXPECT_EQ(als<int>(d.feld("Text1").getWertParams("MaxLaenge", {boost::any(1)})), 20);
}

TEST(MetaFeld, IsolatedFormalCheck) {
  Deklaration d;
  const IMetaFeld& text = d.feld("Text1");
  // A valid value gives true, whereas an invalid one is reported by exception rather than by
  // false.
  EXPECT_TRUE(als<bool>(text.getWertParams("Validierung", eins("kurz"))));
  try {
    // The text has 25 characters and the field allows 20.
    text.getWertParams("Validierung", eins("viel zu lang fuer zwanzig"));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Der Wert 'viel zu lang fuer zwanzig' ist fuer das Feld '/R/G/Text1' nicht gueltig.");
  }
  try {
    // An empty list reaches the check itself and ends in a general internal error, while a
    // parameter of the wrong type lets the cast exception through unchanged.
    text.getWertParams("Validierung", {});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unerwarteter Fehler beim Aufruf des internen Schluessels MetaFeld::KEY_Validierung.");
  }
  EXPECT_THROW(text.getWertParams("Validierung", {boost::any(3)}), boost::bad_any_cast);
  // Without parameters getWert answers the internal field number.
  EXPECT_EQ(metaWert(text, FeldKey::Validierung), 0);
}

TEST(MetaFeld, Convert) {
  Deklaration d;
  DarstellungsInformation komma;
  komma.setWert("DezimalTrenner", ",");
  const IMetaFeld& betrag = d.feld("Betrag");
  // The third argument gives the direction: true turns the internal value into display text, false
  // turns display text back into the internal value.
  EXPECT_EQ(betrag.convert("12.50", &komma, true, nullptr), "12,50");
  EXPECT_EQ(betrag.convert("12,50", &komma, false, nullptr), "12.50");
  EXPECT_THROW(betrag.convert("12x", &komma, false, nullptr), FormalUngueltigException);
  DarstellungsInformation enums;
  // Enumeration values are translated when this setting is on. Without display information 01
  // stays 01, as checked below.
  enums.setWert("KonvertiereEnumerationen", "j");
  const IMetaFeld& e = d.feld("Zeitraum");
  EXPECT_EQ(e.convert("01", &enums, true, nullptr), "Januar");
  EXPECT_EQ(e.convert("Januar", &enums, false, nullptr), "01");
  EXPECT_EQ(e.convert("01", nullptr, true, nullptr), "01");
  try {
    e.convert("13", nullptr, true, nullptr);
    FAIL();
  } catch (const FormalUngueltigException& ex) {
    // Compares the start of the message, since the rest comes from the check of the format.
    EXPECT_EQ(std::string(ex.what()).rfind("Der Wert '13' ist mit der gegebenen Darstellungsinformation formal "
                                           "ungueltig: ",
                                           0),
              0u)
        << ex.what();
  }
  // CR LF becomes LF before the check: a single-line field still rejects the line break.
  EXPECT_THROW(d.feld("Text1").convert("a\r\nb", nullptr, false, nullptr), FormalUngueltigException);
}

TEST(MetaFeld, SbKzLookup) {
  Deklaration d;
  const IMetaFeld& kz42 = d.feld("Kz42");
  EXPECT_EQ(metaWert(kz42, FeldKey::SbKz).size(), 1u);
  // Level 2 holds 2 and level 3 holds 1, which matches the entry for the second G and first Sub.
  // One function returns the first text of the entry, the other the second.
  EXPECT_EQ(kz42.lookupSbKz({1, 2, 1, 1}, ""), "11");
  EXPECT_EQ(kz42.lookupSbKzText({1, 2, 1, 1}, ""), "42");
  // Each failing case gives an empty string, so callers cannot tell a missing entry from unusable
  // indices.
  EXPECT_EQ(kz42.lookupSbKz({1, 1, 1, 1}, ""), "");     // no entry
  EXPECT_EQ(kz42.lookupSbKz({1, 4, 1, 1}, ""), "");     // above the maximum
  EXPECT_EQ(kz42.lookupSbKz({1, 2, 1}, ""), "");        // wrong count
  EXPECT_EQ(kz42.lookupSbKz({1, 2, 1, 1}, "x"), "");    // text without index field
  EXPECT_EQ(kz42.lookupSbKz({0, 2, 1, 1}, ""), "");     // below 1

  // Kz43 queries through its index field Zeitraum: level 2 takes the value's position + 1.
  const IMetaFeld& kz43 = d.feld("Kz43");
  EXPECT_EQ(metaWert(kz43, FeldKey::IndexFieldRequired4SbKzQuery), &d.feld("Zeitraum"));
  EXPECT_EQ(metaWert(kz43, FeldKey::SbKzRepetition1), (MaxIndicesListe{2}));
  // Kalenderjahr stands at position 1 of the list, so the query uses 2 instead of the passed 3 and
  // finds the entry. The value 01 would give 1, for which the table has no entry.
  EXPECT_EQ(kz43.lookupSbKzText({1, 3, 1}, "Kalenderjahr"), "43");
  EXPECT_EQ(kz43.lookupSbKzText({1, 3, 1}, "01"), "");
  EXPECT_EQ(kz43.lookupSbKzText({1, 3, 1}, ""), "");
  // An empty text and a value outside the list have no position, so both end without a result.
  EXPECT_EQ(kz43.lookupSbKzText({1, 3, 1}, "fremd"), "");
}

TEST(MetaDataValidierungIntern, Queries) {
  Deklaration d;
  const IMetaDataValidierung& q = d.q();
  EXPECT_EQ(q.getAnwendung(), "vemo");
  EXPECT_EQ(q.getDatenart(), "Tesk");
  EXPECT_EQ(q.getVZ(), "2024");
  EXPECT_EQ(q.getAppVersion(), "2024x");
  EXPECT_EQ(q.getVersion(), "4.0");
  EXPECT_EQ(q.getJahr(), 2024);
  EXPECT_EQ(q.getDezimaltrenner(), '.');
  EXPECT_FALSE(q.isNichtA12DV());
  EXPECT_TRUE(q.hasIndexFields());
  EXPECT_EQ(q.getVeranlagungszeitraum(),
            boost::posix_time::ptime(boost::gregorian::date(2024, 1, 1)));
  EXPECT_TRUE(q.getUsbIndexFeldNamen().empty());

  EXPECT_EQ(q.getPfadName("Kz42"), "/R/G/Sub/Kz42");
  EXPECT_EQ(q.getPfadName("/R/G"), "/R/G");
  EXPECT_EQ(q.getUniqueName("/R/G/Sub/Kz42"), "Kz42");
  EXPECT_EQ(q.getUniqueName("Kz42"), "Kz42");
  // Groups have no unique name, so their path is returned unchanged.
  EXPECT_EQ(q.getUniqueName("/R/G"), "/R/G");
  try {
    q.getUniqueName("Nix");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Feld <Nix> in Regelmenge nicht definiert");
  }
  try {
    // The leading slash decides the wording: an unknown path is reported as a container, an
    // unknown name as a field.
    q.getPfadName("/R/Nix");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Container </R/Nix> in Regelmenge nicht definiert");
  }
  try {
    q.getMaxIndicesFeld("Nix");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Feld <Nix> in Regelmenge nicht definiert");
  }
  EXPECT_TRUE(q.isFeld("Kz42"));
  EXPECT_TRUE(q.isFeld("/R/G/Sub/Kz42"));
  EXPECT_FALSE(q.isFeld("/R/G"));
  EXPECT_TRUE(q.isContainer("/R/G"));
  EXPECT_FALSE(q.isContainer("Kz42"));
  EXPECT_EQ(q.getMaxIndicesFeld("Kz42"), (std::vector<long>{1, 3, 2, 1}));
  EXPECT_EQ(q.getMaxIndicesContainer("/R/G/Sub"), (std::vector<long>{1, 3, 2}));
  EXPECT_EQ(q.getInterneFeldnummer("Kz43"), 6);
  EXPECT_TRUE(q.isFeldEindeutig("Kz43"));
  EXPECT_FALSE(q.isFeldEindeutig("/R/G/Kz43"));
  EXPECT_TRUE(q.isIndexField("Kz43"));
  EXPECT_FALSE(q.isIndexField("Kz42"));
  // The yes-or-no queries answer false for unknown names, unlike the path and index queries above,
  // which throw.
  EXPECT_FALSE(q.isIndexField("Nix"));
  EXPECT_TRUE(q.isExplicitlyMandatory("/R/G/Sub/Kz42"));
  EXPECT_FALSE(q.isExplicitlyMandatory("Text1"));
  EXPECT_FALSE(q.isExplicitlyMandatory("Nix"));
  EXPECT_EQ(q.getIndexFields("/R/G")->size(), 1u);
  EXPECT_EQ(q.getMetaFeld("Kz42"), &d.feld("Kz42"));
  try {
    q.getMetaFeld("Nix");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The set of fields does not contain <Nix>.");
  }
  // Fields are listed by unique name and groups by path. Just the direct children count, so Kz42
  // from the subgroup is missing.
  EXPECT_EQ(q.getFeldNamen("/R/G"), (std::set<std::string>{"Text1", "Zeitraum", "Kz43"}));
  EXPECT_EQ(q.getContainerPfade("/R"), (std::set<std::string>{"/R/G", "/R/H"}));
  EXPECT_EQ(q.getElementNamen("/R"), (std::set<std::string>{"Betrag", "Datum", "/R/G", "/R/H"}));
  EXPECT_TRUE(q.getElementNamen("/Nix").empty());
  // The value -2 is returned where no Usb maximum is declared, and also for names that do not
  // exist.
  EXPECT_EQ(q.getMaxUSB("Kz42"), -2);
  EXPECT_EQ(q.getMaxUSB("/R/G"), -2);
  EXPECT_EQ(q.getMaxUSB("Nix"), -2);
  EXPECT_EQ(q.getMaxZeile("Kz42"), 1);
  // No exception for an unknown field, so a 0 can also mean that the name is wrong.
  EXPECT_EQ(q.getMaxZeile("Nix"), 0);
  EXPECT_NE(q.getFormatDefinition("Kz42"), nullptr);
  EXPECT_EQ(q.getFormatDefinition("Nix"), nullptr);
}

TEST(MetaDataValidierungIntern, PermittedCharacters) {
  Deklaration d;
  IMetaDataValidierung& q = *d.app->getMetaDataValidierung();
  EXPECT_TRUE(q.getErlaubteZeichen().empty());
  // A space and the euro sign: one character inside the one-byte table and one outside it.
  q.setErlaubteZeichen(ErlaubteZeichen{0x20, 0x20AC});
  EXPECT_EQ(q.getErlaubteZeichen().count(0x20AC), 1u);
  EXPECT_EQ(q.getErlaubteZeichen().size(), 2u);
  // The table of the one-byte characters follows the set given, and a tester made from the
  // metadata uses it.
  const auto& ascii = dynamic_cast<const MetaDataValidierungIntern&>(q).getErlaubteAsciiZeichen();
  // The table consists of 64-bit words with one bit per character. Code 0x20 is bit 32 of the
  // first word, and the euro sign appears in neither word.
  EXPECT_EQ(ascii[0], std::uint64_t{1} << 0x20);
  EXPECT_EQ(ascii[1], 0u);
  const LegalCharTester tester(q);
  // The three bytes are the UTF-8 form of U+20AC, so the tester has to decode characters instead
  // of comparing bytes.
  EXPECT_TRUE(tester.test(" \xE2\x82\xAC "));
  EXPECT_FALSE(tester.test(" a"));
  // Setting replaces the former characters instead of adding to them, so the space is no longer
  // permitted.
  q.setErlaubteZeichen(ErlaubteZeichen{'a'});
  EXPECT_TRUE(LegalCharTester(q).test("a"));
  EXPECT_FALSE(LegalCharTester(q).test(" "));
}

namespace {

// Reads a key with its documented held type; a writer that stored another type makes it throw.
using Leser = std::function<void(const IMetaEntity&)>;
// Pairs the text of a key with a reader bound to the key's type. The lambda keeps a reference, so
// the key object must outlive the map.
template <class T>
std::pair<std::string, Leser> leser(const MetaKey<T>& key) {
  return {key.text(), [&key](const IMetaEntity& e) { (void)metaWertOderNull(e, key); }};
}

}  // namespace

TEST(MetaKeys, EveryKeyOfEveryEntityReadsWithItsHeldType) {
  Deklaration d;
  const std::map<std::string, Leser> appLeser = {
      leser(AppKey::Datenart), leser(AppKey::VZ), leser(AppKey::AppVersion), leser(AppKey::Anwendung),
      leser(AppKey::Version), leser(AppKey::BranchUrsprung), leser(AppKey::Dezimaltrenner),
      leser(AppKey::VZbasiert), leser(AppKey::ContainerListe), leser(AppKey::XMLReader),
      leser(AppKey::XMLWriter), leser(AppKey::IndexFields), leser(AppKey::zXMLRootGroupLevelAsRoot),
      leser(AppKey::zXMLRootElementName), leser(AppKey::zXMLSchemaSpecificationVersion),
      leser(AppKey::DVLNamespace), leser(AppKey::AnhaengeVersion), leser(AppKey::AnhaengeNamespace),
      leser(AppKey::A12DV), leser(AppKey::Annotation), leser(AppKey::AllAnnotatedEntities)};
  const std::map<std::string, Leser> containerLeser = {
      leser(ContainerKey::Name), leser(ContainerKey::PfadName), leser(ContainerKey::ContainerListe),
      leser(ContainerKey::FelderListe), leser(ContainerKey::MaxIndices), leser(ContainerKey::MaxIndex),
      leser(ContainerKey::MaxUSB), leser(ContainerKey::USBIndexFeld), leser(ContainerKey::IndexFields),
      leser(ContainerKey::Annotation)};
  const std::map<std::string, Leser> feldLeser = {
      leser(FeldKey::Name), leser(FeldKey::PfadName), leser(FeldKey::MaxZeile), leser(FeldKey::MaxLaenge),
      leser(FeldKey::MinLaenge), leser(FeldKey::Feldtyp), leser(FeldKey::Fehlertext),
      leser(FeldKey::Nachkommastellen), leser(FeldKey::Format), leser(FeldKey::WertWahr),
      leser(FeldKey::WertFalsch), leser(FeldKey::EnumerationWerte), leser(FeldKey::DezimalTrenner),
      leser(FeldKey::FormatKennzeichen), leser(FeldKey::UniqueName), leser(FeldKey::Sonderdruck),
      leser(FeldKey::EingefuegtKennzeichen), leser(FeldKey::ErsteSeiteFeld),
      leser(FeldKey::EnumerationFreitextBezeichnung), leser(FeldKey::VordruckZeilennummer),
      leser(FeldKey::MaxIndices), leser(FeldKey::EnumerationOberflaechenwerte), leser(FeldKey::SValue),
      leser(FeldKey::ExplicitlyMandatory), leser(FeldKey::EnumerationCategoryValues), leser(FeldKey::InterneNr),
      leser(FeldKey::Validierung), leser(FeldKey::TransientField), leser(FeldKey::SbKzRepetition1),
      leser(FeldKey::SbKz), leser(FeldKey::IndexFieldRequired4SbKzQuery), leser(FeldKey::IndexField),
      leser(FeldKey::HierarchyLevel4UsbMapping), leser(FeldKey::Annotation)};
  // These counts equal the numbers of keys that fields and groups report elsewhere. A key listed
  // twice would make the map smaller and be noticed here.
  EXPECT_EQ(feldLeser.size(), 34u);
  EXPECT_EQ(containerLeser.size(), 10u);

  // Starts from the keys the entity reports, so a key added there without a reader in the map
  // fails. The assertion leaves just the lambda, and the remaining entities are still checked.
  auto liesAlle = [](const IMetaEntity& e, const std::map<std::string, Leser>& leserNachKey,
                     const std::set<std::string>& nurMitParameter) {
    for (const std::string& key : e.getAnnotations()) {
      if (nurMitParameter.count(key)) continue;
      auto it = leserNachKey.find(key);
      ASSERT_NE(it, leserNachKey.end()) << key;
      EXPECT_NO_THROW(it->second(e)) << e.getName() << " " << key;
    }
  };
  // These two keys refuse to be read without a parameter, so they are left out.
  liesAlle(*d.app, appLeser, {"MetaFeld", "MetaContainer"});
  for (const char* pfad : {"/R", "/R/G", "/R/G/Sub", "/R/H"}) liesAlle(*d.app->findeContainer(pfad), containerLeser, {});
  for (const char* name : {"Text1", "Zeitraum", "Ja1", "JN", "Betrag", "Kz42", "Kz43", "Datum"})
    liesAlle(d.feld(name), feldLeser, {});
}

TEST(MetaDatenartVZApp, UsbLevelOfATopGroup) {
  // Here the Usb columns are filled: 5 as the maximum and /R/Nr as the path of the Usb index
  // field.
  const GruppenEintrag gruppen[] = {{"/R", 1, "", 5, "/R/Nr", nullptr}, {nullptr, 0, nullptr, 0, nullptr, nullptr}};
  FeldMetaEintrag zeilen[] = {zeile(0, "Nr", "/R/Nr", 1, &kText), FeldMetaEintrag{}};
  const FeldMetaEintrag* tabellen[] = {zeilen, nullptr};
  DatenartDeskriptor desk = deskriptor(true, 2024, true);
  MetaDatenartVZApp app(&desk, tabellen, gruppen, nullptr);
  const IMetaContainer& r = *app.findeContainer("/R");
  EXPECT_EQ(metaWert(r, ContainerKey::USBIndexFeld), app.findeFeld("Nr"));
  EXPECT_EQ(metaWert(r, ContainerKey::MaxUSB), 5L);
  EXPECT_EQ(app.getMetaDataValidierung()->getUsbIndexFeldNamen(), (std::vector<std::string>{"Nr"}));
  // The field inherits the maximum of its top group, which replaces the -2 seen in the other
  // declaration.
  EXPECT_EQ(app.getMetaDataValidierung()->getMaxUSB("Nr"), 5);
  EXPECT_EQ(app.getMetaDataValidierung()->getMaxUSB("/R"), 5);
  // A Usb index field does not count as an index field of the group.
  EXPECT_FALSE(metaWert(app, AppKey::IndexFields));
}

TEST(MetaFeld, TaxNumberCheckNeedsReferenceData) {
  FormatParameter p{};
  p.vordefiniert = FormatParameterVordefiniert{13, 13, "Steuernummer"};
  const GruppenEintrag gruppen[] = {{"/R", 1, "", -1, "", nullptr}, {nullptr, 0, nullptr, 0, nullptr, nullptr}};
  FeldMetaEintrag zeilen[] = {zeile(0, "StNr", "/R/StNr", 6, &p), FeldMetaEintrag{}};
  const FeldMetaEintrag* tabellen[] = {zeilen, nullptr};
  DatenartDeskriptor desk = deskriptor(true, 2024, true);
  MetaDatenartVZApp app(&desk, tabellen, gruppen, nullptr);
  const IMetaFeld& f = *app.findeFeld("StNr");
  ASSERT_EQ(metaWert(f, FeldKey::Feldtyp), "Steuernummer");
  // No reference data was passed to the constructor, so the result is a status saying the number
  // was not checked, held as ValidType instead of bool.
  boost::any a = f.getWertParams("Validierung", eins("123"));
  // The pointer form of any_cast gives null for another type and does not throw, so a wrong type
  // fails as a plain assertion.
  ASSERT_NE(boost::any_cast<ValidType>(&a), nullptr);
  EXPECT_EQ(boost::any_cast<ValidType>(a), VALID_NICHT_GEPRUEFT);
}

TEST(MetaFeld, ConcurrentFirstReadsOfCachedKeys) {
  Deklaration d;
  const IMetaFeld& e = d.feld("Zeitraum");
  // A field's values are read from its row on first use: every field is first asked by eight
  // threads at once, and each answers what a field asked by one thread answers.
  Deklaration vergleich;
  const char* const namen[] = {"Text1", "Zeitraum", "Ja1", "JN", "Betrag", "Kz42", "Kz43", "Datum"};
  // Reads each comparison field on one thread beforehand, so the values compared later come from
  // fields whose first read had no competition.
  for (const char* name : namen) metaWert(vergleich.feld(name), FeldKey::PfadName);
  std::vector<std::thread> threads;
  // The workers count mismatches in an atomic, and the single assertion follows after all of them
  // have joined.
  std::atomic<int> fehler{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      if (boost::any_cast<int>(e.getWert("MaxLaenge")) != 12) ++fehler;
      if (boost::any_cast<int>(e.getWert("MinLaenge")) != 2) ++fehler;
      if (e.getName() != "Zeitraum") ++fehler;
      for (const char* name : namen) {
        const IMetaFeld& f = d.feld(name);
        const IMetaFeld& g = vergleich.feld(name);
        if (metaWert(f, FeldKey::PfadName) != metaWert(g, FeldKey::PfadName)) ++fehler;
        if (metaWert(f, FeldKey::MaxIndices) != metaWert(g, FeldKey::MaxIndices)) ++fehler;
        if (metaWert(f, FeldKey::Validierung) != metaWert(g, FeldKey::Validierung)) ++fehler;
        if (metaWert(f, FeldKey::SbKz) != metaWert(g, FeldKey::SbKz)) ++fehler;
      }
      // This lookup also needs the values of the field Zeitraum, so the threads meet on the first
      // reads of two fields at once.
      if (d.feld("Kz43").lookupSbKzText({1, 3, 1}, "Kalenderjahr") != "43") ++fehler;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(fehler.load(), 0);
}

TEST(MetaDataValidierungIntern, ValueStoreFindsGroupOccurrencesLackingTheirIndexValue) {
  Deklaration d;
  ValueStore store(&d.q());
  store.registerValue(RtInternalIdentifier("Text1", {1, 2, 1}, -2), "a");
  store.registerValue(RtInternalIdentifier("Text1", {1, 3, 1}, -2), "b");
  std::vector<RtInternalIdentifier> missing = store.missingIndexFieldOccurrences();
  ASSERT_EQ(missing.size(), 2u);
  // Copied because the list it comes from is assigned again below.
  const std::string indexFeld = missing[0].getName();
  EXPECT_EQ(indexFeld, "Zeitraum");
  EXPECT_EQ(missing[0].getIndices(), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(missing[1].getIndices(), (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(missing[0].getUsb(), -2);
  // The index field's value in the second occurrence leaves only the first.
  FeldFakten fakten = d.q().getFeldFakten(indexFeld);
  fakten.indexFeld = true;  // the group lists it as its index field
  // Registers the value with path and facts supplied by the caller, so the flag set above is what
  // marks it as the index value of occurrence 3.
  store.registerValue(RtInternalIdentifier(indexFeld, {1, 3, 1}, -2), "01", *fakten.pfadName, fakten);
  missing = store.missingIndexFieldOccurrences();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].getIndices(), (std::vector<int>{1, 2, 1}));
}
