// Church-tax, period and data-supplier rules through the exported declaration validator, in full
// and partial checks.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "generated/KqValidator_vemo_tesk_2024.h"
#include "common/ValidationRunFixture.h"

using namespace run_test;

namespace {

struct ExportCheck {
  vemo_tesk_2024::KqValidator_vemo_tesk_2024* validator =
      const_cast<vemo_tesk_2024::KqValidator_vemo_tesk_2024*>(vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024());
  Payload payload;
  Sink sink;
  Log log;
  ValidierungsModus modus = mode();

  ExportCheck() { payload.valid(); }
  ~ExportCheck() { vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024(validator); }
  ExportCheck(const ExportCheck&) = delete;
  ExportCheck& operator=(const ExportCheck&) = delete;

  void all() { validator->checkAll(payload, {}, sink, modus, log); }
  // A partial check of the fields (unique names) at their first occurrences; the run data then
  // hold the selected fields only.
  void select(std::initializer_list<const char*> fields) {
    std::vector<Id> ids;
    for (const char* f : fields) ids.emplace_back(xpath(f), std::vector<int>(levels(xpath(f)), 1));
    IdentifierSelection auswahl;
    for (const Id& id : ids) auswahl.insert(&id);
    validator->check(payload, auswahl, {}, sink, modus, log);
  }
  // "kind rule-name" of the findings with the id.
  std::vector<std::string> with(const std::string& id) const {
    std::vector<std::string> out;
    for (const auto& f : sink.findings)
      if (f.id == id) out.push_back(f.kind + " " + f.rule.substr(f.rule.rfind('/') + 1));
    return out;
  }
};

}  // namespace

TEST(RulesThroughValidator, ChurchTaxStateRuleInFullAndPartialChecks) {
  {
    ExportCheck c;
    c.payload.set("Steuernummer", "9193081508100").set("Kz65", "2.00");
    c.all();
    EXPECT_TRUE(c.sink.formalErrors().empty());
    EXPECT_EQ(c.with("150085065"), (std::vector<std::string>{"error Tesk_LoKi_BY"}));
  }
  {
    ExportCheck c;  // Bayern allows Kz63 and Kz64
    c.payload.set("Steuernummer", "9293081508100").set("Kz63", "2.00").set("Kz64", "2.00");
    c.all();
    EXPECT_TRUE(c.with("150085065").empty());
  }
  {
    // Selecting Kz65 runs the state rules that report on Kz65; selecting the tax number, or Kz65
    // without the tax number it reads, runs none that reports.
    ExportCheck c;
    c.payload.set("Steuernummer", "5493081508100").set("Kz65", "2.00");
    c.select({"Steuernummer", "Kz65"});
    EXPECT_EQ(c.with("150085065"), (std::vector<std::string>{"error Tesk_LoKi_NW"}));
    ExportCheck s;
    s.payload.set("Steuernummer", "5493081508100").set("Kz65", "2.00").set("Kz66", "2.00");
    s.select({"Steuernummer", "Kz66"});  // Kz66 runs Brandenburg's and Rheinland-Pfalz' rules only
    EXPECT_TRUE(s.with("150085065").empty());
    ExportCheck k;
    k.payload.set("Steuernummer", "5493081508100").set("Kz65", "2.00");
    k.select({"Kz65"});
    EXPECT_TRUE(k.with("150085065").empty());
  }
}

TEST(RulesThroughValidator, PeriodHintsAgainstTheModeReferenceTime) {
  struct Fall {
    int jahr, monat;
    const char* zeitraum;
    std::vector<std::string> erwartet;
  };
  const Fall faelle[] = {
      {2024, 5, "06", {"hint Tesk_Zeitraum_Zukunft"}},
      {2024, 5, "42", {"hint Tesk_Zeitraum_nicht_beendet"}},
      {2024, 5, "19", {}},
      {2025, 2, "12", {}},  // a past year
  };
  for (const Fall& f : faelle) {
    ExportCheck c;
    c.modus.referenzZeit =
        boost::posix_time::ptime(boost::gregorian::date(f.jahr, f.monat, 3), boost::posix_time::hours(8));
    c.payload.set("Zeitraum", f.zeitraum);
    c.all();
    std::vector<std::string> hints = c.with("150085077");
    for (const auto& h : c.with("150085078")) hints.push_back(h);
    EXPECT_EQ(hints, f.erwartet) << f.jahr << "-" << f.monat << " " << f.zeitraum;
  }
  // A partial check runs the hints for Zeitraum only, not for the Jahr they also read.
  auto ran = [](const Log& log, const char* rule) {
    for (const auto& l : log.lines)
      if (l.rfind(std::string("T mvk_") + rule + ":", 0) == 0) return true;
    return false;
  };
  ExportCheck jahr;
  jahr.log.traceOn = true;
  jahr.select({"Jahr"});
  EXPECT_FALSE(ran(jahr.log, "Tesk_Zeitraum_Zukunft"));
  EXPECT_FALSE(ran(jahr.log, "Tesk_Zeitraum_nicht_beendet"));
  EXPECT_TRUE(ran(jahr.log, "Tesk_Jahr_Pflichtfeld"));
  ExportCheck zeitraum;
  zeitraum.log.traceOn = true;
  zeitraum.select({"Jahr", "Zeitraum"});
  EXPECT_TRUE(ran(zeitraum.log, "Tesk_Zeitraum_Zukunft"));
  EXPECT_TRUE(ran(zeitraum.log, "Tesk_Zeitraum_nicht_beendet"));
}

TEST(RulesThroughValidator, SupplierWithoutStreetAndPostcode) {
  ExportCheck c;
  c.payload.erase("Strasse").erase("PLZ_0");
  c.all();
  std::vector<std::string> rules;
  for (const auto& f : c.sink.findings) rules.push_back(f.kind + " " + f.id + " " + f.name);
  EXPECT_EQ(rules, (std::vector<std::string>{"error 150085071 /Anmeldungssteuern/DatenLieferant/Strasse",
                                             "error 150085074 /Anmeldungssteuern/DatenLieferant/PLZ"}));
}

// The host knows the validator class by name only and takes the exported pointer as the interface
// pointer: that holds while IKqValidator is the class's one base, at offset zero.
TEST(RulesThroughValidator, ExportedValidatorAddressIsItsInterfaceAddress) {
  static_assert(std::is_polymorphic_v<vemo_tesk_2024::KqValidator_vemo_tesk_2024>);
  const auto* validator = vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024();
  const pellorrules_49_0::IKqValidator* alsInterface = validator;
  EXPECT_EQ(static_cast<const void*>(alsInterface), static_cast<const void*>(validator));
  vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024(validator);
}
