/*
 * Checks how a field's value becomes the text printed for it and the separate text for its
 * Kennzahl. The registry picks a formatter by the field type, and the formatter reads the value,
 * format, decimals and run variables through a FieldContext. Most tests describe a field as a Row
 * and send it through the helper format(). The formatters are shared objects, so whatever varies
 * comes from the context, and the last test uses them from several threads at once. Values that
 * can't be converted are printed as they are, in some cases with a log entry.
 */
#include "print/formatter/FormatterRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "print/PrintRunDoubles.h"
#include "util/Punycode.h"

namespace {

using namespace vemo::print2::businesslogic::formatter;
using printtest::PrintRun;
namespace p2 = vemo::print2;

constexpr int kLogError = 4;
constexpr int kLogWarning = 3;

// One field as the registry and the formatters see it. The stand-in's field answers its format
// as date format and its field format as predefined type, so a row sets at most one of
// `format` and `dateFormat`, and `predefinedType` only equal to `fieldType`.
struct Row {
  // Also the key under which format() asks the registry for the formatter.
  std::string fieldType;
  std::string format;
  std::string dateFormat;
  std::string predefinedType;
  int decimals;
  std::string value;
  std::string printText;
  std::string kennzahlText;
  // Used when a row gives no ninth value. The period rows replace it, because a date range is
  // treated differently depending on the field it belongs to.
  std::string identifier = "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83";
};

printtest::Feld feldOf(const Row& row) {
  return printtest::Feld(row.identifier, row.value, row.fieldType)
      .format(row.format.empty() ? row.dateFormat : row.format)
      .decimals(row.decimals);
}

// Formats one row the way a print does and returns the print text. kennzahlText may be null when
// the caller doesn't want that text.
std::string format(PrintRun& run, const Row& row, std::string* kennzahlText) {
  // Guards the rule stated at Row. These have to be EXPECT and not ASSERT, because ASSERT returns
  // without a value and does not compile in a function that returns a string.
  EXPECT_TRUE(row.format.empty() || row.dateFormat.empty()) << row.value;
  EXPECT_TRUE(row.predefinedType.empty() || row.predefinedType == row.fieldType) << row.value;
  // Has to outlive the context below, which is built from the field itself.
  const auto field = printtest::field(feldOf(row));
  FieldContext context(*field, &run.state);
  // The assessment year completes dates without a year, "31.12." to "31.12.2024", and sets the
  // limits to which period ranges are clipped.
  context.setVeranlagungszeitraum("2024");
  context.setPrintDaten(&run.daten);
  return FormatterRegistry::getInstance().getFormatter(row.fieldType)->format(context, kennzahlText);
}

// Path of a period field; with the default path the same range keeps its full dates in the
// Kennzahl text.
const std::string kPeriod = "/Anmeldungssteuern/Steuerfall/Quivelbogen/0500703";

TEST(FormatterRegistryTest, PrintAndKennzahlTextsByFieldFormat) {
  // Amounts without a point are read as their last digits being decimals: "5" with 2 decimals
  // gives 0,05. The area format splits off two digits twice from the right, so 1234567 becomes
  // 123/45/67. A range from 01.11.2023 to 31.03.2024 is cut to begin on 01.01., giving 01013103
  // for the Kennzahl while the print text stays whole. A range entirely outside 2024 gives
  // "keinWert".
  const Row rows[] = {
      // field type, format, date format, predefined type, decimals, value -> print, Kennzahl
      {"Zahl", "", "", "", 0, "1234.5", "1.234,5", "1.234,5"},
      {"Zahl", "", "", "", -1, "-1234567", "-1.234.567", "-1.234.567"},
      {"GeldBetragMitCent", "", "", "", 2, "123", "1,23", "1,23"},
      {"GeldBetragMitCent", "", "", "", 2, "5", "0,05", "0,05"},
      {"GeldBetragMitCent", "", "", "", 2, "", "0,00", "0,00"},
      {"GeldBetragMitCent", "", "", "", 2, "1234.56", "1.234,56", "1.234,56"},
      {"GeldBetragMitCent", "", "", "", 2, "123456", "1.234,56", "1.234,56"},
      {"GeldBetragMitCent", "", "", "", 2, "-5", "-0,05", "-0,05"},
      {"GeldBetragMitCent", "", "", "", 2, "-12", "-0,12", "-0,12"},
      {"GeldBetragMitCent", "", "", "", 2, "-123456", "-1.234,56", "-1.234,56"},
      {"GeldBetragOhneCent", "", "", "", 0, "1234567", "1.234.567", "1.234.567"},
      {"GeldBetragOhneCent", "", "", "", 2, "5", "0,05", "0,05"},  // decimals from the field
      {"Zahl", "ha/a/m", "", "", 0, "345", "0/03/45", "0/03/45"},
      {"Zahl", "ha/a/m", "", "", 0, "5", "0/00/05", "0/00/05"},
      {"Zahl", "ha/a/m", "", "", 0, "1234567", "123/45/67", "123/45/67"},
      {"Zahl", "JJJJ", "", "", 0, "2024", "2024", "2024"},
      {"Datum", "", "JJJJMMTT", "", 0, "20240131", "31.01.2024", ""},
      {"Datum", "", "TTMM", "", 0, "3112", "31.12.", ""},
      {"Datum", "", "TT.MM.", "", 0, "31.12.", "31.12.2024", "3112"},
      {"Datum", "", "MM", "", 0, "05", "05.2024", "05.2024"},
      {"Datum", "", "TT.MM.JJJJ", "", 0, "31.12.2024", "31.12.2024", "31122024"},
      // A value shorter than its date format needs is printed as it is.
      {"Datum", "", "JJJJMMTT", "", 0, "2024013", "2024013", ""},
      {"Datum", "", "TTMM", "", 0, "311", "311", ""},
      {"Datum", "", "TTMM", "", 0, "", "", ""},
      // Date ranges of the three period fields, clipped to the assessment year.
      {"DatumBereich", "", "", "", 0, "01.02.2024-30.06.2024", "01.02.2024-30.06.2024", "01023006", kPeriod},
      {"DatumBereich", "", "", "", 0, "01.11.2023-31.03.2024", "01.11.2023-31.03.2024", "01013103", kPeriod},
      {"DatumBereich", "", "", "", 0, "01.11.2024-31.03.2025", "01.11.2024-31.03.2025", "01113112", kPeriod},
      {"DatumBereich", "", "", "", 0, "01.01.2023-31.12.2023", "01.01.2023-31.12.2023", "keinWert", kPeriod},
      {"DatumBereich", "", "", "", 0, "01.01.2025-31.12.2025", "01.01.2025-31.12.2025", "keinWert", kPeriod},
      {"DatumBereich", "", "", "", 0, "01.02.2024-30.06.2024", "01.02.2024-30.06.2024", "0102202430062024"},
      // 21 characters but not 16 digits: the digits as they are.
      {"DatumBereich", "", "", "", 0, "01.02.2024-30.06.xxxx", "01.02.2024-30.06.xxxx", "010220243006", kPeriod},
      {"DatumBereich", "", "", "", 0, "0102", "0102", "0102", kPeriod},
      {"String", "", "", "", 0, "abc", "abc", "abc"},
      {"NichtAbgeschlosseneEnumeration", "", "", "", 0, "x1", "x1", "x1"},
      {"Bundessteuernummer", "", "", "", 0, "9198012345678", "9198012345678", "9198012345678"},
      {"Foo", "", "", "", 0, "a.b", "a.b", "a.b"},
      {"EMail", "", "", "EMail", 0, "info@xn--mnchen-3ya.de", "info@münchen.de", "info@xn--mnchen-3ya.de"},
      {"EMail", "", "", "EMail", 0, "info@example.de", "info@example.de", "info@example.de"},
      {"Steuernummer", "", "", "Steuernummer", 0, "9198012345678", "198/123/45678", "9198012345678"},
      {"Steuernummer", "", "", "Steuernummer", 0, "123", "123", "123"},
      {"EinheitswertAktenzeichen", "", "", "EinheitswertAktenzeichen", 0, "2150123", "215/0123", "2150123"},
      {"DATUM_MMJJ", "", "", "DATUM_MMJJ", 0, "05.24", "05.24", "0524"},
      {"DATUM_TTMMJJ", "", "", "DATUM_TTMMJJ", 0, "31.05.24", "31.05.24", "310524"},
      {"IBAN", "", "", "IBAN", 0, "DE02120300000000202051", "DE02120300000000202051", "DE02120300000000202051"},
      {"Länderkürzel", "", "", "Länderkürzel", 0, "DE", "DE", "DE"},
      {"Enumeration", "", "", "", 0, "02", "02", "02"},
  };
  PrintRun run;
  run.withService();
  run.defdaten.steuernummern["9198012345678"] = "198/123/45678";
  run.defdaten.aktenzeichen["2150123"] = "215/0123";
  for (const Row& row : rows) {
    // A preset that no row expects, so rows with an empty Kennzahl text pass only if the formatter
    // really wrote the empty string.
    std::string kennzahlText = "unset";
    EXPECT_EQ(format(run, row, &kennzahlText), row.printText) << row.fieldType << " " << row.value;
    EXPECT_EQ(kennzahlText, row.kennzahlText) << row.fieldType << " " << row.value;
    // Runs again with a null pointer: the Kennzahl text is optional, and leaving it out must not
    // change the print text.
    EXPECT_EQ(format(run, row, nullptr), row.printText) << row.fieldType << " " << row.value;
  }
}

// Compares the returned pointers, which shows which keys lead to the same formatter object.
TEST(FormatterRegistryTest, UnknownFieldFormatIsLoggedAndPrintsTheString) {
  PrintRun run;
  auto& registry = FormatterRegistry::getInstance();
  EXPECT_EQ(registry.getFormatter("Foo"), registry.getFormatter("String"));
  EXPECT_TRUE(printtest::logged(kLogError, "Unbekanntes Feldformat: Foo. Es wird das Feldformat 'String' verwendet."));
  // Keys are compared exactly.
  EXPECT_EQ(registry.getFormatter("zahl"), registry.getFormatter("String"));
  // A difference in one letter's case is enough to end up with the String formatter instead.
  EXPECT_NE(registry.getFormatter("Zahl"), registry.getFormatter("String"));
  // Keys listed together share one object.
  EXPECT_EQ(registry.getFormatter("IBAN"), registry.getFormatter("Laenderkuerzel"));
  EXPECT_EQ(registry.getFormatter("Bundessteuernummer"), registry.getFormatter("String"));
  EXPECT_NE(registry.getFormatter("GeldBetragMitCent"), registry.getFormatter("GeldBetragOhneCent"));
}

// A failed conversion still prints the raw value, and the log names the field, so the text is not
// lost from the form.
TEST(FormatterRegistryTest, PredefinedTypesThatFailAreLogged) {
  PrintRun run;  // no conversions known
  std::string kennzahl;
  EXPECT_EQ(format(run, {"EinheitswertAktenzeichen", "", "", "", 0, "2150123", "", ""}, &kennzahl), "2150123");
  EXPECT_TRUE(printtest::logged(kLogError,
                                "VordefiniertFormatter: convertToBescheidEWAz fehlgeschlagen bei Feld "
                                "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83"));
  EXPECT_EQ(format(run, {"EMail", "", "", "", 0, "a@xn--zz", "", ""}, &kennzahl), "a@xn--zz");
  EXPECT_TRUE(printtest::logged(kLogError,
                                "VordefiniertFormatter: Dekodierung von E-Mail-Addresse \"a@xn--zz\" in Feld "
                                "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83 fehlgeschlagen."));
  // Decodes to characters without an ISO-8859-15 code (U+0142, U+017A): printed as it is.
  std::string ascii;
  // The encoded address is computed here so that it decodes without error; what is tested is the
  // check of the characters after decoding.
  ASSERT_TRUE(vemo::util::utf8str::encodeIdn("a@\u0142\u00f3d\u017a.pl", ascii));
  EXPECT_EQ(format(run, {"EMail", "", "", "", 0, ascii, "", ""}, &kennzahl), ascii);
  // A warning and not an error, unlike the two cases above: decoding worked, but its result can't
  // be printed.
  EXPECT_TRUE(printtest::logged(kLogWarning, "VordefiniertFormatter: Die E-Mail-Addresse \"" + ascii +
                                                 "\" in Feld /Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83 wird "
                                                 "nicht dekodiert gedruckt, weil die dekodierte Zeichenfolge Zeichen "
                                                 "ausserhalb von VDM-ZulZeich beinhaltet."));
}

TEST(FormatterRegistryTest, YesTextsOfTheRun) {
  PrintRun run;
  // The placeholder is replaced by the field's value, so "1" prints as "1 (= Ja)".
  run.globals->setStringVariable("k_true_drucktext", "${wert} (= Ja)");
  std::string kennzahl = "unset";
  EXPECT_EQ(format(run, {"Ja", "", "", "", 0, "1", "", ""}, &kennzahl), "1 (= Ja)");
  EXPECT_EQ(kennzahl, "1");  // no Kennzahl text: the value
  run.globals->setStringVariable("k_true_kennzahltext", "X");
  // The print text was checked above; this call is for the Kennzahl text alone.
  format(run, {"Ja", "", "", "", 0, "1", "", ""}, &kennzahl);
  EXPECT_EQ(kennzahl, "X");
}

// The value is compared with "jaWert", and the match picks the yes or no texts. The values "true"
// and "false" print the fixed words "Ja" and "Nein" instead of the configured print text, but
// still take their Kennzahl text from the variables.
TEST(FormatterRegistryTest, YesNoByTheFieldsYesValue) {
  PrintRun run;
  run.globals->setStringVariable("k_true_drucktext", "ja:${wert}");
  run.globals->setStringVariable("k_false_drucktext", "nein:${wert}");
  run.globals->setStringVariable("k_true_kennzahltext", "J");
  run.globals->setStringVariable("k_false_kennzahltext", "N");
  struct Case {
    std::string jaWert;  // "-" for none
    std::string value;
    std::string print;
    std::string kennzahl;
  };
  // Without a "jaWert" just the empty value counts as yes, so "1" gives "nein:1" and even "true"
  // prints "Nein". With "jaWert" set to "1", the same "1" becomes "ja:1".
  const Case cases[] = {
      {"-", "", "ja:", "J"},           {"-", "1", "nein:1", "N"},     {"-", "true", "Nein", "N"},
      {"true", "true", "Ja", "J"},     {"true", "false", "Nein", "N"}, {"1", "1", "ja:1", "J"},
      {"1", "2", "nein:2", "N"},
  };
  for (const Case& c : cases) {
    // The run is shared by all rows, so the value of the row before has to go first.
    run.locals->removeVariable("jaWert");
    if (c.jaWert != "-") run.locals->setStringVariable("jaWert", c.jaWert);
    std::string kennzahl;
    EXPECT_EQ(format(run, {"JaNein", "", "", "", 0, c.value, "", ""}, &kennzahl), c.print) << c.jaWert << c.value;
    EXPECT_EQ(kennzahl, c.kennzahl) << c.jaWert << c.value;
  }
  // A "jaWert" of the global store does not count.
  run.locals->removeVariable("jaWert");
  run.globals->setStringVariable("jaWert", "1");
  EXPECT_EQ(format(run, {"JaNein", "", "", "", 0, "1", "", ""}, nullptr), "nein:1");
}

TEST(FormatterRegistryTest, EnumerationDisplayTextWhenTheFieldAsksForIt) {
  PrintRun run;
  run.daten.oberflaechenwerte["/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83|02"] = "Zwei";
  std::string kennzahl;
  EXPECT_EQ(format(run, {"Enumeration", "", "", "", 0, "02", "", ""}, &kennzahl), "02");
  run.locals->setStringVariable("oberflaechenwertDrucken", "nein");  // presence counts
  EXPECT_EQ(format(run, {"Enumeration", "", "", "", 0, "02", "", ""}, &kennzahl), "Zwei");
  // The display text is for print only; the Kennzahl text remains the code.
  EXPECT_EQ(kennzahl, "02");
}

// A null state, no print data and no assessment year: each of the four formatters falls back to
// the raw value instead of failing.
TEST(FormatterRegistryTest, WithoutVariablesOrPrintData) {
  const auto field = printtest::field(printtest::Feld("/a/b", "x", "JaNein"));
  // The formatters below are requested by name, so the field's own type, JaNein, does not decide
  // which one runs.
  FieldContext context(*field, nullptr);
  auto& registry = FormatterRegistry::getInstance();
  std::string kennzahl;
  EXPECT_EQ(registry.getFormatter("JaNein")->format(context, &kennzahl), "x");
  EXPECT_EQ(registry.getFormatter("Steuernummer")->format(context, &kennzahl), "x");
  EXPECT_EQ(registry.getFormatter("Enumeration")->format(context, &kennzahl), "x");
  EXPECT_EQ(registry.getFormatter("Datum")->format(context, &kennzahl), "x");
}

// Combines 13 types, 7 formats, 14 values and 3 decimal settings, 3822 calls in all. What comes
// out is not checked, just that no exception leaves a formatter.
TEST(FormatterRegistryTest, OddValuesNeverThrow) {
  PrintRun run;
  run.withService();
  // Its presence makes the Enumeration type look up the display text, so that path is covered as
  // well.
  run.locals->setStringVariable("oberflaechenwertDrucken", "");
  const char* types[] = {"String", "Zahl", "Datum", "DatumBereich", "GeldBetragMitCent", "GeldBetragOhneCent", "Ja",
                         "JaNein", "EMail", "Steuernummer", "EinheitswertAktenzeichen", "DATUM_MMJJ", "Enumeration"};
  const char* formats[] = {"", "ha/a/m", "JJJJ", "TTMM", "JJJJMMTT", "TT.MM.", "MM"};
  // Holds lone signs, addresses with an empty part, a number of 300 digits and broken UTF-8: bytes
  // that can never occur, and sequences cut off after their first or second byte.
  const std::string values[] = {"", "-", "+", ",", "\xff\xfe", "\xc3", "ä", "1.2.3", "@", "x@xn--", "xn--@",
                                std::string(300, '9'), "01.02.2024-30.06.2024", "\xe2\x82"};
  for (const char* type : types) {
    for (const char* fieldFormat : formats) {
      for (const std::string& value : values) {
        for (int decimals : {-1, 0, 2}) {
          std::string kennzahl;
          // Uses the period path so that DatumBereich also goes through the clipping to the year,
          // for which the values are mostly no valid range.
          EXPECT_NO_THROW(format(run, {type, fieldFormat, "", "", decimals, value, "", "", kPeriod}, &kennzahl))
              << type << " " << fieldFormat << " " << value;
        }
      }
    }
  }
}

// The registry and its formatters are shared by every print; the ThreadSanitizer job runs this.
TEST(FormatterRegistryConcurrency, EightThreadsFormatAtOnce) {
  // Variables are set before the first thread starts; from then on the run is only handed to the
  // formatters for reading values.
  PrintRun run;
  run.globals->setStringVariable("k_true_drucktext", "${wert} (= Ja)");
  // The last column is not compared in this test and stays empty.
  const Row rows[] = {
      {"GeldBetragMitCent", "", "", "", 2, "-123456", "-1.234,56", ""},
      {"Datum", "", "JJJJMMTT", "", 0, "20240131", "31.01.2024", ""},
      {"Ja", "", "", "", 0, "1", "1 (= Ja)", ""},
      {"EMail", "", "", "EMail", 0, "info@xn--mnchen-3ya.de", "info@münchen.de", ""},
      {"Foo", "", "", "", 0, "v", "v", ""},
  };
  // The fields are built once and shared by the threads; the vector holds them until after the
  // join.
  std::vector<p2::BaseIntrusivePtr<p2::DataItemDataField>> fields;
  for (const Row& row : rows) fields.push_back(printtest::field(feldOf(row)));
  // One counter for each thread, so the threads write to different elements and need no lock.
  std::vector<int> failures(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value, because the loop changes t while the threads are
    // running.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        for (std::size_t r = 0; r < fields.size(); ++r) {
          // The context and the Kennzahl text belong to the thread; the registry, the formatters,
          // the fields and the run are what is shared.
          FieldContext context(*fields[r], &run.state);
          std::string kennzahl;
          const std::string text =
              FormatterRegistry::getInstance().getFormatter(rows[r].fieldType)->format(context, &kennzahl);
          if (text != rows[r].printText) ++failures[t];
        }
      }
    });
  }
  // Joining first makes the threads' counts visible here and ends their use of the local
  // variables.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
