// The print data of one block: field metadata of the declaration, display texts, unique values,
// the lookups by path and the print order of repeated groups over test metadata.
#include <gtest/gtest.h>

#include "HostFacilities.h"
#include "PrintDatenTestDoubles.h"
#include "PrintLibraryTestDoubles.h"
#include "generated/KqValidator_vemo_tesk_2024.h"
#include "print/PrintDaten.h"
#include "print/iface/PrintException.h"

namespace tesk_print_test {
namespace {

using vemo::jvd2::JVDDaten;
using vemo::jvd2::JVDIdentifier;
using vemo::jvd2::PrintDaten;

const std::string kQuivelbogen = "/Anmeldungssteuern/Steuerfall/Quivelbogen/";

// Gives the whole log as pairs of level and text. Comparing it with a full list therefore also
// proves that nothing else was logged, at whatever level.
std::vector<std::pair<int32_t, std::string>> logZeilen() { return tesk::host::pluginLog().lines(); }

// PrintDaten over the generated 2024 validator and a block with two values. The member order
// matters: daten takes the addresses of validator and block, so both must be declared before it
// and are destroyed after it.
class PrintDatenDeklaration : public ::testing::Test {
 protected:
  // Runs after the members are built. daten is thus created over an empty block and sees the
  // values added here because it works on the block itself and not on a copy. The reset also drops
  // log lines written during construction.
  void SetUp() override {
    tesk::host::resetFacilities();
    block.addWert(JVDIdentifier(kQuivelbogen + "Kz42", true), "1000.00");
    block.addWert(JVDIdentifier(kQuivelbogen + "Zeitraum", true), "41");
  }
  JVDIdentifier feld(const std::string& name) { return JVDIdentifier(kQuivelbogen + name, true); }

  vemo_tesk_2024::KqValidator_vemo_tesk_2024 validator;
  JVDDaten block;
  PrintDaten daten{block, 0, 1, &validator, nullptr, "aus.pdf", nullptr};
};

// Three outcomes are kept apart: a path without metadata gives 0 and one line at level 3, Kz09
// gives -1 without a line, and paths below "/_intern" give empty answers in silence.
TEST_F(PrintDatenDeklaration, DecimalsAndTheLineForMissingMetadata) {
  EXPECT_EQ(daten.getNachkommastellen(JVDIdentifier("/Anmeldungssteuern/Gibtsnicht", true)), 0);
  const std::vector<std::pair<int32_t, std::string>> zeile = {
      {3, "Meta-Informationen zum Feld /Anmeldungssteuern/Gibtsnicht nicht gefunden"}};
  EXPECT_EQ(logZeilen(), zeile);
  EXPECT_EQ(daten.getNachkommastellen(feld("Kz09")), -1);
  EXPECT_FALSE(daten.isErsteSeiteFeld(JVDIdentifier("/_intern/Feld", true)));
  EXPECT_EQ(daten.getFeldtyp(JVDIdentifier("/_intern/Feld", true)), "");
  // Same list as before: the calls since the first one have added no line.
  EXPECT_EQ(logZeilen(), zeile);
}

TEST_F(PrintDatenDeklaration, SubjectAreaAndKennzahlUntilSwitchedOff) {
  EXPECT_EQ(daten.getSbKz(feld("Kz42")), "11");
  EXPECT_EQ(daten.getSbKzText(feld("Kz42")), "42");
  // The switch takes effect ahead of the metadata lookup. The unknown path below therefore gives
  // an empty text without the "nicht gefunden" line that getNachkommastellen writes for it.
  daten.setSbKzAus(1);
  EXPECT_EQ(daten.getSbKz(feld("Kz42")), "");
  EXPECT_EQ(daten.getSbKzText(JVDIdentifier("/Anmeldungssteuern/Gibtsnicht", true)), "");
  EXPECT_TRUE(logZeilen().empty());
}

TEST_F(PrintDatenDeklaration, DisplayTextOfAnEnumerationValue) {
  EXPECT_EQ(daten.getOberflaechenwert("Zeitraum", "41"), "I. Kalendervierteljahr");
  EXPECT_TRUE(logZeilen().empty());
  // A key the enumeration does not list is returned unchanged, so the print shows "13", and a line
  // at level 3 names the field.
  EXPECT_EQ(daten.getOberflaechenwert("Zeitraum", "13"), "13");
  const std::vector<std::pair<int32_t, std::string>> zeilen = {
      {3, "Schluesselwert '13' ist fuer Zeitraum nicht definiert"}};
  EXPECT_EQ(logZeilen(), zeilen);
}

// getEindeutigenWert takes the bare field name, while hasFeld and findIterator need the full path.
TEST_F(PrintDatenDeklaration, UniqueValuesAndLookupsByPath) {
  EXPECT_EQ(daten.getEindeutigenWert("Zeitraum"), "41");
  try {
    // There is no value to fall back on: a field that is absent ends the print with
    // AbortPrintException. The next statement is reached only if nothing was thrown.
    daten.getEindeutigenWert("Gibtsnicht");
    ADD_FAILURE() << "no exception";
  } catch (const vemo::print2::AbortPrintException& e) {
    EXPECT_STREQ(e.what(), "Feld \"Gibtsnicht\" ist nicht in Daten vorhanden oder ist nicht eindeutig.");
  }
  EXPECT_TRUE(daten.isA12DV());
  EXPECT_TRUE(daten.hasFeld(kQuivelbogen + "Kz42"));
  std::shared_ptr<vemo::plugin2::iface::IPrintDatenIterator> position;
  ASSERT_TRUE(daten.findIterator(kQuivelbogen + "Zeitraum", position));
  EXPECT_EQ(position->getPrintIdentifier().getPfad(), kQuivelbogen + "Zeitraum");
  EXPECT_EQ(position->getWert(), "41");
  EXPECT_EQ(daten.getWert(position->getPrintIdentifier()), "41");
  // A failed search leaves the output parameter alone, so position still points to Zeitraum with
  // "41". Callers have to go by the return value and not by the pointer.
  EXPECT_FALSE(daten.findIterator(kQuivelbogen + "Kz09", position));
  EXPECT_EQ(position->getWert(), "41");
  EXPECT_EQ(daten.getAusgabename(), "aus.pdf");
  EXPECT_EQ(daten.getNutzdatenblock(), &block);
}

TEST_F(PrintDatenDeklaration, ForeignIdentifiersGiveEmptyAnswers) {
  // The path is that of a value the block holds, yet the answers are empty: an identifier of
  // another class is not resolved through its path.
  const Kennung fremd(kQuivelbogen + "Kz42", {1, 1, 1, 1});
  EXPECT_EQ(daten.getWert(fremd), "");
  EXPECT_EQ(daten.getPfad(fremd), "");
  EXPECT_EQ(daten.getDoviReferenzId(fremd), "");
  EXPECT_FALSE(daten.hasDoviDaten());
}

// A group "/D/Gruppe" whose occurrences are ordered by the index field "/D/Gruppe/Nr".
class Reihenfolge : public ::testing::Test {
 protected:
  void SetUp() override { tesk::host::resetFacilities(); }
  // Fills occurrences 1 to n of the group; the second index is the occurrence. An empty entry
  // leaves out the index field but still writes the text. As the text is named after the original
  // occurrence, {"10", "9"} stores "t1" with 10 and "t2" with 9, and each value can be followed to
  // its new place.
  void belege(const std::vector<std::string>& nummern) {
    for (std::size_t i = 0; i < nummern.size(); ++i) {
      const int vorkommen = static_cast<int>(i) + 1;
      if (!nummern[i].empty()) {
        block.addWert(JVDIdentifier("/D/Gruppe/Nr", {1, vorkommen, 1}), nummern[i]);
      }
      block.addWert(JVDIdentifier("/D/Gruppe/Text", {1, vorkommen, 1}), "t" + std::to_string(vorkommen));
    }
  }
  // Text of every occurrence by its new position.
  std::vector<std::string> texte() {
    std::vector<std::string> folge;
    // Relies on the values coming in the order of their indexes, so the result lists the original
    // occurrences in their new order.
    for (const auto& [kennung, wert] : block.getWerte()) {
      if (kennung.getName() == "/D/Gruppe/Text") {
        folge.push_back(wert);
      }
    }
    return folge;
  }

  TestDeklaration meta;
  JVDDaten block;
};

// The numbers are compared as numbers: 9 comes before 10, although "10" sorts before "9" as text.
// The two tens keep their stored order and take positions 2 and 3.
TEST_F(Reihenfolge, EqualNumbersGetDistinctPositionsInStoredOrder) {
  meta.gruppe("/D/Gruppe", &meta.feld("/D/Gruppe/Nr", "Zahl"));
  belege({"10", "9", "10"});
  // Construction alone does the reordering, in place in the block that is passed in. The block
  // must be filled before this line.
  PrintDaten daten(block, 0, 1, &meta, nullptr, "", nullptr);
  // Three occurrences with two values each. A smaller number would mean that the two tens had
  // landed on one position and overwritten each other.
  EXPECT_EQ(block.getWerte().size(), 6u);
  EXPECT_EQ(texte(), (std::vector<std::string>{"t2", "t1", "t3"}));
  EXPECT_EQ(block.getWert(JVDIdentifier("/D/Gruppe/Nr", {1, 1, 1})), "9");
  EXPECT_EQ(block.getWert(JVDIdentifier("/D/Gruppe/Nr", {1, 2, 1})), "10");
  EXPECT_EQ(block.getWert(JVDIdentifier("/D/Gruppe/Nr", {1, 3, 1})), "10");
}

TEST_F(Reihenfolge, EnumerationsByListPositionUnlistedAndSubstitutedLast) {
  TestFeld& nr = meta.feld("/D/Gruppe/Nr", "Enumeration");
  // The position in this list is the rank, so "B" goes before "A". "SValue" is the substitute for
  // an occurrence without an index value.
  nr.werte["EnumerationWerte"] = std::vector<std::string>{"B", "A"};
  nr.werte["SValue"] = std::string("A");
  meta.gruppe("/D/Gruppe", &nr);
  belege({"A", "X", "", "B", "A"});
  PrintDaten daten(block, 0, 1, &meta, nullptr, "", nullptr);
  // belege stores nine values, five texts and four numbers. The tenth is the substitute, which is
  // written into the block and not just used for sorting.
  EXPECT_EQ(block.getWerte().size(), 10u);
  // The third occurrence got the substitute "A" and ranks as an "A".
  EXPECT_EQ(texte(), (std::vector<std::string>{"t4", "t1", "t3", "t5", "t2"}));
}

// With the mapping key set, the text gets the index value as its Usb in addition to the new
// position: "t1" with 7 moves to occurrence 2 and Usb 7, "t2" with 3 to occurrence 1 and Usb 3.
// The index field has no mapping and is found without a Usb.
TEST_F(Reihenfolge, UsbMappedFieldsTakeTheIndexValueAsUsb) {
  meta.gruppe("/D/Gruppe", &meta.feld("/D/Gruppe/Nr", "Zahl"));
  meta.feld("/D/Gruppe/Text", "String").werte["HierarchyLevel4UsbMapping"] = 1;
  belege({"7", "3"});
  PrintDaten daten(block, 0, 1, &meta, nullptr, "", nullptr);
  EXPECT_EQ(block.getWert(JVDIdentifier("/D/Gruppe/Text", {1, 2, 1}, 7)), "t1");
  EXPECT_EQ(block.getWert(JVDIdentifier("/D/Gruppe/Text", {1, 1, 1}, 3)), "t2");
  EXPECT_EQ(block.getWert(JVDIdentifier("/D/Gruppe/Nr", {1, 1, 1})), "3");
}

TEST_F(Reihenfolge, NumbersThatAreNotWholeNumbersEndThePrint) {
  meta.gruppe("/D/Gruppe", &meta.feld("/D/Gruppe/Nr", "Zahl"));
  belege({"1", "x"});
  // The exception leaves the constructor, so no PrintDaten exists afterwards. Its type is
  // deliberately left open here.
  EXPECT_ANY_THROW(PrintDaten(block, 0, 1, &meta, nullptr, "", nullptr));
}

TEST_F(Reihenfolge, WithoutIndexFieldsOrWithoutValidatorTheBlockStays) {
  // The groups are nested, so the descent into the inner list is covered too. "10" before "9"
  // would be swapped by a sort, which makes the unchanged block a real proof.
  TestGruppe& aussen = meta.gruppe("/D", nullptr);
  meta.gruppe("/D/Gruppe", nullptr, &aussen);
  belege({"10", "9"});
  // Has to be a copy, because construction works on the block in place.
  const JVDDaten::Werte vorher = block.getWerte();
  PrintDaten mitMeta(block, 0, 1, &meta, nullptr, "", nullptr);
  EXPECT_EQ(block.getWerte(), vorher);
  PrintDaten ohneValidator(block, 0, 1, nullptr, nullptr, "", nullptr);
  EXPECT_EQ(block.getWerte(), vorher);
  EXPECT_TRUE(logZeilen().empty());
}

}  // namespace
}  // namespace tesk_print_test
