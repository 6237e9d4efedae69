/*
 * Drives the attendant's onField with single form fields and checks the label it leaves in the
 * local print variables. One test walks a table of receiver kind, receiver number and field; the
 * other calls the attendant before a data service exists and again with a service whose print data
 * has no payload block. The state, variables and print data come from PrintRun, and TeskRun adds a
 * block with the receiver.
 */
#include "print/attendant/TeskIteratorAttendant.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/JVDDaten.h"
#include "print/PrintRunDoubles.h"
#include "print/iface/PrintNames.h"

namespace {

namespace p2 = vemo::print2;
using printtest::PrintRun;

constexpr int kLogError = 4;
const std::string kQb = "/Anmeldungssteuern/Steuerfall/Quivelbogen/";

p2::BaseIntrusivePtr<p2::DataItemDataField> fieldOf(const std::string& identifier) {
  return printtest::field(printtest::Feld(identifier));
}

// The declaration's attendant on a block for a receiver.
struct TeskRun : PrintRun {
  vemo::jvd2::JVDDaten block;
  vemo::tesk::TeskIteratorAttendant attendant;

  TeskRun(const std::string& kind, const std::string& receiver) {
    block.setEmpfaengerId(kind);
    block.setEmpfaenger(receiver);
    // The print data holds the address of this object's own block, so a copy of a TeskRun would
    // still point at the block of the original.
    daten.block = &block;
    withService();
  }

  // The field text after printing the field; "-" when none was set.
  std::string label(const std::string& field) {
    // Removes the text first, so that a label left by an earlier call cannot pass for the result
    // of this one.
    locals->removeVariable(p2::getPrintOutput_FIELD_TEXT());
    attendant.onField(&state, nullptr, fieldOf(kQb + field).get());
    return locals->hasVariable(p2::getPrintOutput_FIELD_TEXT()) ? local(p2::getPrintOutput_FIELD_TEXT()) : "-";
  }
};

TEST(TeskIteratorAttendant, StateLabelsOfTheChurchTaxAndChamberFields) {
  struct Case {
    std::string kind;
    std::string receiver;
    std::string field;
    std::string label;
  };
  // The label depends on all three inputs: Kz70 has a text for F/2401 but none for F/2613, and the
  // kind L gives none where F does. Blanks and line breaks around kind and receiver must not
  // change the result.
  const Case cases[] = {
      {"F", "2613", "Kz64_Vorjahr", "Israelitische Kultussteuer Frankfurt: Vorjahr"},
      {"F", "2613", "Kz64", "Israelitische Kultussteuer Frankfurt"},
      {"F", "2613", "Kz70", "-"},
      {"F", "2401", "Kz70", "Arbeiterkammerbeiträge"},
      {"F", "2401", "Kz68_lfdJahr", "Beiträge zur Arbeitnehmerkammer: laufendes Jahr"},
      {"F", "2401", "Kz64_Vorjahr", "-"},
      {"F", "2701", "Kz68", "Freireligiöse Landesgemeinde Pfalz"},
      {"L", "2613", "Kz64_Vorjahr", "-"},
      {" F\n", " 2613\n", "Kz64_Vorjahr", "Israelitische Kultussteuer Frankfurt: Vorjahr"},
      {" F\n", " 2613\n", "Kz64", "Israelitische Kultussteuer Frankfurt"},
      {" F\n", " 2613\n", "Kz70", "-"},
      // A receiver that is not a number: no state, no label, and the print goes on.
      {"F", "26x3", "Kz64", "-"},
      {"F", "", "Kz64", "-"},
  };
  for (const Case& c : cases) {
    TeskRun run(c.kind, c.receiver);
    EXPECT_EQ(run.label(c.field), c.label) << c.kind << "/" << c.receiver << " " << c.field;
    // The basic attendant's work is done as well.
    EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_SBKEY()), "99");
  }
}

TEST(TeskIteratorAttendant, WithoutServiceOrPayloadBlock) {
  PrintRun run;
  vemo::tesk::TeskIteratorAttendant attendant;
  attendant.onField(&run.state, nullptr, fieldOf(kQb + "Kz64").get());
  EXPECT_TRUE(printtest::logged(kLogError, "No Data Service found!"));
  // Added only now, so that the first call stops at the missing service and this one gets as far
  // as the payload check.
  run.withService();  // print data without a payload block
  attendant.onField(&run.state, nullptr, fieldOf(kQb + "Kz64").get());
  EXPECT_TRUE(printtest::logged(kLogError, "Nutzdaten liegen nicht im erwarteten Format vor"));
  EXPECT_FALSE(run.locals->hasVariable(p2::getPrintOutput_FIELD_TEXT()));
}

}  // namespace
