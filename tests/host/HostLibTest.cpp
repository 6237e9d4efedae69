// The stand-in host library on its own: payload data, display paths, result sink, log, times,
// payload refusals and finding lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "HostDaten.h"
#include "HostDienste.h"
#include "HostErgebnis.h"
#include "HostLogger.h"
#include "HostSteuerung.h"
#include "HostZeit.h"
#include "Nutzdatei.h"

#include <boost/date_time/posix_time/posix_time.hpp>

namespace tesk::host {
namespace {

// Names and indexes are paired by position. "/A/B/C" with {1} gives "/A[1]/B[]/C[]", and with more
// indexes than levels the surplus follows the last name, so "/A/B" with {1, 2, 3} gives
// "/A[1]/B[2][3]".
TEST(HostDaten, DisplayPathOneLevelPerIndex) {
  struct Fall {
    HostIdentifier id;
    const char* pfad;
  };
  const Fall faelle[] = {
      {HostIdentifier("/Anmeldungssteuern/DatenLieferant/Strasse", {1, 1, 1}),
       "/Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[1]"},
      {HostIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", {1, 2, 3, 4}),
       "/Anmeldungssteuern[1]/Steuerfall[2]/Quivelbogen[3]/Kz83[4]"},
      // A usb other than -2 comes first; a name without leading slash reads the same.
      {HostIdentifier("Steuerfall/Berater/Name", {1, 2, 3}, 4), "/[4]/Steuerfall[1]/Berater[2]/Name[3]"},
      // Levels without an index, indexes without a level.
      {HostIdentifier("/A/B/C", {1}), "/A[1]/B[]/C[]"},
      {HostIdentifier("/A/B", {1, 2, 3}), "/A[1]/B[2][3]"},
      {HostIdentifier("", {}), ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(anzeigePfad(f.id), f.pfad) << f.id.getName();
  // The member function has to give the same form as the free function, even on data that hold no
  // values.
  HostDaten daten;
  EXPECT_EQ(daten.getPfad(faelle[0].id), faelle[0].pfad);
}

// The values go in out of order on purpose. Iteration sorts by name first and then by indexes:
// /A/A before /A/B, and {1, 1} before {1, 2}.
TEST(HostDaten, KeepsFirstValueAndIteratesInIdentifierOrder) {
  HostDaten daten;
  daten.addWert(HostIdentifier("/A/B", {1, 2}), "zwei");
  daten.addWert(HostIdentifier("/A/B", {1, 1}), "eins");
  // A second value for the same identifier is dropped, not stored over the first.
  daten.addWert(HostIdentifier("/A/B", {1, 1}), "spaeter");
  daten.addWert(HostIdentifier("/A/A", {1, 1}), "a");
  EXPECT_EQ(daten.getWert(HostIdentifier("/A/B", {1, 1})), "eins");
  // The usb is part of the identity: the same name and indexes with usb 3 find nothing, and a miss
  // answers with an empty string.
  EXPECT_EQ(daten.getWert(HostIdentifier("/A/B", {1, 1}, 3)), "");
  EXPECT_EQ(daten.getWert(HostIdentifier("/A/C", {1, 1})), "");

  // The caller owns the iterator and has to delete it.
  std::unique_ptr<pellorrules_49_0::IDatenIterator> it(daten.iterator());
  std::vector<std::string> gesehen;
  for (; it->isValid(); it->next()) gesehen.push_back(anzeigePfad(it->getIdentifier()) + "=" + it->getWert());
  EXPECT_EQ(gesehen, (std::vector<std::string>{"/A[1]/A[1]=a", "/A[1]/B[1]=eins", "/A[1]/B[2]=zwei"}));
  // Past the end the iterator stays there and refuses to answer instead of reading past it.
  it->next();
  EXPECT_FALSE(it->isValid());
  EXPECT_THROW(it->getIdentifier(), std::out_of_range);
  EXPECT_THROW(it->getWert(), std::out_of_range);

  // The identifier that is cloned is a temporary, gone at the end of this statement, so the copy
  // must stand on its own. The caller owns it.
  std::unique_ptr<pellorrules_49_0::IIdentifier> kopie(HostIdentifier("/X", {7}, 2).clone());
  EXPECT_EQ(kopie->getName(), "/X");
  EXPECT_EQ(kopie->getIndices(), std::vector<int>{7});
  EXPECT_EQ(kopie->getUsb(), 2);
}

// Receipt references replace an earlier one for the same identifier, the opposite of the payload
// values above, where the first one stays.
TEST(HostSteuerung, ControlInformationAndReceiptReferences) {
  HostSteuerungsInformation s;
  s.setArt("Tesk");
  s.setVersion("2024");
  s.setAnhaengeVersion("2");
  EXPECT_EQ(s.getArt(), "Tesk");
  EXPECT_EQ(s.getVersion(), "2024");
  EXPECT_EQ(s.getAnhaengeVersion(), "2");

  HostDoviDaten d;
  d.setDoviId("D1");
  d.setVerifikationsId("V1");
  // Stored first but iterated second, since {1, 1} sorts before {1, 2}.
  d.setReferenzId(HostIdentifier("/A/B", {1, 2}), "r2");
  d.setReferenzId(HostIdentifier("/A/B", {1, 1}), "r1");
  d.setReferenzId(HostIdentifier("/A/B", {1, 1}), "r1neu");
  EXPECT_EQ(d.getDoviId(), "D1");
  EXPECT_EQ(d.getVerifikationsId(), "V1");
  const HostIdentifier eins("/A/B", {1, 1});
  EXPECT_EQ(d.getReferenzId(&eins), "r1neu");
  // A null identifier is allowed and answers like an unknown one, with an empty string.
  EXPECT_EQ(d.getReferenzId(nullptr), "");
  std::unique_ptr<pellorrules_49_0::IDoviDatenIterator> it(d.iterator());
  // Stops the test here if nothing is stored, because the iterator throws when it is read past its
  // end.
  ASSERT_TRUE(it->isValid());
  EXPECT_EQ(it->getReferenzId(), "r1neu");
  it->next();
  EXPECT_EQ(it->getIdentifier().getIndices(), (std::vector<int>{1, 2}));
  it->next();
  EXPECT_FALSE(it->isValid());
  EXPECT_THROW(it->getReferenzId(), std::out_of_range);
}

TEST(HostErgebnis, RecordsInOrderCountsErrorsOnlyAndKeepsCopies) {
  HostErgebnis ergebnis;
  {
    // Destroyed before the findings are read, so each finding must hold a copy of the identifier
    // and not a reference to it.
    HostIdentifier kurzlebig("/A/B", {1, 1});
    ergebnis.addHinweis("/A/R1", "1", kurzlebig, "h");
    ergebnis.addFehler("/A/R2", "2", kurzlebig, "f");
    ergebnis.addInfo("/A/R3", "3", kurzlebig, "i");
    ergebnis.addFehler("formalePruefung", "feldLeer", kurzlebig, "leer");
  }
  // Four findings, but only the two added by addFehler count; the hint and the info do not.
  EXPECT_EQ(ergebnis.getAnzahlFehler(), 2);
  const auto& b = ergebnis.befunde();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].art, Befundart::Hinweis);
  EXPECT_EQ(b[1].art, Befundart::Fehler);
  EXPECT_EQ(b[2].art, Befundart::Info);
  EXPECT_EQ(b[3].meldungsId, "feldLeer");
  EXPECT_EQ(anzeigePfad(b[3].vorkommen), "/A[1]/B[1]");
}

// Tabs part the columns and a line feed ends a line, so tab, line feed and carriage return in the
// text are written as a backslash and a letter. Without that, the tab in "Zeile\t2" would open a
// sixth column.
TEST(HostDienste, FindingLineHasFiveColumnsWhateverTheText) {
  const Befund befund{Befundart::Fehler, "/A/R", "150085071", HostIdentifier("/A/B", {1, 1}),
                      "Zeile 1\nZeile\t2\r"};
  EXPECT_EQ(befundZeile(befund), "error\t150085071\t/A/R\t/A[1]/B[1]\tZeile 1\\nZeile\\t2\\r");
  EXPECT_STREQ(befundartText(Befundart::Hinweis), "hint");
  EXPECT_STREQ(befundartText(Befundart::Info), "info");
}

TEST(HostLogger, ThresholdDecidesQueriesAndOutput) {
  // Without arguments the logger is off altogether: not even fatal is enabled, and nothing is
  // kept.
  HostLogger aus;
  EXPECT_FALSE(aus.isFatalEnabled());
  aus.error("nicht behalten");
  EXPECT_TRUE(aus.zeilen().empty());

  // Declared before the logger, which holds only a pointer to it and so must not outlive it.
  std::ostringstream strom;
  HostLogger log(LogStufe::Warn, &strom);
  EXPECT_FALSE(log.isTraceEnabled());
  EXPECT_FALSE(log.isDebugEnabled());
  EXPECT_FALSE(log.isInfoEnabled());
  EXPECT_TRUE(log.isWarnEnabled());
  EXPECT_TRUE(log.isErrorEnabled());
  EXPECT_TRUE(log.isFatalEnabled());
  // Below the threshold, so it reaches neither the kept lines nor the stream.
  log.info("weg");
  log.warn("w");
  log.fatal("f");
  ASSERT_EQ(log.zeilen().size(), 2u);
  EXPECT_EQ(log.zeilen()[0].first, LogStufe::Warn);
  EXPECT_EQ(strom.str(), "WARN w\nFATAL f\n");
}

TEST(HostZeit, ReferenceTimeIsStrict) {
  // 2024 is a leap year, so 29 February is accepted here, while the same day of 2023 is refused
  // below.
  const auto t = leseReferenzzeit("2024-02-29T23:59:58");
  ASSERT_TRUE(t);
  EXPECT_EQ(boost::posix_time::to_iso_extended_string(*t), "2024-02-29T23:59:58");
  // Neither values out of range (month 13, hour 24, second 60, year 0) nor departures from the
  // form (a blank for the T, missing seconds, a trailing Z, a sign) may be corrected silently.
  for (const char* falsch : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-00-10T00:00:00",
                             "2024-01-01T24:00:00", "2024-01-01T00:60:00", "2024-01-01T00:00:60",
                             "2024-01-01 00:00:00", "2024-01-01T00:00", "2024-01-01T00:00:00Z",
                             "+024-01-01T00:00:00", "0000-01-01T00:00:00", ""}) {
    EXPECT_FALSE(leseReferenzzeit(falsch)) << falsch;
  }
}

// German time is UTC plus one hour in winter and plus two in summer, so the difference must lie
// between 3600 and 7200 seconds. The margin of 2 covers the time between the two clock readings.
TEST(HostZeit, LocalTimeIsGermanTime) {
  const auto jetzt = lokaleZeitJetzt();
  const auto utc = boost::posix_time::second_clock::universal_time();
  const auto abstand = (jetzt - utc).total_seconds();
  // One or two hours ahead of UTC (a second may pass between the two readings).
  EXPECT_GE(abstand, 3600 - 2);
  EXPECT_LE(abstand, 7200 + 2);
}

TEST(Nutzdatei, RefusesWhatMustNotReachTheParser) {
  EXPECT_NO_THROW(pruefeNutzdaten("<Anmeldungssteuern version=\"2024\"/>"));
  // The lengths are given because a string built from a bare literal ends at its first NUL. The
  // second and third texts are "<a/>" in UTF-16, little and big endian, each with its byte order
  // mark: 2 + 4 * 2 = 10 bytes.
  const std::string faelle[] = {
      "",
      std::string("\xFF\xFE<\0a\0/\0>\0", 10),
      std::string("\xFE\xFF\0<\0a\0/\0>", 10),
      std::string("<a>\0</a>", 8),
  };
  // Prints the size and not the text, which may hold NUL bytes.
  for (const auto& text : faelle) EXPECT_THROW(pruefeNutzdaten(text), NutzdatenAbgelehnt) << text.size();
  // Markup is the parser's matter: a document type declaration and deep nesting pass this check
  // (the payload reader refuses them).
  EXPECT_NO_THROW(pruefeNutzdaten("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>"));
  EXPECT_NO_THROW(pruefeNutzdaten(std::string(300, '<')));
}

TEST(Nutzdatei, FileOver16MiBIsRefusedBeforeReading) {
  // A writable array, since mkstemp replaces the six X characters in place with the name it chose.
  char name[] = "/tmp/tesk_host_big_XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  // A sparse file: refused from its size, without reading 16 MiB.
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxNutzdatenBytes) + 1), 0);
  ::close(fd);
  // Caught by hand and not with EXPECT_THROW, because the message has to show which check refused
  // the file.
  try {
    leseNutzdatenDatei(name);
    ADD_FAILURE() << "not refused";
  } catch (const NutzdatenAbgelehnt& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 16 MiB"), std::string::npos) << e.what();
  }
  // Exactly 16 MiB is accepted as far as the size goes (then refused for its NUL bytes).
  ASSERT_EQ(::truncate(name, static_cast<off_t>(kMaxNutzdatenBytes)), 0);
  // The limit is inclusive: one byte less than before gets past the size check, and the zero bytes
  // of the sparse file are then the reason for the refusal.
  try {
    leseNutzdatenDatei(name);
    ADD_FAILURE() << "not refused";
  } catch (const NutzdatenAbgelehnt& e) {
    EXPECT_NE(std::string(e.what()).find("NUL"), std::string::npos) << e.what();
  }
  std::remove(name);
  // A missing file and a directory are reported by the same exception as unacceptable content, so
  // callers need to catch just one type.
  EXPECT_THROW(leseNutzdatenDatei("/nonexistent/payload.xml"), NutzdatenAbgelehnt);
  EXPECT_THROW(leseNutzdatenDatei("/tmp"), NutzdatenAbgelehnt);
}

TEST(HostDienste, ReferenceDataAnswerTheStates) {
  const auto daten = erzeugeReferenzdaten();
  ASSERT_NE(daten, nullptr);
  EXPECT_TRUE(daten->istGueltigesLaenderkuerzel("BY"));
  EXPECT_FALSE(daten->istGueltigesLaenderkuerzel("XX"));
  EXPECT_NE(daten->getFormatierung(91), nullptr);
}

}  // namespace
}  // namespace tesk::host
