// The format of predefined field types: the factory by name, the error keys, the length limits
// of e-mail fields, tax-number conversion in the formal check, and the format's own slots.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/FormatsTestDoubles.h"
#include "common/VerifierTestDoubles.h"
#include "formats/DarstellungsEinstellungen.h"
#include "formats/FeldWertKontext.h"
#include "formats/FormatDefinitionVordefiniert.h"
#include "formats/FormatParameter.h"

namespace {

using namespace verifier_test;
using formats_test::TestDaten;
using formats_test::TestErgebnis;
using formats_test::TestIdentifier;

// Result 0 is accepted, 1 is an error and 2 marks a test identification number. Key and text stay
// empty when no error was recorded.
struct Pruefung {
  int ergebnis = 0;
  std::string schluessel;
  std::string text;
};

// Runs one value through validate with freshly built surroundings, so errors from an earlier call
// cannot leak in. The context receives pointers to these locals, and the errors are read back from
// ergebnis after the call. A null defdaten stands for missing reference data.
Pruefung pruefe(const FormatDefinitionVordefiniert& format, const std::string& wert, bool konvertieren = false,
                IDefdatenSteuernummer* defdaten = nullptr) {
  DarstellungsInformation info;
  if (konvertieren) info.setWert("KonvertiereSteuernummer", "j");
  const DarstellungsEinstellungen darstellung('.', info, 2024);
  TestErgebnis ergebnis;
  TestDaten daten;
  TestIdentifier id("Feld");
  FeldWertKontext kontext(wert, &id, &ergebnis, false, &darstellung, defdaten, nullptr, &daten);
  Pruefung p;
  p.ergebnis = format.validate(kontext, nullptr);
  if (!ergebnis.fehler.empty()) {
    // One rejected value must leave exactly one error. A second one would otherwise go unnoticed,
    // as the code below reads just the last entry.
    EXPECT_EQ(ergebnis.fehler.size(), 1u);
    EXPECT_EQ(ergebnis.fehler.back().regelPfad, "formalePruefung");
    p.schluessel = ergebnis.fehler.back().meldungsId;
    p.text = ergebnis.fehler.back().text;
  }
  return p;
}

// The fifteen type names, a value each type rejects, and the error key reported for it.
const struct {
  const char* typ;
  const char* falsch;
  const char* schluessel;
} TYPEN[] = {
    {"IDNr", "123", "ungueltigeIDNummer"},
    {"Steuernummer", "123", "ungueltigeSteuernummer"},
    {"Bundesfinanzamtsnummer", "123", "ungueltigeBundesfinanzamtsnummer"},
    {"Laenderkuerzel", "XX", "ungueltigesLaenderkuerzel"},
    {"UStIdNr", "xx", "ungueltigeUStIDNr"},
    {"Bundessteuernummer", "123", "ungueltigeBundessteuernummer"},
    {"EMail", "x", "ungueltigeEmail"},
    {"IBAN", "x", "ungueltigeIBAN"},
    {"BIC", "x", "ungueltigeBIC"},
    {"DATUM_MMJJ", "x", "ungueltigesDatumMMJJ"},
    {"DATUM_TTMMJJ", "x", "ungueltigesDatumTTMMJJ"},
    {"deutscheUStIdNr", "x", "ungueltigeDeutscheUStIDNr"},
    {"EinheitswertAktenzeichen", "x", "ungueltigesEinheitswertAktenzeichen"},
    {"WirtschaftsIdentifikationsnummer", "x", "ungueltigeWirtschaftsIdentifikationsnummer"},
    {"StrafAktenzeichen", "x", "ungueltigesStrafAktenzeichen"},
};

TEST(FeldtypVordefiniert, FifteenNamesCreatedByNameWithTheirErrorKeys) {
  for (const auto& t : TYPEN) {
    SCOPED_TRACE(t.typ);
    // The factory hands out a reference to an object it keeps, so callers must not delete it.
    IFeldtypVordefiniert& v = createFeldtypVordefiniert(t.typ);
    EXPECT_EQ(&v, &createFeldtypVordefiniert(t.typ));  // one object per type
    const FormatDefinitionVordefiniert format(-1, -1, t.typ);
    const Pruefung p = pruefe(format, t.falsch, false, &referenzdaten());
    EXPECT_EQ(p.ergebnis, 1);
    EXPECT_EQ(p.schluessel, t.schluessel);
    // The path must appear in the text and the raw placeholder must be gone, which shows that the
    // replacement took place.
    EXPECT_NE(p.text.find("/Pfad/Feld"), std::string::npos) << p.text;
    EXPECT_EQ(p.text.find("<fieldName>"), std::string::npos) << p.text;
  }
  // Names have to match exactly: different case, an empty name and a trailing blank are all
  // refused with the same exception.
  for (const std::string name : {"iban", "Email", "", "IBAN "}) {
    try {
      createFeldtypVordefiniert(name);
      FAIL() << name;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Ungueltiger Vordefinierter Typ");
    }
  }
}

TEST(FormatDefinitionVordefiniert, LengthLimitsApplyToEmailOnly) {
  // The address has 6 characters, so it meets a minimum of 5, breaks a maximum of 5 and falls
  // short of a minimum of 7. A limit of -1 is not applied.
  EXPECT_EQ(pruefe(FormatDefinitionVordefiniert(5, -1, "EMail"), "a@b.de").ergebnis, 0);
  const Pruefung zuLang = pruefe(FormatDefinitionVordefiniert(-1, 5, "EMail"), "a@b.de");
  EXPECT_EQ(zuLang.ergebnis, 1);
  EXPECT_EQ(zuLang.schluessel, "stringZuLang");
  EXPECT_EQ(zuLang.text, "Das Feld '$/Pfad/Feld$' darf maximal 5 Zeichen enthalten.");
  // The upper limit of 0 does not make the address too long; the one error reported is the missed
  // minimum.
  const Pruefung zuKurz = pruefe(FormatDefinitionVordefiniert(7, 0, "EMail"), "a@b.de");
  EXPECT_EQ(zuKurz.schluessel, "stringZuKurz");
  EXPECT_EQ(zuKurz.text, "Das Feld '$/Pfad/Feld$' muss mindestens 7 Zeichen enthalten.");
  // The value has 22 characters and passes despite a limit of 10, since the limits do not count
  // for this type.
  EXPECT_EQ(pruefe(FormatDefinitionVordefiniert(-1, 10, "IBAN"), "DE89370400440532013000").ergebnis, 0);
}

TEST(FormatDefinitionVordefiniert, TestIdentificationNumbersStayInTheData) {
  // A test number gets result 2 and a key of its own. Code that treats every nonzero result as the
  // same error would lose this difference.
  const Pruefung p = pruefe(FormatDefinitionVordefiniert(-1, -1, "IDNr"), "01134567899");
  EXPECT_EQ(p.ergebnis, 2);
  EXPECT_EQ(p.schluessel, "testIDNummer");
  EXPECT_EQ(pruefe(FormatDefinitionVordefiniert(-1, -1, "IDNr"), "86095742719").ergebnis, 0);
  // Differs from the accepted number above in its last digit, the check digit.
  const Pruefung falsch = pruefe(FormatDefinitionVordefiniert(-1, -1, "IDNr"), "86095742718");
  EXPECT_EQ(falsch.text, "Feld '$/Pfad/Feld$': Ungültige Identifikationsnummer.");
}

TEST(FormatDefinitionVordefiniert, TaxNumbersConvertBeforeTheCheckWhenAsked) {
  const FormatDefinitionVordefiniert format(-1, -1, "Steuernummer");
  auto& daten = referenzdaten();
  // The part after @ names the state and moves to the front: 28, then 93, an inserted 0, then 815
  // and 08152 give 2893081508152, which is the value that is checked.
  EXPECT_EQ(pruefe(format, "93/815/08152@28", true, &daten).ergebnis, 0);
  // The form is correct and converts, but the last digit is wrong. The error is the same as for a
  // value that cannot be converted.
  const Pruefung pz = pruefe(format, "93/815/08153@28", true, &daten);
  EXPECT_EQ(pz.schluessel, "ungueltigeSteuernummer");
  EXPECT_EQ(pz.text, "Feld '$/Pfad/Feld$': Sie haben eine ungültige Steuernummer angegeben.");
  // A display value without "@" is a formal error like any other malformed display form.
  const Pruefung ohneLand = pruefe(format, "93/815/08152", true, &daten);
  EXPECT_EQ(ohneLand.ergebnis, 1);
  EXPECT_EQ(ohneLand.schluessel, "ungueltigeSteuernummer");
  EXPECT_EQ(ohneLand.text, "Feld '$/Pfad/Feld$': Sie haben eine ungültige Steuernummer angegeben.");
  // Without the flag the value goes straight to the check of the internal form.
  EXPECT_EQ(pruefe(format, "93/815/08152@28", false, &daten).schluessel, "ungueltigeSteuernummer");
  EXPECT_EQ(pruefe(format, "2893081508152", false, &daten).ergebnis, 0);
  // Conversion needs the reference data.
  EXPECT_THROW(pruefe(format, "93/815/08152@28", true, nullptr), std::runtime_error);

  const FormatDefinitionVordefiniert ewaz(-1, -1, "EinheitswertAktenzeichen");
  // The key equals the one in the table of type names, but this text carries no field path, unlike
  // the one reported there without conversion.
  const Pruefung az = pruefe(ewaz, "27-123-45678@bw", true, &daten);
  EXPECT_EQ(az.schluessel, "ungueltigesEinheitswertAktenzeichen");
  EXPECT_EQ(az.text, "Sie haben ein ungültiges Aktenzeichen angegeben.");
  // The federal tax number does not convert: the value reaches its check unchanged.
  const FormatDefinitionVordefiniert bund(-1, -1, "Bundessteuernummer");
  EXPECT_EQ(pruefe(bund, "9116081508157", true, &daten).ergebnis, 0);
}

TEST(FormatDefinitionVordefiniert, Konvertiere) {
  auto& daten = referenzdaten();
  DarstellungsInformation info;
  info.setWert("KonvertiereSteuernummer", "j");
  const DarstellungsEinstellungen mit('.', info, 2024);
  const DarstellungsEinstellungen ohne('.', DarstellungsInformation(), 2024);
  const FormatDefinitionVordefiniert stnr(-1, -1, "Steuernummer");
  // With true the internal number becomes the displayed one and with false it goes back. The
  // inserted 0 is dropped and restored on the way.
  EXPECT_EQ(stnr.konvertiere("2893081508152", &mit, true, &daten), "93/815/08152@28");
  EXPECT_EQ(stnr.konvertiere("93/815/08152@28", &mit, false, &daten), "2893081508152");
  // What cannot be converted comes back unchanged and without an error, here for a missing @ and,
  // in the next line, for a wrong check digit. Reporting such values is left to the check.
  EXPECT_EQ(stnr.konvertiere("93/815/08152", &mit, false, &daten), "93/815/08152");
  EXPECT_EQ(stnr.konvertiere("2893081508153", &mit, true, &daten), "2893081508153");
  EXPECT_EQ(stnr.konvertiere("2893081508152", &ohne, true, &daten), "2893081508152");
  // An empty value needs no conversion, so the missing reference data does no harm here.
  EXPECT_EQ(stnr.konvertiere("", &mit, true, nullptr), "");
  // An unknown type is only noticed when a verifier is needed.
  const FormatDefinitionVordefiniert unbekannt(-1, -1, "iban");
  EXPECT_EQ(unbekannt.konvertiere("x", &mit, true, nullptr), "x");
  EXPECT_THROW(pruefe(unbekannt, "x"), std::runtime_error);
  EXPECT_THROW(unbekannt.pruefeWert("x", nullptr), std::runtime_error);
}

TEST(FormatDefinitionVordefiniert, SlotsAndProperties) {
  // The parameter is zeroed first and then filled in the member that belongs to code 6. Another
  // code would read a different member.
  FormatParameter p{};
  p.vordefiniert = {3, 40, "IBAN"};
  std::unique_ptr<IFormatDefinition> format(createFormatDefinition(6, &p, nullptr));
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->getTypCode(), 6);
  // Feldtyp holds the name of the predefined type itself, so it differs between formats that share
  // type code 6.
  EXPECT_EQ(boost::any_cast<std::string>(*format->getWert("Feldtyp")), "IBAN");
  // The limits are reported as they were given, even though the check does not apply them to an
  // IBAN.
  EXPECT_EQ(boost::any_cast<int>(*format->getWert("MinLaenge")), 3);
  EXPECT_EQ(boost::any_cast<int>(*format->getWert("MaxLaenge")), 40);
  EXPECT_TRUE(format->getWert("Fehlertext")->empty());
  EXPECT_EQ(format->getNullwert(nullptr, nullptr), "");
  // Case is ignored. If one text is the beginning of the other, the shorter one comes first, so
  // abcd follows ABC and the empty text precedes a.
  EXPECT_EQ(format->vergleiche("abc", "ABC"), 0);
  EXPECT_EQ(format->vergleiche("abc", "ABD"), -1);
  EXPECT_EQ(format->vergleiche("abcd", "ABC"), 1);
  EXPECT_EQ(format->vergleiche("", "a"), -1);

  const FormatDefinitionVordefiniert iban(-1, -1, "IBAN");
  // The two numbers differ in the last digit, which breaks the checksum of the second. pruefeWert
  // returns the bare result and needs no context, and this type manages without reference data.
  EXPECT_EQ(iban.pruefeWert("DE89370400440532013000", nullptr), 0);
  EXPECT_EQ(iban.pruefeWert("DE89370400440532013001", nullptr), 1);
}

TEST(VordefinierterTypAdapter, ErrorKeys) {
  const VordefinierterTypAdapter idnr("IDNr");
  // 705 stands for a test number and gives the same key for IDNr and IBAN, while 701 leads to the
  // type's own error key.
  EXPECT_EQ(idnr.fehlerKey(705), "testIDNummer");
  EXPECT_EQ(idnr.fehlerKey(701), "ungueltigeIDNummer");
  EXPECT_EQ(VordefinierterTypAdapter("IBAN").fehlerKey(705), "testIDNummer");
  EXPECT_THROW(VordefinierterTypAdapter("iban").fehlerKey(601), std::runtime_error);
  // The result carries a detailed error id, 101, next to the coarse outcome 1, the same number
  // that validate returns for a rejected value.
  const TypPruefErgebnis r = VordefinierterTypAdapter("BIC").pruefe("x", nullptr);
  EXPECT_TRUE(r.isFehlerId());
  EXPECT_EQ(r.getFehlerId(), 101);
  EXPECT_EQ(r.getResultat(), 1);
}

}  // namespace
