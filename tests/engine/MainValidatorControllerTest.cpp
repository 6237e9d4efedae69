/*
 * Exercises the controller that rules talk to while they are checked: it resolves placeholders in
 * message texts, sends findings to a sink, evaluates application conditions and hides formally
 * wrong values. The fixture joins a fake world of metadata, model, log and sink to one controller
 * and sets a current rule, whose path, kind and Usb flag shape later findings. Sink and log keep
 * growing within a test, so tests either clear them or address findings by position.
 */
#include "engine/MainValidatorController.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Exceptions.h"
#include "formats/CheckCommand.h"
#include "common/ControllerTestDoubles.h"
#include "common/Thrown.h"

using namespace pellorrules_49_0;
using namespace ctl_test;

namespace {

// Lets a test choose by lambda whether the condition holds, fails or throws. An unset body would
// throw std::bad_function_call.
struct Condition : IApplikationsBed {
  std::function<bool()> body;
  bool evaluate(IDaten&, const IIdentifier&, const IdentifierSelection&, const IdentifierSelection&,
                ILogger&) override {
    return body();
  }
};

// The members are built in the order written: the command refers to the world and the controller
// refers to both, so reordering them would hand out references to objects not yet constructed.
struct ContextTest : ::testing::Test {
  World w;
  CheckCommand command{nullptr, w.modus, &w.meta, w.log};
  MainValidatorController ctx{w.sink, *w.model, w.logger, w.modus, w.meta, command};
  const IterationState s = quivelbogen();

  ContextTest() { ctx.setCurrentRule("/Anmeldungssteuern/Steuerfall/Quivelbogen/Regel", 0, false); }
  std::string resolve(const std::string& text, const IterationState& state) {
    return ctx.resolvePlaceholders(state, text);
  }
  std::string resolve(const std::string& text) { return resolve(text, s); }
};

using test_common::thrown;

}  // namespace

TEST_F(ContextTest, TextsWithoutPlaceholdersAndDoubledDollars) {
  EXPECT_EQ(resolve("Bitte pruefen Sie die Angaben."), "Bitte pruefen Sie die Angaben.");
  EXPECT_EQ(resolve(""), "");
  EXPECT_EQ(resolve("Betrag in $$"), "Betrag in $");
  EXPECT_EQ(resolve("a$$b$$c"), "a$b$c");
}

TEST_F(ContextTest, FieldPlaceholderGivesTheMarkedDisplayPath) {
  // The surrounding dollar signs stay in the result as markers, and the unique name is replaced by
  // the full path with an index at every level.
  EXPECT_EQ(resolve("Wert von $Kz42@-2@1@1@1@1$ fehlt"),
            "Wert von $/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz42[1]$ fehlt");
  // Blanks just inside the dollar signs are dropped.
  EXPECT_EQ(resolve("$ Kz42@-2@1@1@1@1 $"), "$/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz42[1]$");
}

TEST_F(ContextTest, ValueAndInternalValuePlaceholders) {
  // The model stores two spellings, display text and internal value; the suffix of the placeholder
  // selects which one is shown.
  w.model->setValue(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, -2), "12,50", "12.5");
  EXPECT_EQ(resolve("$Kz42@-2@1@1@1@1.Wert$"), "12,50");
  EXPECT_EQ(resolve("$Kz42@-2@1@1@1@1->x$"), "12.5");
  // An empty occurrence shows its format's null value.
  EXPECT_EQ(resolve("$Kz43@-2@1@1@1@1.Wert$"), w.signedNumber.getNullwert(&w.meta, &w.modus.darstellungsInformation));
  // A field without format shows nothing.
  EXPECT_EQ(resolve("$Strasse@-2@1@1@1.Wert$", datenLieferant()), "");
}

// A text is taken apart once per process: what it resolves to still follows the data and the
// state of every call, and a reference that does not parse fails every time.
TEST_F(ContextTest, TextsTakenApartOnceStillFollowDataAndState) {
  // The first placeholder has a fixed last index, the second takes it from the state through e.
  // With the state ending in 2 below, only the second moves to an occurrence without a value.
  const std::string text = "$Kz42@-2@1@1@1@1.Wert$/$Kz42@-2@1@1@1@e.Wert$";
  const std::string leer = resolve("$Kz42@-2@1@1@1@1.Wert$");  // the format's null value
  EXPECT_EQ(resolve(text), leer + "/" + leer);
  w.model->setValue(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, -2), "12,50", "12.5");
  EXPECT_EQ(resolve(text), "12,50/12,50");
  EXPECT_EQ(resolve(text, IterationState({-2, 1, 1, 1, 2}, "")), "12,50/" + leer);
  // The second pass shows that a failed parse is not remembered as a success. Calling rfind with
  // position 0 and comparing with 0 is a starts-with test.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(thrown([&] { resolve("vor $Kz42$ nach"); }).rfind("Fehlerhafte Feldreferenz", 0), 0u);
}

TEST_F(ContextTest, IndexPlaceholders) {
  // The first number of the state is the Usb, so level 0 reads 7 and level 3 reads 3.
  const IterationState state({-2, 7, 2, 1, 3}, "");
  EXPECT_EQ(resolve("$#0$", state), "7");
  EXPECT_EQ(resolve("$#1$", state), "2");
  EXPECT_EQ(resolve("$#3$", state), "3");
  EXPECT_EQ(resolve("$#3-5$", state), "0");  // below zero
  EXPECT_EQ(resolve("$#3-2$", state), "1");
  EXPECT_EQ(resolve("$#0+4$", state), "7");  // the number before the sign is not used
  EXPECT_EQ(resolve("$#Usb$", state), "0");  // not mapped
  // Levels beyond the tuple are runtime errors, so the rule's handler reports them.
  EXPECT_EQ(thrown([&] { resolve("$#4$", state); }).rfind("Fehlerhafter Aufruf: ", 0), 0u);
  // A level number too large for a 32-bit int must end in the same kind of error as an ordinary
  // level out of range.
  EXPECT_EQ(thrown([&] { resolve("$#99999999999999$", state); }).rfind("Fehlerhafter Aufruf: ", 0), 0u);
  EXPECT_EQ(thrown([&] { resolve("$#3+5$", IterationState()); }).rfind("Fehlerhafter Aufruf: ", 0), 0u);
}

// The first index after the Usb selects the label: 1 and 2 have one, while 3, 0 and a state
// without any index must be reported instead of reading outside the list.
TEST_F(ContextTest, PersonLabelsAreBoundsChecked) {
  EXPECT_EQ(resolve("$#LfdNr.AnlageNBez$", IterationState({-2, 1}, "")), "steuerpflichtige Person/Ehemann/Person A");
  EXPECT_EQ(resolve("$#LfdNr.AnlageNBez$", IterationState({-2, 2}, "")), "Ehefrau/Person B");
  for (const IterationState& bad : {IterationState({-2, 3}, ""), IterationState({-2, 0}, ""), IterationState({-2}, "")})
    EXPECT_EQ(thrown([&] { resolve("$#LfdNr.AnlageNBez$", bad); }).rfind("Fehlerhafter Aufruf: ", 0), 0u);
}

TEST_F(ContextTest, IndexValuePlaceholderWithoutValueIsEmpty) {
  // The brackets make an empty replacement visible.
  EXPECT_EQ(resolve("[$index(Kz42)->Text$]"), "[]");
  // The state's name is the index value; a field without display table shows nothing for it.
  EXPECT_EQ(resolve("[$index(Kz42)->Text$]", IterationState({-2, 1, 1, 1, 1}, "A")), "[]");
}

TEST_F(ContextTest, FindingsGoOutByTheRuleKind) {
  struct Case {
    int kind;
    const char* sinkKind;
    const char* logLine;
  };
  // Kinds 0 and 1 have their own sink method; 2 and the unlisted 7 both go out as info.
  for (const Case& c : {Case{0, "error", "D Fuege Fehler ein"}, Case{1, "hint", "D Fuege Hinweis ein"},
                        Case{2, "info", "D Fuege Info ein"}, Case{7, "info", "D Fuege Info ein"}}) {
    w.sink.findings.clear();
    w.log.lines.clear();
    ctx.setCurrentRule("/Anmeldungssteuern/R", c.kind, false);
    ctx.reportFinding("Kz42", s, "150085045", "Text $Kz42@-2@1@1@1@1$");
    ASSERT_EQ(w.sink.findings.size(), 1u);
    const Finding& f = w.sink.findings[0];
    EXPECT_EQ(f.kind, c.sinkKind);
    EXPECT_EQ(f.rule, "/Anmeldungssteuern/R");
    EXPECT_EQ(f.id, "150085045");
    // The name is the path without indices; those travel separately in the finding, while the text
    // carries them inside the path.
    EXPECT_EQ(f.name, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42");
    EXPECT_EQ(f.indices, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(f.usb, -2);
    EXPECT_EQ(f.text, "Text $/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz42[1]$");
    EXPECT_EQ(w.log.lines, (std::vector<std::string>{c.logLine}));
  }
}

TEST_F(ContextTest, FindingUsbComesFromTheState) {
  ctx.reportFinding("Kz42", IterationState({5, 1, 1, 1, 1}, ""), "1", "t");
  EXPECT_EQ(w.sink.findings.at(0).usb, 5);
  // With the third argument true the finding carries the Usb of the model's external identifier
  // instead of the one in the state.
  ctx.setCurrentRule("/R", 0, true);
  ctx.reportFinding("Kz42", IterationState({5, 1, 1, 1, 1}, ""), "1", "t");
  EXPECT_EQ(w.sink.findings.at(1).usb,
            w.model->externalIdentifier(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, 5)).getUsb());
}

TEST_F(ContextTest, EvaluationErrorText) {
  ctx.reportEvaluationError("Kz42", s, "150085046", std::runtime_error(""));
  EXPECT_EQ(w.sink.findings.at(0).text, "Es trat ein Fehler beim Auswerten der Datenprüfung auf: ");
  EXPECT_EQ(w.sink.findings.at(0).id, "150085046");
  // Dollar signs of the exception text stay as they are and are never read as placeholders.
  ctx.reportEvaluationError("Kz42", s, "150085046", std::runtime_error("Wert $Kz42@-2@1@1@1@1$ kostet 5$"));
  EXPECT_EQ(w.sink.findings.at(1).text,
            "Es trat ein Fehler beim Auswerten der Datenprüfung auf: Wert $Kz42@-2@1@1@1@1$ kostet 5$");
  // Read as placeholders, the first part would raise an error for a missing level and the doubled
  // dollar would shrink to one.
  ctx.reportEvaluationError("Kz42", s, "1", std::runtime_error("$#99$ und $$"));
  EXPECT_EQ(w.sink.findings.at(2).text, "Es trat ein Fehler beim Auswerten der Datenprüfung auf: $#99$ und $$");
}

TEST_F(ContextTest, RuleNotEvaluatedNamesTheRule) {
  w.log.traceOn = true;
  // The message takes its path from the current rule, so this has to be set before the call.
  ctx.setCurrentRule("/Anmeldungssteuern/R", 0, false);
  ctx.ruleNotEvaluated("Grund.");
  ASSERT_FALSE(w.log.lines.empty());
  EXPECT_NE(w.log.lines.back().find("/Anmeldungssteuern/R"), std::string::npos);
  EXPECT_NE(w.log.lines.back().find("Grund."), std::string::npos);
}

TEST_F(ContextTest, ActiveIndexLevelsOfAPartialCheck) {
  w.meta.fieldPaths["Feld"] = "/R/G/Feld";
  w.meta.maxIndicesFeld["Feld"] = {1, 4, 9};
  w.meta.maxZeile["Feld"] = 9;
  w.model->relevantOccurrences().insert(RtInternalIdentifier("Feld", {1, 2, 3}, -2));
  ctx.initActiveIndexLevels();
  const ActiveIndexSet& bits = ctx.getActiveIndexSet();
  ASSERT_EQ(bits.size(), 4u);
  EXPECT_TRUE(bits.test(0));
  EXPECT_TRUE(bits.test(1));
  EXPECT_FALSE(bits.test(2));
  EXPECT_FALSE(bits.test(3));
  EXPECT_TRUE(w.model->isRestrictedToRelevant());

  // A separate world is used because the first model is already restricted to its relevant
  // occurrences. Here the middle index is 0 instead of 2, and that keeps flag 2 active.
  World other;
  other.meta.fieldPaths["Feld"] = "/R/G/Feld";
  other.meta.maxIndicesFeld["Feld"] = {1, 4, 9};
  other.meta.maxZeile["Feld"] = 9;
  other.model->relevantOccurrences().insert(RtInternalIdentifier("Feld", {1, 0, 3}, -2));
  CheckCommand otherCommand(nullptr, other.modus, &other.meta, other.log);
  MainValidatorController second(other.sink, *other.model, other.logger, other.modus, other.meta, otherCommand);
  second.initActiveIndexLevels();
  EXPECT_TRUE(second.getActiveIndexSet().test(2));
  EXPECT_FALSE(second.getActiveIndexSet().test(3));
}

TEST_F(ContextTest, ApplicationConditions) {
  const RtInternalIdentifier occurrence("Kz42", {1, 1, 1, 1}, -2);
  ctx.setCurrentRule("/R/Regel", 0, false);
  // Written out instead of EXPECT_THROW because the three extra texts of the exception are checked
  // as well.
  try {
    ctx.evaluateApplikationsBedingung("Fehlt", occurrence);
    ADD_FAILURE() << "no exception";
  } catch (const ValidatorException& e) {
    EXPECT_STREQ(e.what(), "Applikationsbedingung 'Fehlt' für Regel '/R/Regel' fehlt");
    EXPECT_EQ(e.getErster(), "Tesk-App");
    EXPECT_EQ(e.getZweiter(), "40.1");
    EXPECT_EQ(e.getDritter(), "Tesk");
  }
  // The model is given pointers to these objects, so they have to live until the last evaluation
  // below.
  Condition yes, no, throwing, odd;
  yes.body = [] { return true; };
  no.body = [] { return false; };
  throwing.body = []() -> bool { throw std::runtime_error("kaputt"); };
  // An int is no std::exception and has no text to quote, which leads to the message about an
  // unknown exception.
  odd.body = []() -> bool { throw 42; };
  w.model->setApplikationsBedingungen({{"Ja", &yes}, {"Nein", &no}, {"Wirft", &throwing}, {"Komisch", &odd}});
  EXPECT_EQ(ctx.evaluateApplikationsBedingung("Ja", occurrence), LogicValue::True);
  EXPECT_EQ(ctx.evaluateApplikationsBedingung("Nein", occurrence), LogicValue::False);
  EXPECT_EQ(thrown([&] { ctx.evaluateApplikationsBedingung("Wirft", occurrence); }),
            "Applikationsbedingung 'Wirft' in Regel '/R/Regel' wirft Exception: 'kaputt'.");
  // The same text is also logged as an error before the exception reaches the caller.
  EXPECT_EQ(w.log.lines.back(), "E Applikationsbedingung 'Wirft' in Regel '/R/Regel' wirft Exception: 'kaputt'.");
  EXPECT_EQ(thrown([&] { ctx.evaluateApplikationsBedingung("Komisch", occurrence); }),
            "Applikationsbedingung 'Komisch' in Regel '/R/Regel' wirft unbekannte Exception");
}

TEST_F(ContextTest, FormalValueErrorFoundByARule) {
  const RtInternalIdentifier id("Kz42", {1, 1, 1, 1}, -2);
  w.model->setValue(id, "12,50", "12.5");
  // The finding is filed under the rule path of the formal check, not under the current rule, and
  // the message name serves as its id.
  ctx.reportFormalValueError("Kz42", s, "wertZuLang", 75);
  ASSERT_EQ(w.sink.findings.size(), 1u);
  EXPECT_EQ(w.sink.findings[0].rule, CheckCommand::REGELPFAD_FORMALE_PRUEFUNG);
  EXPECT_EQ(w.sink.findings[0].id, "wertZuLang");
  EXPECT_EQ(w.sink.findings[0].name, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42");
  EXPECT_FALSE(w.sink.findings[0].text.empty());
  // The rules no longer see the value.
  EXPECT_EQ(ctx.fieldState(id, false), RuntimeController::FIELD_CANNOT_EXIST);
  EXPECT_TRUE(ctx.getStringById(id).isNotPresent());
}

TEST_F(ContextTest, BoundReferencesForgetWhatTheyReadWhenAValueIsLeftOut) {
  const RtInternalIdentifier id("Kz42", {1, 1, 1, 1}, -2);
  w.model->setValue(id, "10", "10");
  FieldReference kz42 = fieldRef("Kz42", 4);
  // Binding gives the reference a reserved slot in which a read result can be kept. The reads
  // before the report fill it, so the report must make it invalid or the old text 10 would come
  // back.
  kz42.bindFixedOccurrence(reserveFixedSlots(1));
  EXPECT_EQ(ctx.fieldState(kz42, s, false), RuntimeController::FIELD_GIVEN);
  EXPECT_EQ(ctx.getString(s, kz42).getText(), "10");
  ctx.reportFormalValueError("Kz42", s, "wertZuLang", 75);
  EXPECT_EQ(ctx.fieldState(kz42, s, false), RuntimeController::FIELD_CANNOT_EXIST);
  EXPECT_TRUE(ctx.getString(s, kz42).isNotPresent());
}

// The texts, field names and states of findings are kept by where they are stored: the same
// string and state objects holding other contents later give the findings of those contents.
TEST_F(ContextTest, FindingsFollowTheContentsOfReusedStringsAndStates) {
  std::string field = "Kz42";
  std::string text = "Text $Kz42@-2@1@1@1@1$";
  IterationState state({-2, 1, 1, 1, 1}, "");
  // In the second round the objects return to their first contents after holding the others, so a
  // result remembered by address alone would show up in either direction.
  for (int round = 0; round < 2; ++round) {
    w.sink.findings.clear();
    field = "Kz42";
    text = "Text $Kz42@-2@1@1@1@1$";
    state = IterationState({-2, 1, 1, 1, 1}, "");
    ctx.reportFinding(field, state, "1", text);
    field = "Kz43";
    text = "Anders $Kz43@-2@1@1@1@2$";
    // Assignment changes the contents but not the address, which is the case under test.
    state = IterationState({-2, 1, 1, 1, 2}, "");
    ctx.reportFinding(field, state, "2", text);
    ASSERT_EQ(w.sink.findings.size(), 2u);
    EXPECT_EQ(w.sink.findings[0].name, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42");
    EXPECT_EQ(w.sink.findings[0].indices, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(w.sink.findings[0].text, "Text $/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz42[1]$");
    EXPECT_EQ(w.sink.findings[1].name, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz43");
    EXPECT_EQ(w.sink.findings[1].indices, (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(w.sink.findings[1].text, "Anders $/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz43[2]$");
  }
}
