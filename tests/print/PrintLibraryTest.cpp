// The stand-in print library and the module's print class registration: object lifetimes,
// configuration components, variable scopes, data fields and the fixation's field export.
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "HostFacilities.h"
#include "PrintLibraryTestDoubles.h"
#include "print/PrintClassRegistration.h"
#include "print/iface/DataSetService.h"
#include "print/iface/FormatConditionalAssignmentPredicate.h"
#include "print/iface/FormatFixationExternalClass.h"
#include "print/iface/IPrintEngine.h"
#include "print/iface/PrintException.h"
#include "print/iface/PrintNames.h"
#include "print/iface/XMLConfigComponent.h"

namespace tesk_print_test {
namespace {

using namespace vemo::print2;

// Counts the living objects of its class.
class Gezaehlt : public AbstractMapEntry {
 public:
  // Shared by all tests in the process and compared with absolute numbers. Each test therefore has
  // to let go of its objects before it ends, or the next one starts with a wrong count.
  static inline int lebend = 0;
  explicit Gezaehlt(std::string name = "eintrag") : name_(std::move(name)) { ++lebend; }
  ~Gezaehlt() override { --lebend; }
  std::string getEntryName() const override { return name_; }

 private:
  std::string name_;
};

TEST(PrintClassRegistration, FiveNamesCreateObjectsOfTheirBase) {
  // Declared outside the inner block so that an object can be checked after the factory is gone.
  BaseIntrusivePtr<BaseObject> objekte[5];
  {
    ObjectFactory factory;
    vemo::jvd2::registerPrintClasses(factory);
    const char* attendants[] = {"TeskIteratorAttendant", "PropertyPublisherAttendant"};
    for (const char* name : attendants) {
      // The factory returns the common base, so the cast is what proves that the name leads to a
      // class of the expected kind.
      auto objekt = factory.createObject(name);
      EXPECT_NE(dynamic_cast<IteratorAttendant*>(objekt.get()), nullptr) << name;
    }
    const char* bedingungen[] = {"Bedingung_nichtFuerFABestimmt", "Bedingung_istVorschau"};
    for (const char* name : bedingungen) {
      auto objekt = factory.createObject(name);
      EXPECT_NE(dynamic_cast<FormatConditionalAssignmentPredicate*>(objekt.get()), nullptr) << name;
    }
    objekte[0] = factory.createObject("TeskVorbereitung");
    EXPECT_NE(dynamic_cast<FormatFixationExternalClass*>(objekte[0].get()), nullptr);
    // The one reference is the pointer held here: the factory keeps none on what it creates.
    EXPECT_EQ(objekte[0]->getReferenceCount(), 1);
    // Unknown and empty names give an empty pointer and no exception, so callers have to test the
    // result.
    EXPECT_FALSE(factory.createObject("Gibtsnicht"));
    EXPECT_FALSE(factory.createObject(""));
  }
  // The object outlives the factory that made it.
  EXPECT_EQ(objekte[0]->getReferenceCount(), 1);
}

TEST(ObjectFactory, ObjectDiesWithItsLastPointerAndReplacedAllocatorsGo) {
  ObjectFactory factory;
  ObjectFactory::registerClass<Gezaehlt>(factory, "Gezaehlt");
  // A second registration under the same name takes the place of the first, and a null allocator
  // counts as not registered.
  ObjectFactory::registerClass<Gezaehlt>(factory, "Gezaehlt");
  factory.registerAllocator("Leer", nullptr);
  EXPECT_FALSE(factory.isRegistered("Leer"));
  auto erstes = factory.createObject("Gezaehlt");
  ASSERT_TRUE(erstes);
  EXPECT_EQ(Gezaehlt::lebend, 1);
  {
    BaseIntrusivePtr<BaseObject> kopie = erstes;
    // The copy shares the object and adds a reference, which goes again at the end of the block.
    // Only then does the reset below drop the last one and delete the object.
    EXPECT_EQ(erstes->getReferenceCount(), 2);
  }
  erstes.reset();
  EXPECT_EQ(Gezaehlt::lebend, 0);
}

TEST(BaseIntrusivePtr, AssignmentAddsBeforeItReleases) {
  BaseIntrusivePtr<Gezaehlt> zeiger(new Gezaehlt());
  // A second name for the same pointer, so that the assignments below have the same object on both
  // sides.
  auto& selbst = zeiger;
  // The object has one reference. Releasing first would take it from 1 to 0 and delete it before
  // it is added again; adding first goes from 1 to 2 and back to 1.
  zeiger = selbst;
  ASSERT_TRUE(zeiger);
  EXPECT_EQ(zeiger->getReferenceCount(), 1);
  zeiger = std::move(selbst);
  EXPECT_EQ(Gezaehlt::lebend, 1);
  // Assigning a pointer that only the old object keeps alive.
  zeiger = zeiger.get();
  // The raw pointer came from the very pointer that was assigned to, so here too the object
  // survives only because its reference is added first.
  EXPECT_EQ(Gezaehlt::lebend, 1);
  BaseIntrusivePtr<Gezaehlt> anderer(new Gezaehlt("b"));
  // Two objects live before this line. The assignment drops the last reference to the first one,
  // which leaves "b" with two owners.
  zeiger = anderer;
  EXPECT_EQ(Gezaehlt::lebend, 1);
  EXPECT_EQ(anderer->getReferenceCount(), 2);
}

TEST(XMLConfigComponent, VariablesAreCreatedOnceOrTakenAsSet) {
  BaseIntrusivePtr<IteratorAttendant> komponente(new IteratorAttendant());
  // The map is created on the first request and kept by the component, so later calls return the
  // same one.
  auto erste = komponente->getVariables();
  EXPECT_EQ(erste.get(), komponente->getVariables().get());
  // One reference belongs to the component and one to erste. The temporary pointer from the line
  // above has already given its own back.
  EXPECT_EQ(erste->getReferenceCount(), 2);

  BaseIntrusivePtr<SimplyTypedMap> gesetzt(new SimplyTypedMap());
  BaseIntrusivePtr<XMLConfigComponent> zweite(new IteratorAttendant());
  // Set before the first getVariables(), so the component hands out this map and does not create
  // one.
  zweite->setVariables(gesetzt);
  EXPECT_EQ(zweite->getVariables().get(), gesetzt.get());
  zweite->setName("MainIteratorAttendant");
  zweite->setIntValue(7);
  EXPECT_EQ(zweite->getName(), "MainIteratorAttendant");
  EXPECT_EQ(zweite->getIntValue(), 7);
}

TEST(EntryMap, ReplacingAnEntryReleasesTheFormerOne) {
  SimplyTypedMap karte;
  karte.addEntry(new Gezaehlt("a"));
  // Both overloads of addEntry are covered, raw and intrusive pointer. The second "a" replaces the
  // first, which has no other owner and is deleted, so one object remains.
  karte.addEntry(BaseIntrusivePtr<AbstractMapEntry>(new Gezaehlt("a")));
  EXPECT_EQ(Gezaehlt::lebend, 1);
  // The cast selects the raw-pointer overload. A null entry is ignored, and the size stays at 1.
  karte.addEntry(static_cast<AbstractMapEntry*>(nullptr));
  EXPECT_EQ(karte.getSize(), 1u);

  // Starts with an entry of its own to show that a miss leaves the output parameter untouched,
  // while a hit replaces it.
  BaseIntrusivePtr<AbstractMapEntry> eintrag(new Gezaehlt("x"));
  EXPECT_FALSE(karte.getEntry("b", eintrag));
  EXPECT_EQ(eintrag->getEntryName(), "x");
  EXPECT_TRUE(karte.getEntry("a", eintrag));
  EXPECT_EQ(eintrag->getEntryName(), "a");

  std::string text = "unveraendert";
  // The entry "a" exists but is no string variable, so the typed read reports false.
  EXPECT_FALSE(karte.getStringVariable("a", text));
  karte.setStringVariable("s", "wert");
  EXPECT_TRUE(karte.getStringVariable("s", text));
  EXPECT_EQ(text, "wert");
  EXPECT_TRUE(karte.hasEntry("s"));
  // "a" is in the map as well and does not appear here: the listing contains the string variables.
  const std::vector<std::pair<std::string, std::string>> texte = {{"s", "wert"}};
  EXPECT_EQ(karte.getEntryInfoIterator(), texte);
}

// Format state with a global store as scope 1 and a local one as scope 2. The stores know of each
// other only through the state, so both must be set there before a local read can reach the global
// values.
struct Zustand {
  FormatState state;
  BaseIntrusivePtr<FormatStateVariables> global{new FormatStateVariables()};
  BaseIntrusivePtr<FormatStateVariables> lokal{new FormatStateVariables()};
  Zustand() {
    state.setVariables(1, global);
    state.setVariables(2, lokal);
  }
};

TEST(FormatState, LocalReadsFallThroughWritesAndPresenceStayInTheirScope) {
  Zustand z;
  z.global->setStringVariable("export.meta.veranlagungszeitraum", "2024");
  z.global->setIntVariable(getVEMOPRINT2_CONTEXT_PRINT_MODE(), 2);
  std::string text;
  int zahl = 0;
  EXPECT_TRUE(z.lokal->getStringVariable("export.meta.veranlagungszeitraum", text));
  EXPECT_EQ(text, "2024");
  // Presence is a question to this one store. A value that can be read through the local store is
  // therefore not necessarily present in it.
  EXPECT_FALSE(z.lokal->hasVariable("export.meta.veranlagungszeitraum"));
  // Falling through does not convert: the print mode is stored as an int and is found by the int
  // read alone.
  EXPECT_FALSE(z.lokal->getStringVariable(getVEMOPRINT2_CONTEXT_PRINT_MODE(), text));
  EXPECT_TRUE(z.lokal->getIntVariable(getVEMOPRINT2_CONTEXT_PRINT_MODE(), zahl));
  EXPECT_EQ(zahl, 2);

  // Creates a local variable that hides the global one. The global store keeps "2024", so a local
  // write cannot leak into other areas.
  z.lokal->setStringVariable("export.meta.veranlagungszeitraum", "2023");
  z.global->getStringVariable("export.meta.veranlagungszeitraum", text);
  EXPECT_EQ(text, "2024");
  EXPECT_NE(z.global->getContextId(), z.lokal->getContextId());

  BaseIntrusivePtr<FormatStateVariables> v;
  EXPECT_FALSE(z.state.getVariables(v, 3));
  // Takes the scope first and the output pointer second, the reverse of getVariables.
  z.state.getVariablesOfScope(2, v);
  EXPECT_EQ(v.get(), z.lokal.get());
  FormatState leer;
  leer.getVariablesOfScope(1, v);
  // v held the local store until now. For a scope that was not set the pointer is cleared, unlike
  // the map lookups above, which leave their output alone on a miss.
  EXPECT_FALSE(v);
}

TEST(FormatState, FieldVariablesLiveForTheFieldsCallOnly) {
  Zustand z;
  // A block hook arms the block's store; every field of the block sees it.
  z.lokal->setIntVariable("setzeAbstandVorErstemFeld", 1);
  z.lokal->setStringVariable("feldtext", "Blocktext");
  // Lays the field's variables over the local store. "feldtext" hides the block's text of the same
  // name, while names the field does not bring, such as the spacing flag, still come from the
  // block.
  z.state.beginField({{"feldtext", "Kz42"}, {"jaWert", "1"}});
  int flag = 0;
  std::string text;
  EXPECT_TRUE(z.lokal->getIntVariable("setzeAbstandVorErstemFeld", flag));
  EXPECT_TRUE(z.lokal->getStringVariable("feldtext", text));
  EXPECT_EQ(text, "Kz42");
  // What a hook writes under a field variable goes with the field as well.
  z.lokal->setStringVariable("jaWert", "X");
  // This name is not among the field's variables, so the write goes to the block's store and is
  // still there after endField().
  z.lokal->setStringVariable("vemoprint.output.field.value", "1.000,00");
  z.state.endField();
  EXPECT_FALSE(z.lokal->hasVariable("jaWert"));
  EXPECT_TRUE(z.lokal->getStringVariable("feldtext", text));
  // The block's own text was hidden and not overwritten, so it shows again once the field has
  // ended.
  EXPECT_EQ(text, "Blocktext");
  EXPECT_TRUE(z.lokal->hasVariable("vemoprint.output.field.value"));
}

TEST(DataItemDataField, BuiltFromThePrintData) {
  DruckDaten daten;
  daten.felder["/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42"] = {"1000.00", "GeldBetragMitCent", "", "11", "42",
                                                                     "", "R1", 2};
  // The third index, 3, becomes the Mzi of the data field and the last argument, 4, its
  // Untersachbereich.
  const Kennung kennung("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42", {1, 1, 3}, 4);
  auto feld = DataItemDataFieldFactory().createDataField(&daten, kennung, "1000.00");
  ASSERT_TRUE(feld);
  EXPECT_EQ(feld->getIdentifier(), "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42");
  EXPECT_EQ(feld->getFeldformat(), "GeldBetragMitCent");
  EXPECT_EQ(feld->getDecimalPlaces(), 2);
  EXPECT_EQ(feld->getSachbereich(), "11");
  EXPECT_EQ(feld->getKennzahl(), "42");
  EXPECT_TRUE(feld->hasDoviMarkierung());
  EXPECT_EQ(feld->getUntersachbereich(), 4);
  EXPECT_EQ(feld->getMzi(), 3);

  // Names and type codes of the properties in the order of iteration. The vectors are compared as
  // a whole, so a new property or a changed order fails here.
  const std::vector<std::pair<std::string, int>> erwartet = {
      {"Feldkennung", 1}, {"Kennzahl", 1},         {"Kennzahl_ignoriert", 2},     {"Lfdnr_vordruck", 3},
      {"Mzi", 3},         {"Sachbereich", 1},      {"Sonderdruck", 1},            {"Untersachbereich", 2},
      {"Wert", 1},        {"Wertlaenge", 3},       {"Format", 1},                 {"Anzahlnachkommastellen", 2},
      {"Index1", 3},      {"Index2", 3},           {"Index3", 3},                 {"Feldformat", 1},
      {"ReferenzId", 1}};
  std::vector<std::pair<std::string, int>> gelesen;
  auto eigenschaften = feld->getDataItem()->createPropertyIterator();
  while (eigenschaften->next()) {
    gelesen.emplace_back(eigenschaften->getName(), eigenschaften->getValue().getType());
  }
  EXPECT_EQ(gelesen, erwartet);
  // The 0 is just a start value that getProperty overwrites.
  DataItemPropertyValue wert(0);
  ASSERT_TRUE(feld->getDataItem()->getProperty("Wertlaenge", wert));
  // Length of "1000.00" in characters, the decimal point included. The value keeps its type:
  // reading it as a string throws and does not convert.
  EXPECT_EQ(wert.getUnsigned(), 7u);
  EXPECT_THROW(wert.getString(), std::bad_cast);
  // Without print data the factory returns an empty pointer.
  EXPECT_FALSE(DataItemDataFieldFactory().createDataField(nullptr, kennung, ""));
}

// A fixation that only exports fields.
class Export final : public FormatFixationExternalClass {
 public:
  void fixate(FormatState*, Parameters, SimplyTypedMap&, SimplyTypedMap&) override {}
  void postFixate(FormatState*) override {}
};

TEST(FormatFixationExternalClass, ExportDataFieldWritesRecordsAndLogsMissingMandatoryFields) {
  DruckDaten daten;
  daten.felder["/A/Telefon"].wert = "0711";
  daten.felder["/A/Leer"].wert = "";
  // The log is shared by the whole process; without the reset the count of one line below could
  // include lines from earlier tests.
  tesk::host::resetFacilities();
  FormatState state;
  state.addService(DataSetServiceVeMoDataImpl::getDataSetServiceName(), new DataSetServiceVeMoDataImpl(&daten));
  SimplyTypedMap exports;
  Export fixierung;
  // The last argument is put in front of the value, so "0711" is exported as "Telefon: 0711".
  EXPECT_TRUE(fixierung.exportDataField(&state, "/A/Telefon", exports, "export.tel", true, "Telefon: "));
  // An optional field that is absent leaves neither an export entry nor a log line.
  EXPECT_FALSE(fixierung.exportDataField(&state, "/A/Fehlt", exports, "export.optional", true, "x"));
  // The field exists but is empty, which counts as missing for a mandatory one. The result is
  // false, yet an empty entry is written, so a reader of the exports finds the name.
  EXPECT_FALSE(fixierung.exportDataField(&state, "/A/Leer", exports, "export.pflicht", false, ""));
  EXPECT_FALSE(fixierung.exportDataField(nullptr, "/A/Telefon", exports, "export.ohne", true, ""));

  std::string text;
  EXPECT_TRUE(exports.getStringVariable("export.tel", text));
  EXPECT_EQ(text, "Telefon: 0711");
  EXPECT_FALSE(exports.hasEntry("export.optional"));
  EXPECT_TRUE(exports.getStringVariable("export.pflicht", text));
  EXPECT_EQ(text, "");
  const auto zeilen = tesk::host::pluginLog().lines();
  ASSERT_EQ(zeilen.size(), 1u);
  EXPECT_EQ(zeilen[0].first, 3);
  // The state records the calls whether or not they exported something. The call with a null state
  // has nowhere to be recorded, so three remain.
  const std::vector<ExportDataFieldCall> aufrufe = {{"/A/Telefon", "export.tel", true, "Telefon: "},
                                                    {"/A/Fehlt", "export.optional", true, "x"},
                                                    {"/A/Leer", "export.pflicht", false, ""}};
  EXPECT_EQ(state.getExportDataFieldCalls(), aufrufe);
}

TEST(PrintLibrary, SplitStringTable) {
  struct Fall {
    const char* text;
    const char* trenner;
    std::vector<std::string> teile;
  };
  // Empty text gives no parts at all, while a lone separator gives two empty ones. Neighbouring
  // separators keep the empty part between them, and an empty separator leaves the text in one
  // piece.
  const Fall faelle[] = {{"", ",", {}},
                         {"a", ",", {"a"}},
                         {"a,b,,c", ",", {"a", "b", "", "c"}},
                         {",", ",", {"", ""}},
                         {"a::b", "::", {"a", "b"}},
                         {"a,b", "", {"a,b"}}};
  for (const auto& fall : faelle) {
    // The old content shows that the function replaces the vector and does not append to it.
    std::vector<std::string> teile = {"alt"};
    PrintUtil_splitStringX(fall.text, fall.trenner, teile);
    EXPECT_EQ(teile, fall.teile) << fall.text;
  }
}

TEST(PrintLibrary, FieldVariableNamesAreDistinctAndOutsideThePublishersNames) {
  const std::string namen[] = {getPrintOutput_VAR_FIELD_SBKEY(), getPrintOutput_VAR_FIELD_SB(),
                               getPrintOutput_VAR_FIELD_DOVIMARKIERUNG(), getPrintOutput_VAR_FIELD_VALUE(),
                               getPrintOutput_VAR_FIELD_KZ(), getPrintOutput_VAR_FIELD_KZVALUE(),
                               getPrintOutput_FIELD_TEXT(), getVEMOPRINT2_CONTEXT_PRINT_MODE(),
                               getContext_KEY_LETZTER_SB()};
  const std::set<std::string> verschieden(std::begin(namen), std::end(namen));
  // The set drops duplicates, so equal sizes mean that no two names coincide. Two equal names
  // would overwrite each other's values in the same store.
  EXPECT_EQ(verschieden.size(), std::size(namen));
  for (const auto& name : namen) {
    // rfind with position 0 looks at the start of the name only and returns 0 exactly when it
    // begins with "feld.".
    EXPECT_NE(name.rfind("feld.", 0), 0u) << name;
  }
}

TEST(PrintException, MessageAndAbortCaughtAsPrintException) {
  try {
    throw AbortPrintException("Feld \"X\" fehlt", "print\\PrintDaten", 778);
  } catch (const PrintException& e) {
    EXPECT_STREQ(e.what(), "Feld \"X\" fehlt");
    // Built from place, line and message, in this order and joined by colons.
    EXPECT_EQ(e.getExceptionStack(), "print\\PrintDaten:778: Feld \"X\" fehlt");
    // Catching by reference keeps the dynamic type, so a handler for PrintException can still
    // recognise an abort.
    EXPECT_EQ(typeid(e), typeid(AbortPrintException));
  }
}

}  // namespace
}  // namespace tesk_print_test
