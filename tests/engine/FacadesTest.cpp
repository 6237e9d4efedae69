/*
 * Exercises the engine's own payload store, result collector and logger through their public
 * calls. The payload is addressed by identifiers made of name, indexes and usb, and the same
 * identifier type tells the collector where a finding belongs. Each test builds fresh objects, so
 * no state passes from one to the next.
 */
#include "engine/DatenImpl.h"
#include "engine/ErgebnisFacade.h"
#include "engine/LoggerImpl.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace pellorrules_49_0;

TEST(DatenImpl, DisplayPath) {
  DatenImpl d;
  struct Fall {
    std::string name;
    std::vector<int> indices;
    int usb;
    std::string pfad;
  };
  // The leading brackets hold the usb and stay empty for -2. The last piece takes the last index
  // and the pieces before it go by position: with {1, 2} and three pieces, the 2 goes to Name, so
  // Berater gets none. A leading slash makes an empty first piece that uses up an index of its
  // own.
  const Fall faelle[] = {
      {"Steuerfall/Berater/Name", {1, 2, 3}, -2, "/[]/Steuerfall[1]/Berater[2]/Name[3]"},
      {"Steuerfall/Berater/Name", {1, 2, 3}, 4, "/[4]/Steuerfall[1]/Berater[2]/Name[3]"},
      // Three pieces, two indexes: the middle piece gets empty brackets.
      {"Steuerfall/Berater/Name", {1, 2}, -2, "/[]/Steuerfall[1]/Berater[]/Name[2]"},
      {"Kz09", {1, 1}, -2, "/[]/Kz09[1]"},
      {"/Anmeldungssteuern/Kz09", {1, 1, 1}, 1, "/[1]/[1]/Anmeldungssteuern[1]/Kz09[1]"},
      // No indexes at all: empty brackets, never a read past the list.
      {"Kz09", {}, -2, "/[]/Kz09[]"},
      {"A/B", {}, -2, "/[]/A[]/B[]"},
      {"", {7}, 0, "/[0]/[7]"},
      // The widest numbers in every place, an empty piece between two slashes.
      {"A//B", {INT_MIN, -1, INT_MAX}, INT_MIN, "/[-2147483648]/A[-2147483648]/[-1]/B[2147483647]"},
      {"/a/b/c/d", {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}, INT_MIN,
       "/[-2147483648]/[-2147483648]/a[-2147483648]/b[-2147483648]/c[-2147483648]/d[-2147483648]"},
  };
  for (const auto& f : faelle) {
    RtExternalIdentifier id(f.name, f.indices, f.usb);
    EXPECT_EQ(d.getPfad(id), f.pfad) << f.name;
  }
}

// Index 1 is added after index 2 but comes out first. The second value for index 1 neither
// replaces "eins" nor adds a step, so three additions give two steps.
TEST(DatenImpl, AddKeepsFirstValueAndIteratesInKeyOrder) {
  DatenImpl d;
  d.addWert(RtExternalIdentifier("F", {2}, -2), "zwei");
  d.addWert(RtExternalIdentifier("F", {1}, -2), "eins");
  d.addWert(RtExternalIdentifier("F", {1}, -2), "nochmal");
  EXPECT_EQ(d.getWert(RtExternalIdentifier("F", {1}, -2)), "eins");
  // A key that was not added answers with an empty text instead of throwing.
  EXPECT_EQ(d.getWert(RtExternalIdentifier("F", {3}, -2)), "");
  // The caller owns the iterator; declared after d, it is destroyed before the payload it walks.
  std::unique_ptr<IDatenIterator> it(d.iterator());
  ASSERT_TRUE(it->isValid());
  EXPECT_EQ(it->getIdentifier().getIndices(), std::vector<int>{1});
  EXPECT_EQ(it->getWert(), "eins");
  it->next();
  ASSERT_TRUE(it->isValid());
  EXPECT_EQ(it->getWert(), "zwei");
  it->next();
  EXPECT_FALSE(it->isValid());

  DatenImpl leer;
  std::unique_ptr<IDatenIterator> it2(leer.iterator());
  EXPECT_FALSE(it2->isValid());
}

TEST(ErgebnisFacade, CountsEveryRecord) {
  ErgebnisFacade e;
  RtExternalIdentifier id("Kz09", {1, 1}, -2);
  e.addHinweis("/R/x", "123456789", id, "Hinweis");
  // A hint alone already raises the error count, so the number does not stand for errors only.
  EXPECT_EQ(e.getAnzahlFehler(), 1);
  e.addInfo("/R/y", "1", id, "Info");
  e.addFehler("formalePruefung", "stringZuLang", id, "Fehler");
  // No record carries this text, yet all three are counted: the argument does not filter.
  EXPECT_EQ(e.getAnzahl("egal"), 3);
  ASSERT_EQ(e.getEintraege().size(), 3u);
  EXPECT_EQ(e.getEintraege()[0].art, ErgebnisFacade::HINWEIS);
  EXPECT_EQ(e.getEintraege()[1].art, ErgebnisFacade::INFO);
  EXPECT_EQ(e.getEintraege()[2].art, ErgebnisFacade::FEHLER);
  // Name, message id and rule path are held through pointers, the text by value. The last check of
  // this test compares the pointers themselves, so two equal strings in separate objects would
  // fail it.
  EXPECT_EQ(*e.getEintraege()[2].name, "Kz09");
  EXPECT_EQ(e.getEintraege()[2].indices, (std::vector<int>{1, 1}));
  EXPECT_EQ(e.getEintraege()[2].usb, -2);
  EXPECT_EQ(e.getEintraege()[2].text, "Fehler");
  EXPECT_EQ(*e.getEintraege()[2].meldungsId, "stringZuLang");
  EXPECT_EQ(*e.getEintraege()[2].regelPfad, "formalePruefung");
  // Repeated texts are kept once.
  EXPECT_EQ(e.getEintraege()[0].name, e.getEintraege()[2].name);
}

TEST(LoggerImpl, SilentAndWantsNothing) {
  LoggerImpl l;
  // Logging must work even though the level is off; a single level that reports itself enabled
  // fails the check below.
  l.info("x");
  EXPECT_FALSE(l.isDebugEnabled() || l.isInfoEnabled() || l.isTraceEnabled() || l.isWarnEnabled() ||
               l.isErrorEnabled() || l.isFatalEnabled());
}
