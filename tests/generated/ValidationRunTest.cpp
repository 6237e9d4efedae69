// Whole checks through the declaration validator and its exports, and the validation run with a
// recording rule set: rule kinds and their run lists, unsupported kinds, check scopes 0 and 1
// with their log lines, partial checks, and the validator's once-only initialisation.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/ValidationCommand.h"
#include "generated/KqValidator_vemo_tesk_2024.h"
#include "generated/Meta_vemo_tesk_2024.h"
#include "generated/R_vemo_tesk_2024.h"
#include "common/ValidationRunFixture.h"

using namespace run_test;
using vemo_tesk_2024::KqValidator_vemo_tesk_2024;
using vemo_tesk_2024::R_vemo_tesk_2024;

namespace {

// A validator created through the export, released at the end of the scope.
struct Validator {
  // The cast drops const from the exported pointer, because the operators below hand the object
  // out as a non-const IKqValidator.
  KqValidator_vemo_tesk_2024* v =
      const_cast<KqValidator_vemo_tesk_2024*>(vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024());
  // Releasing in the destructor covers the early exits too: a failed ASSERT that returns from the
  // test, or an exception that leaves it.
  ~Validator() { vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024(v); }
  IKqValidator& operator*() { return *v; }
  IKqValidator* operator->() { return v; }
};

// Holds what one full check needs. A test first adjusts modus, log or payload and then calls
// all(). The validator is declared last and so is destroyed first, while the payload, sink and log
// it worked with still exist.
struct Check {
  Payload payload;
  Sink sink;
  Log log;
  ValidierungsModus modus = mode();
  ApplikationsBedingungen bedingungen;
  Validator validator;

  // Starts from a declaration that yields no findings, so what a test finds comes from its own
  // change to the payload or mode.
  Check() { payload.valid(); }
  Sink& all() {
    validator->checkAll(payload, bedingungen, sink, modus, log);
    return sink;
  }
  // Leaves out the findings of the formal check, which carry the rule name "formalePruefung", and
  // gives the rest as "kind id" in the order they were reported.
  std::vector<std::string> ruleFindings() const {
    std::vector<std::string> out;
    for (const auto& f : sink.findings)
      if (f.rule != "formalePruefung") out.push_back(f.kind + " " + f.id);
    return out;
  }
};

// Turns a run list into the names expected in the trace, in list order. The suffix is there for
// the mandatory-field rules, whose traced names end in "(0)".
std::vector<std::string> names(const std::vector<R_vemo_tesk_2024::Regel>& list, const char* suffix) {
  std::vector<std::string> out;
  for (auto r : list) out.push_back(std::string(R_vemo_tesk_2024::name(r)) + suffix);
  return out;
}

// Keeps the order of the parts, since the result is compared with the order in which the rules
// ran.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(ValidationRun, CompleteValidDeclarationChecksClean) {
  Check c;
  c.all();
  // The streamed message is evaluated only if the expectation fails, and then there is at least
  // one finding, so front() is never called on an empty list.
  EXPECT_TRUE(c.sink.findings.empty()) << c.sink.findings.front().id << " " << c.sink.findings.front().text;
  EXPECT_TRUE(c.log.has("I Starte alleRegeln"));
}

TEST(ValidationRun, StartLineIsWrittenWithoutAskingTheLog) {
  Check c;
  // Switching the info level off must not suppress the start line. The line about ending after the
  // formal check stays absent because the default mode goes on to the rules.
  c.log.infoOn = false;
  c.all();
  EXPECT_TRUE(c.log.has("I Starte alleRegeln"));
  EXPECT_FALSE(c.log.has("I Ende der Plausibilitaetspruefung, da nur formale Pruefung."));
}

// The rule kind picks the run lists: 3 takes mandatory, error and hint rules in that order, 0
// leaves out the hints, 1 takes the hints alone and 2 runs nothing without failing. A rule added
// to or removed from a list changes the sizes asserted here.
TEST(ValidationRun, EachRuleKindCallsTheListPositionsOfItsKind) {
  const auto pflicht = names(R_vemo_tesk_2024::pflichtfeldListe(), "(0)");
  const auto fehler = names(R_vemo_tesk_2024::fehlerListe(), "");
  const auto hinweis = names(R_vemo_tesk_2024::hinweisListe(), "");
  ASSERT_EQ(pflicht.size(), 13u);
  ASSERT_EQ(fehler.size(), 89u);
  ASSERT_EQ(hinweis.size(), 24u);
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {3, concat({pflicht, fehler, hinweis})},
      {0, concat({pflicht, fehler})},
      {1, hinweis},
      {2, {}},
  };
  for (const auto& [kind, expected] : cases) {
    SCOPED_TRACE("rule kind " + std::to_string(kind));
    Check c;
    c.modus = mode(kind);
    // The rule names are read back from timing lines, which are trace output, so without this
    // switch there would be nothing to compare.
    c.log.traceOn = true;
    c.all();
    EXPECT_EQ(c.log.timedRules(), expected);
    EXPECT_TRUE(c.sink.findings.empty());
  }
  // The full check calls every one of the 126 rules once.
  Check c;
  c.log.traceOn = true;
  c.all();
  const auto timed = c.log.timedRules();
  // The set drops repeats. The loop has already shown that kind 3 runs 13 + 89 + 24 = 126 entries,
  // so 126 distinct names mean that no rule stands in two lists or twice in one.
  EXPECT_EQ(std::set<std::string>(timed.begin(), timed.end()).size(), 126u);
}

TEST(ValidationRun, RuleKindsSelectErrorsOrHints) {
  // No data supplier street (error rules) and a future period (hint rule).
  auto faulty = [](Check& c) {
    c.payload.erase("Strasse");
    c.payload.set("Zeitraum", "12");
  };
  Check errors;
  errors.modus = mode(0);
  faulty(errors);
  errors.all();
  for (const auto& f : errors.sink.findings) EXPECT_EQ(f.kind, "error") << f.id;
  // The loop above also passes on an empty list, so this line makes sure that something was
  // reported at all.
  EXPECT_FALSE(errors.sink.findings.empty());

  Check hints;
  hints.modus = mode(1);
  faulty(hints);
  hints.all();
  for (const auto& f : hints.sink.findings) EXPECT_EQ(f.kind, "hint") << f.id;
  EXPECT_FALSE(hints.sink.findings.empty());

  Check both;
  faulty(both);
  both.all();
  // Kind 3 has to report what kinds 0 and 1 report separately, with nothing lost or doubled
  // between the two.
  EXPECT_EQ(both.sink.findings.size(), errors.sink.findings.size() + hints.sink.findings.size());
}

TEST(ValidationRun, MissingStreetAndPostcodeReportInListOrder) {
  Check c;
  c.payload.erase("Strasse").erase("PLZ_0");
  c.all();
  // An assertion rather than an expectation, because the lines below index both findings. The
  // field removed as "PLZ_0" is reported under its path, which ends in "PLZ".
  ASSERT_EQ(c.sink.findings.size(), 2u);
  EXPECT_EQ(c.sink.findings[0].id, "150085071");
  EXPECT_EQ(c.sink.findings[0].name, "/Anmeldungssteuern/DatenLieferant/Strasse");
  EXPECT_EQ(c.sink.findings[0].rule, "/Anmeldungssteuern/DatenLieferant/Strasse_Pflichtfeld");
  EXPECT_EQ(c.sink.findings[1].id, "150085074");
  EXPECT_EQ(c.sink.findings[1].name, "/Anmeldungssteuern/DatenLieferant/PLZ");
}

TEST(ValidationRun, UnsupportedRuleKindsFailAfterTheFormalCheck) {
  // Kind 2 is not among these: it runs no rules but is accepted.
  for (int kind : {4, 7}) {
    const std::string text = "Regelart " + std::to_string(kind) + " wird nicht unterstuetzt.";
    for (bool errorLevel : {true, false}) {
      SCOPED_TRACE(text + (errorLevel ? " logged" : " silent"));
      Check c;
      c.modus = mode(kind);
      // The error level decides only whether the failure is logged. The exception reaches the
      // caller in both cases.
      c.log.errorOn = errorLevel;
      // The trailing blank is a formal error under kinds 0 and 3, which makes the empty sink below
      // meaningful.
      c.payload.set("Strasse", "Hauptstr. 1 ");
      try {
        c.all();
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), text);
      }
      // The formal check ran; kinds other than 0 and 3 report no formal error.
      EXPECT_TRUE(c.sink.findings.empty());
      EXPECT_EQ(c.log.has("E Unerwarteter Fehler in Validator_vemo_tesk_2024::checkAll(): " + text), errorLevel);
      // The start line is written before the kind is rejected, so it appears even though no rule
      // runs.
      EXPECT_TRUE(c.log.has("I Starte alleRegeln"));

      Payload payload;
      payload.valid();
      // The list gives one occurrence number for each step of the path, here four.
      Id kz83("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", {1, 1, 1, 1});
      // The selection holds pointers, so the identifier has to outlive the check.
      const IdentifierSelection auswahl = {&kz83};
      try {
        c.validator->check(payload, auswahl, c.bedingungen, c.sink, c.modus, c.log);
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), text);
      }
      // The log still holds the lines of the full check, but those name checkAll(), so they cannot
      // satisfy this expectation.
      EXPECT_EQ(c.log.has("E Unerwarteter Fehler in Validator_vemo_tesk_2024::check(): " + text), errorLevel);
    }
  }
}

TEST(ValidationRun, ScopeZeroStopsAfterTheFormalCheck) {
  Check c;
  c.modus = mode(3, 0);
  c.payload.erase("PLZ_0");                    // a rule would report this
  c.payload.set("Strasse", "Hauptstr. 1 ");    // a formal error
  c.all();
  EXPECT_EQ(c.sink.summary(), (std::vector<std::string>{"error nachfolgendesBlank"}));
  EXPECT_TRUE(c.log.has("I Ende der Plausibilitaetspruefung, da nur formale Pruefung."));
  EXPECT_FALSE(c.log.has("I Starte alleRegeln"));
  // Scope 0 ends the check whatever the formal result was, so the sink is never asked for its
  // error count.
  EXPECT_EQ(c.sink.countQueries, 0);
}

// Scope 1 decides by the number of errors in the sink, asked for once after the formal check. The
// missing postcode serves as a probe: it is reported by a rule and not by the formal check, so its
// finding shows whether the rules ran.
TEST(ValidationRun, ScopeOneStopsWhenTheSinkHoldsMoreErrorsThanKeptValues) {
  const std::string stopLine = "I Ende der Plausibilitaetspruefung, da Fehlern in der formalen Pruefung";
  {
    // A formal error stops the rules.
    Check c;
    c.modus = mode(3, 1);
    c.payload.erase("PLZ_0");
    c.payload.set("Strasse", "Hauptstr. 1 ");
    c.all();
    EXPECT_EQ(c.sink.summary(), (std::vector<std::string>{"error nachfolgendesBlank"}));
    EXPECT_TRUE(c.log.has(stopLine));
    EXPECT_EQ(c.sink.countQueries, 1);
  }
  {
    // An error the caller recorded before the check counts as well.
    Check c;
    c.modus = mode(3, 1);
    c.payload.erase("PLZ_0");
    // The payload has no formal error here, so the stop can come only from this entry. It stays
    // the single finding because the rule for the postcode no longer runs.
    c.sink.addFehler("vorher", "1", Id("/x", {1}), "vorher");
    c.all();
    EXPECT_EQ(c.sink.findings.size(), 1u);
    EXPECT_TRUE(c.log.has(stopLine));
  }
  {
    // Without formal errors the rules run.
    Check c;
    c.modus = mode(3, 1);
    c.payload.erase("PLZ_0");
    c.all();
    EXPECT_EQ(c.ruleFindings(), (std::vector<std::string>{"error 150085074"}));
    EXPECT_FALSE(c.log.has(stopLine));
    EXPECT_TRUE(c.log.has("I Starte alleRegeln"));
  }
  {
    // Hint kind: formal errors do not reach the sink, so the hint rules run.
    Check c;
    // Under kind 1 the blank after the street is not reported, the error count stays at zero and
    // the run goes on. The future period then gives the hint rules something to report.
    c.modus = mode(1, 1);
    c.payload.set("Strasse", "Hauptstr. 1 ");
    c.payload.set("Zeitraum", "12");
    c.all();
    EXPECT_FALSE(c.log.has(stopLine));
    EXPECT_FALSE(c.sink.findings.empty());
    for (const auto& f : c.sink.findings) EXPECT_EQ(f.kind, "hint");
  }
}

TEST(ValidationRun, TimingLinesOfTheChecks) {
  Check c;
  c.log.traceOn = true;
  c.all();
  bool full = false;
  // Only the fixed start and the unit at the end are compared, as the measured time between them
  // varies. The nine characters are " microsec" with its leading blank, and the length test keeps
  // the unsigned subtraction from wrapping.
  for (const auto& l : c.log.lines)
    full = full || (l.rfind("T Die Validierung der neuen Schnittstelle benoetigt : ", 0) == 0 &&
                    l.size() > 9 && l.compare(l.size() - 9, 9, " microsec") == 0);
  EXPECT_TRUE(full);

  Check p;
  p.log.traceOn = true;
  Id kz83("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", {1, 1, 1, 1});
  p.validator->check(p.payload, {&kz83}, p.bedingungen, p.sink, p.modus, p.log);
  bool partial = false;
  for (const auto& l : p.log.lines)
    partial = partial || l.rfind("T Die Teilvalidierung der neuen Schnittstelle benoetigt : ", 0) == 0;
  EXPECT_TRUE(partial);
}

// --- the validation run with a recording rule set ------------------------------------------------

namespace {

// Runs the command with a rule set that only records its calls, so the tests see when and with
// what the rules are reached. The command is built from the rules and the log and is declared
// last, so it goes first.
struct Command {
  Payload payload;
  Sink sink;
  Log log;
  RecordingRules rules;
  ValidierungsModus modus = mode();
  std::unique_ptr<ValidationCommand> command;

  Command() { payload.valid(); }
  // Reads modus at the moment of the call, so a test has to set the mode before make(). Later
  // changes do not reach the command.
  ValidationCommand& make() {
    command = std::make_unique<ValidationCommand>(&rules, modus, metadata(), log);
    return *command;
  }
};

}  // namespace

TEST(ValidationCommandRun, CompleteCheckPreparesAndRunsTheRuleSetWithItsOwnMode) {
  Command c;
  c.modus = mode(0);
  ValidationCommand& vc = c.make();
  c.modus.regelArt = 1;  // the command works on its copy
  vc.runValidation(c.payload, {}, c.sink);
  EXPECT_EQ(c.rules.calls, (std::vector<std::string>{"prepare", "runAll 0"}));
  // Compares addresses: the run data refer to the caller's payload and not to a copy.
  EXPECT_EQ(vc.getDaten().getDaten(), &c.payload);
}

// The same formal error in Kz83 stops the run under scope 1 and does not under scope 5. Scope 0
// stops even with a payload that has no error.
TEST(ValidationCommandRun, ScopesStopBeforeTheRuleSet) {
  {
    Command c;
    c.modus = mode(3, 0);
    c.make().runValidation(c.payload, {}, c.sink);
    EXPECT_TRUE(c.rules.calls.empty());
  }
  {
    Command c;
    c.modus = mode(3, 1);
    c.payload.set("Kz83", "abc");
    c.make().runValidation(c.payload, {}, c.sink);
    EXPECT_TRUE(c.rules.calls.empty());
    EXPECT_EQ(c.sink.findings.size(), 1u);
  }
  {
    Command c;
    c.modus = mode(3, 5);  // any other scope runs the rules
    c.payload.set("Kz83", "abc");
    c.make().runValidation(c.payload, {}, c.sink);
    EXPECT_EQ(c.rules.calls, (std::vector<std::string>{"prepare", "runAll 3"}));
  }
}

TEST(ValidationCommandRun, PartialCheckHandsTheSelectedFieldsToTheRuleSet) {
  Command c;
  c.payload.set("Strasse", "Hauptstr. 1 ");  // outside the selection: not checked
  Id kz83("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", {1, 1, 1, 1});
  Id kz48("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz48", {1, 1, 1, 1});
  ValidationCommand& vc = c.make();
  vc.runPartialValidation(c.payload, {&kz83, &kz48}, {}, c.sink);
  EXPECT_TRUE(c.sink.findings.empty());
  // A partial check makes a single call to the rule set, without the "prepare" that comes before a
  // full run.
  EXPECT_EQ(c.rules.calls, (std::vector<std::string>{"runPartial 3"}));
  ASSERT_EQ(c.rules.lastSelection.size(), 2u);
  EXPECT_EQ(c.rules.lastSelection.at("Kz83"), RtInternalIdentifier("Kz83", {1, 1, 1, 1}, -2));
  EXPECT_EQ(vc.getDaten().relevantOccurrences().size(), 2u);
  EXPECT_TRUE(vc.getDaten().isRestrictedToRelevant());
  EXPECT_EQ(vc.getDaten().getSelection().size(), 2u);
  // Selecting a field makes the groups above it relevant too, although nobody selected them.
  EXPECT_EQ(vc.getDaten().relevantIds().count("/Anmeldungssteuern/Steuerfall"), 1u);
  EXPECT_TRUE(vc.getDaten().hasValue(RtInternalIdentifier("Kz83", {1, 1, 1, 1}, -2)));
  // The payload does hold a street, but the run data are restricted to the selection and answer as
  // if it were missing.
  EXPECT_FALSE(vc.getDaten().hasValue(RtInternalIdentifier("Strasse", {1, 1, 1}, -2)));
  EXPECT_TRUE(c.log.has("I Ende der formalen Ueberpruefung fuer relevante Felder - 0 Fehler gefunden."));
}

TEST(ValidationCommandRun, PartialCheckOfAGroupSelectsItsFieldsAndCoversIt) {
  Command c;
  c.payload.set("Strasse", "Hauptstr. 1 ");
  Id lieferant("/Anmeldungssteuern/DatenLieferant", {1, 1});
  ValidationCommand& vc = c.make();
  vc.runPartialValidation(c.payload, {&lieferant}, {}, c.sink);
  // The faulty street of the group is checked and reported; the rules still run (scope 2).
  EXPECT_EQ(c.sink.summary(), (std::vector<std::string>{"error nachfolgendesBlank"}));
  EXPECT_TRUE(c.log.has("I Ende der formalen Ueberpruefung fuer relevante Felder - 1 Fehler gefunden."));
  const auto felder = metadata()->getFeldNamen("/Anmeldungssteuern/DatenLieferant");
  ASSERT_EQ(c.rules.lastSelection.size(), felder.size());
  // A field reached through its group gets the group's numbers and a 0 for its own level, {1, 1}
  // becoming {1, 1, 0}. A field selected directly keeps the number it was given, as Kz83 does
  // above.
  for (const auto& f : felder) EXPECT_EQ(c.rules.lastSelection.at(f).getIndices(), (std::vector<int>{1, 1, 0}));
  // Every element of the group is selected, so its occurrence counts as wholly relevant.
  const auto& containers = vc.getDaten().relevantContainers();
  ASSERT_EQ(containers.count("/Anmeldungssteuern/DatenLieferant"), 1u);
  EXPECT_EQ(containers.at("/Anmeldungssteuern/DatenLieferant").size(), 1u);
}

TEST(ValidationCommandRun, PartialCheckOfAnUnknownFieldReportsItOnceAndChecksNothingElse) {
  // With the field in the payload as well, it could be met both in the selection and in the data,
  // yet one finding is expected. The rule set is still called, with an empty selection.
  for (bool inPayload : {false, true}) {
    SCOPED_TRACE(inPayload);
    Command c;
    c.payload.set("Strasse", "Hauptstr. 1 ");
    if (inPayload) c.payload.put("/Anmeldungssteuern/DatenLieferant/Fax", {1, 1, 1}, "0301234");
    Id fax("/Anmeldungssteuern/DatenLieferant/Fax", {1, 1, 1});
    c.make().runPartialValidation(c.payload, {&fax}, {}, c.sink);
    EXPECT_EQ(c.sink.summary(), (std::vector<std::string>{"error feldUnbekannt"}));
    EXPECT_EQ(c.rules.calls, (std::vector<std::string>{"runPartial 3"}));
    EXPECT_TRUE(c.rules.lastSelection.empty());
  }
}

// --- the validator ---------------------------------------------------------------------------------

TEST(KqValidator, InfoNeedsNoInitialisationAndMetaInitialisesOnce) {
  // The order matters: getInfo() has to be tried before getMeta(), since the latter initialises
  // the validator and would hide an initialisation by the former.
  Validator a;
  EXPECT_EQ(boost::any_cast<std::string>(a->getInfo("Datenart")), "Tesk");
  EXPECT_FALSE(a.v->isInitialisiert());
  EXPECT_THROW(a->getInfo("keinSchluessel"), std::runtime_error);
  IMetaDatenartVZApp* meta = a->getMeta();
  EXPECT_TRUE(a.v->isInitialisiert());
  EXPECT_EQ(meta, &vemo_tesk_2024::Meta_vemo_tesk_2024::instance());
  EXPECT_EQ(a->getMeta(), meta);
  {
    Validator b;
    EXPECT_EQ(b->getMeta(), meta);  // one metadata object for all validators
  }
  Check c;  // a validator of its own still checks after another was released
  c.all();
  EXPECT_TRUE(c.sink.findings.empty());
}

// There is nothing to compare; the test passes if the call returns.
TEST(KqValidator, ReleaseIgnoresNull) { vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024(nullptr); }

// The validator is new, so the threads race for its first initialisation. Each has its own
// payload, sink and log, and the validator is all they share.
TEST(KqValidator, ConcurrentFirstChecksShareOneInitialisation) {
  Validator v;
  std::vector<std::thread> threads;
  // The start value 99 makes a thread that never stored its result show up as a failure. Each
  // thread writes only its own element, so no lock is needed, and the counts are read after the
  // join.
  std::vector<std::size_t> counts(4, 99);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    threads.emplace_back([&v, &counts, i] {
      Payload payload;
      payload.valid().erase("PLZ_0");
      Sink sink;
      Log log;
      v->checkAll(payload, {}, sink, mode(), log);
      counts[i] = sink.findings.size();
    });
  }
  for (auto& t : threads) t.join();
  for (std::size_t n : counts) EXPECT_EQ(n, 1u);
}

// Stands for a payload that fails while being read, first with a standard exception, whose text is
// logged, and then with an int, which has no text and gets the line for unknown exceptions. The
// caller must receive the same type that was thrown.
TEST(KqValidator, ExceptionsOfTheCallersObjectsAreLoggedAndPassedOnUnchanged) {
  class Throwing : public Payload {
   public:
    bool standard = true;
    std::string getWert(const IIdentifier&) override {
      if (standard) throw std::invalid_argument("kaputt");
      throw 42;
    }
  };
  for (bool partial : {false, true}) {
    const std::string op = partial ? "check" : "checkAll";
    SCOPED_TRACE(op);
    Validator v;
    Throwing payload;
    payload.valid();
    Sink sink;
    Log log;
    Id kz83("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", {1, 1, 1, 1});
    auto run = [&] {
      if (partial) v->check(payload, {&kz83}, {}, sink, mode(), log);
      else v->checkAll(payload, {}, sink, mode(), log);
    };
    EXPECT_THROW(run(), std::invalid_argument);
    EXPECT_TRUE(log.has("E Unerwarteter Fehler in Validator_vemo_tesk_2024::" + op + "(): kaputt"));
    payload.standard = false;
    // This second failure uses the same validator, so the first one must not have left it unable
    // to start a check.
    EXPECT_THROW(run(), int);
    EXPECT_TRUE(log.has("E Unbekannte exception in Validator_vemo_tesk_2024::" + op + "()."));
    // Iterators taken from the payload have to be given back even when an exception cuts the check
    // short.
    EXPECT_EQ(payload.liveIterators, 0);
  }
}
