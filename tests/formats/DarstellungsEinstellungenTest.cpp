/*
 * Checks how display settings are stored, validated and turned into date patterns and lengths, and
 * which values a new ValidierungsModus starts with. DarstellungsInformation holds plain key/value
 * pairs and refuses only an empty key here; the combination of values is judged when a
 * DarstellungsEinstellungen is constructed from it. That constructor throws on a bad combination,
 * so the later tests query objects that have already passed validation.
 */
#include <gtest/gtest.h>

#include "common/FormatCheck.h"
#include "formats/DarstellungsEinstellungen.h"
#include "engine/iface/ValidierungsModus.h"
#include "platform/Clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>

using namespace pellorrules_49_0;
using namespace formats_test;

namespace {

// Turns a construction into a comparable text: the exception's message, or "(gueltig)" when
// nothing is thrown. Exceptions of other types pass through and fail the calling test.
std::string fehlerVon(const DarstellungsInformation& i) {
  try {
    DarstellungsEinstellungen d('.', i, 2024);
  } catch (const UngueltigeDarstellungsInformationException& e) {
    return e.what();
  }
  return "(gueltig)";
}

// The three date keys must be given together, which is why this shared sample sets all of them.
const DarstellungsInformation kTMJ = info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}});

}  // namespace

TEST(DarstellungsInformation, StoresByKeyAndReadsNullWhenAbsent) {
  DarstellungsInformation i;
  // An absent key reads as the text "null", not as an empty string, so callers cannot tell it from
  // a stored "null".
  EXPECT_EQ(i.getWert("WertWahr"), "null");
  i.setWert("WertWahr", "X");
  i.setWert("WertWahr", "Y");
  // A value with a sub-key is kept apart from the plain one: "Y" stays readable beside "Z".
  i.setWert("WertWahr", "sub", "Z");
  EXPECT_EQ(i.getWert("WertWahr"), "Y");
  EXPECT_EQ(i.getWert("WertWahr", "sub"), "Z");
  try {
    i.setWert("", "v");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "Ungueltiger (leerer) Schluessel fuer Darstellungsinformation (Schluessel = '', Wert = 'v')");
  }
}

TEST(DarstellungsEinstellungen, InvalidInformationIsRefusedWithItsText) {
  // Each row pairs one faulty setting with its exact message. Optional zeros need a separator
  // because digits alone would be ambiguous: 1112024 could mean 1.11.2024 or 11.1.2024.
  const std::vector<std::pair<DarstellungsInformation, std::string>> faelle = {
      {info({{"DezimalTrenner", ";"}}), "Ungueltiger Dezimaltrenner ';' in Darstellungsinformation."},
      {info({{"DezimalTrenner", ",,"}}), "Ungueltiger Dezimaltrenner ',,' in Darstellungsinformation."},
      {info({{"DatumReihenfolge", "TTJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}}),
       "Ungueltige Reihenfolge 'TTJ' fuer Datumsbestandteile."},
      {info({{"DatumNullenOptional", "x"}}), "Schluessel 'DatumNullenOptional' hat unzulaessigen Wert 'x'"},
      {info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", " "}, {"DatumBereichTrenner", "-"}}),
       "Datumstrenner darf nicht das Leerzeichen sein"},
      {info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", ".."}, {"DatumBereichTrenner", "-"}}),
       "Datumstrenner darf nur ein Zeichen umfassen ('..')"},
      {info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "--"}}),
       "DatumsBereichtrenner darf nur ein Zeichen umfassen"},
      {info({{"DatumTrenner", "."}}),
       "Wenn fuer einen der Schluessel 'DatumTrenner', 'DatumBereichTrenner' oder 'DatumReihenfolge' ein Wert "
       "spezifiziert wird, muss fuer die anderen Schluessel auch ein Wert spezifiziert werden."},
      {info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", ""}, {"DatumBereichTrenner", "-"},
             {"DatumNullenOptional", "j"}}),
       "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert."},
      {info({{"DatumNullenOptional", "j"}}), "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert."},
      {info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "-"}, {"DatumBereichTrenner", "-"}}),
       "DatumTrenner und DatumBereichTrenner muessen verschieden sein."},
      // A date error is reported before a separator error.
      {info({{"DezimalTrenner", ";"}, {"DatumTrenner", "."}}),
       "Wenn fuer einen der Schluessel 'DatumTrenner', 'DatumBereichTrenner' oder 'DatumReihenfolge' ein Wert "
       "spezifiziert wird, muss fuer die anderen Schluessel auch ein Wert spezifiziert werden."},
  };
  for (const auto& [i, text] : faelle) EXPECT_EQ(fehlerVon(i), text);
  // An empty date separator is accepted as long as leading zeros stay mandatory, since fixed
  // widths keep the parts apart.
  EXPECT_EQ(fehlerVon(info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", ""}, {"DatumBereichTrenner", "-"}})),
            "(gueltig)");
}

TEST(DarstellungsEinstellungen, FlagsAndSeparators) {
  // Without settings the constructor's character serves as decimal separator, patterns come back
  // unchanged, and getBereichTrenner returns the caller's own default.
  const DarstellungsEinstellungen leer(',', DarstellungsInformation(), 2024);
  EXPECT_EQ(leer.getDezimalTrenner(), ',');
  EXPECT_FALSE(leer.isDezimalTrennerGesetzt());
  EXPECT_EQ(leer.getWertWahr(), "null");
  EXPECT_FALSE(leer.isKonvertiereEnumerationen());
  EXPECT_EQ(leer.getAnzeigeMuster("yyyyMMdd"), "yyyyMMdd");
  EXPECT_EQ(leer.getBereichTrenner("-"), "-");

  const DarstellungsEinstellungen d('.', info({{"DezimalTrenner", ","}, {"KonvertiereEnumerationen", "j"},
                                               {"KonvertiereSteuernummer", "J"}, {"WertFalsch", "nein"}}),
                                    2024);
  EXPECT_EQ(d.getDezimalTrenner(), ',');
  // The configured comma affects only the displayed separator; the internal one stays as passed to
  // the constructor.
  EXPECT_EQ(d.getInternerDezimalTrenner(), '.');
  EXPECT_TRUE(d.isDezimalTrennerKomma());
  EXPECT_TRUE(d.isKonvertiereEnumerationen());
  // The flag value is case-sensitive: "J" does not switch the conversion on, while "j" does for
  // the flag above.
  EXPECT_FALSE(d.isKonvertiereSteuernummer());
  EXPECT_EQ(d.getWertFalsch(), "nein");
}

TEST(DarstellungsEinstellungen, DisplayPatternsAndLengths) {
  const DarstellungsEinstellungen d('.', kTMJ, 2024);
  EXPECT_EQ(d.getAnzeigeMuster("yyyyMMdd"), "dd.MM.yyyy");
  // A single part has nothing to reorder or separate, and a pattern with a time part is also
  // returned unchanged.
  EXPECT_EQ(d.getAnzeigeMuster("yyyy"), "yyyy");
  EXPECT_EQ(d.getAnzeigeMuster("ddMM"), "dd.MM");
  EXPECT_EQ(d.getAnzeigeMuster("yyyyMMddHHmmss"), "yyyyMMddHHmmss");
  EXPECT_TRUE(d.brauchtSchlusspunkt("ddMM"));
  EXPECT_FALSE(d.brauchtSchlusspunkt("yyyyMMdd"));
  // The extra character is the final point: "24.12." has 6 characters and "24.12" has 5.
  EXPECT_EQ(d.getMaxLaengeDatum("ddMM"), 6);
  EXPECT_EQ(d.getMinLaengeDatum("ddMM"), 5);
  // Two dates of 10 characters and one separator give 21. The "/" is only a default, and the
  // configured "-" replaces it.
  EXPECT_EQ(d.getMaxLaengeDatumBereich("yyyyMMdd", "/"), 21);
  EXPECT_EQ(d.getBereichTrenner("/"), "-");

  const DarstellungsEinstellungen optional('.', info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."},
                                                      {"DatumBereichTrenner", "-"}, {"DatumNullenOptional", "j"}}),
                                           2024);
  EXPECT_EQ(optional.getAnzeigeMuster("yyyyMMdd"), "d.M.yyyy");
  // With optional zeros "1.2.2024" needs 8 characters, while "11.12.2024" still needs 10.
  EXPECT_EQ(optional.getMinLaengeDatum("yyyyMMdd"), 8);
  EXPECT_EQ(optional.getMaxLaengeDatum("yyyyMMdd"), 10);

  const DarstellungsEinstellungen ohneTrenner('.', info({{"DatumReihenfolge", "JMT"}, {"DatumTrenner", ""},
                                                         {"DatumBereichTrenner", "-"}}),
                                              2024);
  // The order of parts in the input pattern does not matter; the configured order JMT alone
  // decides the result.
  EXPECT_EQ(ohneTrenner.getAnzeigeMuster("ddMMyyyy"), "yyyyMMdd");
  // Month first: "MM.dd" needs no final point.
  const DarstellungsEinstellungen mtj('.', info({{"DatumReihenfolge", "MTJ"}, {"DatumTrenner", "."},
                                                 {"DatumBereichTrenner", "-"}}),
                                      2024);
  EXPECT_FALSE(mtj.brauchtSchlusspunkt("ddMM"));
}

TEST(ValidierungsModus, DefaultsAndCopies) {
  // 31 March 2024 01:00:00 UTC is 03:00:00 local summer time.
  const platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 3, 31, 1, 0, 0));
  ValidierungsModus modus;
  EXPECT_EQ(modus.defdatenSteuernummer, nullptr);
  EXPECT_TRUE(modus.darstellungsInformation.empty());
  EXPECT_EQ(modus.pruefUmfang, 2);
  EXPECT_EQ(modus.regelArt, 3);
  EXPECT_EQ(boost::posix_time::to_iso_string(modus.referenzZeit), "20240331T030000");
  modus.darstellungsInformation.setWert("WertWahr", "X");
  modus.regelArt = 0;
  // The copy is taken after both changes, so it must carry the current values and not the
  // defaults.
  const ValidierungsModus kopie(modus);
  EXPECT_EQ(kopie.darstellungsInformation.getWert("WertWahr"), "X");
  EXPECT_EQ(kopie.regelArt, 0);
  EXPECT_EQ(kopie.referenzZeit, modus.referenzZeit);
}
