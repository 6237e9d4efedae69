// The plug-in information handed to the host at registration and the service properties.
#include "plugin/PluginEntry.h"

#include "PluginTestSupport.h"

namespace {

using namespace vemo::jvd2;
using vemo::plugin2::iface::PluginInfo;

// The expected maps show that buildPluginInfo picks an entry by the type of its value as well as
// by its key. A text counts only as a non-empty std::string. VZbasiert has to hold a bool and then
// chooses between two entries: true takes VZ as Veranlagungszeitraum, false takes AppVersion as
// Version. With VZbasiert as the text "true" neither of the two appears. The runtime version is
// there even for an empty table.
TEST(BuildPluginInfo, TakesNonEmptyTextsOnly) {
  const std::string s = "x";
  struct Case {
    const char* name;
    std::map<std::string, boost::any> info;
    PluginInfo expected;
  } cases[] = {
      {"year-based",
       {{"Version", std::string("4.0")}, {"BranchUrsprung", std::string("b1")}, {"Datenart", std::string("Tesk")},
        {"VZbasiert", true}, {"VZ", std::string("2024")}, {"AppVersion", std::string("9")}},
       {{"Label-Information", "4.0"}, {"Branch-Information", "b1"}, {"Datenart", "Tesk"},
        {"Veranlagungszeitraum", "2024"}, {"JVD Runtime-Version", "49_0"}}},
      {"version-based, empty branch",
       {{"Version", std::string("4.0")}, {"BranchUrsprung", std::string()}, {"VZbasiert", false},
        {"VZ", std::string("2024")}, {"AppVersion", std::string("9")}},
       {{"Label-Information", "4.0"}, {"Version", "9"}, {"JVD Runtime-Version", "49_0"}}},
      {"values that are no texts",
       {{"Version", 4}, {"BranchUrsprung", s.c_str()}, {"Datenart", 'T'}, {"VZbasiert", true}, {"VZ", 2024}},
       {{"JVD Runtime-Version", "49_0"}}},
      {"VZbasiert no boolean",
       {{"Datenart", std::string("Tesk")}, {"VZbasiert", std::string("true")}, {"VZ", std::string("2024")},
        {"AppVersion", std::string("9")}},
       {{"Datenart", "Tesk"}, {"JVD Runtime-Version", "49_0"}}},
      {"nothing", {}, {{"JVD Runtime-Version", "49_0"}}},
  };
  for (const Case& c : cases) {
    // A new validator for each row, so no value of an earlier row is left in the table.
    plugin_test::TableValidator validator;
    validator.info = c.info;
    EXPECT_EQ(buildPluginInfo(validator), c.expected) << c.name;
  }
}

// The module's own validator is year-based: its VZ 2024 comes out as Veranlagungszeitraum and no
// Version entry is made. Branch-Information is absent, as it is above when the branch is an empty
// text.
TEST(BuildPluginInfo, TheModulesValidator) {
  const PluginInfo expected = {{"Datenart", "Tesk"},
                               {"JVD Runtime-Version", "49_0"},
                               {"Label-Information", "4.0"},
                               {"Veranlagungszeitraum", "2024"}};
  EXPECT_EQ(buildPluginInfo(getValidatorInstance()), expected);
}

TEST(ServicePropertyList, IsBetaVersionFirstAndOnce) {
  const vemo::plugin2::iface::PropertyList expected = {{"isBetaVersion", "false"},
                                                       {"verfahren", "PellorAnmeldung"},
                                                       {"datenArt", "Tesk"},
                                                       {"allowNonAuthenticatedTransmission", "false"},
                                                       {"allowAuthenticatedTransmission", "true"},
                                                       {"allowPrinting", "true"},
                                                       {"validateXmlFull", "true"},
                                                       {"allowMultipleData", "4294967295"}};
  EXPECT_EQ(servicePropertyList(), expected);
  // The given isBetaVersion "true" stands between a and b. It is dropped and "false" is put in
  // front, so the key occurs once while a and b keep their order.
  EXPECT_EQ(buildServicePropertyList({{"a", "1"}, {"isBetaVersion", "true"}, {"b", "2"}}),
            (vemo::plugin2::iface::PropertyList{{"isBetaVersion", "false"}, {"a", "1"}, {"b", "2"}}));
}

}  // namespace
