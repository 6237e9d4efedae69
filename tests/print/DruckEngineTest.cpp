// The stand-in print engine: its own codes, the order of the module classes' hooks and the
// fields it walks, a PDF kept in memory, the wrapping of long texts, the pages and how a PDF
// file is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DruckEngine.h"
#include "HostAnfrage.h"
#include "print/PrintLibraryTestDoubles.h"
#include "platform/CodePage.h"
#include "print/iface/XMLConfigComponent.h"

namespace {

namespace p2 = vemo::print2::iface;
using tesk::host::DruckEngine;

// A function-local static, so the recorders created by the engine and the tests share one list. It
// outlives a test, which is why SetUp clears it.
std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

// Records its hooks as "name:hook[:field]".
class Recorder : public p2::IteratorAttendant {
 public:
  void onStart(p2::FormatState*, p2::BaseObject*) override { calls().push_back(getName() + ":start"); }
  void onBlockBegin(p2::FormatState*, p2::BaseObject*) override { calls().push_back(getName() + ":block"); }
  // Reads the label from the variables of scope 2, which shows that the field's own variables are
  // in place when the hook runs. Without that store or variable the label stays empty and the
  // entry ends in a colon.
  void onField(p2::FormatState* state, p2::BaseObject*, p2::DataField* field) override {
    std::string label;
    p2::BaseIntrusivePtr<p2::FormatStateVariables> locals;
    if (state->getVariables(locals, 2)) locals->getStringVariable("feldtext", label);
    calls().push_back(getName() + ":field:" + field->getIdentifier() + ":" + label);
  }
};

// Declares A before B but lists them as "B,A", so the recorded order reveals whether the list or
// the declaration decides.
const std::string kKonfiguration =
    "<konfigurationen><konfiguration name=\"swhersteller\" typ=\"pdf\">"
    "<komponente name=\"FormatTemplateRenderer\" klasse=\"FormatTemplateRendererIndexed\">"
    "<variable name=\"benutzeKomponenten\" wert=\"B,A\"/></komponente>"
    "<komponente name=\"A\" klasse=\"Recorder\"/><komponente name=\"B\" klasse=\"Recorder\"/>"
    "</konfiguration></konfigurationen>";

// Wraps the given elements in a complete print description, so a test writes just the part it is
// about.
std::string vorlage(const std::string& inhalt) {
  return "<?xml version=\"1.0\"?><vemoprint kq-veranlagungszeitraum=\"2024\">" + inhalt + "</vemoprint>";
}

// Gives each test a fresh engine, factory and data set. Tests change daten or satz first and then
// call drucke, which returns the engine's code, 0 for success.
class DruckEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    // Descriptions refer to classes by name, so Recorder has to be registered before the first
    // print.
    p2::ObjectFactory::registerClass<Recorder>(factory, "Recorder");
    // Makes /a/x a present field; a path without an entry here is skipped by the walk.
    daten.felder["/a/x"].wert = "1";
    daten.kontrolle = &kontrolle;
    // Keeps the PDF in memory by default; tests that want a file set this back to 0.
    satz.druckInSpeicher = 1;
  }
  int drucke(const std::string& beschreibung) {
    return engine.createPdf(nullptr, &daten, &factory, {}, beschreibung, false, 0, 0);
  }

  p2::ObjectFactory factory;
  tesk_print_test::DruckDaten daten;
  // Must stand before kontrolle, which is built from it, because members are initialised in the
  // order of declaration. Tests change satz after that and expect the engine to see the new value.
  tesk::host::Kontrollsatz satz;
  tesk::host::Kontrolldaten<vemo::plugin2::iface::IControlData> kontrolle{satz};
  DruckEngine engine;
};

TEST_F(DruckEngineTest, OwnCodes) {
  // Code 1 stands for a description that can't be used: no XML, another root element, a DOCTYPE or
  // no matching configuration. Code 2 stands for a class that is not registered or, like Recorder
  // named as a fixierungsklasse, does not fit its place. Code 3, checked below the table, covers
  // the page layout and the output.
  const struct {
    std::string beschreibung;
    int code;
  } cases[] = {
      {"kein XML", 1},
      {"<?xml version=\"1.0\"?><andere/>", 1},
      {"<?xml version=\"1.0\"?><!DOCTYPE vemoprint [<!ENTITY e \"x\">]><vemoprint>&e;</vemoprint>", 1},
      {"<?xml version=\"1.0\"?><!DOCTYPE vemoprint SYSTEM \"file:///etc/passwd\"><vemoprint/>", 1},
      {vorlage(""), 1},  // no configuration of the operating mode
      {vorlage("<registrierklasse klassenname=\"Unbekannt\" elementname=\"x\"/>" + kKonfiguration), 2},
      {vorlage("<konfigurationen><konfiguration name=\"swhersteller\">"
               "<komponente name=\"A\" klasse=\"Unbekannt\"/></konfiguration></konfigurationen>"),
       2},
      {vorlage(kKonfiguration + "<fixierungen><fixierungsklasse klasse=\"Recorder\"/></fixierungen>"), 2},
      {vorlage(kKonfiguration + "<formatvorlagen><bedingtevorlage><bedingung auswerten=\"Unbekannt\"/>"
                                "</bedingtevorlage></formatvorlagen>"),
       2},
  };
  for (const auto& c : cases) EXPECT_EQ(drucke(c.beschreibung), c.code) << c.beschreibung;
  std::string fuss;  // a footer that leaves less than half of the page
  // Forty footer lines take up more than half of the page, which the engine refuses instead of
  // printing pages with hardly any room for fields.
  for (int i = 0; i < 40; ++i) fuss += "<zeile text=\"Fuss\"/>";
  EXPECT_EQ(drucke(vorlage(kKonfiguration + "<formatvorlagen><vorlage name=\"Seite\"><fuss>" + fuss +
                           "</fuss></vorlage></formatvorlagen>")),
            3);
  satz.druckInSpeicher = 0;  // a file without a name
  EXPECT_EQ(drucke(vorlage(kKonfiguration)), 3);
  // The engine is the same for all the calls above, so none of the failed prints may have left a
  // PDF in memory.
  EXPECT_TRUE(engine.speicher().empty());
}

// The form names a missing field first and a present one second; just the present one may reach
// the hooks.
TEST_F(DruckEngineTest, WalksPresentFieldsWithHooksInListOrder) {
  const std::string form =
      "<laufdaten><vordruck name=\"V\" nummer=\"1\"><block name=\"b\">"
      "<feld pfad=\"/a/fehlt\"><variable name=\"feldtext\" wert=\"Fehlt\"/></feld>"
      "<feld pfad=\"/a/x\"><variable name=\"feldtext\" wert=\"Größe\"/></feld>"
      "</block></vordruck></laufdaten>";
  ASSERT_EQ(drucke(vorlage(kKonfiguration + form)), 0);
  // Each hook runs for B and then A before the next hook begins, so all starts come before the
  // first block.
  EXPECT_EQ(calls(), (std::vector<std::string>{"B:start", "A:start", "B:block", "A:block", "B:field:/a/x:Größe",
                                               "A:field:/a/x:Größe"}));
  // Stops the test here if nothing was stored, since the next line reads the first entry.
  ASSERT_EQ(engine.speicher().size(), 1u);
  EXPECT_EQ(engine.speicher()[0].second.substr(0, 5), "%PDF-");
  EXPECT_TRUE(engine.dateien().empty());
}

// A field line of the form: its label, its value and its Kennzahl as the field's own variables.
std::string feld(const std::string& pfad, const std::string& text, const std::string& wert, const std::string& kz) {
  return "<feld pfad=\"" + pfad + "\"><variable name=\"feldtext\" wert=\"" + text +
         "\"/><variable name=\"vemoprint.output.field.value\" wert=\"" + wert +
         "\"/><variable name=\"vemoprint.output.field.kz\" wert=\"" + kz + "\"/></feld>";
}

// Removes plain blanks only. A wrapped line loses the blank at its break, so texts are compared
// without blanks on both sides.
std::string ohneBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// With no output buffer the call just returns the length needed, and the flag makes it return 0
// for malformed bytes. An empty text has to be accepted beforehand, because a length of 0 also
// makes the call return 0.
bool gueltigesUtf8(const std::string& text) {
  return text.empty() ||
         MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) > 0;
}

TEST_F(DruckEngineTest, WrapsLongTextsWithinTheirColumnsAndLosesNothing) {
  // A value with a word longer than its column (two-byte characters), a label longer than its
  // column, a footer longer than the page is wide.
  std::string wort(60, 'x');
  // Each step swaps one "x" for two bytes, so the next "x" is at twice the index. After 60 steps
  // the word has 60 characters in 120 bytes, and a break at an odd byte would split a character.
  for (std::size_t i = 0; i < 60; ++i) wort.replace(i * 2, 1, "\xC3\xA4");  // "ä" 60 times
  const std::string wert = "Die Lohnsteuer für die Aushilfskräfte " + wort + " wurde nachträglich berechnet.";
  const std::string text = "Verrechnung des Erstattungsbetrags erwünscht / Erstattungsbetrag abgetreten und weiter";
  std::string fuss;
  for (int i = 0; i < 30; ++i) fuss += "Fußtext " + std::to_string(i) + " ";
  // The second field needs an entry too, or its long label would not be printed at all.
  daten.felder["/a/y"].wert = "1";
  const std::string form = "<laufdaten><vordruck name=\"V\" nummer=\"1\"><block name=\"b\">" +
                           feld("/a/x", "Erläuterung", wert, "9") + feld("/a/y", text, "", "42") +
                           "</block></vordruck></laufdaten><formatvorlagen><vorlage name=\"Seite\"><kopf>"
                           "<zeile text=\"Titel\"/></kopf><fuss><zeile text=\"" + fuss + "\"/></fuss></vorlage>"
                           "</formatvorlagen>";
  ASSERT_EQ(drucke(vorlage(kKonfiguration + form)), 0);
  // A copy, because lines are removed from it further down.
  std::vector<std::string> zeilen = engine.letzteZeilen();
  // Catches a break inside a two-byte character, which would leave half of it on either line.
  for (const std::string& z : zeilen) EXPECT_TRUE(gueltigesUtf8(z)) << z;
  EXPECT_EQ(std::count(zeilen.begin(), zeilen.end(), "Kz 09"), 1);  // one digit printed with two
  EXPECT_EQ(std::count(zeilen.begin(), zeilen.end(), "Kz 42"), 1);
  // The long word is broken inside, between characters.
  EXPECT_TRUE(std::any_of(zeilen.begin(), zeilen.end(), [](const std::string& z) {
    // A piece made up of nothing but the bytes of "ä" and shorter than the full 120 bytes proves
    // that the word was split.
    return z.size() >= 2 && z.size() < 120 && z.find_first_not_of("\xC3\xA4") == std::string::npos;
  }));
  // Read in drawing order, each text is there whole (without the blanks at its breaks).
  zeilen.erase(std::remove_if(zeilen.begin(), zeilen.end(),
                              [](const std::string& z) { return z.empty() || z.rfind("Kz ", 0) == 0; }),
               zeilen.end());
  // Joins what is left after the Kennzahl boxes were taken out; they are separate drawn texts and
  // could stand between the pieces of a value or label.
  std::string alles;
  for (const std::string& z : zeilen) alles += z;
  for (const std::string& ganz : {wert, text, fuss})
    EXPECT_NE(ohneBlanks(alles).find(ohneBlanks(ganz)), std::string::npos) << ganz;
  EXPECT_GT(zeilen.size(), 8u);  // value, label and footer each take several lines
}

// Ninety fields fill more than one page and fewer than three. The title, tax number and period are
// repeated on the second page, while another header line appears on the first page only.
TEST_F(DruckEngineTest, EveryPageCarriesTheShortHeaderThePageNumberAndTheFooter) {
  std::string felder;
  for (int i = 0; i < 90; ++i) {
    // The field must exist in the data as well as in the form, otherwise its line would be left
    // out and the page count would change.
    daten.felder["/a/f" + std::to_string(i)].wert = "1";
    felder += feld("/a/f" + std::to_string(i), "Feld " + std::to_string(i), "1", "");
  }
  // The header takes its number and period from global variables of the description, so the
  // placeholders must be filled in on both pages.
  const std::string form =
      "<globalevariablen><variable name=\"export.steuernummer\" wert=\"Steuernummer 12/345\"/>"
      "<variable name=\"export.anmeldungszeitraum\" wert=\"Mai 2024\"/></globalevariablen>"
      "<laufdaten><vordruck name=\"V\" nummer=\"1\"><block name=\"b\">" + felder +
      "</block></vordruck></laufdaten><formatvorlagen><vorlage name=\"Seite\"><kopf>"
      "<zeile text=\"Titel\"/><zeile text=\"Nur vorn\"/><zeile text=\"${export.steuernummer}\"/>"
      "<zeile text=\"Zeitraum: ${export.anmeldungszeitraum}\"/></kopf><fuss><zeile text=\"Fuss\"/></fuss></vorlage>"
      "</formatvorlagen>";
  ASSERT_EQ(drucke(vorlage(kKonfiguration + form)), 0);
  const std::vector<std::string>& z = engine.letzteZeilen();
  // Counts drawn texts that are equal as a whole; "Feld 8" does not count as "Feld 89".
  auto anzahl = [&](const std::string& text) { return std::count(z.begin(), z.end(), text); };
  EXPECT_EQ(anzahl("Seite 1 von 2"), 1);
  EXPECT_EQ(anzahl("Seite 2 von 2"), 1);
  EXPECT_EQ(anzahl("Titel"), 2);
  EXPECT_EQ(anzahl("Steuernummer 12/345"), 2);
  EXPECT_EQ(anzahl("Zeitraum: Mai 2024"), 2);
  EXPECT_EQ(anzahl("Nur vorn"), 1);
  EXPECT_EQ(anzahl("Fuss"), 2);
  // The last field, printed once: the page break neither drops the end of the form nor repeats it.
  EXPECT_EQ(anzahl("Feld 89"), 1);
}

// A PDF file: renamed over its target when complete, through a symbolic link at the name, keeping
// the mode of the file it replaces (a new file gets that of any new file); a failed write leaves
// nothing behind.
TEST_F(DruckEngineTest, WritesTheFileWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  // mkdtemp writes the final name into this array, so it must be writable and the path may be
  // built from it only afterwards.
  char muster[] = "/tmp/druckengine-XXXXXX";
  ASSERT_NE(mkdtemp(muster), nullptr);
  const fs::path ordner(muster);
  fs::create_directory(ordner / "ziel");
  // The target is relative, so it is resolved from the link's own folder and not from the working
  // directory.
  fs::create_symlink("ziel/beleg.pdf", ordner / "link.pdf");
  std::ofstream(ordner / "ziel" / "beleg.pdf") << "alt";  // as the write check leaves it: replaced
  // Mode 0600 differs from what a new file gets under the umask set below, so a kept mode can be
  // told from a default one.
  fs::permissions(ordner / "ziel" / "beleg.pdf", fs::perms::owner_read | fs::perms::owner_write);
  // A folder with the name of the output file: renaming a file over it fails.
  fs::create_directory(ordner / "ordner.pdf");
  auto inhalt = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  satz.druckInSpeicher = 0;
  // A new file is created with 0666 less the umask, here 0666 & ~027 = 0640. The old mask is put
  // back after the two prints, since it applies to the whole process.
  const mode_t vorher = ::umask(027);
  daten.ausgabename = (ordner / "link.pdf").string();
  EXPECT_EQ(drucke(vorlage(kKonfiguration)), 0);
  daten.ausgabename = (ordner / "ziel" / "neu.pdf").string();
  EXPECT_EQ(drucke(vorlage(kKonfiguration)), 0);
  ::umask(vorher);
  // Renaming straight over the name would have replaced the link itself; it must still be a link,
  // with the new PDF behind it.
  EXPECT_TRUE(fs::is_symlink(ordner / "link.pdf"));
  EXPECT_EQ(inhalt(ordner / "ziel" / "beleg.pdf").substr(0, 5), "%PDF-");
  struct stat st {};
  ASSERT_EQ(::stat((ordner / "ziel" / "beleg.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((ordner / "ziel" / "neu.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // One target is a folder and the other lies in a folder that does not exist; both end in code 3.
  for (const char* fehlt : {"ordner.pdf", "fehlt/beleg.pdf"}) {
    daten.ausgabename = (ordner / fehlt).string();
    EXPECT_EQ(drucke(vorlage(kKonfiguration)), 3) << fehlt;
  }
  EXPECT_TRUE(fs::is_empty(ordner / "ordner.pdf"));
  // Lists the whole tree, so a temporary file left in any folder shows up as an extra name.
  std::vector<std::string> namen;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) namen.push_back(e.path().lexically_relative(ordner).string());
  // Directory iteration has no fixed order, so the names are sorted before the comparison.
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, (std::vector<std::string>{"link.pdf", "ordner.pdf", "ziel", "ziel/beleg.pdf", "ziel/neu.pdf"}));
  fs::remove_all(ordner);
}

}  // namespace
