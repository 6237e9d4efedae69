/*
 * Calls the hooks and text helpers of the iterator attendant directly, without a print engine, and
 * checks what they leave behind. A PrintRun supplies the format state with its global and local
 * variable stores and, after withService(), the data-set service. Layout settings and the
 * assessment year go in through the global store, and results are read back from the local store
 * through run.local(). Messages are checked in the plugin log by level and text. The order of hook
 * calls matters, because a block or area hook changes what the next field hook writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "print/PrintRunDoubles.h"
#include "print/attendant/BasicIteratorAttendant.h"
#include "print/iface/PrintNames.h"

namespace {

namespace p2 = vemo::print2;
using printtest::PrintRun;

constexpr int kLogInfo = 1;
constexpr int kLogError = 4;
const std::string kQb = "/Anmeldungssteuern/Steuerfall/Quivelbogen/";

// Returns an owning pointer. The tests pass its get() within one expression, so the field lives
// until the hook has returned and the raw pointer is not valid after that.
p2::BaseIntrusivePtr<p2::DataItemDataField> fieldOf(const std::string& identifier, const std::string& value = "",
                                                    const std::string& feldformat = "String") {
  return printtest::field(printtest::Feld(identifier, value, feldformat));
}

// onBlockBegin arms the spacing and the first onField uses it up by writing "haru.platzDavor". No
// layout value is set at first, so the default 5 is taken and reported at info level.
TEST(BasicIteratorAttendant, SpacingBeforeTheFirstFieldOfABlockOnly) {
  PrintRun run;
  run.withService();
  p2::BasicIteratorAttendant attendant;
  attendant.onBlockBegin(&run.state, nullptr);
  attendant.onField(&run.state, nullptr, fieldOf(kQb + "Kz83", "1").get());
  EXPECT_EQ(run.local("haru.platzDavor"), "5");
  EXPECT_TRUE(printtest::logged(kLogInfo,
                                "Abstandswert nicht als Variable 'layout.pdf.zeilenabstand.erstesFeldImBlock' in der "
                                "Seitenbeschreibung definiert - ignoriere und benutze Default: 5"));
  // The variable stays in the local store after the first field. It has to go before the next
  // call, or the check below could not tell an old value from a fresh write.
  run.locals->removeVariable("haru.platzDavor");
  attendant.onField(&run.state, nullptr, fieldOf(kQb + "Kz86", "2").get());
  EXPECT_FALSE(run.locals->hasVariable("haru.platzDavor"));

  // A multi-line area arms it again; the layout's spacing wins over the default.
  run.globals->setStringVariable("layout.pdf.zeilenabstand.erstesFeldImBlock", "12");
  attendant.onMziBereichBegin(&run.state, nullptr, 3);
  EXPECT_EQ(run.local("mzibereich.aktuellerMZI"), "3");
  // Kz86 got no spacing earlier in the block and gets it now, so the armed state decides and not
  // the field itself.
  attendant.onField(&run.state, nullptr, fieldOf(kQb + "Kz86", "2").get());
  EXPECT_EQ(run.local("haru.platzDavor"), "12");
}

TEST(BasicIteratorAttendant, FieldContextVariables) {
  PrintRun run;
  run.withService();
  run.globals->setStringVariable("k_dovi_markierung", "*");
  p2::BasicIteratorAttendant attendant;

  // The value has no separator: with two decimals the last two digits of "12345" become the cents,
  // which gives "123,45". The field also carries a reference id, and the global
  // "k_dovi_markierung" supplies the marker "*" put out for it.
  const auto info =
      printtest::Feld(kQb + "Kz83", "12345", "GeldBetragMitCent").decimals(2).sachbereich("70").kennzahl("83").referenzId("R1");
  attendant.onField(&run.state, nullptr, printtest::field(info).get());
  // The key is "99" here although the subject area is "70"; the field without a subject area below
  // gets the same key.
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_SBKEY()), "99");
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_SB()), "70");
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_DOVIMARKIERUNG()), "*");
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_VALUE()), "123,45");
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_KZ()), "83");
  // For this amount the Kennzahl value equals the display text. The two can differ, as the date
  // test below shows with "31.12.2024" and "3112".
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_KZVALUE()), "123,45");

  // Without subject area, Kennzahl and marking: key "99", empty marker, and the two lines.
  tesk::host::pluginLog().clear();
  // The same local store is used again, so each variable has to be overwritten, the marker even
  // with an empty text; otherwise "*" from the field before would still stand there.
  attendant.onField(&run.state, nullptr, fieldOf(kQb + "Kz09", "abc").get());
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_SBKEY()), "99");
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_DOVIMARKIERUNG()), "");
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_VALUE()), "abc");
  EXPECT_TRUE(printtest::logged(kLogInfo, "Kein Sachbereich fuer Feld mit ID=" + kQb + "Kz09 gesetzt"));
  EXPECT_TRUE(printtest::logged(kLogInfo, "Keine Kennzahl fuer Feld mit ID=" + kQb + "Kz09 gesetzt"));

  // Marked, but the template defines no marker.
  run.globals->removeVariable("k_dovi_markierung");
  // The marker is already empty from the Kz09 call, so the error line is what tells this case
  // apart.
  attendant.onField(&run.state, nullptr, printtest::field(info).get());
  EXPECT_EQ(run.local(p2::getPrintOutput_VAR_FIELD_DOVIMARKIERUNG()), "");
  EXPECT_TRUE(printtest::logged(kLogError, "Keine Definition fuer \"k_dovi_markierung\" gefunden"));
}

// A date with the format "TT.MM." has no year of its own, so the global assessment year completes
// it: "31.12." and "2024" give "31.12.2024". The Kennzahl value keeps the digits of the stored
// text only, "3112". No service is registered in this run, which costs an error line but does not
// stop the formatting.
TEST(BasicIteratorAttendant, FormatFieldValueUsesTheAssessmentYear) {
  PrintRun run;
  p2::BasicIteratorAttendant attendant;
  run.globals->setStringVariable("export.meta.veranlagungszeitraum", "2024");
  std::string value;
  std::string kennzahl;
  attendant.formatFieldValue(&run.state, *printtest::field(printtest::Feld("/a", "31.12.", "Datum").format("TT.MM.")),
                             value, kennzahl);
  EXPECT_EQ(value, "31.12.2024");
  EXPECT_EQ(kennzahl, "3112");
  EXPECT_TRUE(printtest::logged(kLogError, "DataSetService nicht gefunden - wird ignoriert"));
}

// The number passed to each hook ends up as text in the local store, and the form's name is taken
// from its template. The sub-area hook gets by without a template instance.
TEST(BasicIteratorAttendant, FormAndAreaNumbers) {
  PrintRun run;
  p2::BasicIteratorAttendant attendant;
  p2::FormatTemplateInstanceAbstract form(new p2::FormatTemplate("Quivelbogen"));
  attendant.onVordruckBegin(&run.state, &form, 2);
  attendant.onUntersachbereichBegin(&run.state, nullptr, 7);
  EXPECT_EQ(run.local("vordrucknr"), "2");
  EXPECT_EQ(run.local("vordruck.name"), "Quivelbogen");
  EXPECT_EQ(run.local("untersachbereich.aktuellerUSB"), "7");
}

TEST(BasicIteratorAttendant, WithoutLocalVariables) {
  PrintRun run;
  // Scope 2 is the local one; a null store takes it away while the global one stays.
  run.state.setVariables(2, nullptr);
  p2::BasicIteratorAttendant attendant;
  attendant.onBlockBegin(&run.state, nullptr);
  attendant.onField(&run.state, nullptr, fieldOf("/a").get());
  attendant.onUntersachbereichBegin(&run.state, nullptr, 1);
  // The whole list of error lines is compared, so an additional message from one of the three
  // hooks fails the test as well. None of the hooks may throw or crash without the store.
  EXPECT_EQ(printtest::logLines(kLogError),
            (std::vector<std::string>{"Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch",
                                      "Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch",
                                      "Kann auf den Variablenspeicher mit Gueltigkeitsbereich 2 nicht zugreifen - "
                                      "wird ignoriert!"}));
}

TEST(BasicIteratorAttendant, LegalFormAndReligionTexts) {
  PrintRun run;
  p2::BasicIteratorAttendant attendant;
  // A key missing from the table, such as "x", yields a fixed text and no exception, so the print
  // can go on.
  EXPECT_EQ(attendant.getRechtsformText(*fieldOf("/a", "35")), "Gesellschaft mit beschränkter Haftung");
  EXPECT_EQ(attendant.getRechtsformText(*fieldOf("/a", "x")), "Schlüssel unbekannt");
  // Without the data-set service: the empty text.
  EXPECT_EQ(attendant.getReligionText(&run.state, *fieldOf("/a/0100402", "06"), 2011), "");
  run.withService();
  // The table of religions depends on the year: "06" has a text for 2011 and is unknown for 2012.
  EXPECT_EQ(attendant.getReligionText(&run.state, *fieldOf("/a/0100402", "06"), 2011), "evangelisch-uniert");
  EXPECT_EQ(attendant.getReligionText(&run.state, *fieldOf("/a/0100402", "06"), 2012), "Schlüssel unbekannt");
  // Free text whose field the block lacks.
  EXPECT_EQ(attendant.getReligionText(&run.state, *fieldOf("/a/0100402", "10"), 2012), "Sonstige");
  // Key "10" asks for free text. When there is none, the year's own table entry is used, which is
  // why 2011 gives the lower-case spelling.
  EXPECT_EQ(attendant.getReligionText(&run.state, *fieldOf("/a/0100402", "10"), 2011), "sonstige");
  // Free text from the field that belongs to the religion field.
  run.daten.felder["/a/0100422"].wert = "Buddhistisch";
  EXPECT_EQ(attendant.getReligionText(&run.state, *fieldOf("/a/0100402", "10"), 2024), "Buddhistisch");
  // The companion field is derived from the religion field's own path: "/a/0100402" leads to
  // "/a/0100422", which was filled above. "/a/0100403" does not lead there, so the table text
  // "Sonstige" comes back.
  EXPECT_EQ(attendant.getReligionText(&run.state, *fieldOf("/a/0100403", "10"), 2024), "Sonstige");
  EXPECT_TRUE(printtest::logged(kLogInfo, "Veranlagerungszeitraum fuer Religion: 2011"));
  EXPECT_TRUE(printtest::logged(kLogInfo, "freieReligionField gelesen."));
}

}  // namespace
