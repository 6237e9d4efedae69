// Rules of the return: total Kz83, employees Kz86 and Kz90, the Kz09 length, the mandatory wage
// tax, tax number and period, prior- and following-year amounts against the period, and the
// period hints against the reference date.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/RtInternalIdentifier.h"
#include "generated/RuleRunner.h"
#include "common/RuleTestFixture.h"

using rule_test::Finding;
using rule_test::Pruefung;
using pellorrules_49_0::ValidierungsModus;
using vemo_tesk_2024::R_vemo_tesk_2024;
using Regel = R_vemo_tesk_2024::Regel;

namespace {

// Runs the rules on the data of `run` (which must pass the formal check) and answers the
// findings' message ids in report order.
std::vector<std::string> ids(Pruefung& run, std::initializer_list<Regel> regeln) {
  // Calls start() itself, so fields and the reference time have to be set on the run beforehand.
  // The findings also stay in run.sink, where several tests read field and text afterwards.
  auto& context = run.start();
  // at(0) is evaluated only on failure, when the list is not empty. The rules run even then, so
  // formal errors would show up among the returned ids.
  EXPECT_TRUE(run.sink.findings.empty()) << "formal error " << run.sink.findings.at(0).text;
  // The order of the list is the order of the ids in the result, which matters where two rules are
  // expected to report.
  for (Regel r : regeln) vemo_tesk_2024::runRule(context, R_vemo_tesk_2024::definition(r));
  return run.sink.ids();
}

std::vector<std::string> none() { return {}; }
// Wraps a single id in the vector type that ids() returns, so tables and comparisons need no
// conversion.
std::vector<std::string> one(const char* id) { return {id}; }

// Findings of a full run that carry one of the ids.
std::vector<Finding> withIds(const rule_test::Sink& sink, std::initializer_list<const char*> wanted) {
  // The outer loop goes over the findings, so the result keeps report order whatever the order of
  // the wanted ids. An id listed twice would copy its findings twice.
  std::vector<Finding> out;
  for (const auto& f : sink.findings)
    for (const char* id : wanted)
      if (f.id == id) out.push_back(f);
  return out;
}

// Ends in a slash so that a field or rule name can be appended. Callers wrap it in std::string
// first, because two character pointers cannot be added.
const char* const kQ = "/Anmeldungssteuern/Steuerfall/Quivelbogen/";

}  // namespace

// --- Kz83, Kz86, Kz90 ------------------------------------------------------------------------------

TEST(QuivelbogenRegeln, MissingTotalGivesOneMandatoryFindingAndNoSumFinding) {
  Pruefung run;
  run.valid().erase("Kz83");
  run.modus.regelArt = ValidierungsModus::REGELART_FEHLER;
  // Asks for the sum rule's id as well: if that rule also reported on the missing total, the count
  // would be 2 instead of 1.
  const auto found = withIds(run.runAll(), {"150085064", "150085067"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, "150085064");
  EXPECT_EQ(found[0].kind, "error");
  EXPECT_EQ(found[0].field, std::string(kQ) + "Kz83");
  EXPECT_EQ(found[0].text, "Bitte machen Sie Angaben im Feld '$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz83[1]$'.");
}

TEST(QuivelbogenRegeln, TotalAgainstItsParts) {
  struct Fall {
    std::vector<std::pair<const char*, const char*>> werte;
    std::vector<std::string> erwartet;
  };
  // The rule compares only when the total and at least one part are given. 60.00 + 40.00 matches
  // 100.00, while 60.00 alone does not. The 0.30 row needs decimal arithmetic: in binary doubles
  // 0.10 + 0.20 is not equal to 0.30. One cent more, 0.31, is already reported, so there is no
  // tolerance. Negative totals are compared in the same way.
  const Fall faelle[] = {
      {{{"Kz83", "100.00"}, {"Kz47", "60.00"}, {"Kz48", "40.00"}}, none()},
      {{{"Kz83", "100.00"}, {"Kz47", "60.00"}}, one("150085067")},
      {{{"Kz83", "100.00"}}, none()},  // no part given
      {{{"Kz47", "60.00"}}, none()},   // no total given
      {{{"Kz83", "0.30"}, {"Kz61", "0.10"}, {"Kz78", "0.20"}}, none()},  // exact sums
      {{{"Kz83", "0.31"}, {"Kz61", "0.10"}, {"Kz78", "0.20"}}, one("150085067")},
      {{{"Kz83", "-5.00"}, {"Kz48", "-5.00"}}, none()},
  };
  for (const Fall& f : faelle) {
    // A new run per row keeps fields and findings of one row out of the next.
    Pruefung run;
    for (const auto& [feld, wert] : f.werte) run.set(feld, wert);
    EXPECT_EQ(ids(run, {Regel::Tesk_Kz83_Summenplausi}), f.erwartet) << f.werte.front().second;
  }
}

TEST(QuivelbogenRegeln, ZeroEmployeesHints) {
  struct Fall {
    std::vector<std::pair<const char*, const char*>> werte;
    std::vector<std::string> erwartet;
  };
  // The Kz86 hint needs both zeros: Kz86 = 0 and Kz48 given as 0.00. An absent Kz48 does not count
  // as zero. The Kz90 hint needs only its own zero and is dropped when Kz10 is 1.
  const Fall faelle[] = {
      {{{"Kz86", "0"}}, none()},
      {{{"Kz86", "0"}, {"Kz48", "0.00"}}, one("150085084")},
      {{{"Kz86", "2"}, {"Kz48", "0.00"}}, none()},
      {{{"Kz86", "0"}, {"Kz48", "1.00"}}, none()},
      {{{"Kz90", "0"}}, one("150085203")},
      {{{"Kz90", "0"}, {"Kz10", "1"}}, none()},
      {{{"Kz90", "1"}}, none()},
  };
  for (const Fall& f : faelle) {
    Pruefung run;
    for (const auto& [feld, wert] : f.werte) run.set(feld, wert);
    // Both hint rules run on each row, so a row for one of them also shows that the other keeps
    // quiet.
    EXPECT_EQ(ids(run, {Regel::Tesk_Kz86_Nullwertangabe_HW, Regel::Tesk_Kz90_Nullwertangabe_Hinweis}), f.erwartet)
        << f.werte.size() << " " << f.werte.front().first << "=" << f.werte.front().second;
  }
}

TEST(QuivelbogenRegeln, Kz90AndKz45BelongTogether) {
  struct Fall {
    std::vector<std::pair<const char*, const char*>> werte;
    std::vector<std::string> erwartet;
  };
  // The finding comes when exactly one of the two fields is given; both or neither is accepted.
  const Fall faelle[] = {
      {{{"Kz90", "2"}}, one("150085080")},
      {{{"Kz45", "10.00"}}, one("150085080")},
      {{{"Kz90", "2"}, {"Kz45", "10.00"}}, none()},
      {{}, none()},
  };
  for (const Fall& f : faelle) {
    Pruefung run;
    for (const auto& [feld, wert] : f.werte) run.set(feld, wert);
    // The last row has no fields, so the label uses the number of values; front() on an empty
    // vector would be undefined.
    EXPECT_EQ(ids(run, {Regel::Tesk_Kz90_Gemeinsam}), f.erwartet) << f.werte.size();
    // Only rows that expect a finding read back(), since the other rows leave the list empty.
    if (!f.erwartet.empty()) {
      // Kz90 is the reported field even in the row where only Kz45 was entered, so the finding can
      // point at an absent field.
      EXPECT_EQ(run.sink.findings.back().field, std::string(kQ) + "Kz90");
      EXPECT_EQ(run.sink.findings.back().text,
                "Es wurde im Feld $/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz90[1]$ angegeben, dass "
                "Arbeitnehmer mit BAV-Förderbetrag zu berücksichtigen sind. Im Feld "
                "$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz45[1]$ wurden jedoch keine Angaben zur Höhe des "
                "Förderbetrages zur betrieblichen Altersversorgung nach § 100 EStG gemacht oder umgekehrt.");
    }
  }
}

// --- Kz09 length -----------------------------------------------------------------------------------

TEST(QuivelbogenRegeln, Kz09LengthWhenAPartyIsNamed) {
  // nullptr means that the field is not set at all, which differs from setting an empty text.
  struct Fall {
    const char* partei;  // a field that makes the party's element occur, or nullptr
    const char* kz09;    // nullptr: absent
    std::vector<std::string> erwartet;
  };
  // The length matters only once a party occurs: the fifteen-character value passes without one
  // and fails with one. With a party, an absent Kz09 fails too, so the rule does not skip missing
  // values.
  const Fall faelle[] = {
      {"Name_1", "12345", none()},                       // Berater
      {"Name_1", "12345*A*B*C*D*E", one("150085046")},   // longer than five characters
      {"Name_3", nullptr, one("150085046")},             // Unternehmer, Kz09 absent
      {"Name_2", "12345*A*B*C*D*E", one("150085046")},   // Mandant alone
      {nullptr, "12345*A*B*C*D*E", none()},              // no party
      {nullptr, nullptr, none()},
  };
  for (const Fall& f : faelle) {
    Pruefung run;
    // A name alone is enough to make the party's element occur; no address is needed for this
    // rule.
    if (f.partei != nullptr) run.set(f.partei, "Muster");
    if (f.kz09 != nullptr) run.set("Kz09", f.kz09);
    EXPECT_EQ(ids(run, {Regel::Tesk_Laenge_Kz09}), f.erwartet)
        << (f.partei ? f.partei : "-") << " " << (f.kz09 ? f.kz09 : "-");
  }
}

TEST(QuivelbogenRegeln, Kz09LengthCountsCharactersNotBytes) {
  // Values the formal check would refuse, put into the run data directly.
  struct Fall {
    const char* kz09;
    std::vector<std::string> erwartet;
  };
  // The literal is split before "12" because a hex escape takes in all hex digits that follow;
  // unsplit, the 1 and 2 would become part of the last escape. The first row has 3 * 2 + 2 = 8
  // bytes but 5 characters and passes. Four and six characters both fail, so the length must be
  // exactly five.
  const Fall faelle[] = {
      {"\xC3\x84\xC3\x96\xC3\x9C" "12", none()},  // three umlauts and two digits: eight bytes
      {"abcde", none()},
      {"1234", one("150085046")},
      {"123456", one("150085046")},
  };
  for (const Fall& f : faelle) {
    Pruefung run;
    run.set("Name_3", "Muster GmbH");
    // The party goes in before start() and the Kz09 value after it, when the formal check is
    // already done.
    auto& context = run.start();
    run.command->getDaten().setValue(pellorrules_49_0::RtInternalIdentifier("Kz09", {1, 1, 1, 1}, -2), f.kz09, f.kz09);
    // Runs the rule directly, because ids() would call start() itself and leave no place to put in
    // the value.
    vemo_tesk_2024::runRule(context, R_vemo_tesk_2024::definition(Regel::Tesk_Laenge_Kz09));
    EXPECT_EQ(run.sink.ids(), f.erwartet) << f.kz09;
  }
}

// With a party named and Kz09 absent, two separate rules object to the same field, and both
// findings are expected.
TEST(QuivelbogenRegeln, Kz09LengthInAFullRunWithAnEmployer) {
  Pruefung run;
  run.valid().set("Name_3", "Muster GmbH").set("Str_1", "Ringweg").set("Hausnummer_1", "5");
  run.set("PLZ_2", "80331").set("Ort_2", "Muenchen").erase("Kz09");
  run.modus.regelArt = ValidierungsModus::REGELART_FEHLER;
  const auto found = withIds(run.runAll(), {"150085045", "150085046"});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].id, "150085045");  // the mandatory-field list runs first
  EXPECT_EQ(found[1].id, "150085046");
  // This rule sits on Steuerfall, one level above the field it reports on, so its path does not
  // begin with kQ.
  EXPECT_EQ(found[1].rule, "/Anmeldungssteuern/Steuerfall/Tesk_Laenge_Kz09");
  EXPECT_EQ(found[1].field, std::string(kQ) + "Kz09");
  EXPECT_EQ(found[1].text,
            "Wenn Angaben zu den Bereichen Unternehmer, Berater, Mandanten gemacht wurden, darf das Feld "
            "'$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz09[1]$' ausschließlich die 5-stellige HerstellerID "
            "beinhalten.");
}

// --- mandatory wage tax, tax number, period ----------------------------------------------------------

TEST(QuivelbogenRegeln, WageTaxTaxNumberAndPeriodAreMandatory) {
  // Any one of the three wage-tax fields satisfies the rule by itself.
  for (const char* lohnsteuer : {"Kz41", "Kz42", "Kz44"}) {
    Pruefung run;
    run.set(lohnsteuer, "10.00");
    EXPECT_EQ(ids(run, {Regel::Tesk_LoSt_Pflichtfeld}), none()) << lohnsteuer;
  }
  Pruefung ohneLohnsteuer;
  // Kz48 is an amount but not one of the three, so the rule still reports.
  ohneLohnsteuer.set("Kz48", "10.00");
  EXPECT_EQ(ids(ohneLohnsteuer, {Regel::Tesk_LoSt_Pflichtfeld}), one("150085068"));
  // Three fields could be missing; the finding is placed on Kz42, and its text names the other
  // two.
  EXPECT_EQ(ohneLohnsteuer.sink.findings[0].field, std::string(kQ) + "Kz42");
  EXPECT_EQ(ohneLohnsteuer.sink.findings[0].text,
            "Die Lohnsteuer (Feld '$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz42[1]$') oder pauschale "
            "Lohnsteuer (Feld '$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz41[1]$' oder "
            "'$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz44[1]$') fehlt.");

  // No field is set at all, so these rules must report on empty data too. The ids follow the order
  // in which the rules are passed, hence 044 before 037.
  Pruefung leer;
  EXPECT_EQ(ids(leer, {Regel::Tesk_Steuernummer_Pflichtfeld, Regel::Tesk_Zeitraum_Pflichtfeld}),
            (std::vector<std::string>{"150085044", "150085037"}));
  EXPECT_EQ(leer.sink.findings[0].text,
            "Bitte machen Sie Angaben im Feld '$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Steuernummer[1]$'.");
  EXPECT_EQ(leer.sink.findings[1].text, "Bitte machen Sie Angaben zum Anmeldungszeitraum.");
  EXPECT_EQ(leer.sink.findings[1].field, std::string(kQ) + "Zeitraum");

  Pruefung gegeben;
  gegeben.set("Steuernummer", "2893081508100").set("Zeitraum", "03");
  EXPECT_EQ(ids(gegeben, {Regel::Tesk_Steuernummer_Pflichtfeld, Regel::Tesk_Zeitraum_Pflichtfeld}), none());
}

// --- prior- and following-year amounts ---------------------------------------------------------------

TEST(QuivelbogenRegeln, PriorAndFollowingYearAmountsAgainstThePeriod) {
  struct Fall {
    const char* zeitraum;  // nullptr: absent
    const char* feld;      // an amount, nullptr: none
    std::vector<std::string> erwartet;
  };
  // Prior-year amounts are accepted for 01, 02, 41 and 19, following-year amounts for 12, 44 and
  // 19, so 19 takes both. Period 12 shows that the two lists are separate: it refuses Kz42_Vorjahr
  // and accepts Kz65_Folgejahr. Without a period or without such an amount neither rule reports.
  const Fall faelle[] = {
      {"03", "Kz65_Vorjahr", one("150085246")},
      {"12", "Kz42_Vorjahr", one("150085246")},
      {"44", "Kz78_Vorjahr", one("150085246")},
      {"01", "Kz65_Vorjahr", none()},
      {"02", "Kz65_Vorjahr", none()},
      {"41", "Kz65_Vorjahr", none()},
      {"19", "Kz65_Vorjahr", none()},
      {"03", nullptr, none()},
      {nullptr, "Kz65_Vorjahr", none()},
      {"03", "Kz65_Folgejahr", one("150085247")},
      {"12", "Kz65_Folgejahr", none()},
      {"44", "Kz65_Folgejahr", none()},
      {"19", "Kz65_Folgejahr", none()},
  };
  for (const Fall& f : faelle) {
    Pruefung run;
    if (f.zeitraum != nullptr) run.set("Zeitraum", f.zeitraum);
    if (f.feld != nullptr) run.set(f.feld, "1.00");
    EXPECT_EQ(ids(run, {Regel::Tesk_Vorjahrangabe_unzulaessig, Regel::Tesk_Folgejahrangabe_unzulaessig}), f.erwartet)
        << (f.zeitraum ? f.zeitraum : "-") << " " << (f.feld ? f.feld : "-");
  }
  Pruefung run;
  run.set("Zeitraum", "03").set("Kz61_Vorjahr", "1.00");
  // The returned ids are not needed; the call fills run.sink, which is read next.
  ids(run, {Regel::Tesk_Vorjahrangabe_unzulaessig});
  ASSERT_EQ(run.sink.findings.size(), 1u);
  // The finding points at the period, not at Kz61_Vorjahr, the field that holds the amount.
  EXPECT_EQ(run.sink.findings[0].field, std::string(kQ) + "Zeitraum");
  EXPECT_EQ(run.sink.findings[0].text,
            "Es wurden Werte zur Lohnsteuer, zum Solidaritätszuschlag oder zur Kirchensteuer für das Vorjahr "
            "eingetragen. Dies ist für den ausgewählten Zeitraum nicht zulässig. Werte für das Vorjahr können nur mit "
            "der Quivel-Bogen für den Januar, Februar, das I. Quartal oder das Kalenderjahr übermittelt werden.");
}

// --- period hints ------------------------------------------------------------------------------------

TEST(QuivelbogenRegeln, PeriodHintsAgainstTheReferenceDate) {
  const char* const zukunft = "150085077";
  const char* const laufend = "150085078";
  struct Fall {
    int refMonat;  // reference date: the 15th of this month of 2024
    const char* jahr;
    const char* zeitraum;
    const char* erwartet;  // nullptr: no hint
  };
  // With the reference in May 2024, 06 lies ahead, 05 and quarter 42 (April to June) are still
  // running, and 04 and 41 are over. In 2025 even 01 lies ahead, because the year is compared
  // before the month. Quarter 44 begins in October: still future in September, running in October.
  // The full year 19 gets the future hint for 2025 but no hint for the running year 2024.
  const Fall faelle[] = {
      {5, "2025", "01", zukunft}, {5, "2025", "19", zukunft}, {5, "2024", "06", zukunft},
      {5, "2024", "12", zukunft}, {5, "2024", "43", zukunft}, {5, "2024", "44", zukunft},
      {5, "2024", "05", laufend}, {5, "2024", "42", laufend}, {5, "2024", "19", nullptr},
      {5, "2024", "04", nullptr}, {5, "2024", "41", nullptr}, {5, "2023", "12", nullptr},
      {5, "2023", "44", nullptr}, {1, "2024", "01", laufend}, {1, "2024", "41", laufend},
      {1, "2024", "02", zukunft}, {12, "2024", "12", laufend}, {12, "2024", "44", laufend},
      {10, "2024", "44", laufend}, {9, "2024", "44", zukunft},
  };
  for (const Fall& f : faelle) {
    Pruefung run;
    // Has to be set before ids() starts the run. The middle of the month keeps the date away from
    // month edges, so refMonat alone decides.
    run.modus.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2024, f.refMonat, 15),
                                                      boost::posix_time::hours(23));
    run.set("Jahr", f.jahr).set("Zeitraum", f.zeitraum);
    // Both rules run together and at most one id is expected, so a period must not count as future
    // and as running at once.
    const auto found = ids(run, {Regel::Tesk_Zeitraum_Zukunft, Regel::Tesk_Zeitraum_nicht_beendet});
    EXPECT_EQ(found, f.erwartet ? one(f.erwartet) : none()) << f.refMonat << " " << f.jahr << " " << f.zeitraum;
  }
}

TEST(QuivelbogenRegeln, PeriodHintsNeedYearAndPeriod) {
  Pruefung ohneJahr;
  ohneJahr.set("Zeitraum", "12");
  EXPECT_EQ(ids(ohneJahr, {Regel::Tesk_Zeitraum_Zukunft, Regel::Tesk_Zeitraum_nicht_beendet}), none());
  Pruefung ohneZeitraum;
  // Even a late year such as 2030 gives no hint while the period is missing.
  ohneZeitraum.set("Jahr", "2030");
  EXPECT_EQ(ids(ohneZeitraum, {Regel::Tesk_Zeitraum_Zukunft, Regel::Tesk_Zeitraum_nicht_beendet}), none());
}

TEST(QuivelbogenRegeln, FutureHintInAFullHintRun) {
  Pruefung run;
  // The reference date is left as the fixture provides it, so this test depends on June of the
  // declared year lying after that date.
  run.valid().set("Zeitraum", "06");
  run.modus.regelArt = ValidierungsModus::REGELART_HINWEIS;
  // Looks for both hints, so an additional "not ended" hint would raise the count above 1.
  const auto found = withIds(run.runAll(), {"150085077", "150085078"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, "hint");
  EXPECT_EQ(found[0].rule, std::string(kQ) + "Tesk_Zeitraum_Zukunft");
  EXPECT_EQ(found[0].field, std::string(kQ) + "Zeitraum");
  EXPECT_EQ(found[0].text,
            "Der angegebene Anmeldezeitraum liegt in der Zukunft. Die Steuern dürfen jedoch nicht für die Zukunft "
            "angemeldet werden. Bitte prüfen Sie Ihre Eingabe.");
}
