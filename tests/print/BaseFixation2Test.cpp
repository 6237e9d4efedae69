// The general fixation of print variables and its building blocks, seen through the stand-in
// print library: the export map, the global variables, the recorded exportDataField calls and
// the host log.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <functional>

#include "HostAnfrage.h"
#include "HostDefdaten.h"
#include "PrintRunDoubles.h"
#include "plugin/JVDDaten.h"
#include "print/PrintAccess.h"
#include "print/fixations/BaseFixation2.h"
#include "print/iface/PrintException.h"
#include "print/iface/PrintNames.h"

namespace printtest {
namespace {

using p2::businesslogic::AbsenderPfade;
using p2::businesslogic::BaseFixation2;
using p2::businesslogic::DatenLieferantPfade;
using Entries = std::vector<std::pair<std::string, std::string>>;
using DruckFeld = tesk_print_test::DruckDaten::Feld;

// A run with a data-set service over print data whose control data are the stand-in's.
class Fixation : public ::testing::Test {
 protected:
  // The body runs once every member is built, so the address of kontrolle is valid here even
  // though kontrolle is declared after run. From then on run.daten reads its control data out of
  // the fixture itself.
  Fixation() {
    run.withService();
    run.daten.kontrolle = &kontrolle;
  }

  // Stores the value under its full path and replaces an earlier field of the same path. Fields
  // stay in the run until felder.clear(), which tests that reuse one run for several cases rely
  // on.
  void setFeld(const std::string& pfad, const std::string& wert) {
    DruckFeld feld;
    feld.wert = wert;
    run.daten.felder[pfad] = feld;
  }
  // Yields an empty string for a missing entry as well as for one exported empty. Where that
  // difference matters, a test has to ask hasExport too.
  std::string exported(const std::string& name) const {
    std::string text;
    exports.getStringVariable(name, text);
    return text;
  }
  bool hasExport(const std::string& name) const { return exports.hasEntry(name); }
  // Reads the run's global variables, which are separate from the export map. As with exported, a
  // missing variable and an empty one look the same.
  std::string global(const std::string& name) const {
    std::string text;
    run.globals->getStringVariable(name, text);
    return text;
  }
  // Returns null if the registered object is of another type. The raw pointer outlives the local
  // reference in found, so it relies on run.state holding on to the service.
  p2::DataSetServiceVeMoDataImpl* service() {
    p2::BaseIntrusivePtr<p2::BaseObject> found;
    run.state.getService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(), found);
    return dynamic_cast<p2::DataSetServiceVeMoDataImpl*>(found.get());
  }
  void fixate() { fixation.fixate(&run.state, {}, configuration, exports); }

  PrintRun run;
  // Has to be declared before kontrolle, which is built from it. Tests change satz after that and
  // expect the fixation to see the new values, so kontrolle has to read through to this object.
  tesk::host::Kontrollsatz satz;
  tesk::host::Kontrolldaten<host::IControlData> kontrolle{satz};
  p2::SimplyTypedMap configuration;
  p2::SimplyTypedMap exports;
  BaseFixation2 fixation;
};

// --- fixate

TEST_F(Fixation, MissingPreconditionsThrowBeforeAnythingIsWritten) {
  // Each setup breaks one precondition of an otherwise complete run, so the message shows which
  // check stopped the fixation.
  struct Case {
    std::function<void(PrintRun&)> setup;
    std::string message;
  };
  // The three ways to fail are a null service under the expected name, a service without data
  // behind it, and null in place of the global variables.
  const Case cases[] = {
      {[](PrintRun& r) { r.state.addService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(), nullptr); },
       "DataSetService nicht vorhanden - BaseFixation wird abgebrochen"},
      {[](PrintRun& r) {
         // Here the lookup finds a service of the right type, so the failure has to come from the
         // check on the data it holds.
         r.state.addService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(),
                            new p2::DataSetServiceVeMoDataImpl(nullptr));
       },
       "Keine Steuerfalldaten vorhanden. Besteht eine VeMoData Anbindung? Klasse nicht funktionsfaehig - "
       "BaseFixation wird abgebrochen"},
      {[](PrintRun& r) { r.state.setVariables(1, nullptr); },
       "Keine globalen Variablen gefunden - BaseFixation wird abgebrochen"},
  };
  for (const Case& c : cases) {
    PrintRun fresh;
    // Must come before setup, which overwrites parts of this complete state.
    fresh.withService();
    c.setup(fresh);
    // Gives the fixation a field to export, so that a check made too late would leave a recorded
    // call or an entry in out.
    configuration.setStringVariable("feldvariablen.feldids", "/a/X");
    p2::SimplyTypedMap out;
    try {
      fixation.fixate(&fresh.state, {}, configuration, out);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const p2::PrintException& e) {
      // The message tells the cases apart, while the exception stack has to name the class the
      // exception came from.
      EXPECT_EQ(e.getMessage(), c.message);
      EXPECT_NE(e.getExceptionStack().find("print/fixations/BaseFixation2:"), std::string::npos);
    }
    // Nothing may have reached any of the three targets: the export map, the recorded field calls
    // and the globals. The globals are read through fresh.globals because the last case sets null
    // for them in the state.
    EXPECT_EQ(out.getSize(), 0u) << c.message;
    EXPECT_TRUE(fresh.state.getExportDataFieldCalls().empty());
    EXPECT_FALSE(fresh.globals->hasVariable("export.steuerfall.istSigniert"));
  }
}

// Runs the whole fixation once with every input set, so the single steps tested further down are
// seen working together here, including where each result is written.
TEST_F(Fixation, PublishesRunVariablesAndBothFieldListsInOrder) {
  run.globals->setStringVariable("vemo.print.vemoPrintVersion", "2, 5, 0, 0");
  run.globals->setStringVariable("vemo.print.PluginName", "checkTesk_2024");
  run.globals->setStringVariable("vemo.print.PluginVersion", "40, 1, 6, 0");
  run.globals->setStringVariable("vemo.betriebsmodus", "1");
  // Print mode 1 is the one that PrintModes maps to PREVIEW, with its hint text. It also explains
  // the log line about the debug variables being left out.
  run.globals->setIntVariable(p2::getVEMOPRINT2_CONTEXT_PRINT_MODE(), 1);
  satz.fusstext = "Fuss";
  satz.einreichung.hashcode = "ab12";
  satz.einreichung.uebermittlungszeitpunkt = "20240131235959";
  satz.einreichung.testmerker = "700000004";
  satz.einreichung.signiert = true;
  setFeld("/a/X", "1");
  setFeld("/a/Y", "2");
  // The prefix is put in front of the complete field id, slash included: export.feld. and /a/X
  // give export.feld./a/X.
  configuration.setStringVariable("prefix.feldvariablen", "export.feld.");
  configuration.setStringVariable("feldvariablen.feldids", "/a/X");
  // /a/X stands in both lists on purpose. It is exported twice under the same name, which leaves
  // one entry in the map but two recorded calls.
  configuration.setStringVariable("feldvariablen.feldids.optional", "/a/X,/a/Y");
  fixate();

  const Entries expected = {
      {"datensatz.testmerker", "700000004"},
      {"export.druckmodus", "PREVIEW"},
      {"export.druckmodus.hinweis", "*** Vorschau ***"},
      {"export.feld./a/X", "1"},
      {"export.feld./a/Y", "2"},
      {"export.hashcode", "ab12"},
      {"export.meta.copyright", ""},
      {"export.meta.datenuebermittlung.datum", "31.01.2024"},
      {"export.meta.datenuebermittlung.zeit", "23:59:59"},
      {"export.meta.fusstext", "Fuss"},
      {"export.meta.programmversion", "gedruckt mit VeMo-Print 2.5.0/Tesk_2024 40.1.6"},
      {"export.steuerfall.istTestfall", "ja"},
  };
  EXPECT_EQ(exports.getEntryInfoIterator(), expected);
  // The mandatory list is worked through before the optional one. The third value is false for a
  // mandatory field and true for an optional one; the fourth is the text put before the value,
  // empty for both lists.
  const std::vector<p2::ExportDataFieldCall> calls = {
      {"/a/X", "export.feld./a/X", false, ""},
      {"/a/X", "export.feld./a/X", true, ""},
      {"/a/Y", "export.feld./a/Y", true, ""},
  };
  EXPECT_EQ(run.state.getExportDataFieldCalls(), calls);
  // Signature status and operating mode go to the global variables, which is why neither appears
  // in the expected export entries above.
  EXPECT_EQ(global("export.steuerfall.istSigniert"), "ja");
  EXPECT_EQ(global("export.vemoprint.betriebsmodus"), "server");
  EXPECT_TRUE(logged(1, "Ausdruck gilt als signiert"));
  EXPECT_TRUE(logged(1, "Steuerfall ist ein Testfall"));
  EXPECT_TRUE(logged(1, "Debug-Variablen wurden nicht gesetzt, da diese Funktionalitaet nur im Druckmodus >DEBUG< "
                        "moeglich ist!"));
}

// Both globals are set beforehand and have to survive the fixation. No print mode is set at all,
// which must lead to the same result as mode 0 in PrintModes.
TEST_F(Fixation, KeepsPresetGlobalsAndReadsAMissingPrintModeAsUnknown) {
  run.globals->setStringVariable("export.steuerfall.istSigniert", "ja");
  run.globals->setStringVariable("export.vemoprint.betriebsmodus", "server");
  fixate();
  EXPECT_EQ(global("export.steuerfall.istSigniert"), "ja");
  EXPECT_EQ(global("export.vemoprint.betriebsmodus"), "server");
  // The preset text also keeps the service untouched. Had the operating mode been worked out here,
  // the missing vemo.betriebsmodus would have made it Client, as the last case of OperatingModes
  // shows.
  EXPECT_EQ(service()->getMode(), p2::DataSetServiceVeMoDataImpl::Unknown);
  EXPECT_TRUE(logged(1, "Ausdruck gilt bereits als signiert: ja"));
  EXPECT_EQ(exported("export.druckmodus"), "UNKNOWN");
  EXPECT_TRUE(logged(4, "Unbekannter Druckmodus"));
  EXPECT_TRUE(hasExport("export.meta.copyright"));
  EXPECT_EQ(exported("export.meta.copyright"), "");
  EXPECT_FALSE(hasExport("export.meta.fusstext"));
  EXPECT_FALSE(hasExport("export.hashcode"));
  // With all three parts empty, the fixed text, the slash and the blank between plugin name and
  // version remain.
  EXPECT_EQ(exported("export.meta.programmversion"), "gedruckt mit VeMo-Print / ");
}

// --- run, period and mode variables

TEST_F(Fixation, SignatureStatusFromTheDispatchType) {
  // The submission is not marked as signed, so the decision falls to the dispatch type, and Portal
  // does not count as signed.
  satz.einreichung.versandart = "Portal";
  fixation.exportSignaturStatus(run.globals, &run.daten);
  EXPECT_EQ(global("export.steuerfall.istSigniert"), "nein");
  // Compares all lines of this level in their order. The dispatch type is expected twice before
  // the result, so a change in how often it is looked up and logged shows up here.
  EXPECT_EQ(logLines(1), (std::vector<std::string>{"Steuerfall Versandart: Portal", "Steuerfall Versandart: Portal",
                                                   "Ausdruck gilt als nicht signiert"}));
  // A null data set is logged at level 4 and then thrown as an exception, unlike
  // exportUebermittlungszeitpunkt, which only logs it.
  try {
    fixation.isVersandartSigniert(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const p2::PrintException& e) {
    EXPECT_EQ(e.getMessage(), "Kein Steuerfall übergeben! - Abbruch.");
  }
  EXPECT_TRUE(logged(4, "Kein Steuerfall übergeben!"));
}

TEST_F(Fixation, TestMarks) {
  // Empty, a single zero and nine zeros mean no test case. Two zeros do count as one, so the mark
  // must not be judged by its numeric value.
  const std::pair<std::string, std::string> cases[] = {
      {"000000000", "nein"}, {"0", "nein"}, {"", "nein"}, {"700000004", "ja"}, {"00", "ja"}};
  for (const auto& [mark, testfall] : cases) {
    satz.einreichung.testmerker = mark;
    // The same export map serves all cases, so each call has to overwrite both entries of the one
    // before.
    fixation.exportTestfall(service(), exports);
    EXPECT_EQ(exported("datensatz.testmerker"), mark);
    EXPECT_EQ(exported("export.steuerfall.istTestfall"), testfall) << mark;
  }
  EXPECT_TRUE(logged(1, "Hersteller: 12345"));
}

TEST_F(Fixation, OperatingModes) {
  struct Case {
    const char* vorgabe;  // null: not set
    std::string text;
    int mode;
    int level;
    std::string line;
  };
  // Text that is no number is reported as 0, while an unknown number such as 7 keeps its value in
  // the log line. A variable that is not set differs from both: client is assumed, with a line at
  // level 3.
  const Case cases[] = {
      {"1", "server", p2::DataSetServiceVeMoDataImpl::Server, 1, "VeMoPrint Betriebsmodus: server"},
      {"2", "client", p2::DataSetServiceVeMoDataImpl::Client, 1, "VeMoPrint Betriebsmodus: client"},
      {"x", "unbekannt", p2::DataSetServiceVeMoDataImpl::Unknown, 4, "Unbekannter Betriebsmodus von vemoprint: 0"},
      {"7", "unbekannt", p2::DataSetServiceVeMoDataImpl::Unknown, 4, "Unbekannter Betriebsmodus von vemoprint: 7"},
      {nullptr, "client", p2::DataSetServiceVeMoDataImpl::Client, 3,
       "Betriebsmodus per Variable vemo.betriebsmodus NICHT angegeben - Annahme: Client - Betrieb"},
  };
  for (const Case& c : cases) {
    PrintRun fresh;
    fresh.withService();
    // For the null case the variable is left out entirely, since an empty string would be a value
    // that was given.
    if (c.vorgabe != nullptr) fresh.globals->setStringVariable("vemo.betriebsmodus", c.vorgabe);
    fixation.exportOperatingMode(&fresh.state, fresh.globals);
    std::string text;
    fresh.globals->getStringVariable("export.vemoprint.betriebsmodus", text);
    EXPECT_EQ(text, c.text);
    p2::BaseIntrusivePtr<p2::BaseObject> found;
    fresh.state.getService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(), found);
    // The mode has to arrive in the service as well as in the global text. The cast to a reference
    // throws if the registered object is of another type.
    EXPECT_EQ(dynamic_cast<p2::DataSetServiceVeMoDataImpl&>(*found).getMode(), c.mode);
    EXPECT_TRUE(logged(c.level, c.line)) << c.line;
  }
  // Without withService no service is registered, and the method raises its own message instead of
  // the one from fixate.
  PrintRun ohneDienst;
  try {
    fixation.exportOperatingMode(&ohneDienst.state, ohneDienst.globals);
    ADD_FAILURE() << "no exception";
  } catch (const p2::PrintException& e) {
    EXPECT_EQ(e.getMessage(), "DataSetService nicht vorhanden - exportOperatingMode wird abgebrochen");
  }
}

TEST_F(Fixation, PrintModes) {
  struct Case {
    int mode;
    std::string name, hint;
    bool logged;
  };
  // LIVE has a single blank as its hint, not an empty text. Mode 0 is a known mode named UNKNOWN,
  // while values outside 0 to 3, negative ones included, are UNGUELTIG; both kinds log their hint
  // at level 4.
  const Case cases[] = {
      {0, "UNKNOWN", "Unbekannter Druckmodus", true},  {1, "PREVIEW", "*** Vorschau ***", false},
      {2, "LIVE", " ", false},                         {3, "DEBUG", "*** Debugversion ***", false},
      {7, "UNGUELTIG", "Ungueltiger Druckmodus", true}, {-1, "UNGUELTIG", "Ungueltiger Druckmodus", true},
  };
  for (const Case& c : cases) {
    // Clears the log, so that the exact comparison below sees the lines of this one mode.
    tesk::host::resetFacilities();
    fixation.exportDruckmodus(c.mode, exports);
    EXPECT_EQ(exported("export.druckmodus"), c.name);
    EXPECT_EQ(exported("export.druckmodus.hinweis"), c.hint);
    EXPECT_EQ(logLines(4), c.logged ? std::vector<std::string>{c.hint} : std::vector<std::string>{}) << c.mode;
  }
}

TEST_F(Fixation, VersionTexts) {
  // Blanks go, commas become dots and the part after the last comma is dropped: "2, 5, 0, 0" gives
  // 2.5.0 and "7," gives 7. Without a comma nothing is cut, so "1 2" becomes 12.
  const std::pair<std::string, std::string> versions[] = {
      {"2, 5, 0, 0", "2.5.0"}, {"40, 1, 6, 0", "40.1.6"}, {"1 2", "12"}, {"", ""}, {"7,", "7"}};
  for (const auto& [text, formatted] : versions) EXPECT_EQ(fixation.formatVersion(text), formatted) << text;
  // The leading "check" is removed only when it is there in full; "chec" stays as it is.
  EXPECT_EQ(fixation.formatPluginName("checkTesk_2024"), "Tesk_2024");
  EXPECT_EQ(fixation.formatPluginName("Tesk_2024"), "Tesk_2024");
  EXPECT_EQ(fixation.formatPluginName("chec"), "chec");
}

// Date and time are written together or not at all. An empty moment is normal and noted at level
// 1, a malformed one is reported at level 3, and neither throws.
TEST_F(Fixation, TransmissionTimeOnlyForAnExistingCompactMoment) {
  struct Case {
    std::string zeitpunkt, datum, zeit;
    int level;  // of the line when nothing is written
  };
  // Valid input has exactly 14 digits, year first and seconds last. 29 February passes for 2024
  // but not for 2023; month 13, hour 24, a trailing letter and a 15th digit are refused.
  const Case cases[] = {
      {"20240131235959", "31.01.2024", "23:59:59", 0},
      {"20240229000000", "29.02.2024", "00:00:00", 0},
      {"", "", "", 1},
      {"2024", "", "", 3},
      {"abc", "", "", 3},
      {"20241301000000", "", "", 3},
      {"20230229120000", "", "", 3},
      {"20240131240000", "", "", 3},
      {"2024013123595x", "", "", 3},
      {"202401312359590", "", "", 3},
  };
  for (const Case& c : cases) {
    tesk::host::resetFacilities();
    // A new map for each case, since a date left over from an earlier one would hide that nothing
    // was written.
    p2::SimplyTypedMap out;
    satz.einreichung.uebermittlungszeitpunkt = c.zeitpunkt;
    fixation.exportUebermittlungszeitpunkt(&run.daten, out);
    std::string datum, zeit;
    // The return value of getStringVariable tells whether the entry exists, so a refused moment
    // must leave no entry rather than an empty one.
    EXPECT_EQ(out.getStringVariable("export.meta.datenuebermittlung.datum", datum), !c.datum.empty()) << c.zeitpunkt;
    EXPECT_EQ(out.getStringVariable("export.meta.datenuebermittlung.zeit", zeit), !c.zeit.empty()) << c.zeitpunkt;
    EXPECT_EQ(datum, c.datum);
    EXPECT_EQ(zeit, c.zeit);
    if (c.level == 1) {
      EXPECT_EQ(logLines(1), std::vector<std::string>{"Uebermittlungszeitpunkt nicht gesetzt!"});
    }
    if (c.level == 3) {
      EXPECT_EQ(logLines(3).size(), 1u) << c.zeitpunkt;
    }
  }
  fixation.exportUebermittlungszeitpunkt(nullptr, exports);
  EXPECT_TRUE(logged(4, "Steuerfall ist nicht gesetzt!"));
}

TEST_F(Fixation, FilingPeriods) {
  // 1 to 12 name a month, with or without a leading zero, and 41 and 43 give the first and third
  // quarter. Empty and 19 stand for the whole year. For 13 no name is found, so the blank and the
  // year remain and the call still returns true.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Kalenderjahr 2024"}, {"19", "Kalenderjahr 2024"}, {"5", "Mai 2024"},
      {"03", "März 2024"},       {"12", "Dezember 2024"},      {"43", "3. Kalendervierteljahr 2024"},
      {"41", "1. Kalendervierteljahr 2024"}, {"13", " 2024"},
  };
  for (const auto& [zeitraum, text] : cases) {
    EXPECT_TRUE(fixation.exportAnmeldungszeitraum(exports, "export.anmeldungszeitraum", "2024", zeitraum));
    EXPECT_EQ(exported("export.anmeldungszeitraum"), text) << zeitraum;
  }
  // One line for the whole loop: of all these periods only 13 is reported.
  EXPECT_EQ(logLines(4),
            std::vector<std::string>{"Quartal/Monat im Veranlagungszeitraum nicht aufloesbar: 13 - wird ignoriert"});
  // A period that is not a number is not caught in the method; the conversion error reaches the
  // caller, who has to be ready for it.
  EXPECT_THROW(fixation.exportAnmeldungszeitraum(exports, "export.anmeldungszeitraum", "2024", "x"),
               boost::bad_lexical_cast);
}

TEST_F(Fixation, OutputNameWithAndWithoutPreview) {
  // The underscores belong to this part of the name and are not added by the method: 2024, _LStA_
  // and the tax number are joined as they are, followed by _Preview if set, and .pdf.
  satz.einreichung.dateinamensteil = "_LStA_";
  fixation.exportAusgabedateiname(&kontrolle, "2024", "9181081508155", exports);
  EXPECT_EQ(exported("vemoprint.output.filename"), "2024_LStA_9181081508155.pdf");
  satz.vorschau = true;
  fixation.exportAusgabedateiname(&kontrolle, "2024", "9181081508155", exports);
  EXPECT_EQ(exported("vemoprint.output.filename"), "2024_LStA_9181081508155_Preview.pdf");
}

TEST_F(Fixation, DebugVariablesOnlyInDebugModeAndOnlyForItemsWithTheProperty) {
  // The name begins with the prefix passed below, so the field is a candidate, but it carries no
  // property of that name.
  setFeld("VemoPrintDebugVariable.1", "wert");
  // No print mode is set yet, so the field is not even looked at and nothing is logged at level 4.
  fixation.exportDebugVariablen(&run.state, exports, "VemoPrintDebugVariable");
  EXPECT_EQ(logLines(4), std::vector<std::string>{});
  // In mode 3, DEBUG, the same call reaches the field, reports the property that is not set and
  // skips it. The export map stays empty.
  run.globals->setIntVariable(p2::getVEMOPRINT2_CONTEXT_PRINT_MODE(), 3);
  fixation.exportDebugVariablen(&run.state, exports, "VemoPrintDebugVariable");
  EXPECT_EQ(logLines(4), std::vector<std::string>{"Bei Feld mit ID >VemoPrintDebugVariable.1< ist die Eigenschaft "
                                                  ">VemoPrintDebugVariable< nicht gesetzt.Konnte Wert nicht laden - "
                                                  "Feld wird ignoriert"});
  EXPECT_EQ(exports.getSize(), 0u);
}

TEST_F(Fixation, DocumentDescription) {
  // K2 and K4 are passed to the calls but have no entry in the configuration. K1 consists of two
  // sentences so that splitting it can be seen.
  configuration.setStringVariable("K1", "Satz eins. Satz zwei.");
  configuration.setStringVariable("K3", "Drei");
  configuration.setStringVariable("K5", "Linie");
  // The method reads the document type from the export map, so it has to be there before the call.
  // For FZD the text is split into numbered sentences and the main entry becomes a dash.
  exports.setStringVariable("export.dokument.typ", "FZD");
  fixation.exportDokumentBeschreibung(true, true, "K1", "K2", "K3", "K4", "K5", configuration, exports);
  EXPECT_EQ(exported("export.block103031.beschreibung"), "-");
  EXPECT_EQ(exported("export.block103031.beschreibung.1"), "Satz eins.");
  EXPECT_EQ(exported("export.block103031.beschreibung.2"), "Satz zwei.");
  // For another type the same text goes undivided into the main entry.
  exports.setStringVariable("export.dokument.typ", "XY");
  fixation.exportDokumentBeschreibung(true, true, "K1", "K2", "K3", "K4", "K5", configuration, exports);
  EXPECT_EQ(exported("export.block103031.beschreibung"), "Satz eins. Satz zwei.");
  // With the first flag off, the text comes from K3 instead of K1. The signature line comes from
  // K5.
  fixation.exportDokumentBeschreibung(false, true, "K1", "K2", "K3", "K4", "K5", configuration, exports);
  EXPECT_EQ(exported("export.block103031.beschreibung"), "Drei");
  EXPECT_EQ(exported("export.block1030.unterschriftlinie"), "Linie");
}

// --- sender, taxpayer, tax office and tax number

const std::string kU = "/U/";

TEST_F(Fixation, SenderBoxes) {
  struct Case {
    std::map<std::string, std::string> felder;  // below kU
    bool exported;
    Entries expected;
  };
  // House number 007 is printed as 7. A post office box replaces the street and brings its own
  // postcode and town, so Dorf is not used. Postcode and town are exported even when empty, the
  // street only when there is one. A first name without surname or Bezeichnung gives no box at
  // all, not even the heading.
  const Case cases[] = {
      {{{"Bezeichnung", "ACME"}, {"Name", "Huber"}, {"Telefon", "0123"}},
       true,
       {{"export.absender.2.name", "ACME  Huber"},
        {"export.absender.2.plzort", ""},
        {"export.absender.2.telefonnr", "Telefon: 0123"},
        {"export.absender.2.ueberschrift", "Kopf"}}},
      {{{"Bezeichnung", "ACME"}},
       true,
       {{"export.absender.2.name", "ACME "}, {"export.absender.2.plzort", ""}, {"export.absender.2.ueberschrift", "Kopf"}}},
      {{{"Vorname", "Anna"}, {"Name", "Huber"}, {"Str", "Weg"}, {"Hausnummer", "007"}, {"HNrZusatz", "a"},
        {"PLZ", "80331"}, {"Ort", "München"}},
       true,
       {{"export.absender.2.name", "Anna Huber"},
        {"export.absender.2.plzort", "80331 München"},
        {"export.absender.2.strasseMitHausNr", "Weg 7 a"},
        {"export.absender.2.ueberschrift", "Kopf"}}},
      {{{"Name", "Huber"}, {"Str", "Weg"}, {"Postfach", "123"}, {"PostfachPLZ", "80001"}, {"PostfachOrt", "München"},
        {"Ort", "Dorf"}},
       true,
       {{"export.absender.2.name", "Huber"},
        {"export.absender.2.plzort", "80001 München"},
        {"export.absender.2.strasseMitHausNr", "Postfach 123"},
        {"export.absender.2.ueberschrift", "Kopf"}}},
      {{{"Name", "Huber"}, {"AuslandsPLZ", "1010"}, {"Land", "AT"}},
       true,
       {{"export.absender.2.name", "Huber"}, {"export.absender.2.plzort", "1010 AT"},
        {"export.absender.2.ueberschrift", "Kopf"}}},
      {{{"Name", "Huber"}, {"GKPLZ", "80002"}, {"Ort", "München"}},
       true,
       {{"export.absender.2.name", "Huber"}, {"export.absender.2.plzort", "80002 München"},
        {"export.absender.2.ueberschrift", "Kopf"}}},
      {{{"Vorname", "Anna"}, {"Str", "Weg"}, {"PLZ", "80331"}}, false, {}},
  };
  configuration.setStringVariable("absender.prefix.telefonnr", "Telefon: ");
  configuration.setStringVariable("absender.prefix.email", "E-Mail: ");
  for (const Case& c : cases) {
    // The run is shared by all cases, so fields of the previous sender would otherwise mix into
    // the next one. Its recorded calls are not cleared and add up over the loop.
    run.daten.felder.clear();
    for (const auto& [name, wert] : c.felder) setFeld(kU + name, wert);
    p2::SimplyTypedMap out;
    EXPECT_EQ(fixation.exportAbsender(&run.state, configuration, out, 2, "Kopf", AbsenderPfade::unter(kU)), c.exported);
    EXPECT_EQ(out.getEntryInfoIterator(), c.expected) << c.expected.size();
  }
  // Telephone and e-mail go through exportDataField as optional fields with their configured
  // prefix. The e-mail call is recorded although the first case has no such field.
  const std::vector<p2::ExportDataFieldCall> calls = {
      {kU + "Telefon", "export.absender.2.telefonnr", true, "Telefon: "},
      {kU + "Email", "export.absender.2.email", true, "E-Mail: "},
  };
  // Six of the seven cases export a box and record two calls each, which makes 12. The refused
  // sender adds none.
  EXPECT_EQ(run.state.getExportDataFieldCalls().size(), 12u);
  EXPECT_EQ(std::vector<p2::ExportDataFieldCall>(run.state.getExportDataFieldCalls().begin(),
                                                 run.state.getExportDataFieldCalls().begin() + 2),
            calls);
}

// In contrast to exportAbsender, street and heading are written even when empty, and missing
// fields do not stop the box. Only the e-mail, which has no field here, is left out of the
// expected entries.
TEST_F(Fixation, DataSupplierBoxIsAlwaysComplete) {
  const DatenLieferantPfade pfade = {kU + "Name", kU + "Strasse", kU + "PLZ", kU + "Ort", kU + "Telefon", kU + "Email"};
  configuration.setStringVariable("absender.prefix.telefonnr", "Telefon: ");
  setFeld(kU + "Name", "Lohnbuero");
  setFeld(kU + "Ort", "Muenchen");
  setFeld(kU + "Telefon", "0123");
  fixation.exportDatenLieferant(&run.state, configuration, exports, 1, "", pfade);
  const Entries expected = {{"export.absender.1.name", "Lohnbuero"},
                            {"export.absender.1.plzort", "Muenchen"},
                            {"export.absender.1.strasseMitHausNr", ""},
                            {"export.absender.1.telefonnr", "Telefon: 0123"},
                            {"export.absender.1.ueberschrift", ""}};
  EXPECT_EQ(exports.getEntryInfoIterator(), expected);
  // The map still holds Muenchen from the first call, so the empty town below proves that old
  // values are overwritten.
  run.daten.felder.clear();
  fixation.exportDatenLieferant(&run.state, configuration, exports, 1, "", pfade);
  EXPECT_EQ(exported("export.absender.1.plzort"), "");
  // The telephone number did reach the box above, but not by way of exportDataField.
  EXPECT_TRUE(run.state.getExportDataFieldCalls().empty());

  PrintRun ohneDienst;
  // Without a service both methods log the same line and return without throwing. That is why the
  // line is expected twice below.
  EXPECT_FALSE(fixation.exportAbsender(&ohneDienst.state, configuration, exports, 2, "", AbsenderPfade::unter(kU)));
  fixation.exportDatenLieferant(&ohneDienst.state, configuration, exports, 1, "", pfade);
  EXPECT_EQ(logLines(4), std::vector<std::string>(
                             2, "Absender kann nicht exportiert werden, da kein Zugriff auf Datenfeldservice!"));
}

TEST_F(Fixation, SenderBoxByStructure) {
  p2::businesslogic::AbsenderStruktur struktur;
  // The position in the array decides the role of a field. An empty string leaves its position
  // without a field.
  const char* namen[] = {"Bez", "Firma", "", "Vor", "Nach", "", "", "Tel", ""};
  for (int i = 0; i < 9; ++i) struktur.namen[i] = namen[i];
  const char* a[] = {"Str", "Hnr", "Zus", "", "Plz", "Ort", "", ""};
  for (int i = 0; i < 8; ++i) struktur.adresseA[i] = a[i];
  // Only the box number and its postcode are set in this address. As none of the fields of
  // adresseA has a value, the box is built from these: 99 becomes "Postfach 99".
  struktur.adresseC[7] = "Pf";
  struktur.adresseC[4] = "PfPlz";
  setFeld(kU + "Bez", "Dr.");
  setFeld(kU + "Nach", "Huber");
  setFeld(kU + "Pf", "99");
  setFeld(kU + "PfPlz", "80001");
  EXPECT_TRUE(fixation.exportAbsenderNachStruktur(&run.state, configuration, exports, 3, "Kopf", 0, kU, struktur));
  const Entries expected = {{"export.absender.3.name", "Dr.  Huber"},
                            {"export.absender.3.plzort", "80001"},
                            {"export.absender.3.strasseMitHausNr", "Postfach 99"},
                            {"export.absender.3.ueberschrift", "Kopf"}};
  EXPECT_EQ(exports.getEntryInfoIterator(), expected);
  p2::SimplyTypedMap out;
  // The values 2 and 9 are refused where 0 was accepted. The heading is already written by then,
  // so a caller who gets false still finds that one entry, unlike with exportAbsender.
  EXPECT_FALSE(fixation.exportAbsenderNachStruktur(&run.state, configuration, out, 3, "Kopf", 2, kU, struktur));
  EXPECT_FALSE(fixation.exportAbsenderNachStruktur(&run.state, configuration, out, 3, "Kopf", 9, kU, struktur));
  EXPECT_EQ(out.getEntryInfoIterator(), (Entries{{"export.absender.3.ueberschrift", "Kopf"}}));
}

TEST_F(Fixation, TaxpayerNames) {
  // The field paths come from the configuration. At first neither field has a value, which is an
  // error as long as the name is not declared optional.
  configuration.setStringVariable("feldid.stpfl1.nachname", "/S/Name");
  configuration.setStringVariable("feldid.stpfl1.vorname", "/S/Vorname");
  fixation.exportSteuernamen(service(), configuration, exports);
  EXPECT_FALSE(hasExport("export.steuernamen"));
  EXPECT_EQ(logLines(4), std::vector<std::string>{"Name(n) fuer Steuerpflichtige(r) nicht exportierbar! Entweder "
                                                  ">/S/Name< oder >/S/Vorname< muss im Nutzdatensatz vorhanden sein."});
  // Once the name is optional, the same gap gives an empty entry instead of none.
  configuration.setStringVariable("stpfl.name.optional", "ja");
  fixation.exportSteuernamen(service(), configuration, exports);
  EXPECT_TRUE(hasExport("export.steuernamen"));
  EXPECT_EQ(exported("export.steuernamen"), "");

  setFeld("/S/Name", "Huber");
  setFeld("/S/Vorname", "Anna");
  setFeld("/S2/Vorname", "Max");
  // For the second person only the path of the first name is configured so far, and that is enough
  // to be joined with "und". The surname follows below and is then placed in front.
  configuration.setStringVariable("feldid.stpfl2.vorname", "/S2/Vorname");
  fixation.exportSteuernamen(service(), configuration, exports);
  EXPECT_EQ(exported("export.steuernamen"), "Huber Anna und Max");
  configuration.setStringVariable("feldid.stpfl2.nachname", "/S2/Name");
  setFeld("/S2/Name", "Maier");
  fixation.exportSteuernamen(service(), configuration, exports);
  EXPECT_EQ(exported("export.steuernamen"), "Huber Anna und Maier Max");
}

TEST_F(Fixation, TaxOfficeName) {
  tesk::host::HostDefdaten defdaten;
  run.daten.defdaten = &defdaten;
  vemo::jvd2::JVDDaten block;
  // run.daten holds the address of this local block, so changing it in the loop changes what the
  // next call reads.
  run.daten.block = &block;
  struct Case {
    std::string id, nummer, name;
    bool line;
  };
  // The name is looked up for recipient id F only. For L the number is used even though 9181 could
  // be resolved, and for F with an unknown number the number stands in for the name, in both cases
  // with a log line.
  const Case cases[] = {
      {"F", "9181", "Finanzamt 9181", false},
      {"F", "0000", "0000", true},
      {"L", "9181", "9181", true},
  };
  for (const Case& c : cases) {
    tesk::host::resetFacilities();
    block.setEmpfaengerId(c.id);
    block.setEmpfaenger(c.nummer);
    fixation.exportFinanzamtname(&run.daten, exports);
    EXPECT_EQ(exported("export.meta.finanzamtname"), c.name);
    EXPECT_EQ(logLines(4), c.line ? std::vector<std::string>{"Kann Namen fuer Finanzamt mit Nr=" + c.nummer +
                                                             " nicht ermitteln - vermerke Nummer"}
                                  : std::vector<std::string>{});
  }
  // A missing block and null data are each logged and write nothing. The first of the three lines
  // expected below is left from the last loop case, since the log is not cleared after it.
  run.daten.block = nullptr;
  p2::SimplyTypedMap out;
  fixation.exportFinanzamtname(&run.daten, out);
  fixation.exportFinanzamtname(nullptr, out);
  EXPECT_EQ(out.getSize(), 0u);
  EXPECT_EQ(logLines(4), (std::vector<std::string>{"Kann Namen fuer Finanzamt mit Nr=9181 nicht ermitteln - vermerke Nummer",
                                                   "Steuerfalldaten liegen nicht im erwarteten Format vor",
                                                   "Steuerfall ist nicht gesetzt!"}));
}

TEST_F(Fixation, TaxNumberInDisplayForm) {
  run.defdaten.steuernummern["9181081508155"] = "181/815/08155";
  // The blank at the end is part of the prefix; the method joins prefix and number without adding
  // one.
  configuration.setStringVariable("prefix.steuernummer", "Steuernummer ");
  EXPECT_TRUE(fixation.exportSteuernummer(&run.defdaten, "9181081508155", configuration, exports, "export.stnr"));
  EXPECT_EQ(exported("export.stnr"), "Steuernummer 181/815/08155");
  p2::SimplyTypedMap out;
  // For a number that cannot be converted the method returns false and writes nothing, not even
  // the prefix.
  EXPECT_FALSE(fixation.exportSteuernummer(&run.defdaten, "123", configuration, out, "export.stnr"));
  EXPECT_EQ(out.getSize(), 0u);
  EXPECT_EQ(logLines(4),
            std::vector<std::string>{"Kann Steuernummer nicht in das laenderspezifische Format konvertieren"});
}

}  // namespace
}  // namespace printtest
