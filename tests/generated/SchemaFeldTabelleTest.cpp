// The payload schema against the field-meta table: every field and group is declared in the
// schema at its path, with the type its format implies, and the schema's text type admits the
// permitted character set without line breaks. xmllint reads the schema.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "common/Xmllint.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"

namespace vemo_tesk_2024 {
namespace {

std::string payloadSchema() {
  std::ifstream in(std::string(TESK_SOURCE_DIR) + "/data/schemas/Tesk-2024.xsd", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The type of the element `name` declared in the complex type of the group `gruppe`.
std::string deklarierterTyp(const std::string& schema, const std::string& gruppe, const std::string& name) {
  const std::string ausdruck = "string(//*[local-name()='complexType'][@name='" + gruppe +
                               "CType']/*[local-name()='sequence']/*[local-name()='element'][@name='" + name +
                               "']/@type)";
  return test_common::xmllint(schema, "--xpath \"" + ausdruck + "\"");
}

// The last two steps of a path: the enclosing group and the name.
std::pair<std::string, std::string> gruppeUndName(const std::string& pfad) {
  const std::size_t schnitt = pfad.rfind('/');
  const std::size_t davor = pfad.rfind('/', schnitt - 1);
  return {pfad.substr(davor + 1, schnitt - davor - 1), pfad.substr(schnitt + 1)};
}

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

TEST(SchemaFeldTabelle, EveryFieldAndGroupIsDeclaredWithTheTypeOfItsFormat) {
  const std::map<const FormatParameter*, std::string> typen{
      {&kDatumJahrMonatTag, "DatumSType"}, {&kDatumJahr, "JahrSType"},
      {&kJa, "JaSType"},                   {&kSteuernummer, "SteuernummerSType"},
      {&kBetrag, "BetragSType"},           {&kGanzzahl, "GanzzahlSType"},
      {&kTextPostleitzahl, "PostleitzahlSType"}, {&kTextZiffern, "ZiffernSType"},
      {&kTextKz09, "Kz09SType"},           {&kEnumerationZeitraum, "ZeitraumSType"},
      {&kText10, "Text10SType"},           {&kText12, "Text12SType"},
      {&kText13, "Text13SType"},           {&kText15, "Text15SType"},
      {&kText20, "Text20SType"},           {&kText30, "Text30SType"},
      {&kText33, "Text33SType"},           {&kText34, "Text34SType"},
      {&kText40, "Text40SType"},           {&kText45, "Text45SType"},
      {&kText50, "Text50SType"},           {&kText60, "Text60SType"},
      {&kText70, "Text70SType"},           {&kText89, "Text89SType"},
      {&kText180, "Text180SType"},
  };
  const std::string schema = payloadSchema();
  ASSERT_FALSE(schema.empty());
  for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
    const FeldMetaEintrag& feld = kFeldMetaTabelle[i];
    const auto [gruppe, name] = gruppeUndName(feld.xpath);
    ASSERT_EQ(typen.count(feld.formatParameter), 1u) << feld.xpath;
    EXPECT_EQ(deklarierterTyp(schema, gruppe, name), "tEsK:" + typen.at(feld.formatParameter)) << feld.xpath;
  }
  for (std::size_t i = 1; i < kGruppenAnzahl; ++i) {
    const auto [eltern, name] = gruppeUndName(kGruppenTabelle[i].pfad);
    EXPECT_EQ(deklarierterTyp(schema, eltern, name), "tEsK:" + name + "CType") << kGruppenTabelle[i].pfad;
  }
  // The 134 declarations and nothing else: 126 fields, 7 groups below the root, the root.
  EXPECT_EQ(test_common::xmllint(schema, "--xpath \"count(//*[local-name()='element'])\""), "134");
  EXPECT_EQ(test_common::xmllint(schema, "--xpath \"string(/*/*[local-name()='element']/@name)\""),
            "Anmeldungssteuern");
}

TEST(SchemaFeldTabelle, TextTypeAdmitsThePermittedCharactersWithoutLineBreaks) {
  std::string klasse;
  for (const TabZeichenBereich& bereich : kErlaubteZeichen) {
    if (bereich.von == u'\n' || bereich.von == u'\r') continue;
    klasse += utf8(bereich.von);
    if (bereich.bis != bereich.von) klasse += "-" + utf8(bereich.bis);
  }
  EXPECT_EQ(test_common::xmllint(payloadSchema(), "--xpath \"string(//*[local-name()='simpleType'][@name="
                                                  "'ZeichenSType']//*[local-name()='pattern']/@value)\""),
            "[" + klasse + "]+");
}

}  // namespace
}  // namespace vemo_tesk_2024
