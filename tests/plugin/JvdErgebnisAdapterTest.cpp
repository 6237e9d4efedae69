// The result adapter's message on metadata built here: the index fields of the groups that
// enclose the finding's field.
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "MetaTableDoubles.h"
#include "PluginTestHost.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/meta/MetaKeys.h"
#include "plugin/JvdErgebnisAdapter.h"

namespace vemo::jvd2 {
namespace {

using namespace pellorrules_49_0;

using plugin_test::TableEntity;

class IndexFeld : public plugin_test::TableFeld {
 public:
  IndexFeld(const std::string& name, const std::string& path) {
    values["Name"] = name;
    values["PfadName"] = path;
  }
};

class Gruppe : public TableEntity<IMetaContainer> {
 public:
  Gruppe(const std::string& name, const MetaFeldListe* indexFields, MetaContainerListe children)
      : TableEntity<IMetaContainer>(name) {
    if (indexFields != nullptr) values["IndexFields"] = indexFields;
    values["ContainerListe"] = std::move(children);
  }
};

// The declaration: no field is known by name ("MetaFeld" gives none).
class Deklaration : public TableEntity<IMetaDatenartVZApp> {
 public:
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
    return key == "MetaFeld" ? boost::any() : TableEntity<IMetaDatenartVZApp>::getWertParams(key, params);
  }
};

// Anmeldungssteuern > Steuerfall (index fields LfdNr, Art with a set value, Leer) > Position
// (index field Nr); a group Andere of the same level that the finding does not lie in.
class IndexFieldPairsTest : public plugin_test::PluginTest {
 protected:
  IndexFieldPairsTest() {
    art.values["SValue"] = std::string("S");
    meta.values["ContainerListe"] = MetaContainerListe{&anmeldung};
  }

  std::vector<std::pair<std::string, std::string>> pairsFor(const JVDIdentifier& finding) {
    ::tesk::host::HostVerarbeitungsanfrage request("<Pellor/>");
    JvdErgebnisAdapter adapter(*request.getControlData(), *block_, meta, sink_);
    adapter.addFehler("R", "1", finding, "F");
    return sink_.eintraege().back().meldung.indexFelder;
  }

  IndexFeld lfdNr{"LfdNr", "/Anmeldungssteuern/Steuerfall/LfdNr"};
  IndexFeld art{"Art", "/Anmeldungssteuern/Steuerfall/Art"};
  IndexFeld leer{"Leer", "/Anmeldungssteuern/Steuerfall/Leer"};
  IndexFeld nr{"Nr", "/Anmeldungssteuern/Steuerfall/Position/Nr"};
  IndexFeld fremd{"Fremd", "/Anmeldungssteuern/Andere/Fremd"};
  MetaFeldListe steuerfallIndex{&lfdNr, &art, &leer};
  MetaFeldListe positionIndex{&nr};
  MetaFeldListe andereIndex{&fremd};
  Gruppe position{"Position", &positionIndex, {}};
  Gruppe andere{"Andere", &andereIndex, {}};
  Gruppe steuerfall{"Steuerfall", &steuerfallIndex, {&position}};
  Gruppe anmeldung{"Anmeldungssteuern", nullptr, {&andere, &steuerfall}};
  Deklaration meta;
  std::unique_ptr<JVDDaten> block_ = block("T1");
};

TEST_F(IndexFieldPairsTest, IndexFieldsOfTheEnclosingGroupsAtTheFindingsOccurrence) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The finding lies in the second Steuerfall, third Position: its index fields are read there,
  // with the last index of each taken as 1.
  block_->addWert(JVDIdentifier("/Anmeldungssteuern/Steuerfall/LfdNr", {1, 1, 1}), "1");
  block_->addWert(JVDIdentifier("/Anmeldungssteuern/Steuerfall/LfdNr", {1, 2, 1}), "7");
  block_->addWert(JVDIdentifier("/Anmeldungssteuern/Steuerfall/Art", {1, 1, 1}), "X");
  block_->addWert(JVDIdentifier("/Anmeldungssteuern/Steuerfall/Position/Nr", {1, 2, 3, 1}), "3.");
  block_->addWert(JVDIdentifier("/Anmeldungssteuern/Andere/Fremd", {1, 1, 1}), "F");
  const JVDIdentifier betrag("/Anmeldungssteuern/Steuerfall/Position/Betrag", {1, 2, 3, 4});
  EXPECT_EQ(pairsFor(betrag), (Pairs{{"LfdNr", "7"}, {"Art", "S"}, {"Nr", "3."}}));
  // A field of Steuerfall itself: only Steuerfall's index fields; in the first Steuerfall Art has
  // a value of its own.
  EXPECT_EQ(pairsFor(JVDIdentifier("/Anmeldungssteuern/Steuerfall/Summe", {1, 1, 1})),
            (Pairs{{"LfdNr", "1"}, {"Art", "X"}}));
  // A path that leaves the groups of the metadata: what was found up to there.
  EXPECT_EQ(pairsFor(JVDIdentifier("/Anmeldungssteuern/Steuerfall/Unbekannt/Wert", {1, 2, 1, 1})),
            (Pairs{{"LfdNr", "7"}, {"Art", "S"}}));
  EXPECT_EQ(pairsFor(JVDIdentifier("/Anmeldungssteuern/Kopf", {1, 1})), Pairs{});
  EXPECT_EQ(sink_.eintraege().back().meldung.gesetzt, (std::vector<int>{12, 13, 14, 15, 17, 20, 21, 22}));
}


// A view of the data is made when the first message is filled, once, and the messages are filled
// from it: its ticket and its values, not the block's.
TEST_F(IndexFieldPairsTest, AViewIsMadeForTheFirstMessageAndServesTheRest) {
  ::tesk::host::HostVerarbeitungsanfrage request("<Pellor/>");
  block_->addWert(JVDIdentifier("/Anmeldungssteuern/Steuerfall/LfdNr", {1, 1, 1}), "1");
  int made = 0;
  JvdErgebnisAdapter adapter(*request.getControlData(), *block_, meta, sink_, [&] {
    ++made;
    std::unique_ptr<pellorrules_49_0::IDaten> view = block("V1");
    view->addWert(JVDIdentifier("/Anmeldungssteuern/Steuerfall/LfdNr", {1, 1, 1}), "9");
    return view;
  });
  const JVDIdentifier summe("/Anmeldungssteuern/Steuerfall/Summe", {1, 1, 1});
  adapter.addInfo("R", "1", summe, "I");
  EXPECT_EQ(made, 0);
  adapter.addFehler("R", "1", summe, "F");
  adapter.addHinweis("R", "1", summe, "H");
  ASSERT_EQ(sink_.eintraege().size(), 2u);
  for (const auto& eintrag : sink_.eintraege()) {
    EXPECT_EQ(eintrag.meldung.ticket, "V1");
    EXPECT_EQ(eintrag.meldung.indexFelder.front().second, "9");
  }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(adapter.getAnzahlFehler(), 1);
  EXPECT_EQ(adapter.getAnzahlHinweise(), 1);
}

}  // namespace
}  // namespace vemo::jvd2
