// The amount, breakdown, period and single rules, end to end on the real metadata.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/RuleTestFixture.h"

using rule_test::Pruefung;

namespace {

using Felder = std::vector<std::pair<const char*, const char*>>;
using Ids = std::vector<std::string>;

// The findings of the Quivelbogen rules whose names begin with the prefix, after a full run of
// the valid declaration changed by the given fields ("" removes a field).
Ids run(const Felder& felder, const std::string& regelPraefix) {
  Pruefung p;
  p.valid();
  for (const auto& [name, wert] : felder) {
    if (std::string(wert).empty()) p.erase(name);
    else p.set(name, wert);
  }
  p.runAll();
  EXPECT_TRUE(p.sink.formalErrors().empty()) << p.sink.formalErrors().front();
  return p.sink.idsUnder("/Anmeldungssteuern/Steuerfall/Quivelbogen/" + regelPraefix);
}

}  // namespace

TEST(RulesBetraege, ValidDeclarationIsClean) {
  Pruefung p;
  p.valid();
  p.runAll();
  for (const auto& f : p.sink.findings) ADD_FAILURE() << f.id << " " << f.rule << " " << f.text;
}

TEST(RulesBetraege, Kz48BalanceAndConditionallyMandatory) {
  // Kz48 = Kz41 + Kz42 + Kz44 - Kz33 - Kz45.
  const Felder teile{{"Kz41", "50.00"}, {"Kz44", "20.00"}, {"Kz33", "10.00"}, {"Kz45", "30.00"}};
  Felder f = teile;
  f.push_back({"Kz48", "130.00"});
  EXPECT_TRUE(run(f, "Tesk_Kz48_").empty());
  f.back() = {"Kz48", "130.01"};
  EXPECT_EQ(run(f, "Tesk_Kz48_"), (Ids{"150085066"}));
  f.back() = {"Kz48", ""};
  EXPECT_EQ(run(f, "Tesk_Kz48_"), (Ids{"150085075"}));
  // None of the amounts given: Kz48 is not required.
  EXPECT_TRUE(run({{"Kz42", ""}, {"Kz42_lfdJahr", ""}, {"Kz48", ""}}, "Tesk_Kz48_").empty());
  EXPECT_EQ(run({{"Kz42", ""}, {"Kz42_lfdJahr", ""}, {"Kz48", ""}, {"Kz45", "1.00"}}, "Tesk_Kz48_"),
            (Ids{"150085075"}));
}

TEST(RulesBetraege, Kz45CeilingAgainstKz90) {
  EXPECT_EQ(run({{"Kz45", "289.00"}, {"Kz90", "1"}, {"Kz48", "-189.00"}}, "Tesk_Kz45_Plaus"), (Ids{"150085082"}));
  EXPECT_TRUE(run({{"Kz45", "288.00"}, {"Kz90", "1"}, {"Kz48", "-188.00"}}, "Tesk_Kz45_Plaus").empty());
  EXPECT_TRUE(run({{"Kz45", "289.00"}, {"Kz48", "-189.00"}}, "Tesk_Kz45_Plaus").empty());
}

TEST(RulesBetraege, BreakdownShapes) {
  // Breakdown without total, total without breakdown, total against the sum.
  EXPECT_EQ(run({{"Kz42", ""}, {"Kz48", ""}}, "Tesk_Kz42_"), (Ids{"150085204"}));
  EXPECT_EQ(run({{"Kz42_lfdJahr", ""}}, "Tesk_Kz42_"), (Ids{"150085205"}));
  EXPECT_TRUE(run({{"Kz42", "0.00"}, {"Kz42_lfdJahr", ""}, {"Kz48", "0.00"}}, "Tesk_Kz42_").empty());
  EXPECT_EQ(run({{"Kz42_Vorjahr", "1.00"}}, "Tesk_Kz42_"), (Ids{"150085206"}));
  EXPECT_TRUE(run({{"Kz42_lfdJahr", "60.00"}, {"Kz42_Vorjahr", "30.00"}, {"Kz42_Folgejahr", "10.00"}}, "Tesk_Kz42_")
                  .empty());
  // The same shapes on a church tax, reported on its total.
  EXPECT_EQ(run({{"Kz61_Folgejahr", "3.00"}}, "Tesk_Kz61_"), (Ids{"150085210"}));
  EXPECT_EQ(run({{"Kz61", "3.00"}}, "Tesk_Kz61_"), (Ids{"150085211"}));
  EXPECT_EQ(run({{"Kz61", "3.00"}, {"Kz61_lfdJahr", "2.00"}}, "Tesk_Kz61_"), (Ids{"150085212"}));
  EXPECT_TRUE(run({{"Kz61", "3.00"}, {"Kz61_lfdJahr", "3.00"}}, "Tesk_Kz61_").empty());
  // Kz70 has no breakdown: only the zero-value hint.
  EXPECT_EQ(run({{"Kz70", "0.00"}}, "Tesk_Kz70_"), (Ids{"150085198"}));
  EXPECT_TRUE(run({{"Kz70", "4.00"}}, "Tesk_Kz70_").empty());
  // A missing Kz49 in the mandatory-field run.
  EXPECT_EQ(run({{"Kz49", ""}, {"Kz49_lfdJahr", ""}}, "Tesk_Kz49_"), (Ids{"150085063"}));
}

TEST(RulesBetraege, ZeroValueHintsOnlyInUncorrectedReturns) {
  EXPECT_EQ(run({{"Kz33", "0.00"}}, "Tesk_Kz33_"), (Ids{"150085186"}));
  EXPECT_TRUE(run({{"Kz33", "0.00"}, {"Kz10", "1"}}, "Tesk_Kz33_").empty());
  EXPECT_TRUE(run({{"Kz33", "1.00"}, {"Kz48", "99.00"}}, "Tesk_Kz33_").empty());
  EXPECT_EQ(run({{"Kz47", "0.00"}}, "Tesk_Kz47_"), (Ids{"150085189"}));
  EXPECT_EQ(run({{"Kz78", "0.00"}}, "Tesk_Kz78_Null"), (Ids{"150085202"}));
  EXPECT_TRUE(run({{"Kz78", "0.00"}, {"Kz10", "1"}}, "Tesk_Kz78_Null").empty());
}

TEST(RulesBetraege, Kz68ByTheTaxNumbersState) {
  // Rheinland-Pfalz (27): a total other than 0 needs a breakdown; Bremen (24) and no tax number:
  // not this rule.
  EXPECT_EQ(run({{"Steuernummer", "2793081508152"}, {"Kz68", "10.00"}}, "Tesk_Kz68_SummeOhne"), (Ids{"150085232"}));
  EXPECT_TRUE(run({{"Steuernummer", "2493081508152"}, {"Kz68", "10.00"}}, "Tesk_Kz68_SummeOhne").empty());
  EXPECT_TRUE(run({{"Steuernummer", ""}, {"Kz68", "10.00"}}, "Tesk_Kz68_SummeOhne").empty());
  // Bremen: a breakdown of Kz68 is an error; Rheinland-Pfalz: not.
  const Felder aufteilung{{"Kz68", "10.00"}, {"Kz68_lfdJahr", "10.00"}};
  Felder hb = aufteilung;
  hb.push_back({"Steuernummer", "2493081508152"});
  EXPECT_EQ(run(hb, "Kz68_Jahreszuordnung"), (Ids{"150085248"}));
  Felder rp = aufteilung;
  rp.push_back({"Steuernummer", "2793081508152"});
  EXPECT_TRUE(run(rp, "Kz68_Jahreszuordnung").empty());
}

TEST(RulesBetraege, YearAndFollowingYearAgainstThePeriod) {
  EXPECT_EQ(run({{"Jahr", "2023"}}, "Tesk_Jahr_"), (Ids{"150085047"}));
  for (const char* zeitraum : {"12", "44", "19"}) {
    EXPECT_TRUE(run({{"Zeitraum", zeitraum}, {"Kz42_Folgejahr", "1.00"}, {"Kz42", "101.00"}},
                    "Tesk_Folgejahrangabe")
                    .empty())
        << zeitraum;
  }
  for (const char* zeitraum : {"11", "43"}) {
    EXPECT_EQ(run({{"Zeitraum", zeitraum}, {"Kz61", "1.00"}, {"Kz61_Folgejahr", "1.00"}}, "Tesk_Folgejahrangabe"),
              (Ids{"150085247"}))
        << zeitraum;
  }
  EXPECT_TRUE(run({{"Zeitraum", "11"}}, "Tesk_Folgejahrangabe").empty());
}

TEST(RulesBetraege, Kz29AndKz23) {
  EXPECT_EQ(run({{"Kz29", "1"}, {"Kz83", "0.00"}}, "Tesk_KZ29"), (Ids{"150085085"}));
  EXPECT_TRUE(run({{"Kz29", "1"}, {"Kz83", "-5.00"}}, "Tesk_KZ29").empty());
  EXPECT_TRUE(run({{"Kz29", "1"}, {"Kz83", "0.00"}, {"Kz10", "1"}}, "Tesk_KZ29").empty());
  EXPECT_EQ(run({{"Kz23", "1"}}, "Tesk_Kz23_"), (Ids{"150085079"}));
  EXPECT_EQ(run({{"Kz23_Begruendung", "Text"}}, "Tesk_Kz23_"), (Ids{"150085079"}));
  EXPECT_EQ(run({{"Kz23", "1"}, {"Kz23_Begruendung", "Text"}}, "Tesk_Kz23_"), (Ids{"150085083"}));
}
