// The declaration's fixation class over the print data of a sample block (the values of the
// check tests' sample transfer), the stand-in's control data and tax-office reference data.
#include <gtest/gtest.h>

#include "HostAnfrage.h"
#include "HostDefdaten.h"
#include "HostFacilities.h"
#include "PrintRunDoubles.h"
#include "generated/KqValidator_vemo_tesk_2024.h"
#include "plugin/JVDDaten.h"
#include "print/PrintClassRegistration.h"
#include "print/PrintDaten.h"
#include "print/fixations/TeskVorbereitung.h"
#include "print/iface/ObjectFactory.h"
#include "print/iface/PrintException.h"

namespace printtest {
namespace {

using vemo::jvd2::JVDDaten;
using vemo::jvd2::JVDIdentifier;
using Entries = std::map<std::string, std::string>;

const std::string kSteuerfall = "/Anmeldungssteuern/Steuerfall/";

// Fixture that fills a block with the supplier and form values and a configuration map. A test
// adds senders or changes the control data and configuration first, then calls fixate() and reads
// exports, globals and the field calls recorded in the state. Changes made after fixate() no
// longer reach the exports.
class Vorbereitung : public ::testing::Test {
 protected:
  Vorbereitung() {
    tesk::host::resetFacilities();
    // The globals sit under number 1; the test for missing globals puts null under the same
    // number.
    state.setVariables(1, globals);
    block.setEmpfaengerId("F");
    block.setEmpfaenger("9181");
    const std::pair<const char*, const char*> werte[] = {
        {"/Anmeldungssteuern/DatenLieferant/Name", "Lohnbuero Beispiel GmbH"},
        {"/Anmeldungssteuern/DatenLieferant/Strasse", "Musterweg 12"},
        {"/Anmeldungssteuern/DatenLieferant/PLZ", "80331"},
        {"/Anmeldungssteuern/DatenLieferant/Ort", "Muenchen"},
        {"/Anmeldungssteuern/DatenLieferant/Telefon", "089 1234567"},
        {"/Anmeldungssteuern/DatenLieferant/Email", "lohn@beispiel.de"},
        {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr", "2024"},
        {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Zeitraum", "01"},
        {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Steuernummer", "9181081508155"},
        {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86", "3"},
    };
    for (const auto& [pfad, wert] : werte) setWert(pfad, wert);
    satz.einreichung.dateinamensteil = "_";
    // The two name fields point at Mandant, for which the block holds no value. That is why
    // export.steuernamen is expected as an empty entry further down.
    const std::pair<const char*, const char*> konfiguration[] = {
        {"feldid.stpfl1.vorname", "/Anmeldungssteuern/Steuerfall/Mandant/Vorname"},
        {"feldid.stpfl1.nachname", "/Anmeldungssteuern/Steuerfall/Mandant/Name"},
        {"prefix.steuernummer", "Steuernummer "},
        {"stpfl.name.optional", "ja"},
        {"feldvariablen.feldids", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86"},
        {"feldvariablen.feldids.optional",
         "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz10,/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz90,"
         "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz91"},
        {"prefix.feldvariablen", "export.feld."},
        {"absender.prefix.telefonnr", "Telefon: "},
        {"absender.prefix.email", "E-Mail: "},
        {"absender.datenlieferant.ueberschrift", "Übermittelt von:"},
        {"absender.unternehmer.ueberschrift", "Im Auftrag von:"},
        {"absender.berater.ueberschrift", "Bei Rückfragen wenden Sie sich bitte an:"},
    };
    for (const auto& [name, wert] : konfiguration) configuration.setStringVariable(name, wert);
  }

  void setWert(const std::string& pfad, const std::string& wert) { block.addWert(JVDIdentifier(pfad, true), wert); }
  // Writes name and address of a sender group but neither Telefon nor Email. The tests meet those
  // two as field calls recorded in the state, not as finished exports.
  void setAbsender(const std::string& gruppe, const std::string& name, const std::string& ort) {
    setWert(kSteuerfall + gruppe + "/Name", name);
    setWert(kSteuerfall + gruppe + "/Str", "Hauptstrasse");
    setWert(kSteuerfall + gruppe + "/Hausnummer", "5");
    setWert(kSteuerfall + gruppe + "/PLZ", "80333");
    setWert(kSteuerfall + gruppe + "/Ort", ort);
  }

  // Prints the block once with the built-in configuration.
  void fixate() {
    // Built here and not in the constructor, so that the print data is made after the test has
    // filled the block and set the control data.
    daten = std::make_unique<vemo::jvd2::PrintDaten>(block, 0, 1, &validator, &kontrolle, "aus.pdf", &defdaten);
    // The service gets a bare pointer to the print data, which the fixture's daten member owns and
    // must keep for as long as the state can hand out the service.
    state.addService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(),
                     new p2::DataSetServiceVeMoDataImpl(daten.get()));
    vemo::tesk::TeskVorbereitung vorbereitung;
    vorbereitung.fixate(&state, {}, configuration, exports);
  }

  // The exports whose names begin with the prefix.
  Entries exportsUnder(const std::string& prefix) const {
    Entries found;
    for (const auto& [name, wert] : exports.getEntryInfoIterator()) {
      // A name shorter than the prefix compares unequal. The hits land in a sorted map, so the
      // comparisons in the tests don't depend on the order of the exports.
      if (name.compare(0, prefix.size(), prefix) == 0) found[name] = wert;
    }
    return found;
  }
  // Drops the result of the lookup and so doesn't say whether the variable exists; the test for
  // missing globals asks hasVariable instead.
  std::string global(const std::string& name) const {
    std::string text;
    globals->getStringVariable(name, text);
    return text;
  }

  vemo_tesk_2024::KqValidator_vemo_tesk_2024 validator;
  JVDDaten block;
  tesk::host::Kontrollsatz satz;
  // Built on satz, which must therefore be declared first. Tests set satz.vorschau after this
  // object exists and still expect the effect in the file name, so it has to see later changes to
  // satz.
  tesk::host::Kontrolldaten<host::IControlData> kontrolle{satz};
  tesk::host::HostDefdaten defdaten;
  // Members are destroyed in reverse order: the state with its service goes first, then this print
  // data, and only then the control data, block and validator it was built on. Keep the
  // declarations in this order.
  std::unique_ptr<vemo::jvd2::PrintDaten> daten;
  p2::FormatState state;
  // The fixture keeps its own pointer, so the variables can be read after the run and remain when
  // the state's entry is set to null.
  p2::BaseIntrusivePtr<p2::FormatStateVariables> globals{new p2::FormatStateVariables()};
  p2::SimplyTypedMap configuration;
  p2::SimplyTypedMap exports;
};

TEST_F(Vorbereitung, EmployerAndAdviserAreSendersTwoAndThree) {
  setAbsender("Unternehmer", "Baeckerei Sonnenschein", "Muenchen");
  setAbsender("Berater", "Steuerbuero Klug", "Augsburg");
  fixate();
  EXPECT_EQ(global("vemo.print.PluginName"), "checkTesk_2024");
  EXPECT_EQ(global("vemo.print.PluginVersion"), "40, 1, 6, 0");
  // Compared as a whole map, so an extra entry fails too. Sender 1 has phone and mail as finished
  // texts with the configured prefix in front; senders 2 and 3 must have no such entry, because
  // theirs are among the field calls checked below.
  const Entries expected = {
      {"export.absender.1.name", "Lohnbuero Beispiel GmbH"},
      {"export.absender.1.plzort", "80331 Muenchen"},
      {"export.absender.1.strasseMitHausNr", "Musterweg 12"},
      {"export.absender.1.telefonnr", "Telefon: 089 1234567"},
      {"export.absender.1.email", "E-Mail: lohn@beispiel.de"},
      {"export.absender.1.ueberschrift", "Übermittelt von:"},
      {"export.absender.2.name", "Baeckerei Sonnenschein"},
      {"export.absender.2.plzort", "80333 Muenchen"},
      {"export.absender.2.strasseMitHausNr", "Hauptstrasse 5"},
      {"export.absender.2.ueberschrift", "Im Auftrag von:"},
      {"export.absender.3.name", "Steuerbuero Klug"},
      {"export.absender.3.plzort", "80333 Augsburg"},
      {"export.absender.3.strasseMitHausNr", "Hauptstrasse 5"},
      {"export.absender.3.ueberschrift", "Bei Rückfragen wenden Sie sich bitte an:"},
  };
  EXPECT_EQ(exportsUnder("export.absender."), expected);
  // Several values are derived. Zeitraum 01 and Jahr 2024 give "Januar 2024". The tax number
  // 9181081508155 splits into 9, 181, 0, 815 and 08155, and the print drops the 9 and the 0 to
  // give 181/815/08155. The file name uses the undivided number after the year.
  const Entries declaration = {
      {"export.anmeldungszeitraum", "Januar 2024"},
      {"export.meta.unterfallart", "64"},
      {"export.steuerfall.anmeldetyp", "64"},
      {"export.steuernummer", "Steuernummer 181/815/08155"},
      {"export.meta.finanzamtname", "Finanzamt 9181"},
      {"export.meta.programmversion", "gedruckt mit VeMo-Print /Tesk_2024 40.1.6"},
      {"export.steuernamen", ""},
      {"export.feld./Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86", "3"},
      {"vemoprint.output.filename", "2024_9181081508155.pdf"},
  };
  // Checked one by one because the exports also hold the sender entries, so an additional name
  // does not fail here. The check of the return value tells the empty export.steuernamen from an
  // entry that is absent.
  for (const auto& [name, wert] : declaration) {
    std::string text;
    EXPECT_TRUE(exports.getStringVariable(name, text)) << name;
    EXPECT_EQ(text, wert) << name;
  }
  // The vector comparison also fixes the order: the field from feldvariablen.feldids, the optional
  // fields as listed in the configuration, then phone and mail of sender 2 and of sender 3. The
  // flag is false only for Kz86, the one field not configured as optional, and the last text is
  // the configured prefix.
  const std::vector<p2::ExportDataFieldCall> calls = {
      {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86", "export.feld./Anmeldungssteuern/Steuerfall/Quivelbogen/Kz86",
       false, ""},
      {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz10", "export.feld./Anmeldungssteuern/Steuerfall/Quivelbogen/Kz10",
       true, ""},
      {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz90", "export.feld./Anmeldungssteuern/Steuerfall/Quivelbogen/Kz90",
       true, ""},
      {"/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz91", "export.feld./Anmeldungssteuern/Steuerfall/Quivelbogen/Kz91",
       true, ""},
      {kSteuerfall + "Unternehmer/Telefon", "export.absender.2.telefonnr", true, "Telefon: "},
      {kSteuerfall + "Unternehmer/Email", "export.absender.2.email", true, "E-Mail: "},
      {kSteuerfall + "Berater/Telefon", "export.absender.3.telefonnr", true, "Telefon: "},
      {kSteuerfall + "Berater/Email", "export.absender.3.email", true, "E-Mail: "},
  };
  EXPECT_EQ(state.getExportDataFieldCalls(), calls);
}

// Sender numbers are given out without gaps: with no Unternehmer values the Berater takes number
// 2, and nothing may appear under 3.
TEST_F(Vorbereitung, AnAdviserWithoutEmployerMovesUpAndAMissingHeadingIsEmpty) {
  setAbsender("Berater", "Steuerbuero Klug", "Augsburg");
  // Turns the print into a preview, which puts _Preview between the tax number and .pdf in the
  // file name.
  satz.vorschau = true;
  p2::SimplyTypedMap ohneKopf;
  // Copies every entry but the adviser's heading. The export for the heading must then still be
  // there, with an empty text.
  for (const auto& [name, wert] : configuration.getEntryInfoIterator()) {
    if (name != "absender.berater.ueberschrift") ohneKopf.setStringVariable(name, wert);
  }
  configuration = ohneKopf;
  fixate();
  const Entries expected = {
      {"export.absender.2.name", "Steuerbuero Klug"},
      {"export.absender.2.plzort", "80333 Augsburg"},
      {"export.absender.2.strasseMitHausNr", "Hauptstrasse 5"},
      {"export.absender.2.ueberschrift", ""},
  };
  EXPECT_EQ(exportsUnder("export.absender.2."), expected);
  EXPECT_TRUE(exportsUnder("export.absender.3.").empty());
  std::string name;
  EXPECT_TRUE(exports.getStringVariable("vemoprint.output.filename", name));
  EXPECT_EQ(name, "2024_9181081508155_Preview.pdf");
}

// Three stages share one state, so their order matters: no service at all, a service without print
// data, and print data without globals. None of them may leave an export behind.
TEST_F(Vorbereitung, MissingServicePrintDataOrGlobals) {
  vemo::tesk::TeskVorbereitung vorbereitung;
  // Without a service the call returns quietly: no export, no log line and no plugin name in the
  // globals.
  vorbereitung.fixate(&state, {}, configuration, exports);
  EXPECT_EQ(exports.getSize(), 0u);
  EXPECT_TRUE(tesk::host::pluginLog().lines().empty());
  EXPECT_FALSE(globals->hasVariable("vemo.print.PluginName"));

  // A service that holds null is a different case from no service: it is logged as an error, and
  // still nothing is thrown.
  state.addService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(), new p2::DataSetServiceVeMoDataImpl(nullptr));
  vorbereitung.fixate(&state, {}, configuration, exports);
  EXPECT_EQ(exports.getSize(), 0u);
  EXPECT_EQ(logLines(4), std::vector<std::string>{"Keine Steuerfalldaten vorhanden. Klasse nicht funktionsfaehig!"});

  // From here on print data exists, since fixate() adds a service that has it, and only the
  // globals are absent. This case must end in an exception.
  state.setVariables(1, nullptr);
  try {
    fixate();
    // The exception is caught by hand so that its message can be compared; this line reports the
    // case where nothing was thrown.
    ADD_FAILURE() << "no exception";
  } catch (const p2::PrintException& e) {
    EXPECT_EQ(e.getMessage(), "Keine globalen Variablen gefunden - BaseFixation wird abgebrochen");
  }
  EXPECT_EQ(exports.getSize(), 0u);
}

TEST_F(Vorbereitung, IsTheRegisteredFixationClass) {
  p2::ObjectFactory factory;
  vemo::jvd2::registerPrintClasses(factory);
  const auto objekt = factory.createObject("TeskVorbereitung");
  // The cast gives null both for an object of another class and for no object, so one check covers
  // a wrong and an absent registration.
  EXPECT_NE(dynamic_cast<vemo::tesk::TeskVorbereitung*>(objekt.get()), nullptr);
}

}  // namespace
}  // namespace printtest
