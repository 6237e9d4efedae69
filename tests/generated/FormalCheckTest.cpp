// The formal check of whole payloads on the declaration's metadata: index, usb and value checks
// with their error keys and texts, what enters the run data, and the scope of a partial check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RtInternalIdentifier.h"
#include "formats/CheckCommand.h"
#include "common/ValidationRunFixture.h"

using namespace run_test;

namespace {

// Runs CheckCommand's formal check over a test payload and compares three results: the findings in
// the sink, the lines in the log and the values that reach the command's run data. FormalRun ties
// these together. It starts from a complete payload, a test spoils or extends that payload,
// check() builds the command and runs it, and stored() and logged() then look at the outcome. The
// payload and the mode must therefore be changed before check(), and stored() needs a check()
// before it. The last tests also cover the character tester and the iterator wrapper on their own.
const std::string kStrasse = "/Anmeldungssteuern/DatenLieferant/Strasse";

// The command is given the payload's address, so it is declared last: members are destroyed in
// reverse order and the command goes before the payload does.
struct FormalRun {
  Payload payload;
  Sink sink;
  Log log;
  ValidierungsModus modus = mode();
  std::unique_ptr<CheckCommand> command;

  FormalRun() { payload.valid(); }

  // A null set means the whole payload is checked, while a pointer to an empty set means nothing
  // is. The mode is read here, and a second call would replace the command together with its run
  // data.
  CheckCommand& check(const CheckCommand::RelevantSet* relevant = nullptr) {
    command = std::make_unique<CheckCommand>(nullptr, modus, metadata(), log);
    command->getDaten().setDaten(&payload);
    command->formalCheck(relevant, sink);
    return *command;
  }
  // Looks for the exact occurrence with usb -2, the number used here for "no usb". It dereferences
  // the command, which is null until check() has run.
  bool stored(const std::string& name, std::vector<int> indices) const {
    return command->getDaten().hasValue(RtInternalIdentifier(name, std::move(indices), -2));
  }
  // The key is matched together with the ": " behind it, so a key that is merely the beginning of
  // a longer one does not count. The rfind from position 0 is a test for the line's start.
  bool logged(const std::string& key) const {
    for (const auto& l : log.lines)
      if (l.rfind("I Feld <", 0) == 0 && l.find("> hat formalen Fehler " + key + ": ") != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST(FormalCheck, CompleteDeclarationHasNoFormalErrorAndIsStored) {
  FormalRun r;
  r.log.traceOn = true;
  CheckCommand& c = r.check();
  EXPECT_TRUE(r.sink.findings.empty());
  EXPECT_EQ(c.getFormaleFehlerAnzahl(), 0);
  EXPECT_EQ(c.getMaxUsb(), -1);  // no field of the declaration has a usb limit
  EXPECT_TRUE(r.stored("Strasse", {1, 1, 1}));
  // Four indices: one for each of the three enclosing groups and one for the line within the
  // field.
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("Kz83", {1, 1, 1, 1}, -2)), "105.50");
  // Every enclosing group of a value is marked present.
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern/DatenLieferant", {1, 1}, -2)), "X");
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen", {1, 1, 1}, -2)), "X");
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern", {1}, -2)), "X");
  EXPECT_TRUE(r.log.has("D Starte die formale Pruefung"));
  EXPECT_TRUE(r.log.has("T Field == /Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[1]"));
  bool timed = false;
  // The measured time differs from run to run, so the line is recognised by its fixed beginning.
  for (const auto& l : r.log.lines) timed = timed || l.rfind("T Die formale Pruefung benoetigt : ", 0) == 0;
  EXPECT_TRUE(timed);
  // The command is still alive here, so the walk itself must have released its iterator.
  EXPECT_EQ(r.payload.liveIterators, 0);
}

// One faulty occurrence of the street: its error key, text, log line and whether the value is
// kept out of the run data.
TEST(FormalCheck, FaultyOccurrencesReportTheirKeyAndText) {
  const std::string pfad = "/Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[1]";
  struct Case {
    std::vector<int> indices;
    int usb;
    std::string value;
    std::string key;
    std::string text;  // empty: not compared
    bool logged;
  };
  // Each row departs from the valid occurrence {1, 1, 1} without usb in one point. The literals
  // are split after \x80 and \xFF because a hex escape would otherwise take the following "e" as
  // another digit. The three rows with a number of 0 expect a finding but no log line.
  const std::vector<Case> cases = {
      {{1, 1, 1}, -2, "Hauptstr. 1 ", "nachfolgendesBlank",
       "Der Wert des Feldes '$" + pfad + "$' darf nicht mit einem Leerzeichen enden.", true},
      {{1, 1, 1}, -2, " Hauptstr. 1", "fuehrendesBlank",
       "Der Wert des Feldes '$" + pfad + "$' darf nicht mit einem Leerzeichen beginnen.", true},
      {{1, 1, 1}, -2, "", "feldLeer", "Der Wert des Feldes '$" + pfad + "$' darf kein Leerstring sein.", true},
      {{1, 1, 1}, -2, "Stra\xC4\x80" "e", "ZeichenNichtImZeichensatz",
       "Das Feld '$" + pfad + "$' enthält ein oder mehrere ungültige Zeichen.", true},
      {{1, 1, 1}, -2, "Stra\xFF" "e", "ZeichenNichtImZeichensatz", "", true},
      {{1, 1, 1}, -2, "\xF0\x9F\x98\x80", "ZeichenNichtImZeichensatz", "", true},
      {{1, 1, 1, 1}, -2, "Hauptstr. 1", "falscheAnzahlIndices",
       "Für das Feld '" + kStrasse + "' wurden 4 Indices spezifiziert, aber 3 Indices erwartet.", true},
      {{1, 1}, -2, "Hauptstr. 1", "falscheAnzahlIndices",
       "Für das Feld '" + kStrasse + "' wurden 2 Indices spezifiziert, aber 3 Indices erwartet.", true},
      {{0, 1, 1}, -2, "Hauptstr. 1", "zuKleineLfdNummer",
       "Das Feld '$/Anmeldungssteuern[0]/DatenLieferant[1]/Strasse[1]$' befindet sich auf einem Vordruck mit "
       "ungültiger Nummer.",
       false},
      {{1, 0, 1}, -2, "Hauptstr. 1", "zuKleineKontextnummer",
       "Die Instanznummer für Kontext '/Anmeldungssteuern/DatenLieferant' wurde mit 0 spezifiziert, es sind aber "
       "nur Zahlen größer 0 erlaubt.",
       false},
      {{1, 1, 0}, -2, "Hauptstr. 1", "zuKleineZeile",
       "Das Feld '$/Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[0]$' hat eine ungültige Zeilennummer.", false},
      {{2, 1, 1}, -2, "Hauptstr. 1", "zuGrosseLfdNummer", "", true},
      {{1, 2, 1}, -2, "Hauptstr. 1", "zuGrosseKontextnummer",
       "Die Instanznummer für Kontext '/Anmeldungssteuern/DatenLieferant' wurde mit 2 spezifiziert, es sind aber "
       "maximal 1 erlaubt.",
       true},
      {{1, 1, 2}, -2, "Hauptstr. 1", "zuGrosseZeile", "", true},
      {{1, 1, 1}, 3, "Hauptstr. 1", "usbAngegebenBeiMaxUsbNull",
       "Für das Feld '$" + pfad + "$' wurde ein USB angegeben, obwohl es auf einem Vordruck ohne USB liegt.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " value '" + c.value + "'");
    FormalRun r;
    // The valid street goes first, otherwise the payload would hold it beside the faulty one and
    // {1, 1, 1} would be stored after all.
    r.payload.erase("Strasse");
    r.payload.put(kStrasse, c.indices, c.value, c.usb);
    r.check();
    const auto errors = r.sink.formalErrors();
    // Fatal on a mismatch, because the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->kind, "error");
    EXPECT_EQ(errors[0]->id, c.key);
    EXPECT_EQ(errors[0]->name, kStrasse);
    EXPECT_EQ(errors[0]->indices, c.indices);
    if (!c.text.empty()) {
      EXPECT_EQ(errors[0]->text, c.text);
    }
    EXPECT_EQ(r.logged(c.key), c.logged);
    EXPECT_FALSE(r.stored("Strasse", c.indices));
    // For rows with other indices, such as {2, 1, 1}, this shows that the value was not moved to
    // the regular place either.
    EXPECT_FALSE(r.stored("Strasse", {1, 1, 1}));
  }
}

TEST(FormalCheck, ValueLengthLimitOf100000CodePoints) {
  {
    FormalRun r;
    // The limit itself is already too long: 100000 characters are refused, 99999 pass this step.
    r.payload.set("Strasse", std::string(100000, 'a'));
    r.check();
    const auto errors = r.sink.formalErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->id, "wertZuLang");
    EXPECT_EQ(errors[0]->text,
              "Der Wert des Feldes '$/Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[1]$' überschreitet die maximal "
              "erlaubte Anzahl an Zeichen.");
    EXPECT_FALSE(r.stored("Strasse", {1, 1, 1}));
  }
  {
    // 99999 code points (two bytes each) are still checked: the format reports its own error.
    FormalRun r;
    std::string value;
    // The value ends up 199998 bytes long, so a limit that counted bytes would report wertZuLang
    // here.
    for (int i = 0; i < 99999; ++i) value += "\xC3\xA4";
    r.payload.set("Strasse", value);
    r.check();
    const auto errors = r.sink.formalErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]->id, "wertZuLang");
  }
}

TEST(FormalCheck, UnknownFieldsAndGroupsAreReportedAfterTheWalk) {
  FormalRun r;
  r.payload.put("/Anmeldungssteuern/DatenLieferant/Fax", {1, 1, 1}, "0301234");
  // Carries a second index of 2 and a usb of 4 to show which parts of the identifier reach the
  // finding: the indices come through unchanged, the usb does not.
  r.payload.put("/Anmeldungssteuern/Unbekannt", {1, 2}, "x", 4);
  r.check();
  const auto errors = r.sink.formalErrors();
  ASSERT_EQ(errors.size(), 2u);
  for (const Finding* f : errors) EXPECT_EQ(f->id, "feldUnbekannt");
  EXPECT_EQ(errors[0]->name, "/Anmeldungssteuern/DatenLieferant/Fax");
  EXPECT_EQ(errors[0]->usb, -2);
  EXPECT_EQ(errors[0]->text,
            "Das Feld '$/Anmeldungssteuern[1]/DatenLieferant[1]/Fax[1]$' wird im angegebenen Veranlagungszeitraum "
            "bzw. bei der angegebenen Veranlagungsart nicht unterstützt.");
  // A usb other than "none" is reported as 0.
  EXPECT_EQ(errors[1]->name, "/Anmeldungssteuern/Unbekannt");
  EXPECT_EQ(errors[1]->indices, (std::vector<int>{1, 2}));
  EXPECT_EQ(errors[1]->usb, 0);
  // The rest of the payload is stored as usual.
  EXPECT_TRUE(r.stored("Strasse", {1, 1, 1}));
}

TEST(FormalCheck, HintAndInformationKindsReportNoFormalErrorButStillLeaveValuesOut) {
  // Both kinds switch the reporting off, not the check: the faulty street stays out of the run
  // data without a finding, and the sound postcode is stored.
  for (int kind : {1, 2}) {
    FormalRun r;
    r.modus = mode(kind);
    r.payload.set("Strasse", "Hauptstr. 1 ");
    r.payload.put("/Anmeldungssteuern/DatenLieferant/Fax", {1, 1, 1}, "0301234");
    r.check();
    EXPECT_TRUE(r.sink.findings.empty());
    EXPECT_FALSE(r.command->isMeldeFormaleFehler());
    EXPECT_FALSE(r.stored("Strasse", {1, 1, 1}));
    EXPECT_TRUE(r.stored("PLZ_0", {1, 1, 1}));
  }
  // The counterpart with kind 0: the same faulty street now yields its one finding.
  FormalRun r;
  r.modus = mode(0);
  r.payload.set("Strasse", "Hauptstr. 1 ");
  r.check();
  EXPECT_EQ(r.sink.formalErrors().size(), 1u);
}

TEST(FormalCheck, PartialScopeChecksOnlyTheRelevantOccurrencesAndMarksTheirGroups) {
  FormalRun r;
  r.payload.set("Strasse", "Hauptstr. 1 ");  // faulty, but outside the scope
  // An occurrence is relevant by name and indices together. Kz48 has the same indices as Kz83 and
  // is still left out.
  const CheckCommand::RelevantSet relevant = {RtInternalIdentifier("Kz83", {1, 1, 1, 1}, -2)};
  CheckCommand& c = r.check(&relevant);
  EXPECT_TRUE(r.sink.findings.empty());
  EXPECT_TRUE(r.stored("Kz83", {1, 1, 1, 1}));
  EXPECT_FALSE(r.stored("Kz48", {1, 1, 1, 1}));
  EXPECT_FALSE(r.stored("PLZ_0", {1, 1, 1}));
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen", {1, 1, 1}, -2)), "X");
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern/Steuerfall", {1, 1}, -2)), "X");
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern", {1}, -2)), "X");
  // None of this group's fields is in the set, so the group gets no mark, unlike the three groups
  // above Kz83.
  EXPECT_FALSE(c.getDaten().hasValue(RtInternalIdentifier("/Anmeldungssteuern/DatenLieferant", {1, 1}, -2)));
}

TEST(FormalCheck, EmptyRelevantSetChecksNothingOfThePayload) {
  FormalRun r;
  r.payload.set("Strasse", "Hauptstr. 1 ");
  // Passed by address, so the check sees an empty set and not the null pointer that stands for the
  // whole payload.
  const CheckCommand::RelevantSet none;
  r.check(&none);
  EXPECT_TRUE(r.sink.findings.empty());
  EXPECT_FALSE(r.stored("PLZ_0", {1, 1, 1}));
}

TEST(FormalCheck, LegalCharTester) {
  // Code points, not bytes: C3 A4 decodes to 0x00E4 and E2 82 AC to 0x20AC, so the tester has to
  // decode UTF-8 before it looks a character up.
  const ErlaubteZeichen zeichen = {'a', 'b', 0x00E4, 0x20AC};
  const LegalCharTester tester(&zeichen);
  EXPECT_TRUE(tester.test(""));
  EXPECT_TRUE(tester.test("ab\xC3\xA4\xE2\x82\xAC"));
  EXPECT_FALSE(tester.test("abc"));
  EXPECT_FALSE(tester.test("a\xC3"));            // cut-off sequence
  EXPECT_FALSE(tester.test("\xF0\x9F\x98\x80"));  // four bytes
  // A continuation byte without a lead byte is refused, just like the cut-off sequence above.
  EXPECT_FALSE(tester.test("\x80"));
}

TEST(FormalCheck, IteratorWrapperOwnsTheIteratorAndRefusesAnExhaustedOne) {
  Payload payload;
  Log log;
  log.traceOn = true;
  {
    // The payload was never filled, so its iterator has no current element from the start. The
    // inner block ends the wrapper's life before the iterators are counted again.
    FeldWerteIteratorWrapper wrapper(&log, payload.iterator());
    EXPECT_EQ(payload.liveIterators, 1);
    EXPECT_FALSE(wrapper.isValid());
    try {
      wrapper.current();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind("Es wird versucht das aktuelle Element fuer den FeldWerteIterator @", 0), 0u);
      EXPECT_NE(text.find(" abzufragen, aber dieser iterator ist nicht gueltig."), std::string::npos);
      // The same text is both thrown and logged as an error, and nothing is logged after it.
      EXPECT_EQ(log.lines.back(), "E " + text);
    }
  }
  EXPECT_EQ(payload.liveIterators, 0);
  EXPECT_EQ(log.lines.front().rfind("T Neuer FeldWerteIteratorWrapper fuer iterator @", 0), 0u);
}

// A payload may name one occurrence twice, by path and by unique name: of the two the walk meets
// first (the path) is stored, and the groups are marked once.
TEST(FormalCheck, OfEqualOccurrencesTheFirstOneIsStored) {
  FormalRun r;
  const std::vector<std::string> texte = {"Name_0", "Strasse", "Ort_0"};
  // The complete payload already names these fields by path; this adds the same occurrences under
  // their unique names with another value.
  for (const std::string& name : texte) r.payload.put(name, {1, 1, 1}, "Zweiter Wert");
  CheckCommand& c = r.check();
  EXPECT_TRUE(r.sink.findings.empty());
  for (const std::string& name : texte) {
    const RtInternalIdentifier id(name, {1, 1, 1}, -2);
    // The expected value is read from the payload by path, so a stored "Zweiter Wert" would fail
    // the comparison.
    EXPECT_EQ(c.getDaten().getOriginalWert(id), r.payload.getWert(Id(xpath(name), {1, 1, 1}, -2))) << name;
  }
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern/DatenLieferant", {1, 1}, -2)), "X");
  EXPECT_EQ(c.getDaten().getWert(RtInternalIdentifier("/Anmeldungssteuern", {1}, -2)), "X");
}
