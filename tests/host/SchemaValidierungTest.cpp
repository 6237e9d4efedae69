// Schema validation of transfer documents: the module's schemas (read from the source tree)
// with the host's base schemas, through the host's Xerces validation and through xmllint over
// the five files staged in a folder tree that matches the relative includes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SchemaValidierung.h"
#include "common/Xmllint.h"

namespace tesk::host {
namespace {

namespace fs = std::filesystem;

const char* const kWurzel = "pellor11_Tesk_2024_extern.xsd";
const char* const kModulSchemas[] = {"Tesk-2024-Nutzdaten.xsd", "Tesk-2024.xsd", kWurzel};
const char* const kBasisSchemas[] = {"th000011_extern.xsd", "ndh000011.xsd"};
const char* const kBeispiele[] = {"tesk-2024-transfer-gueltig.xml", "tesk-2024-transfer-drei-bloecke.xml",
                                  "tesk-2024-transfer-berichtigt.xml"};

std::string lies(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quelle(const std::string& relativ) { return lies(std::string(TESK_SOURCE_DIR) + "/" + relativ); }

// The module's schemas by name, as the module's schema-resolver service answers them.
std::optional<std::string> modulSchema(const std::string& name) {
  for (const char* bekannt : kModulSchemas) {
    if (name == bekannt) return quelle(std::string("data/schemas/") + bekannt);
  }
  return std::nullopt;
}

std::string ersetze(std::string text, const std::string& alt, const std::string& neu) {
  const std::size_t pos = text.find(alt);
  if (pos != std::string::npos) text.replace(pos, alt.size(), neu);
  return text;
}

// A transfer document around the valid sample payload (its XML declaration dropped, the
// payload namespace declared on "Anmeldungssteuern").
std::string transferAusBeispiel() {
  std::string nutzdaten = quelle("examples/tesk-2024-gueltig.xml");
  nutzdaten = nutzdaten.substr(nutzdaten.find("?>") + 2);
  nutzdaten = ersetze(nutzdaten, "<Anmeldungssteuern ",
                      "<Anmeldungssteuern xmlns=\"http://standin.invalid/pellor/pelloranmeldung/tesk/v2024\" ");
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Pellor xmlns=\"http://standin.invalid/pellorxml/schema/v11\">\n"
         "<TransferHeader version=\"11\"><Verfahren>PellorAnmeldung</Verfahren><DatenArt>Tesk</DatenArt>"
         "<Vorgang>send-Auth</Vorgang><HerstellerID>12345</HerstellerID>"
         "<DatenLieferant>Lohnbuero</DatenLieferant></TransferHeader>\n"
         "<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>T1</NutzdatenTicket>"
         "<Empfaenger id=\"F\">9181</Empfaenger></NutzdatenHeader>" +
         nutzdaten + "</Nutzdatenblock></DatenTeil>\n</Pellor>\n";
}

// Documents the schemas must accept: the built transfer and every example transfer.
std::vector<std::pair<std::string, std::string>> gueltigeDokumente() {
  std::vector<std::pair<std::string, std::string>> dokumente{{"built from the sample", transferAusBeispiel()}};
  for (const char* beispiel : kBeispiele) dokumente.emplace_back(beispiel, quelle(std::string("examples/") + beispiel));
  return dokumente;
}

struct Fehlerfall {
  const char* name;
  std::string dokument;
  const char* meldungEnthaelt;  // a part of the host validation's message (element or value)
};

// Documents the schemas must refuse, each a small change of the built transfer.
std::vector<Fehlerfall> fehlerfaelle() {
  const std::string gut = transferAusBeispiel();
  return {
      {"misspelt payload element", ersetze(ersetze(gut, "<Kz48>", "<Kz84>"), "</Kz48>", "</Kz84>"), "Kz84"},
      {"misspelt header element",
       ersetze(ersetze(gut, "<NutzdatenTicket>", "<NutzdatenTiket>"), "</NutzdatenTicket>", "</NutzdatenTiket>"),
       "NutzdatenTiket"},
      {"amount with a comma", ersetze(gut, "<Kz83>1302.45<", "<Kz83>1302,45<"), "'1302,45'"},
      {"amount without cents", ersetze(gut, "<Kz83>1302.45<", "<Kz83>1302<"), "'1302'"},
      {"empty value", ersetze(gut, "<Jahr>2024</Jahr>", "<Jahr></Jahr>"), "value ''"},
      {"year of three digits", ersetze(gut, "<Jahr>2024</Jahr>", "<Jahr>202</Jahr>"), "'202'"},
      {"period outside the list", ersetze(gut, "<Zeitraum>01<", "<Zeitraum>13<"), "'13' not in enumeration"},
      {"yes field with 0", ersetze(gut, "<Kz42_lfdJahr>", "<Kz10>0</Kz10><Kz42_lfdJahr>"), "'0' not in enumeration"},
      {"character outside the permitted set", ersetze(gut, "Sonnenschein", "Sonnen\xc2\xa4schein"), "Sonnen\xc2\xa4schein"},
      {"line break in a text", ersetze(gut, "Sonnenschein", "Sonnen\nschein"), "Sonnen\nschein"},
      {"text too long", ersetze(gut, "Musterweg 12", std::string(31, 'x')), "maxLength"},
      {"payload without its namespace",
       ersetze(gut, " xmlns=\"http://standin.invalid/pellor/pelloranmeldung/tesk/v2024\"", ""), "Anmeldungssteuern"},
      {"payload header without version", ersetze(gut, "<NutzdatenHeader version=\"11\">", "<NutzdatenHeader>"),
       "version"},
      {"not well-formed", gut.substr(0, gut.size() / 2), ""},
  };
}

TEST(SchemaValidierung, AcceptsTheBuiltTransferAndEveryExample) {
  for (const auto& [name, dokument] : gueltigeDokumente()) {
    const SchemaErgebnis ergebnis = validiereGegenSchema(dokument, kWurzel, modulSchema);
    EXPECT_TRUE(ergebnis.gueltig) << name << ": " << ergebnis.meldung;
    EXPECT_EQ(ergebnis.meldung, "") << name;
  }
}

TEST(SchemaValidierung, RefusesBrokenDocumentsWithTheParsersMessage) {
  for (const Fehlerfall& fall : fehlerfaelle()) {
    const SchemaErgebnis ergebnis = validiereGegenSchema(fall.dokument, kWurzel, modulSchema);
    EXPECT_FALSE(ergebnis.gueltig) << fall.name;
    EXPECT_NE(ergebnis.meldung.find(fall.meldungEnthaelt), std::string::npos) << fall.name << ": " << ergebnis.meldung;
    // Errors of the document carry its line and column.
    EXPECT_NE(ergebnis.meldung.find(':'), std::string::npos) << fall.name << ": " << ergebnis.meldung;
  }
}

TEST(SchemaValidierung, SafeAgainstHostileDocuments) {
  const std::string gut = transferAusBeispiel();
  const std::string ohneDeklaration = gut.substr(gut.find("?>") + 2);
  // A DOCTYPE is refused before its internal subset is read.
  const std::string bombe =
      "<?xml version=\"1.0\"?><!DOCTYPE Pellor [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>" +
      ersetze(ohneDeklaration, "Lohnbuero", "&b;");
  SchemaErgebnis ergebnis = validiereGegenSchema(bombe, kWurzel, modulSchema);
  EXPECT_FALSE(ergebnis.gueltig);
  EXPECT_NE(ergebnis.meldung.find("DOCTYPE"), std::string::npos) << ergebnis.meldung;

  // The document's own schema hints are not followed: neither a file nor a name of ours.
  for (const char* hinweis : {"/etc/passwd", "Tesk-2024.xsd"}) {
    const std::string mitHinweis = ersetze(
        gut, "<Pellor ",
        std::string("<Pellor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\""
                    "http://standin.invalid/pellorxml/schema/v11 ") +
            hinweis + "\" ");
    ergebnis = validiereGegenSchema(mitHinweis, kWurzel, modulSchema);
    EXPECT_TRUE(ergebnis.gueltig) << hinweis << ": " << ergebnis.meldung;
  }

  // An empty document, binary junk.
  for (const std::string& unsinn : {std::string(), std::string("\0\xff\xfe<", 4)}) {
    ergebnis = validiereGegenSchema(unsinn, kWurzel, modulSchema);
    EXPECT_FALSE(ergebnis.gueltig);
    EXPECT_NE(ergebnis.meldung, "");
  }
}

TEST(SchemaValidierung, SchemasComeOnlyFromTheLookupAndTheBaseSchemas) {
  const std::string gut = transferAusBeispiel();
  // No lookup at all, or a lookup without the root schema.
  SchemaErgebnis ergebnis = validiereGegenSchema(gut, kWurzel, SchemaQuelle());
  EXPECT_FALSE(ergebnis.gueltig);
  EXPECT_EQ(ergebnis.meldung, "schema \"pellor11_Tesk_2024_extern.xsd\" is not available");
  ergebnis = validiereGegenSchema(gut, "PELLOR11_Tesk_2024_extern.xsd", modulSchema);
  EXPECT_FALSE(ergebnis.gueltig);

  // A lookup that lacks an included schema names it; a root schema that includes a file by an
  // absolute path gets no file read: only the name counts, and the name is unknown.
  const auto ohnePayload = [](const std::string& name) -> std::optional<std::string> {
    if (name == "Tesk-2024.xsd") return std::nullopt;
    return modulSchema(name);
  };
  ergebnis = validiereGegenSchema(gut, kWurzel, ohnePayload);
  EXPECT_FALSE(ergebnis.gueltig);
  EXPECT_EQ(ergebnis.meldung.rfind("schema \"Tesk-2024.xsd\" is not available", 0), 0u) << ergebnis.meldung;

  // A lookup that fails inside the parse (a damaged stream, say) counts as a missing schema.
  const auto wirft = [](const std::string& name) -> std::optional<std::string> {
    if (name == "Tesk-2024.xsd") throw std::runtime_error("stream damaged");
    return modulSchema(name);
  };
  ergebnis = validiereGegenSchema(gut, kWurzel, wirft);
  EXPECT_FALSE(ergebnis.gueltig);
  EXPECT_EQ(ergebnis.meldung.rfind("schema \"Tesk-2024.xsd\" is not available", 0), 0u) << ergebnis.meldung;

  const auto fremdeWurzel = [](const std::string& name) -> std::optional<std::string> {
    if (name == "eigen.xsd") {
      return std::string(
          "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:include schemaLocation=\"/etc/hosts\"/>"
          "<xs:element name=\"a\"/></xs:schema>");
    }
    return std::nullopt;
  };
  ergebnis = validiereGegenSchema("<a/>", "eigen.xsd", fremdeWurzel);
  EXPECT_FALSE(ergebnis.gueltig);
  EXPECT_EQ(ergebnis.meldung.rfind("schema \"hosts\" is not available", 0), 0u) << ergebnis.meldung;

  // The base schemas are the host's own; the module's names are not among them.
  EXPECT_TRUE(basisSchema("th000011_extern.xsd").has_value());
  EXPECT_TRUE(basisSchema("ndh000011.xsd").has_value());
  EXPECT_FALSE(basisSchema("Tesk-2024.xsd").has_value());
  EXPECT_FALSE(basisSchema("NDH000011.xsd").has_value());
}

TEST(SchemaValidierung, EmbeddedBaseSchemasAreTheSourceFiles) {
  for (const char* name : kBasisSchemas) {
    EXPECT_EQ(basisSchema(name).value_or(""), quelle(std::string("host/lib/schemas/") + name)) << name;
  }
}

// xmllint as an independent validator, over the files staged as the includes expect them: the
// module's schemas three folders below the base schemas.
class SchemaXmllint : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string vorlage = (fs::temp_directory_path() / "schemas.XXXXXX").string();
    ASSERT_NE(::mkdtemp(vorlage.data()), nullptr);
    wurzel_ = vorlage;
    const fs::path modul = wurzel_ / "a" / "b" / "c";
    fs::create_directories(modul);
    for (const char* name : kBasisSchemas) {
      fs::copy_file(fs::path(TESK_SOURCE_DIR) / "host/lib/schemas" / name, wurzel_ / name);
    }
    for (const char* name : kModulSchemas) {
      fs::copy_file(fs::path(TESK_SOURCE_DIR) / "data/schemas" / name, modul / name);
    }
    schema_ = (modul / kWurzel).string();
  }
  void TearDown() override {
    if (!wurzel_.empty()) fs::remove_all(wurzel_);
  }
  fs::path wurzel_;
  std::string schema_;
};

TEST_F(SchemaXmllint, SchemasAreWellFormed) {
  for (const fs::path& datei : fs::recursive_directory_iterator(wurzel_)) {
    if (fs::is_regular_file(datei)) {
      EXPECT_EQ(test_common::xmllint(lies(datei.string()), "--noout"), "") << datei;
    }
  }
}

TEST_F(SchemaXmllint, AgreesWithTheHostValidation) {
  for (const auto& [name, dokument] : gueltigeDokumente()) {
    EXPECT_EQ(test_common::xmllint(dokument, "--noout --schema " + schema_), "") << name;
  }
  for (const Fehlerfall& fall : fehlerfaelle()) {
    EXPECT_EQ(test_common::xmllint(fall.dokument, "--noout --schema " + schema_), "ERROR") << fall.name;
  }
}

}  // namespace
}  // namespace tesk::host
