// The declaration module as the host loads it: dlopen, the initialisation export with the
// host's registry, the services from the registered factory exports, and the type export.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <sstream>

#include "HostFacilities.h"
#include "PluginHost.h"
#include "SchemaValidierung.h"

namespace tesk::host {
namespace {

namespace iface = vemo::plugin2::iface;

// Built at namespace scope, so it is ready before GoogleTest calls SetUpTestSuite, which loads the
// module from this path.
const std::string kModul = std::string(TESK_BINARY_DIR) + "/src/libvemo_tesk_2024.so";

// Reads a file below the source tree in binary mode, so that schemas can be compared byte for
// byte. A file that cannot be opened gives an empty string rather than an error, so a caller that
// needs content must check for it.
std::string datei(const std::string& pfad) {
  std::ifstream in(std::string(TESK_SOURCE_DIR) + "/" + pfad, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Shares one loaded module among the tests of the suite, while the host's facilities are reset
// around each test. Tests keep their services in local variables, so these are released before the
// suite deletes the module whose code they run.
class PluginModulTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { modul_ = new PluginModul(kModul); }
  static void TearDownTestSuite() { delete modul_; }
  // SelectListsOfTheDeclaration expects log lines under this threshold, and the reset before it
  // keeps lines of earlier tests out of the count.
  void SetUp() override {
    resetFacilities();
    pluginLog().setThreshold(0);
  }
  // The reset is repeated here because a test may switch facilities off, which must not reach
  // whatever runs next in the process.
  void TearDown() override { resetFacilities(); }

  static PluginModul* modul_;
};

PluginModul* PluginModulTest::modul_ = nullptr;

TEST_F(PluginModulTest, InitialisationReportsVersionsAndRegistersFourServices) {
  const HostRegistry& registry = modul_->registry();
  EXPECT_EQ(registry.versionen(), (std::vector<std::string>{"40, 1, 6, 0", "2024, 40, 1, 6", "39.2.0.0"}));
  const iface::PluginInfo info = {{"Datenart", "Tesk"},
                                  {"JVD Runtime-Version", "49_0"},
                                  {"Label-Information", "4.0"},
                                  {"Veranlagungszeitraum", "2024"}};
  // The data-processing service registers one entry more than the other three. The maps are
  // compared whole, so a missing or additional key fails as well as a wrong value.
  iface::PluginInfo mitDruck = info;
  mitDruck["Druckvorlage-Information"] = "2024_tesk.xml*4.0";
  const std::vector<Registrierung>& r = registry.registrierungen();
  ASSERT_EQ(r.size(), 4u);
  const struct {
    int32_t typ;
    const char* fabrik;
    // Refers to the local maps above instead of copying them, so both must outlive the table.
    const iface::PluginInfo& info;
  } expected[] = {{1, "vemo_plugin_get_selectlistservice_tesk", info},
                  {4, "vemo_plugin_get_processinginformation_service_tesk", info},
                  {7, "vemo_plugin_get_schema_resolver_service_tesk", info},
                  {2, "vemo_plugin_get_dataprocessing_service_tesk", mitDruck}};
  // Entries are compared by index, so the order of registration counts too: types 1, 4, 7, 2. The
  // size assertion before keeps the index within the table.
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].typ, expected[i].typ) << i;
    EXPECT_EQ(r[i].fabrik, expected[i].fabrik) << i;
    EXPECT_EQ(r[i].plugin, "Tesk_2024") << i;
    EXPECT_EQ(r[i].info, expected[i].info) << i;
    EXPECT_NE(modul_->symbol(r[i].fabrik), nullptr) << r[i].fabrik;
  }
}

TEST_F(PluginModulTest, InitialisationRefusesANullRegistry) {
  auto initialisiere = reinterpret_cast<iface::InitializeFunc>(modul_->symbol("vemo_plugin2_initialize"));
  ASSERT_NE(initialisiere, nullptr);
  EXPECT_FALSE(initialisiere(nullptr));
}

TEST_F(PluginModulTest, TypesExportAppendsTheDataProcessingType) {
  auto typen = reinterpret_cast<iface::GetTypesFunc>(modul_->symbol("vemo_plugin_get_types"));
  ASSERT_NE(typen, nullptr);
  // Starting with entries and calling twice shows that the export neither clears the list nor
  // skips duplicates: {5, 7} becomes {5, 7, 2}, then {5, 7, 2, 2}.
  std::list<int> liste = {5, 7};
  typen(&liste);
  typen(&liste);
  EXPECT_EQ(liste, (std::list<int>{5, 7, 2, 2}));
  // There is no result to check; the call passes by returning without a crash.
  typen(nullptr);
}

TEST_F(PluginModulTest, EveryServiceDeletesItsHostContext) {
  // The counter belongs to the class and may already count contexts of earlier tests, so only the
  // difference is compared: none after creating the services, four after releasing them.
  const int vorher = HostKontext::loeschungen();
  auto a = modul_->datenverarbeitung();
  auto b = modul_->verarbeitungsinfo();
  auto c = modul_->schemaResolver();
  auto d = modul_->auswahllisten();
  ASSERT_TRUE(a && b && c && d);
  EXPECT_NE(dynamic_cast<HostKontext*>(a->getHost()), nullptr);
  EXPECT_EQ(HostKontext::loeschungen(), vorher);
  a.reset();
  b.reset();
  c.reset();
  d.reset();
  EXPECT_EQ(HostKontext::loeschungen(), vorher + 4);
}

TEST_F(PluginModulTest, ProcessingInformation) {
  auto info = modul_->verarbeitungsinfo();
  ASSERT_TRUE(info);
  const std::pair<const char*, const char*> werte[] = {{"allowAuthenticatedTransmission", "true"},
                                                       {"allowMultipleData", "4294967295"},
                                                       {"allowNonAuthenticatedTransmission", "false"},
                                                       {"allowPrinting", "true"},
                                                       {"datenArt", "Tesk"},
                                                       {"isBetaVersion", "false"},
                                                       {"validateXmlFull", "true"},
                                                       {"verfahren", "PellorAnmeldung"}};
  for (const auto& [key, value] : werte) {
    std::string wert;
    EXPECT_TRUE(info->get(key, wert)) << key;
    EXPECT_EQ(wert, value) << key;
  }
  // Neither failed lookup may touch the output, which is why the text is set once and checked
  // after both. The second key differs from a known one only in its first letter, so keys are
  // case-sensitive.
  std::string wert = "unchanged";
  EXPECT_FALSE(info->get("validReceiver", wert));
  EXPECT_FALSE(info->get("DatenArt", wert));
  EXPECT_EQ(wert, "unchanged");
  // Setting a key the module already answers leaves its value alone, whereas a new key is stored
  // and can be read back.
  info->set("datenArt", "Anders");
  info->set("neu", "1");
  ASSERT_TRUE(info->get("datenArt", wert));
  EXPECT_EQ(wert, "Tesk");
  ASSERT_TRUE(info->get("neu", wert));
  EXPECT_EQ(wert, "1");
}

TEST_F(PluginModulTest, SchemasInflateToTheFilesUnderData) {
  auto resolver = modul_->schemaResolver();
  ASSERT_TRUE(resolver);
  std::string wurzel;
  ASSERT_TRUE(resolver->getRootSchemaName(wurzel));
  EXPECT_EQ(wurzel, "pellor11_Tesk_2024_extern.xsd");
  EXPECT_EQ(resolver->getLabel(), "Tesk (4.0-40.1-0)");
  for (const char* name : {"Tesk-2024-Nutzdaten.xsd", "Tesk-2024.xsd", "pellor11_Tesk_2024_extern.xsd"}) {
    const std::optional<std::string> text = inflatedSchema(*resolver, name);
    ASSERT_TRUE(text.has_value()) << name;
    EXPECT_EQ(*text, datei(std::string("data/schemas/") + name)) << name;
  }
  const unsigned char* data = nullptr;
  // The size starts at 9 so that the 0 expected below proves that a failed resolve writes it.
  uint32_t inflated = 9, compressed = 0;
  EXPECT_FALSE(resolver->resolve("TESK-2024.xsd", data, inflated, compressed));
  EXPECT_EQ(inflated, 0u);
  // This schema is one of the host's base schemas, which the module does not supply.
  EXPECT_FALSE(inflatedSchema(*resolver, "th000011_extern.xsd").has_value());
}

TEST_F(PluginModulTest, TheHostValidatesTransfersWithTheResolvedSchemas) {
  auto resolver = modul_->schemaResolver();
  ASSERT_TRUE(resolver);
  const SchemaQuelle quelle = [&](const std::string& name) { return inflatedSchema(*resolver, name); };
  const std::string gueltig = datei("examples/tesk-2024-transfer-gueltig.xml");
  // Guards against a missing example, which would otherwise show up as a puzzling validation
  // failure.
  ASSERT_FALSE(gueltig.empty());
  const SchemaErgebnis ok = validiereGegenSchema(gueltig, "pellor11_Tesk_2024_extern.xsd", quelle);
  EXPECT_TRUE(ok.gueltig) << ok.meldung;
  std::string falsch = gueltig;
  const std::size_t pos = falsch.find("<Zeitraum>");
  ASSERT_NE(pos, std::string::npos);
  // The start tag has 10 characters and the end tag 11. Both are renamed, so the document stays
  // well-formed and the refusal has to come from the schema.
  falsch.replace(pos, 10, "<Zeitrahm>");
  const std::size_t ende = falsch.find("</Zeitraum>");
  ASSERT_NE(ende, std::string::npos);
  falsch.replace(ende, 11, "</Zeitrahm>");
  EXPECT_FALSE(validiereGegenSchema(falsch, "pellor11_Tesk_2024_extern.xsd", quelle).gueltig);
}

TEST_F(PluginModulTest, SelectListsOfTheDeclaration) {
  auto listen = modul_->auswahllisten();
  ASSERT_TRUE(listen);
  // An empty, a real and an unknown field name all get the same code and an empty answer.
  for (const char* feld : {"", "Zeitraum", "GibtEsNicht"}) {
    std::string antwort;
    EXPECT_EQ(listen->getSelectList(feld, antwort), 610001008) << feld;
    EXPECT_EQ(antwort, "");
  }
  // The module logs into this host's logger.
  EXPECT_FALSE(pluginLog().lines().empty());
}

TEST_F(PluginModulTest, AHostWithoutLoggerOrLogLevelQuery) {
  // Both facilities go before any service is created, so the factories and the call below run
  // without them. The code returned must match the one given with a logger, and nothing may reach
  // the log.
  setFacilityEnabled(iface::kFacilityLogger, false);
  setFacilityEnabled(iface::kFacilityLogLevelQuery, false);
  auto listen = modul_->auswahllisten();
  auto daten = modul_->datenverarbeitung();
  ASSERT_TRUE(listen && daten);
  std::string antwort;
  EXPECT_EQ(listen->getSelectList("GibtEsNicht", antwort), 610001008);
  EXPECT_TRUE(pluginLog().lines().empty());
}

}  // namespace
}  // namespace tesk::host
