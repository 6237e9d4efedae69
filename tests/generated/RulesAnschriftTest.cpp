// The address rules of the adviser and of the employer, end to end on the real metadata.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/RuleTestFixture.h"

using rule_test::Pruefung;

namespace {

using Felder = std::vector<std::pair<const char*, const char*>>;

std::vector<std::string> run(const Felder& felder, const std::string& kontext) {
  Pruefung p;
  p.valid();
  for (const auto& [name, wert] : felder) p.set(name, wert);
  p.runAll();
  EXPECT_TRUE(p.sink.formalErrors().empty()) << p.sink.formalErrors().front();
  return p.sink.idsUnder(kontext + "/");
}

const std::string kBerater = "/Anmeldungssteuern/Steuerfall/Berater";
const std::string kUnternehmer = "/Anmeldungssteuern/Steuerfall/Unternehmer";
using Ids = std::vector<std::string>;

}  // namespace

TEST(RulesAnschrift, AdviserWithOnlyATelephoneNumber) {
  Pruefung p;
  p.valid();
  p.set("Telefon_1", "0301234567");
  p.runAll();
  ASSERT_EQ(p.sink.idsUnder(kBerater + "/"), (Ids{"150085144", "150085145"}));
  std::vector<rule_test::Finding> berater;
  for (const auto& f : p.sink.findings)
    if (f.rule.rfind(kBerater, 0) == 0) berater.push_back(f);
  const auto& name = berater.front();
  EXPECT_EQ(name.kind, "error");
  EXPECT_EQ(name.field, "/Anmeldungssteuern/Steuerfall/Berater/Name");
  EXPECT_EQ(name.text,
            "Sie haben Angaben zum Berater gemacht. Bitte geben Sie auch die Bezeichnung und/oder den Namen des "
            "Beraters an.");
  EXPECT_EQ(berater.back().field, "/Anmeldungssteuern/Steuerfall/Berater/Str");
  EXPECT_EQ(berater.back().rule, "/Anmeldungssteuern/Steuerfall/Berater/Berater_Adresse");
}

TEST(RulesAnschrift, AdviserCases) {
  // No adviser element: none of its rules reports.
  EXPECT_TRUE(run({}, kBerater).empty());
  // A complete domestic address.
  const Felder inland{{"Name_1", "Berater"}, {"Str_0", "Weg"}, {"Hausnummer_0", "1"}, {"PLZ_1", "10115"},
                      {"Ort_1", "Berlin"}};
  EXPECT_TRUE(run(inland, kBerater).empty());
  // A domestic and a large-customer postcode: one finding of the one-address rule (pair 1).
  Felder gk = inland;
  gk.push_back({"GKPLZ_0", "10117"});
  EXPECT_EQ(run(gk, kBerater), (Ids{"150085147"}));
  // A complete post-office-box address is not incomplete.
  EXPECT_TRUE(run({{"Name_1", "B"}, {"Postfach_0", "1234"}, {"PostfachPLZ_0", "10001"}, {"PostfachOrt_0", "Berlin"}},
                  kBerater)
                  .empty());
  // A house-number suffix without number next to a large-customer postcode is not reported.
  EXPECT_EQ(run({{"Name_1", "B"}, {"HNrZusatz_0", "a"}, {"GKPLZ_0", "10117"}, {"Ort_1", "Berlin"}}, kBerater),
            (Ids{"150085147"}));
  // A country without foreign postcode but with another address field.
  EXPECT_EQ(run({{"Name_1", "B"}, {"Land_0", "FR"}, {"Str_0", "Rue"}, {"Hausnummer_0", "2"}, {"Ort_1", "Paris"}},
                kBerater),
            (Ids{"150085153", "150085157"}));
  // Domestic postcode and town without street: the hint alone.
  EXPECT_EQ(run({{"Name_1", "B"}, {"PLZ_1", "10115"}, {"Ort_1", "Berlin"}}, kBerater), (Ids{"150085163"}));
}

TEST(RulesAnschrift, EmployerCases) {
  EXPECT_EQ(run({{"Telefon_2", "0301234567"}}, kUnternehmer), (Ids{"150085165", "150085166"}));
  const Felder inland{{"Name_3", "U"}, {"Str_1", "Weg"}, {"Hausnummer_1", "1"}, {"PLZ_2", "10115"},
                      {"Ort_2", "Berlin"}};
  EXPECT_TRUE(run(inland, kUnternehmer).empty());
  Felder gk = inland;
  gk.push_back({"GKPLZ_1", "10117"});
  EXPECT_EQ(run(gk, kUnternehmer), (Ids{"150085168"}));
  Felder box = inland;
  box.push_back({"Postfach_1", "1234"});
  EXPECT_EQ(run(box, kUnternehmer), (Ids{"150085168"}));
  EXPECT_EQ(run({{"Name_3", "U"}, {"Postfach_1", "1234"}, {"PostfachPLZ_1", "10001"}}, kUnternehmer),
            (Ids{"150085172", "150085180"}));
  EXPECT_EQ(run({{"Name_3", "U"}, {"AuslandsPLZ_1", "75001"}, {"Ort_2", "Paris"}}, kUnternehmer),
            (Ids{"150085176", "150085184"}));
  EXPECT_EQ(run({{"Name_3", "U"}, {"Land_1", "FR"}, {"Str_1", "Rue"}, {"Hausnummer_1", "1"}, {"Ort_2", "Paris"}},
                kUnternehmer),
            (Ids{"150085174", "150085178"}));
  EXPECT_EQ(run({{"Name_3", "U"}, {"Str_1", "Weg"}, {"HNrZusatz_1", "a"}, {"PLZ_2", "10115"}, {"Ort_2", "Berlin"}},
                kUnternehmer),
            (Ids{"150085182", "150085184"}));
  EXPECT_EQ(run({{"Name_3", "U"}, {"PLZ_2", "10115"}, {"Ort_2", "Berlin"}}, kUnternehmer), (Ids{"150085184"}));
}
