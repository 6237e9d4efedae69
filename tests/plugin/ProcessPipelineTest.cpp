// The process operation end to end: documents read by the module's read operation, then
// processed with the stand-in host's reference data and result sink.
#include <map>
#include <set>
#include <stdexcept>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "ForwardingDefdaten.h"
#include "HostLogger.h"
#include "PluginTestHost.h"
#include "common/Thrown.h"
#include "TransferDocument.h"
#include "plugin/PluginEntry.h"
#include "plugin/TeskProcessingSteps.h"
#include "plugin/steps/JvdValidator.h"
#include "engine/Exceptions.h"
#include "engine/iface/ValidierungsModus.h"

namespace vemo::tesk {
namespace {

using plugin_test::Platzhalter;
using plugin_test::transferDocument;

// The stand-in host's reference data with single operations changed.
class ChangedDefdaten : public plugin_test::ForwardingDefdaten {
 public:
  // Makes the state lookup throw a std::runtime_error, whose text the tests then look for in the
  // log line of the process operation.
  bool throwState = false;
  // Takes away the number layout and the check digit procedure together: both lookups answer null,
  // as a host would that has neither for the state.
  bool noLayouts = false;
  std::string getBundesland(int32_t p) override {
    if (throwState) throw std::runtime_error("Bundesland nicht lesbar");
    return host_.getBundesland(p);
  }
  plugin2::iface::IHostFormatierung* getFormatierung(int32_t l) override {
    return noLayouts ? nullptr : host_.getFormatierung(l);
  }
  plugin2::iface::IHostPruefziffernverfahren* getPruefziffernverfahren(int32_t l, int32_t f, int32_t b) override {
    return noLayouts ? nullptr : host_.getPruefziffernverfahren(l, f, b);
  }
};

class ProcessPipelineTest : public plugin_test::PluginTest {
 protected:
  // Reads the document and, when read answers 0, processes it.
  int32_t check(const std::vector<Platzhalter>& bloecke, plugin2::iface::IDefdaten* defdaten) {
    // Each check replaces the request, so a block reference taken from heldBlock must not be used
    // after the next check.
    request_ = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(transferDocument(bloecke));
    const int32_t read = service_.read(*request_, 0);
    // A failed read is returned as it is. A test that expects kRcOk therefore also shows that its
    // document was readable.
    if (read != 0) return read;
    return service_.process(*request_, defdaten, &sink_);
  }
  int32_t check(const std::vector<Platzhalter>& bloecke) { return check(bloecke, &defdaten_); }
  std::vector<std::string> sinkLines() const {
    std::vector<std::string> lines;
    for (const auto& e : sink_.eintraege()) lines.push_back(::tesk::host::eintragZeile(e));
    return lines;
  }
  // Call it only after a successful read, which puts the payload list into the request. The cast
  // to a reference throws std::bad_cast when the payload is of another type.
  jvd2::JVDDaten& heldBlock(std::size_t i) {
    return dynamic_cast<jvd2::JVDNutzdatenListe&>(*request_->getNutzdaten()).at(i);
  }

  // Uses the module's real validator and service properties. The service takes over the host
  // context, and the validation tests borrow it again through getHost.
  TeskDataProcessingService service_{jvd2::getValidatorInstance(), PrintTemplate{}, jvd2::servicePropertyList(),
                                     std::make_unique<::tesk::host::HostKontext>()};
  std::unique_ptr<::tesk::host::HostVerarbeitungsanfrage> request_;
};

TEST_F(ProcessPipelineTest, TheValidDocumentPassesAndSetsTheReceiverOfTheHeader) {
  EXPECT_EQ(check({{}}), jvd2::kRcOk);
  EXPECT_EQ(sinkLines(), std::vector<std::string>{});
  EXPECT_EQ(request_->kontrolle().kopf.empfaenger, "BY");
  // The block is addressed to a tax office, the header to the state: the steps look up the state
  // of the office and write "BY" with the kind "L" into the header.
  EXPECT_EQ(request_->kontrolle().kopf.empfaengerId, "L");
  // The host names the transfer by the data type of its header.
  EXPECT_EQ(request_->getControlData()->getTransferHeader()->getName(), "Tesk");
  EXPECT_TRUE(logged("Beginne Verarbeitung von Tesk-Verarbeitung"));
  EXPECT_TRUE(logged("Beende Verarbeitung von Tesk-Verarbeitung"));
}

// The pipeline's field identifiers meet the values the reader stored.
TEST_F(ProcessPipelineTest, YearTaxNumberAndKz09AreComparedOnAReadDocument) {
  // Both blocks are valid by themselves, with the years 2024 and 2023. Only the comparison across
  // the blocks fails, and it has a return code of its own, not kRcFehler.
  EXPECT_EQ(check({{{"TICKET", "A"}}, {{"TICKET", "B"}, {"YEAR", "2023"}}}), jvd2::kRcJahreVerschieden);
  EXPECT_TRUE(logged("Unterschiedliche Feldwerte in /Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr: \"2024\" != \"2023\""));

  // The tax number begins with 92, whereas the state number of the default document is 91. The
  // last sink line is taken because the sink still holds whatever the check before has sent.
  EXPECT_EQ(check({{{"STNR", "9201012345672"}}}), jvd2::kRcFehler);
  EXPECT_EQ(sinkLines().back(), "note\tLB-2024-01\t80\tDie Landesnummer des Vorsatzes ist unterschiedlich zur "
                               "Steuernummer des ersten Steuerfalles.");
}

TEST_F(ProcessPipelineTest, Kz09OfAnotherVendorAndTheFillIn) {
  // The vendor number in the header of the default document is 12345: 54321 is refused here, while
  // the value starting with 12345 passes below.
  EXPECT_EQ(check({{{"KZ09", "54321"}}}), jvd2::kRcFehler);
  EXPECT_EQ(sinkLines(), std::vector<std::string>{"note\tLB-2024-01\t89\tDie angegebenen Identifikationsnummern des "
                                                  "Softwareherstellers in Vorsatz und Kz 09 (Satz2) unterscheiden sich."});

  // Kz09 is split at the asterisks: 12345 is the vendor, N the name, B the designation, 089 and
  // 123 are joined to the phone number 089123, and M is the client's name. The parts are written
  // into the held block, so they are read back from there and not from the XML text.
  EXPECT_EQ(check({{{"KZ09", "12345*N*B*089*123*M"}, {"UNTERNEHMER", ""}}}), jvd2::kRcOk);
  jvd2::JVDDaten& held = heldBlock(0);
  const auto value = [&](const char* path) { return held.getWert(jvd2::JVDIdentifier(path, true)); };
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Name"), "N");
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Bezeichnung"), "B");
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Berater/Telefon"), "089123");
  EXPECT_EQ(value("/Anmeldungssteuern/Steuerfall/Mandant/Name"), "M");
}

TEST_F(ProcessPipelineTest, WithoutReferenceDataNoStepRuns) {
  // The null pointer goes straight to process; the read before it needs no reference data. The
  // header's receiver kind stays empty because the step that fills it is not reached.
  EXPECT_EQ(check({{}}, nullptr), jvd2::kRcInternerFehler);
  EXPECT_TRUE(logged("Die Verarbeitung erhaelt keine Referenzdaten der Finanzaemter (IDefdaten)"));
  EXPECT_FALSE(logged("NutzdatenTickets-Checks"));
  EXPECT_EQ(request_->kontrolle().kopf.empfaengerId, "");
}

TEST_F(ProcessPipelineTest, AnExceptionNeverLeavesTheProcessOperation) {
  ChangedDefdaten changed;
  changed.throwState = true;
  // The exception starts in the host's reference data, passes through the running step and is
  // caught in process, which turns it into a return code and a log line at level 4 ending in the
  // text of the exception.
  EXPECT_EQ(check({{}}, &changed), jvd2::kRcLaufzeitfehler);
  EXPECT_EQ(logAt(4).back(), "Unerwarteter Fehler bei der Verarbeitung: Bundesland nicht lesbar");
}

// A host without a layout for the state: the adapter raises a runtime error, which the formal
// check of the tax number lets pass and the process operation answers as a runtime error.
TEST_F(ProcessPipelineTest, MissingLayoutOfTheHostIsARuntimeErrorNotACrash) {
  ChangedDefdaten changed;
  // Both lookups answer null, but the message names only the number layout, for the state number
  // 91.
  changed.noLayouts = true;
  EXPECT_EQ(check({{}}, &changed), jvd2::kRcLaufzeitfehler);
  EXPECT_EQ(logAt(4).back(), "Unerwarteter Fehler bei der Verarbeitung: Die Referenzdaten liefern kein "
                             "Steuernummernformat fuer die Landesnummer 91");
}

// The step list is complete after construction, so it can be counted without a request or a host.
// The counts fix how often each step occurs, not the order in which the steps run.
TEST_F(ProcessPipelineTest, PerBlockSequenceOfThisDeclaration) {
  TeskProcessingSteps steps(jvd2::getValidatorInstance(), "T", jvd2::DataProcessingInfo(plugin2::iface::PropertyList{}));
  EXPECT_EQ(steps.countStepsOfClass("vemo::jvd2::CheckContent"), 2);  // no payload-kind check from 2021 on
  for (const char* step : {"vemo::jvd2::CheckNdhZusatzInfo", "vemo::jvd2::CheckDoviDaten", "vemo::jvd2::CheckStNr",
                           "vemo::jvd2::CheckEingefuegtKennzeichen", "vemo::jvd2::JvdValidator",
                           "vemo::jvd2::AnreichernKennzahl09", "vemo::jvd2::CheckEmpfaenger",
                           "vemo::jvd2::LoopNutzdaten", "vemo::jvd2::CheckSammeldaten",
                           "vemo::jvd2::CompareFeldwert", "vemo::jvd2::AnreichernEmpfaenger"})
    EXPECT_EQ(steps.countStepsOfClass(step), 1) << step;
  // One index for each of the four path steps Anmeldungssteuern, Steuerfall, Quivelbogen and Jahr,
  // each pointing at the first occurrence.
  EXPECT_EQ(jahrIdentifier().getIndices(), (std::vector<int>{1, 1, 1, 1}));
}


// A declaration validator that records the settings of its check and acts as the test says; its
// metadata are the module's.
struct RecordingValidator : pellorrules_49_0::IKqValidator {
  // Called inside checkAll with the data, conditions and result of the running step. When left
  // empty, the validator reports nothing and the step ends with kRcOk unless it finds something
  // itself.
  std::function<void(pellorrules_49_0::IDaten&, const pellorrules_49_0::ApplikationsBedingungen&,
                     pellorrules_49_0::IErgebnis&)>
      act;
  // Stays true once a check has run; a test that wants to prove that no check took place has to
  // reset it first.
  bool called = false;
  // A copy of the settings of the last check, so they can be examined after the step has returned.
  pellorrules_49_0::ValidierungsModus modus;
  void checkAll(pellorrules_49_0::IDaten& d, const pellorrules_49_0::ApplikationsBedingungen& b,
                pellorrules_49_0::IErgebnis& e, const pellorrules_49_0::ValidierungsModus& m,
                pellorrules_49_0::ILogger&) override {
    // Recorded before act is called, so both values are there even when act throws.
    called = true;
    modus = m;
    if (act) act(d, b, e);
  }
  // Left empty because the step works through checkAll. Should it switch to check, called would
  // stay false and modus would keep its defaults, which the tests on the settings would show.
  void check(pellorrules_49_0::IDaten&, const pellorrules_49_0::IdentifierSelection&,
             const pellorrules_49_0::ApplikationsBedingungen&, pellorrules_49_0::IErgebnis&,
             const pellorrules_49_0::ValidierungsModus&, pellorrules_49_0::ILogger&) override {}
  pellorrules_49_0::IMetaDatenartVZApp* getMeta() override { return jvd2::getValidatorInstance().getMeta(); }
  boost::any getInfo(const std::string& key) override { return jvd2::getValidatorInstance().getInfo(key); }
};

// Tests the validation step alone. The document is read by the service, but the step is run
// directly on the first block, so the return codes come from the step itself and not from the
// pipeline around it.
class ValidationStepTest : public ProcessPipelineTest {
 protected:
  void SetUp() override {
    // The base has to come first: it resets the facilities and clears the log, so the lines
    // written by the read below are kept. A failed ASSERT here keeps the test body from running.
    ProcessPipelineTest::SetUp();
    request_ = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(transferDocument({{}}));
    ASSERT_EQ(service_.read(*request_, 0), 0);
  }
  int32_t validate(pellorrules_49_0::IKqValidator& validator) {
    // The explicit true switches the report of empty contexts on, whatever schema version the
    // metadata name. A step is built for each call, so nothing is carried over between calls
    // except through the validator, the request and the sink.
    jvd2::JvdValidator step(validator, true);
    const jvd2::processingContext context{service_.getHost(), &defdaten_};
    return step.run(*request_->getControlData(), heldBlock(0), context, &sink_);
  }
  ::tesk::host::Kontrollsatz& control() { return request_->kontrolle(); }
  RecordingValidator recorder_;
};

TEST_F(ValidationStepTest, RuleKindFromTheControlData) {
  struct Case {
    bool hints, errors;
    int kind;
  };
  // Errors alone and no flag at all both give 0; the error flag matters only once hints are asked
  // for: hints with errors give 3, hints without errors give 1.
  for (const Case& c : {Case{false, true, 0}, Case{false, false, 0}, Case{true, true, 3}, Case{true, false, 1}}) {
    control().pruefeHinweise = c.hints;
    control().pruefeFehler = c.errors;
    EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
    EXPECT_EQ(recorder_.modus.regelArt, c.kind) << c.hints << c.errors;
    EXPECT_EQ(recorder_.modus.pruefUmfang, 2);
    EXPECT_NE(recorder_.modus.defdatenSteuernummer, nullptr);
  }
  EXPECT_TRUE(logged("Beende Validierung: Keine Fehler gefunden"));
}

TEST_F(ValidationStepTest, TestDateOfTheHostSettings) {
  // The host offers the setting and holds it empty until it is set: no test date, no line.
  EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
  EXPECT_FALSE(logged("Die Einstellung 'test.datum' ist unbekannt."));

  ::tesk::host::setSetting("test.datum", "20240315103000");
  control().testfall = true;
  EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
  // The setting is read as year, month, day, hour, minute and second without separators:
  // 20240315103000 is 15 March 2024, 10:30:00.
  EXPECT_EQ(boost::posix_time::to_iso_string(recorder_.modus.referenzZeit), "20240315T103000");

  control().testfall = false;
  // The run before has set the flag. Only after this reset does the false below prove that the
  // step refuses the real case before it calls the validator.
  recorder_.called = false;
  EXPECT_EQ(validate(recorder_), jvd2::kRcTestdatumImEchtfall);
  EXPECT_FALSE(recorder_.called);
  EXPECT_TRUE(logged("Wenn in den Einstellungen ein Test-Datum gesetzt ist, darf kein Echtfall übergeben werden."));

  // Back to a test case, so the refusal of real cases cannot stand in for the refusal of the
  // malformed date.
  control().testfall = true;
  // One text is too short, one has the month 13, and one has letters in place of the minutes.
  for (const char* bad : {"2024", "20241315103000", "2024031510xx00"}) {
    ::tesk::host::setSetting("test.datum", bad);
    EXPECT_EQ(validate(recorder_), jvd2::kRcUngueltigesTestdatum) << bad;
    // rfind with position 0 matches only at the start of the line. The reason after the colon is
    // left open, as it differs with the kind of error.
    EXPECT_EQ(logAt(4).back().rfind(std::string("Fehler beim Auswerten des Test-Datums '") + bad + "': ", 0), 0u);
  }
  ::tesk::host::setSetting("test.datum", "");
  EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
  ::tesk::host::setFacilityEnabled(plugin2::iface::kFacilitySettings, false);
  // Without the settings facility the step runs on as if there were no test date. The facility is
  // switched on again by the reset in TearDown.
  EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
}

TEST_F(ValidationStepTest, ValidatorFailureHintsAndErrors) {
  recorder_.act = [](auto&, auto&, auto&) {
    // Of the four texts only the last reaches the log line. The step turns the exception into
    // kRcInternerFehler itself, so it does not get as far as the caller.
    throw pellorrules_49_0::ValidatorException("a", "b", "c", "Bedingung unbekannt");
  };
  EXPECT_EQ(validate(recorder_), jvd2::kRcInternerFehler);
  EXPECT_EQ(logAt(4).back(), "Aufruf des Validators scheiterte: Bedingung unbekannt");

  const jvd2::JVDIdentifier kz86("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86", true);
  recorder_.act = [&](auto&, auto&, pellorrules_49_0::IErgebnis& e) {
    e.addHinweis("R1", "1", kz86, "H1");
    e.addHinweis("R2", "2", kz86, "H2");
  };
  EXPECT_EQ(validate(recorder_), jvd2::kRcHinweise);
  EXPECT_TRUE(logged("Es wurden 2 Hinweise gefunden"));
  recorder_.act = [&](auto&, auto&, pellorrules_49_0::IErgebnis& e) {
    e.addHinweis("R1", "1", kz86, "H1");
    e.addFehler("R3", "3", kz86, "F3");
    e.addInfo("R4", "4", kz86, "I4");
  };
  // An error outweighs the hint reported with it. The count in the log line covers this run only,
  // and the hints of the run before are not in it.
  EXPECT_EQ(validate(recorder_), jvd2::kRcFehler);
  EXPECT_TRUE(logged("Es wurden 1 Plausibilisierungsfehler gefunden"));
  // Two hints of the second run plus one hint and one error of the third, as the sink collects
  // over the whole test.
  EXPECT_EQ(sinkLines().size(), 4u);  // addInfo sends nothing
}

TEST_F(ValidationStepTest, ReleaseDateCondition) {
  bool answer = true;
  recorder_.act = [&](pellorrules_49_0::IDaten& d, const pellorrules_49_0::ApplikationsBedingungen& b, auto&) {
    ::tesk::host::HostLogger log;
    const pellorrules_49_0::IdentifierSelection empty;
    // The condition is evaluated while the check is running, as a real validator would do it, and
    // the result is carried out through the captured variable.
    answer = b.at("VEMO_DV_Freigabedatum_pruefen")->evaluate(d, jvd2::JVDIdentifier(), empty, empty, log);
  };
  EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
  EXPECT_TRUE(answer);
  control().bearbeitungsflags = {"VEMO_VALIDIERE_OHNE_FREIGABEDATUM"};
  EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(logged("Pruefungen zum Freigabedatum werden deaktiviert"));
  // The flag set above is still there: the explicit demand for the release date check wins over
  // the flag that turns it off.
  control().freigabedatumPruefen = true;
  validate(recorder_);
  EXPECT_TRUE(answer);

  // The text is copied because the request it comes from is destroyed when request_ is replaced
  // below.
  const std::string dokument(request_->getXml());
  // With false as the second argument the request does not support the flag. It is set all the
  // same, yet the condition stays true and a log line says that the flag is not supported.
  auto ohne = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(dokument, false);
  ASSERT_EQ(service_.read(*ohne, 0), 0);
  ohne->kontrolle().bearbeitungsflags = {"VEMO_VALIDIERE_OHNE_FREIGABEDATUM"};
  request_ = std::move(ohne);
  // Starts from the opposite value, so the true expected below can only come from the condition.
  answer = false;
  EXPECT_EQ(validate(recorder_), jvd2::kRcOk);
  EXPECT_TRUE(answer);
  EXPECT_TRUE(logged("Das Bearbeitungsflag \"VEMO_VALIDIERE_OHNE_FREIGABEDATUM\" wird vom VeMo-Kern nicht unterstuetzt"));
}

TEST_F(ValidationStepTest, ResultMessageOfTheMissingKz86) {
  request_ = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(transferDocument({{{"KZ86", ""}}}));
  ASSERT_EQ(service_.read(*request_, 0), 0);
  EXPECT_EQ(validate(jvd2::getValidatorInstance()), jvd2::kRcFehler);
  ASSERT_EQ(sink_.eintraege().size(), 1u);
  const ::tesk::host::Meldungsfelder& m = sink_.eintraege()[0].meldung;
  // The list is compared as a whole, so a field that is filled in addition fails the test just as
  // a missing one does.
  EXPECT_EQ(m.gesetzt, (std::vector<int>{12, 13, 14, 15, 16, 17, 20, 21, 22}));
  EXPECT_EQ(m.ticket, "LB-2024-01");
  EXPECT_EQ(m.meldungsId, "150085062");
  EXPECT_EQ(m.feldPfad, "/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz86[1]");  // "A12DV" is set
  EXPECT_EQ(m.index, "1");
  EXPECT_EQ(m.ersterIndex, "1");
  EXPECT_EQ(m.vordruckZeilennummer, "2");
  // The rule path has no indices, unlike the field path above, which has one at each step.
  EXPECT_EQ(m.regelPfad, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Tesk_Kz86_AnzahlAN_Pflichtfeld");
  EXPECT_FALSE(m.text.empty());
}

TEST_F(ValidationStepTest, TestIdentificationNumberIsAllowedInTestCasesOnly) {
  const jvd2::JVDIdentifier kz86("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86", true);
  // The same message is given once as an error and once as a hint. In a test case the error is
  // dropped and the hint kept, which gives kRcHinweise; in a real case both go through and the
  // error decides the code.
  recorder_.act = [&](auto&, auto&, pellorrules_49_0::IErgebnis& e) {
    e.addFehler("R", "testIDNummer", kz86, "Test-IdNr");
    e.addHinweis("R", "testIDNummer", kz86, "Test-IdNr");
  };
  const std::string kz86Pfad = "/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz86[1]";
  control().testfall = true;
  EXPECT_EQ(validate(recorder_), jvd2::kRcHinweise);
  control().testfall = false;
  EXPECT_EQ(validate(recorder_), jvd2::kRcFehler);
  // The first run leaves one hint and the second an error and a hint, three lines in the order of
  // sending.
  EXPECT_EQ(sinkLines(), (std::vector<std::string>{"hint\tLB-2024-01\ttestIDNummer\tR\t" + kz86Pfad + "\tTest-IdNr",
                                                    "error\tLB-2024-01\ttestIDNummer\tR\t" + kz86Pfad + "\tTest-IdNr",
                                                    "hint\tLB-2024-01\ttestIDNummer\tR\t" + kz86Pfad + "\tTest-IdNr"}));
}

TEST_F(ValidationStepTest, EmptyContextsAndTheWrapper) {
  request_ = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(
      transferDocument({{{"EXTRA", "<Berater></Berater><Mandant/>"}}}));
  ASSERT_EQ(service_.read(*request_, 0), 0);
  // The recorder reports nothing, so both errors come from the step itself: an element with
  // separate tags and a self-closing one both count as empty.
  EXPECT_EQ(validate(recorder_), jvd2::kRcFehler);
  EXPECT_TRUE(logged("Es wurden 2 Plausibilisierungsfehler gefunden"));
  const auto lines = sinkLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "detail\tLB-2024-01\t/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]/Anmeldungssteuern[1]/"
                      "Steuerfall[1]/Berater[1]\t\t1\t\t\t\t\tformalePruefung\tkontextLeer\tDer Kontext "
                      "'/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]/Anmeldungssteuern[1]/Steuerfall[1]/"
                      "Berater[1]' ist leer.");

  const auto wrapper = jvd2::wrapBlockForResults(heldBlock(0), *jvd2::getValidatorInstance().getMeta());
  const jvd2::JVDIdentifier berater("/Anmeldungssteuern/Steuerfall/Berater", true);
  const jvd2::JVDIdentifier jahr = jahrIdentifier();
  // For the context Berater, which has no text of its own, the wrapper answers "x"; for a field it
  // gives the value of the block. Writing through it throws and leaves the block as it was.
  EXPECT_EQ(wrapper->getWert(berater), "x");
  EXPECT_EQ(wrapper->getWert(jahr), "2024");
  EXPECT_EQ(test_common::thrown([&] { wrapper->addWert(jahr, "2023"); }),
            "Die Methode 'addWert()' wird vom JVDDatenWrapper nicht unterstuetzt");
  EXPECT_EQ(heldBlock(0).getWert(jahr), "2024");
}

// Two tax-office receivers whose states the host cannot give: the bulk comparison does not take
// the failure for a receiver that is not a number, and the process operation answers it as a
// runtime error.
TEST_F(ProcessPipelineTest, AFailedStateLookupOfTheBulkComparisonIsARuntimeError) {
  ChangedDefdaten changed;
  changed.throwState = true;
  // Two blocks are needed for the comparison to have receivers to compare. The start line without
  // the end line shows that the exception left the step midway.
  EXPECT_EQ(check({{{"TICKET", "A"}}, {{"TICKET", "B"}}}, &changed), jvd2::kRcLaufzeitfehler);
  EXPECT_TRUE(logged("Beginne Sammeldaten-Checks"));
  EXPECT_FALSE(logged("Ein angegebender Empfaenger ist nicht numerisch (9181\" oder: \"9181)"));
  EXPECT_FALSE(logged("Beende Sammeldaten-Checks, Rueckgabe: 0"));
  EXPECT_EQ(logAt(4).back(), "Unerwarteter Fehler bei der Verarbeitung: Bundesland nicht lesbar");
}

// The module's metadata with single values changed.
class ChangedMeta : public pellorrules_49_0::IMetaDatenartVZApp {
 public:
  // An entry replaces the module's value even when it is an empty any, so a test can also take a
  // value away. Keys without an entry are answered by the module.
  std::map<std::string, boost::any> changed;
  const std::set<std::string>& getAnnotations() const override { return real().getAnnotations(); }
  const std::string& getName() const override { return real().getName(); }
  const boost::any& getWert(const std::string& key) const override {
    const auto it = changed.find(key);
    return it != changed.end() ? it->second : real().getWert(key);
  }
  boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
    const auto it = changed.find(key);
    return it != changed.end() ? it->second : real().getWertParams(key, params);
  }

 private:
  static const pellorrules_49_0::IMetaDatenartVZApp& real() { return *jvd2::getValidatorInstance().getMeta(); }
};

// The step gets the address of a member, so the validator has to outlive it. getInfo still answers
// from the module and does not see the changed values.
struct ChangedMetaValidator : RecordingValidator {
  ChangedMeta meta;
  pellorrules_49_0::IMetaDatenartVZApp* getMeta() override { return &meta; }
};

// Without an explicit switch the step reports empty contexts unless the metadata name a zXML
// schema version "1.x".
TEST_F(ValidationStepTest, EmptyContextsFollowTheSchemaVersionOfTheMetadata) {
  request_ = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(
      transferDocument({{{"EXTRA", "<Berater></Berater><Mandant/>"}}}));
  ASSERT_EQ(service_.read(*request_, 0), 0);
  const std::string keine = "Keine Z-XML Schemaversion angegeben, Pruefung auf leere Kontexte inaktiv";
  struct Case {
    boost::any version;
    bool active;
    std::string line;
  };
  // Only a text beginning with "1." switches the check off by its version: "1" lacks the dot and
  // "11.0" has another digit there, so both leave it on. A missing value and the number 18, which
  // is no text, count as no version and also switch it off.
  const std::vector<Case> cases = {
      {std::string("2.0"), true, "Z-XML Schemaversion 2.0, Pruefung auf leere Kontexte aktiv"},
      {std::string("1.8"), false, "Z-XML Schemaversion 1.8, Pruefung auf leere Kontexte inaktiv"},
      {std::string("1."), false, "Z-XML Schemaversion 1., Pruefung auf leere Kontexte inaktiv"},
      {std::string("1"), true, "Z-XML Schemaversion 1, Pruefung auf leere Kontexte aktiv"},
      {std::string("11.0"), true, "Z-XML Schemaversion 11.0, Pruefung auf leere Kontexte aktiv"},
      {boost::any(), false, keine},
      {boost::any(18), false, keine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ChangedMetaValidator validator;
    // Has to be set before the step is built: the constructor reads the version and writes the
    // line that is checked before run is called.
    validator.meta.changed["zXMLSchemaSpecificationVersion"] = c.version;
    ::tesk::host::pluginLog().clear();
    jvd2::JvdValidator step(validator);
    EXPECT_EQ(logAt(1), std::vector<std::string>{c.line});
    ::tesk::host::HostErgebnisSenke sink;
    const jvd2::processingContext context{service_.getHost(), &defdaten_};
    EXPECT_EQ(step.run(*request_->getControlData(), heldBlock(0), context, &sink),
              c.active ? jvd2::kRcFehler : jvd2::kRcOk);
    EXPECT_EQ(sink.eintraege().size(), c.active ? 2u : 0u);
  }
}

// A declaration year before 2021: the payload version is the year followed by 01, and the payload
// kind is checked after it.
TEST_F(ProcessPipelineTest, ADeclarationYearBefore2021) {
  ChangedMetaValidator validator;
  validator.meta.changed["VZ"] = std::string("2020");
  EXPECT_EQ(TeskProcessingSteps(validator, "T", jvd2::DataProcessingInfo(plugin2::iface::PropertyList{}))
                .countStepsOfClass("vemo::jvd2::CheckContent"),
            3);
  const auto run = [&](const char* version, const char* datenart) {
    // Set before the steps are built, as their list is put together from the metadata in the
    // constructor.
    validator.meta.changed["Datenart"] = std::string(datenart);
    TeskProcessingSteps steps(validator, "T", jvd2::DataProcessingInfo(plugin2::iface::PropertyList{}));
    request_ = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>(transferDocument({{{"VERSION", version}}}));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to return
    // a pair.
    EXPECT_EQ(service_.read(*request_, 0), 0);
    ::tesk::host::HostErgebnisSenke sink;
    const jvd2::processingContext context{service_.getHost(), &defdaten_};
    const int32_t code = steps.run(*request_, context, &sink);
    std::vector<std::string> lines;
    for (const auto& e : sink.eintraege()) lines.push_back(::tesk::host::eintragZeile(e));
    return std::make_pair(code, lines);
  };
  using Run = std::pair<int32_t, std::vector<std::string>>;
  EXPECT_EQ(run("202001", "Tesk"), (Run{jvd2::kRcOk, {}}));
  // 2020 followed by 01 makes 202001, so the bare year 2020 is refused with the note 170 although
  // it names the right year.
  EXPECT_EQ(run("2020", "Tesk"),
            (Run{jvd2::kRcFehler,
                 {"note\tLB-2024-01\t170\tElement Anmeldungssteuern Attribut version: gueltige Notation: yyyy01. Das "
                  "Jahr yyyy muss der Jahresangabe im Steuerfallabschnitt entsprechen."}}));
  EXPECT_TRUE(logged("\"nutzdatenVersion\" ist nicht 202001"));
  // The version is right this time, so the check of the kind is what fails: the metadata now say
  // Lohn while the document still says Tesk.
  EXPECT_EQ(run("202001", "Lohn"),
            (Run{jvd2::kRcFehler,
                 {"note\tLB-2024-01\t150\tDie im Attribut 'art' des Elements 'Anmeldungssteuern' angegebene "
                  "Anmeldesteuerart passt nicht zur Datenart im Transferheader."}}));
}

}  // namespace
}  // namespace vemo::tesk
