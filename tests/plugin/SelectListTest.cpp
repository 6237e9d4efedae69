// The select-list service over the declaration's metadata, and over test metadata that has
// fields of open enumeration type.
#include "plugin/SelectListService.h"

#include <sstream>
#include <stdexcept>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "MetaTableDoubles.h"
#include "PluginTestSupport.h"
#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/meta/MetaKeys.h"
#include "plugin/PluginEntry.h"

namespace {

using namespace vemo::jvd2;
using namespace pellorrules_49_0;
using plugin_test::HostFixture;

using plugin_test::TableEntity;

// A field is a table of named values. An empty name leaves the Name entry out altogether instead
// of storing an empty text, which is how a test builds a field without a name.
class Feld : public plugin_test::TableFeld {
 public:
  Feld(const std::string& name, const std::string& path, const std::string& type,
       std::vector<std::string> enumeration = {}) {
    if (!name.empty()) values["Name"] = name;
    values["PfadName"] = path;
    values["Feldtyp"] = type;
    values["EnumerationWerte"] = EnumerationWerteListe(std::move(enumeration));
  }
};

// The lists hold plain pointers, so the fields and child groups must live at least as long as the
// group.
class Gruppe : public TableEntity<IMetaContainer> {
 public:
  Gruppe(MetaFeldListe fields, MetaContainerListe children) {
    values["FelderListe"] = fields;
    values["ContainerListe"] = children;
  }
};

// Adds the lookup of a field by name: the key MetaFeld takes the name as its first parameter and
// searches byName, while other keys fall back to the plain value table.
class Deklaration : public TableEntity<IMetaDatenartVZApp> {
 public:
  std::map<std::string, const IMetaFeld*> byName;
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
    if (key != "MetaFeld") return getWert(key);
    auto it = byName.find(boost::any_cast<std::string>(params.at(0)));
    // An unknown name answers a null pointer of the same type as a hit, not an empty any, so a
    // caller can cast both answers alike and test for null.
    return it == byName.end() ? boost::any(static_cast<const IMetaFeld*>(nullptr)) : boost::any(it->second);
  }
};

// Two groups, the second nested in the first; Art and Land are open enumerations, Land twice
// (once in each group, with different values), Betrag is a number.
class TestMetadata {
 public:
  Feld art{"Art", "/R/G/Art", "NichtAbgeschlosseneEnumeration", {"A", "B & C"}};
  Feld betrag{"Betrag", "/R/G/Betrag", "Zahl"};
  Feld land1{"Land", "/R/G/Land", "NichtAbgeschlosseneEnumeration", {"DE"}};
  Feld land2{"Land", "/R/G/U/Land", "NichtAbgeschlosseneEnumeration", {"AT", "CH"}};
  Feld leer{"Leer", "/R/G/U/Leer", "NichtAbgeschlosseneEnumeration"};
  // The groups and the declaration keep addresses of members of this same object, so a
  // TestMetadata must not be copied or moved: the copy would still point into the original.
  Gruppe unter{{&land2, &leer}, {}};
  // The fields are listed out of name order on purpose of the test: Land, Betrag, Art must come
  // back as Art, Land.
  Gruppe gruppe{{&land1, &betrag, &art}, {&unter}};
  Deklaration meta;

  TestMetadata() {
    meta.values["ContainerListe"] = MetaContainerListe{&gruppe};
    // land2 is left out because byName holds one field per name, and a second entry for Land would
    // replace land1.
    for (Feld* f : {&art, &betrag, &land1, &leer})
      meta.byName[boost::any_cast<std::string>(f->values["Name"])] = f;
  }
};

using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The answer parsed back: namespace and each list with its values.
Lists parse(const std::string& answer, std::string& ns) {
  std::istringstream in(answer);
  boost::property_tree::ptree tree;
  // Reading the XML turns entities back into characters, so a value such as B & C can be compared
  // in its plain form.
  boost::property_tree::read_xml(in, tree);
  const auto& root = tree.get_child("VemoGetAuswahlListen");
  // A missing namespace gives an empty text here instead of an exception, so the test fails on the
  // comparison.
  ns = root.get<std::string>("<xmlattr>.xmlns", "");
  Lists lists;
  for (const auto& [tag, list] : root) {
    // The attributes of the root appear as a child node too and are skipped along with other tags.
    if (tag != "AuswahlListe") continue;
    lists.emplace_back(list.get<std::string>("Feldkennung"), std::vector<std::string>());
    // Feldkennung is a child of the same node, so values are told apart by their tag. A list
    // without any values stays in the result with an empty vector.
    for (const auto& [child, value] : list)
      if (child == "ListenElement") lists.back().second.push_back(value.data());
  }
  return lists;
}

// The service gets the address of test.meta, so test has to be declared first: it is then built
// before the service and destroyed after it.
class SelectList : public HostFixture {
 protected:
  TestMetadata test;
  SelectListService service{&test.meta, std::make_unique<tesk::host::HostKontext>()};
};

TEST_F(SelectList, AllFieldsInNameOrderFirstListOfANameWins) {
  std::string answer;
  ASSERT_EQ(service.getSelectList("", answer), 0);
  EXPECT_EQ(answer.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << answer;
  std::string ns;
  // An empty field name asks for all fields. Land appears in two groups and the outer group's DE
  // wins over AT and CH; Leer is listed although it has no values; Betrag is missing because it is
  // a number.
  const Lists expected = {{"Art", {"A", "B & C"}}, {"Land", {"DE"}}, {"Leer", {}}};
  EXPECT_EQ(parse(answer, ns), expected);
  EXPECT_EQ(ns, "http://standin.invalid/VemoXML/1.0/VemoGetAuswahlListen");
  EXPECT_TRUE(logged(2, "{{ Einstieg >>vemo::jvd2::SelectListService::getSelectList<<"));
}

TEST_F(SelectList, PathNamesWithA12DV) {
  test.meta.values["A12DV"] = true;
  std::string answer;
  ASSERT_EQ(service.getSelectList("", answer), 0);
  std::string ns;
  const Lists lists = parse(answer, ns);
  // With A12DV set, lists are named by path, so the two Land fields no longer collide. In path
  // order they are Art, Land, U/Land and U/Leer, which puts the nested Land at index 2.
  ASSERT_EQ(lists.size(), 4u);
  EXPECT_EQ(lists[0].first, "/R/G/Art");
  EXPECT_EQ(lists[2], (Lists::value_type{"/R/G/U/Land", {"AT", "CH"}}));
}

TEST_F(SelectList, OneField) {
  std::string answer;
  ASSERT_EQ(service.getSelectList("Land", answer), 0);
  std::string ns;
  EXPECT_EQ(parse(answer, ns), (Lists{{"Land", {"DE"}}}));

  answer.clear();
  // A field that exists but has no list and a field that does not exist give the same code; the
  // log messages and their levels, 2 and 1, tell them apart.
  EXPECT_EQ(service.getSelectList("Betrag", answer), 610001008);
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(logged(2, "Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden."));

  EXPECT_EQ(service.getSelectList("Fehlt", answer), 610001008);
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(logged(1, "Keine Informationen zu Feld Fehlt gefunden."));
}

TEST_F(SelectList, TextAlreadyThereIsAppendedToAndCountsAsWritten) {
  std::string answer = "vorher";
  // The same request fails with 610001008 when the answer starts empty. Here the text already
  // present makes the answer non-empty, and that decides the result.
  EXPECT_EQ(service.getSelectList("Betrag", answer), 0);
  EXPECT_EQ(answer, "vorher");
  EXPECT_EQ(service.getSelectList("Art", answer), 0);
  EXPECT_EQ(answer.rfind("vorher<?xml", 0), 0u);
}

TEST_F(SelectList, FieldWithoutNameStopsTheListingButKeepsWhatWasCollected) {
  Feld ohneName{"", "/R/G/Z", "Zahl"};
  // The nameless field sits between two good ones, so the listing has taken Art and stops before
  // Land. The nested group is not reached either, since its Land and Leer are missing from the
  // answer.
  test.gruppe.values["FelderListe"] = MetaFeldListe{&test.art, &ohneName, &test.land1};
  std::string answer;
  EXPECT_EQ(service.getSelectList("", answer), 610001032);
  // There is no name to report, so the message carries the word Feldkennung in its place.
  EXPECT_TRUE(logged(4, "Keine Informationen zu Feld Feldkennung gefunden."));
  std::string ns;
  // The answer is still complete, readable XML although the call returned a failure code.
  EXPECT_EQ(parse(answer, ns), (Lists{{"Art", {"A", "B & C"}}}));
}

TEST_F(SelectList, TheDeclarationHasNoOpenEnumeration) {
  // Uses the module's real declaration instead of the test tables; a host context of its own goes
  // to the service.
  SelectListService real(getValidatorInstance(), std::make_unique<tesk::host::HostKontext>());
  for (const char* field : {"", "Zeitraum", "GibtEsNicht"}) {
    std::string answer;
    EXPECT_EQ(real.getSelectList(field, answer), 610001008) << field;
    EXPECT_EQ(answer, "");
  }
  EXPECT_TRUE(logged(1, "Keine Informationen zu Feld GibtEsNicht gefunden."));
  EXPECT_TRUE(logged(2, "Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden."));
}

// Metadata that fail while they are read: the answer is an internal failure with the reason in
// the log, never an exception for the host.
TEST_F(SelectList, MetadataThatFailGiveAnInternalFailure) {
  class FailingDeklaration : public Deklaration {
    // The override is private here, but the service calls it through the base class, where access
    // is checked against the base declaration.
    boost::any getWertParams(const std::string&, const std::vector<boost::any>&) const override {
      throw std::runtime_error("Metadaten nicht lesbar");
    }
  } failing;
  // The declaration object is created before the service and so outlives it, as the service works
  // on its address.
  SelectListService broken{&failing, std::make_unique<tesk::host::HostKontext>()};
  std::string answer;
  EXPECT_EQ(broken.getSelectList("Land", answer), 610001032);
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(logged(4, "Fehler beim Lesen der Auswahllisten: Metadaten nicht lesbar"));
}

}  // namespace
