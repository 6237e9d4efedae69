// The stand-in host's objects of a process call: reference data and result sink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostDefdaten.h"
#include "HostErgebnisSenke.h"
#include "SteuernummerReferenzdaten.h"

namespace tesk::host {
namespace {

// The display form of a sample may carry a suffix after "@", which is cut off before comparing.
// Without an "@", find gives npos and substr keeps the whole text.
TEST(HostDefdaten, DisplayFormOfEverySampleTaxNumber) {
  HostDefdaten defdaten;
  const SteuernummerReferenzdaten daten;
  // With no samples the loop would pass without checking anything.
  ASSERT_FALSE(daten.gueltigeBeispiele().empty());
  for (const auto& b : daten.gueltigeBeispiele()) {
    std::string anzeige;
    ASSERT_EQ(defdaten.formatSteuernummer(b.intern, anzeige), 0) << b.intern;
    EXPECT_EQ(anzeige, b.oberflaeche.substr(0, b.oberflaeche.find('@'))) << b.intern;
  }
  // Wrong lengths (0, 12 and 14 digits where 13 are needed), a 1 as fifth digit where the valid
  // number has 0, an unknown start 99, and a letter O among the digits. Each is refused with the
  // output left as it was.
  for (const char* bad : {"", "918108150815", "91810815081555", "9181181508155", "9981081508155", "91810815O8155"}) {
    std::string anzeige = "unchanged";
    EXPECT_NE(defdaten.formatSteuernummer(bad, anzeige), 0) << bad;
    EXPECT_EQ(anzeige, "unchanged");
  }
}

TEST(HostDefdaten, StatesOfficesAndOwnedObjects) {
  HostDefdaten defdaten;
  EXPECT_EQ(defdaten.getBundesland(91), "BY");
  // Several numbers can belong to one state: 91 and 92 both give "BY". An unknown number gives an
  // empty string and no error.
  EXPECT_EQ(defdaten.getBundesland(92), "BY");
  EXPECT_EQ(defdaten.getBundesland(28), "BW");
  EXPECT_EQ(defdaten.getBundesland(99), "");
  EXPECT_TRUE(defdaten.istGueltigeFinanzamtsnummer(9181));
  EXPECT_FALSE(defdaten.istGueltigeFinanzamtsnummer(9999));
  EXPECT_TRUE(defdaten.istGueltigesLaenderkuerzel("NW"));
  EXPECT_FALSE(defdaten.istGueltigesLaenderkuerzel("XX"));
  // For an unknown state both getters answer null, so a caller has to test the pointer before
  // using it.
  EXPECT_EQ(defdaten.getFormatierung(99), nullptr);
  EXPECT_EQ(defdaten.getPruefziffernverfahren(99, 9901, 0), nullptr);
  // The caller owns the returned object, hence the unique_ptr; the same holds for the check digit
  // method below.
  const std::unique_ptr<vemo::plugin2::iface::IHostFormatierung> f(defdaten.getFormatierung(51));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getStellenFinanzamt(), 3);
  EXPECT_EQ(f->getStellenBezirk(), 4);
  std::string t;
  f->getTrenner1(t);
  EXPECT_EQ(t, "/");
  const std::unique_ptr<vemo::plugin2::iface::IHostPruefziffernverfahren> v(
      defdaten.getPruefziffernverfahren(51, 5133, 0));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->getBezeichnung(), "11er-Verfahren-NRW");
  EXPECT_EQ(v->getFaktoren().size(), 12u);

  // Filled beforehand to show that a successful call clears the fields it has no data for: only
  // the first name line gets text, the other four become empty.
  std::string n1 = "x", n2 = "x", s = "x", p = "x", o = "x";
  EXPECT_EQ(defdaten.getFinanzamtName("9181", n1, n2, s, p, o), 0);
  EXPECT_EQ(n1, "Finanzamt 9181");
  EXPECT_EQ(n2 + s + p + o, "");
  EXPECT_NE(defdaten.getFinanzamtName("9999", n1, n2, s, p, o), 0);
  // A number with a letter in it is refused by its return code, just like an unknown office.
  EXPECT_NE(defdaten.getFinanzamtName("91a1", n1, n2, s, p, o), 0);

  std::string ewaz;
  // The first four digits are the office, and the rest is split into groups of three from the
  // left: 4012345678901234 becomes 401-234-567-890-123-4. An unknown office or a character that is
  // no digit is refused.
  EXPECT_EQ(defdaten.convertToBescheidEWAz("28014012345678901234", ewaz), 0);
  EXPECT_EQ(ewaz, "2801 401-234-567-890-123-4");
  EXPECT_NE(defdaten.convertToBescheidEWAz("9999401234", ewaz), 0);
  EXPECT_NE(defdaten.convertToBescheidEWAz("2801-40", ewaz), 0);
}

// One record of every kind, the message changed after it was added once.
void fuettere(HostErgebnisSenke& senke) {
  senke.addFinding("T1", 170, "Text\tmit Tab");
  {
    // The caller owns the message and frees it at the end of this block, while the sink's records
    // are read much later.
    std::unique_ptr<vemo::plugin2::iface::IResultMessage> m(senke.createResultMessage());
    std::string id = "150085062";
    m->setNutzdatenTicket("T1");
    m->setMeldungsId(id);
    m->setRegelPfad("R/Kz86");
    m->setFeldPfad("Kz86");
    m->setText("Zeile1\nZeile2");
    senke.addError(*m);
    // Changes the caller's string and then the message, after the error was added. The error must
    // keep "150085062" and only the hint may say "changed".
    id = "changed";
    m->setMeldungsId(id);
    senke.addHint(*m);
  }
  senke.addTicketValue("T2", 7);
  // The list {3, 4} shares one column as "3,4", and empty texts keep their columns, so the number
  // of columns does not depend on the content.
  senke.addDetailedFinding("T1", "/A[1]", "", "1", "", {3, 4}, "", "", "formalePruefung", "kontextLeer", "leer");
}

// Expected lines in the order of the calls in fuettere; a change there needs the same change here.
const std::vector<std::string> kZeilen = {
    "note\tT1\t170\tText\\tmit Tab",
    "error\tT1\t150085062\tR/Kz86\tKz86\tZeile1\\nZeile2",
    "hint\tT1\tchanged\tR/Kz86\tKz86\tZeile1\\nZeile2",
    "ticket\tT2\t7",
    "detail\tT1\t/A[1]\t\t1\t\t3,4\t\t\tformalePruefung\tkontextLeer\tleer",
};

TEST(HostErgebnisSenke, KeepsEveryRecordInArrivalOrderAndCopiesMessages) {
  HostErgebnisSenke senke;
  fuettere(senke);
  // Guards the index accesses that follow, which would read past the end if a record were missing.
  ASSERT_EQ(senke.eintraege().size(), 5u);
  EXPECT_EQ(senke.eintraege()[1].meldung.meldungsId, "150085062");
  EXPECT_EQ(senke.eintraege()[2].meldung.meldungsId, "changed");
  for (std::size_t i = 0; i < kZeilen.size(); ++i) EXPECT_EQ(eintragZeile(senke.eintraege()[i]), kZeilen[i]);
}

TEST(HostErgebnisSenke, HandsEveryRecordOnAsItArrivesAndKeepsNone) {
  std::vector<std::string> zeilen;
  // The record is turned into text at once and no reference to it is kept, so the test needs
  // nothing from its lifetime after the call.
  HostErgebnisSenke senke([&zeilen](const Eintrag& e) { zeilen.push_back(eintragZeile(e)); });
  fuettere(senke);
  EXPECT_EQ(zeilen, kZeilen);
  EXPECT_TRUE(senke.eintraege().empty());
}

TEST(HostErgebnisSenke, RefusesAMessageItDidNotCreate) {
  // Implements the whole interface but stores nothing, so the sink could not get the texts out of
  // it. It has to be refused with an exception, and no partial record may stay behind.
  struct Fremd : vemo::plugin2::iface::IResultMessage {
    void setNutzdatenTicket(const std::string&) override {}
    void setFeldPfad(const std::string&) override {}
    void setIndex(const std::string&) override {}
    void setErsterIndex(const std::string&) override {}
    void setVordruckZeilennummer(const std::string&) override {}
    void setIndexFelder(const std::vector<std::pair<std::string, std::string>>&) override {}
    void setUsb(const std::string&) override {}
    void setPrivateKennnummer(const std::string&) override {}
    void setRegelPfad(const std::string&) override {}
    void setMeldungsId(const std::string&) override {}
    void setText(const std::string&) override {}
  } fremd;
  HostErgebnisSenke senke;
  EXPECT_THROW(senke.addError(fremd), std::invalid_argument);
  EXPECT_TRUE(senke.eintraege().empty());
}

// The reference data are read on the first query; threads that ask a fresh object at once all
// get the answers of the data.
TEST(HostDefdatenConcurrency, FirstQueriesFromSeveralThreads) {
  // Must be new and not yet queried, since the first query is what reads the data.
  HostDefdaten defdaten;
  // One int per thread and not vector<bool>, whose elements share bytes, so that threads writing
  // neighbouring entries would race.
  std::vector<int> richtig(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < richtig.size(); ++i) {
    // The index is captured by value because the loop goes on changing it; the two references stay
    // valid as every thread is joined below.
    threads.emplace_back([&defdaten, &richtig, i] {
      richtig[i] = defdaten.istGueltigeFinanzamtsnummer(9181) && !defdaten.istGueltigeFinanzamtsnummer(9999) &&
                   defdaten.getBundesland(92) == "BY";
    });
  }
  // Joining comes before the results are read, which makes the threads' writes visible here.
  // Destroying a thread that is still joinable would end the program.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(richtig, std::vector<int>(richtig.size(), 1));
}

// Numbers separated by several blanks, lines ended by CR LF, a last line without its end, and
// an office listed twice.
TEST(SteuernummerReferenzdaten, WordsAndLinesOfTheText) {
  // The empty entry in "77,,78", the blank line and the comment line are skipped. The two office
  // lines of the same state add up, so 7799 joins 7701 and 7702.
  SteuernummerReferenzdaten d(
      "LAND|XX|Testland|77,,78\r\n"
      "\r\n"
      "# comment\n"
      "FORMAT|XX||2|/|3|/|4|\r\n"
      "VERFAHREN|XX|A|11er-Verfahren|  0 0 0 0 0 0 0 0 0 0 0 1 |\n"
      "FINANZAEMTER|XX|  7702 7701   7702 \n"
      "FINANZAEMTER|XX|7799");
  EXPECT_EQ(d.landesnummernVon("XX"), (std::vector<int>{77, 78}));
  for (int fa : {7701, 7702, 7799}) EXPECT_TRUE(d.istGueltigesAktenzeichenFinanzamt(fa)) << fa;
  // Offices match only as whole numbers: neither the beginning 770 nor the longer 77010 counts,
  // nor do the neighbours 7700 and 7703.
  for (int fa : {770, 7700, 7703, 77010}) EXPECT_FALSE(d.istGueltigesAktenzeichenFinanzamt(fa)) << fa;
  ASSERT_EQ(d.verfahrenVon("XX").size(), 1u);
  EXPECT_EQ(d.verfahrenVon("XX")[0].faktoren, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  // Nothing follows the last "|" of the method line, which gives an empty list and not a list with
  // a zero in it.
  EXPECT_TRUE(d.verfahrenVon("XX")[0].summanden.empty());
}

}  // namespace
}  // namespace tesk::host
