// The print run: the page description of a print and the loop over the payload blocks, with an
// engine that records its calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "HostAnfrage.h"
#include "common/Xmllint.h"
#include "embedded/_2024_tesk_xml.h"
#include "HostFacilities.h"
#include "plugin/DataProcessingService.h"
#include "plugin/JVDDaten.h"
#include "plugin/PluginEntry.h"
#include "platform/Files.h"
#include "plugin/PrintUtils.h"
#include "plugin/iface/HostFacilities.h"
#include "print/PrintRun.h"

namespace {

namespace host = vemo::plugin2::iface;
using vemo::jvd2::JVDDaten;
using vemo::jvd2::JVDNutzdatenListe;
using vemo::jvd2::PrintUtils::getPageDescription;
using vemo::jvd2::PrintUtils::kDruckvorlageEinstellung;
using vemo::jvd2::PrintUtils::printNutzdatenBlocks;

// A zlib stream of the text.
std::vector<unsigned char> deflate(const std::string& text) {
  // compressBound() gives the largest size the stream can need. compress() then overwrites size
  // with the real length, and the resize drops the rest, so that stream.size() is the exact
  // compressed length passed on in describe().
  uLongf size = compressBound(text.size());
  std::vector<unsigned char> out(size);
  compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
  out.resize(size);
  return out;
}

// Facilities, settings and log lines are process-wide state, so they are reset before and after
// each test; otherwise a switched-off facility would reach the next one. The tests compare whole
// lists of log lines, which needs an empty log at the start.
class PrintRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tesk::host::resetFacilities();
    tesk::host::pluginLog().setThreshold(0);
    tesk::host::pluginLog().clear();
  }
  void TearDown() override { tesk::host::resetFacilities(); }

  // Keeps the order of the log, so comparing against a full list also fails on an additional line
  // of that level.
  static std::vector<std::string> logAt(int32_t level) {
    std::vector<std::string> texts;
    for (const auto& [l, text] : tesk::host::pluginLog().lines())
      if (l == level) texts.push_back(text);
    return texts;
  }
  // Matches the whole text at whatever level it was logged.
  static bool logged(const std::string& text) {
    for (const auto& line : tesk::host::pluginLog().lines())
      if (line.second == text) return true;
    return false;
  }

  // The page description with the built-in text `builtIn` and its recorded size.
  std::string describe(std::size_t recordedSize, bool* result = nullptr) {
    // The stream comes from the real text while the recorded size is the caller's, so a test can
    // make the two disagree. The start value "unchanged" shows up in the comparison if the call
    // writes nothing.
    const std::vector<unsigned char> stream = deflate(builtIn);
    std::string text = "unchanged";
    const bool ok = getPageDescription(&context_, stream.data(), static_cast<uint32_t>(stream.size()),
                                       static_cast<uint32_t>(recordedSize), text);
    if (result != nullptr) *result = ok;
    return text;
  }

  struct Context : host::IHostContext {} context_;
  std::string builtIn = "<?xml version=\"1.0\"?><vemoprint/>";
};

// These two lines tell the routes apart: the first appears when the setting supplies the template
// in whatever form, the second only when the setting was read as a file. Both are compared
// exactly, including the two blanks after the function name.
const char* const kExtern = "vemo::jvd2::PrintUtils::getPageDescription  Externe Druckvorlage verwendet";
const char* const kInterpretiere =
    "Die in den Einstellungen uebergebene Druckvorlage enthaelt keine XML-Praeambel. Interpretiere sie als Dateipfad.";

TEST_F(PrintRunTest, BuiltInTemplateWithoutSettingOrFileFacility) {
  // Losing the file facility costs one line of level 4 but not the print: the call still returns
  // true with the built-in text.
  tesk::host::setFacilityEnabled(host::kFacilityFileSystem, false);
  bool ok = false;
  EXPECT_EQ(describe(builtIn.size(), &ok), builtIn);
  EXPECT_TRUE(ok);
  // The template setting is offered and empty: read without a line, then taken as no path.
  EXPECT_EQ(logAt(4), (std::vector<std::string>{
                          "Interner Fehler: Die Klasse 'IFileSystemObject' konnte nicht instanziiert werden"}));
  EXPECT_FALSE(logged(kExtern));
}

TEST_F(PrintRunTest, WithoutSettingsFacilityBothLinesAndTheBuiltInTemplate) {
  tesk::host::setFacilityEnabled(host::kFacilitySettings, false);
  EXPECT_EQ(describe(builtIn.size()), builtIn);
  EXPECT_EQ(logAt(4), (std::vector<std::string>{"Factory fuer VeMo-Einstellungen koennen nicht instanziiert werden",
                                                "Kann Objekt fuer VeMo-Einstellungen nicht instanziieren"}));
}

TEST_F(PrintRunTest, ConfiguredTemplateTextFileOrOther) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tesk_vorlage_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "vorlage.xml").string();
  // The stream is a temporary that closes at the end of this statement, so the content is on disk
  // before the template is read.
  std::ofstream(file) << "<?xml version=\"1.0\"?><vemoprint template=\"extern\"/>";
  const std::string longText(86 * 1024, 'a');
  // interpreted is true only for the setting that names an existing file; there the file's content
  // is expected, in the other cases the setting itself. A leading blank or byte order mark before
  // the XML declaration still counts as template text and is returned with it.
  struct Case {
    std::string setting;
    std::string expected;
    bool interpreted;
  } cases[] = {
      {" <?xml version=\"1.0\"?><vemoprint/>", " <?xml version=\"1.0\"?><vemoprint/>", false},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><x/>", "\xEF\xBB\xBF<?xml version=\"1.0\"?><x/>", false},
      {file, "<?xml version=\"1.0\"?><vemoprint template=\"extern\"/>", true},
      {folder.string(), folder.string(), false},  // a directory: the path itself
      {file + ".fehlt", file + ".fehlt", false},  // neither XML nor a file
      {longText, longText, false},                // too long for a path (logged)
  };
  for (const Case& c : cases) {
    // The reset comes before setSetting(), so it cannot undo the setting made for this case.
    tesk::host::resetFacilities();
    tesk::host::pluginLog().clear();
    tesk::host::setSetting(kDruckvorlageEinstellung, c.setting);
    EXPECT_EQ(describe(builtIn.size()), c.expected) << c.setting.substr(0, 40);
    EXPECT_TRUE(logged(kExtern));
    EXPECT_EQ(logged(kInterpretiere), c.interpreted) << c.setting.substr(0, 40);
    // Only the overlong setting leaves a line of level 4; a directory and a missing file are
    // passed on as text without one.
    EXPECT_EQ(logAt(4).size(), c.setting == longText ? 1u : 0u) << c.setting.substr(0, 40);
  }
  // EXPECT checks do not end the test, so the folder is removed even after a failed case.
  std::filesystem::remove_all(folder);
}

TEST_F(PrintRunTest, InflatedTemplateIsCutToItsRealSize) {
  bool ok = false;
  // The built-in text has 33 bytes and 133 are recorded: the result must hold the 33 without
  // filler behind them, and the difference is only logged.
  EXPECT_EQ(describe(builtIn.size() + 100, &ok), builtIn);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(logged("Die eingebaute Druckvorlage ergibt entpackt " + std::to_string(builtIn.size()) +
                     " Bytes statt " + std::to_string(builtIn.size() + 100)));
  // Recorded smaller than it is: false, logged, the text as far as it got.
  tesk::host::pluginLog().clear();
  // With 10 bytes recorded, the text stops at "<?xml vers" and the call returns false.
  EXPECT_EQ(describe(10, &ok), builtIn.substr(0, 10));
  EXPECT_FALSE(ok);
  EXPECT_EQ(logAt(4).back(), "Die eingebaute Druckvorlage ergibt entpackt mehr als 10 Bytes");
  // A damaged stream: false, and the print goes on with what there is.
  std::string text;
  // These bytes do not form a valid zlib header, so inflating fails at the start.
  const unsigned char damaged[] = {1, 2, 3, 4};
  EXPECT_FALSE(getPageDescription(&context_, damaged, sizeof damaged, 100, text));
  // What remains after the failure is left open; only the recorded size of 100 is a limit.
  EXPECT_LE(text.size(), 100u);
}

TEST_F(PrintRunTest, BuiltInTemplateInflatesToTheFile) {
  std::ifstream in(TESK_SOURCE_DIR "/data/print/2024_tesk.xml", std::ios::binary);
  // Read in binary mode because the comparison below is byte for byte, line endings included.
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto& embedded = embedded::_2024_tesk_xml;
  std::string text;
  // Without the settings facility no configured template can take the place of the embedded one.
  tesk::host::setFacilityEnabled(host::kFacilitySettings, false);
  EXPECT_TRUE(getPageDescription(&context_, embedded.data, static_cast<uint32_t>(embedded.compressedSize),
                                 static_cast<uint32_t>(embedded.inflatedSize), text));
  EXPECT_EQ(text, file);
  EXPECT_EQ(logAt(4).size(), 2u);  // the two settings lines, no size line
  EXPECT_NE(test_common::xmllint(text, "--noout"), "ERROR");
  // Searched as literal text, so reordering these attributes or changing their spacing in the
  // template fails the test.
  EXPECT_NE(text.find("<vemoprint template=\"anmst\" kq-veranlagungszeitraum=\"2024\" kq-datenart=\"Tesk\" "
                      "kq-label=\"4.0\">"),
            std::string::npos);
}

// An engine that records the output names and answers from a function of the call number.
class TestEngine : public vemo::print2::iface::IPrintEngine {
 public:
  std::vector<std::string> names;
  std::function<int(std::size_t)> answer = [](std::size_t) { return 0; };

  int createPdf(host::IProcessingRequest*, host::IPrintDaten* daten, vemo::print2::iface::ObjectFactory*,
                const host::PropertyList&, const std::string&, bool, int, int) override {
    // The name is recorded before answer runs, so a call that throws is still counted. The size
    // after the push makes the call number start at 1.
    names.push_back(daten->getAusgabename());
    return answer(names.size());
  }
};

class PrintBlocksTest : public PrintRunTest {
 protected:
  // Builds a request with one block per ticket. The blocks share the same path, so the tickets are
  // what tells their output names apart.
  std::unique_ptr<tesk::host::HostVerarbeitungsanfrage> request(const std::vector<std::string>& tickets) {
    auto anfrage = std::make_unique<tesk::host::HostVerarbeitungsanfrage>("<Pellor/>");
    auto liste = std::make_unique<JVDNutzdatenListe>();
    for (const std::string& ticket : tickets) {
      auto block = std::make_unique<JVDDaten>("/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]");
      block->setNutzdatenTicket(ticket);
      liste->append(std::move(block));
    }
    // release() ends this function's ownership; from here on the list belongs to the request.
    anfrage->setNutzdaten(liste.release());
    anfrage->kontrolle().pdfErwuenscht = true;
    // Forward slashes turn into backslashes in the output names, and the ticket goes before the
    // extension: ticket T1 gives "C:\out\beleg_T1.pdf".
    anfrage->kontrolle().pdfDateiname = "C:/out/beleg.pdf";
    return anfrage;
  }
  // Returns the result of the block loop: 0, the engine's own error code, or 610001001 when the
  // loop itself reports the failure.
  int print(host::IProcessingRequest& anfrage, bool onlyFirst = false) {
    vemo::print2::iface::ObjectFactory factory;
    return printNutzdatenBlocks(&context_, anfrage, engine, factory, nullptr, {}, "<vemoprint/>", nullptr,
                                onlyFirst, 0);
  }
  TestEngine engine;
};

TEST_F(PrintBlocksTest, SecondOfThreeBlocksFails) {
  auto anfrage = request({"T1", "T2", "T3"});
  // The engine counts calls from 1 and the log counts blocks from 0, so call 2 is the "1-ten"
  // block. Its code 7 is returned unchanged, the third block is not tried, and the failed block
  // gets no closing line.
  engine.answer = [](std::size_t call) { return call == 2 ? 7 : 0; };
  EXPECT_EQ(print(*anfrage), 7);
  EXPECT_EQ(engine.names, (std::vector<std::string>{"C:\\out\\beleg_T1.pdf", "C:\\out\\beleg_T2.pdf"}));
  EXPECT_EQ(logAt(1), (std::vector<std::string>{"Beginn PDF-Erstellung des 0-ten Nutzdatenblocks",
                                                "Beende PDF-Erstellung des 0-ten Nutzdatenblocks: Keine Fehler",
                                                "Beginn PDF-Erstellung des 1-ten Nutzdatenblocks"}));
  EXPECT_EQ(logAt(2), (std::vector<std::string>{"Beginne PDF-Erstellung von 3 Nutzdatenbloecken",
                                                "Beende PDF-Erstellung: Fehler sind aufgetreten"}));
  EXPECT_EQ(logAt(4), (std::vector<std::string>{"Aufruf der PDF-Erstellung ist gescheitert, Fehlercode = 7"}));
}

TEST_F(PrintBlocksTest, EngineExceptionIsCaught) {
  auto anfrage = request({"T1", "T2"});
  // The explicit return type is needed: a body that only throws would be deduced as void and could
  // not be stored in a function returning int.
  engine.answer = [](std::size_t) -> int { throw std::runtime_error("x"); };
  EXPECT_EQ(print(*anfrage), 610001001);
  // The exception ends the loop, so T2 does not reach the engine.
  EXPECT_EQ(engine.names.size(), 1u);
  EXPECT_EQ(logAt(4), (std::vector<std::string>{"Es wurde eine Ausnahme beim Druck erzeugt und gefangen: x"}));
  EXPECT_TRUE(logged("Beende PDF-Erstellung: Fehler sind aufgetreten"));
}

TEST_F(PrintBlocksTest, WrongOrEmptyPayloadList) {
  // Implements the payload interface without being a JVDNutzdatenListe; the print treats it as if
  // there were no payload.
  struct FremdeListe : host::INutzdaten {
    void dump() override {}
  };
  tesk::host::HostVerarbeitungsanfrage fremd("<Pellor/>");
  fremd.setNutzdaten(new FremdeListe());
  EXPECT_EQ(print(fremd), 610001001);
  EXPECT_EQ(logAt(4), (std::vector<std::string>{"Keine Nutzdaten vorhanden"}));

  tesk::host::pluginLog().clear();
  // A list of the right type without blocks is no error: the loop logs its start and end and
  // returns 0.
  auto leer = request({});
  EXPECT_EQ(print(*leer), 0);
  EXPECT_TRUE(engine.names.empty());
  EXPECT_EQ(logAt(2), (std::vector<std::string>{"Beginne PDF-Erstellung von 0 Nutzdatenbloecken",
                                                "Beende PDF-Erstellung: Keine Fehler"}));
}

TEST_F(PrintBlocksTest, OutputNamesKeepTicketsInsideTheFolder) {
  auto anfrage = request({"../../etc/x", "a:b*c"});
  EXPECT_EQ(print(*anfrage), 0);
  // Slash, colon and asterisk become underscores while dots stay, so "../../etc/x" ends up as part
  // of one file name instead of leading out of the folder.
  EXPECT_EQ(engine.names, (std::vector<std::string>{"C:\\out\\beleg_.._.._etc_x.pdf", "C:\\out\\beleg_a_b_c.pdf"}));
  anfrage->kontrolle().pdfDateiname = "C:/out/%t.pdf";
  engine.names.clear();
  // Printing only the first block uses the configured name without a ticket, and "%t" in it is
  // kept as plain text.
  EXPECT_EQ(print(*anfrage, true), 0);
  EXPECT_EQ(engine.names, (std::vector<std::string>{"C:\\out\\%t.pdf"}));
  EXPECT_TRUE(logged("Druck erfolgt nur fuer den ersten von 2 Nutzdatenbloecken"));
  // When printing to memory the output name is the bare ticket, with no folder and no replaced
  // characters.
  anfrage->kontrolle().druckInSpeicher = 1;
  engine.names.clear();
  EXPECT_EQ(print(*anfrage), 0);
  EXPECT_EQ(engine.names, (std::vector<std::string>{"../../etc/x", "a:b*c"}));
}

TEST_F(PrintBlocksTest, PrintOperationRegistersTheClassesAndLetsNoExceptionOut) {
  vemo::tesk::TeskDataProcessingService service(vemo::jvd2::getValidatorInstance(), {}, {},
                                                std::make_unique<Context>());
  // The factory reaches the engine only as an argument of createPdf(), so the registrations are
  // looked up during the call.
  class Engine : public vemo::print2::iface::IPrintEngine {
   public:
    std::vector<bool> registered;
    int createPdf(host::IProcessingRequest*, host::IPrintDaten*, vemo::print2::iface::ObjectFactory* factory,
                  const host::PropertyList&, const std::string&, bool, int, int) override {
      for (const char* name : {"TeskVorbereitung", "TeskIteratorAttendant", "PropertyPublisherAttendant",
                               "Bedingung_nichtFuerFABestimmt", "Bedingung_istVorschau"})
        registered.push_back(factory->isRegistered(name));
      // An int is no std::exception and has no message, which is why the log line ends in
      // "unbekannte Ausnahme".
      throw 42;
    }
  } engine;
  auto anfrage = request({"T1"});
  EXPECT_EQ(service.print(*anfrage, nullptr, &engine), 610001001);
  // Exactly five entries also prove that the engine was called once.
  EXPECT_EQ(engine.registered, std::vector<bool>(5, true));
  EXPECT_TRUE(logged("Es wurde eine Ausnahme beim Druck erzeugt und gefangen: unbekannte Ausnahme"));
}

// A configured path that cannot be classified is still handed on as the template text, and the
// log says why it was not read as a file.
TEST_F(PrintRunTest, ConfiguredPathThatCannotBeClassifiedIsLogged) {
  tesk::host::setSetting(kDruckvorlageEinstellung, "C:\\vorlagen\\tesk.xml");
  {
    // The fault lasts only for this block, so it is lifted before the log is checked.
    // ERROR_ACCESS_DENIED is 5, the system error code at the end of the expected line.
    platform::ScopedFileFault denied(ERROR_ACCESS_DENIED);
    EXPECT_EQ(describe(builtIn.size()), "C:\\vorlagen\\tesk.xml");
  }
  EXPECT_EQ(logAt(4), std::vector<std::string>{"Die in den Einstellungen uebergebene Druckvorlage "
                                               "\"C:\\vorlagen\\tesk.xml\" kann nicht als Dateipfad geprueft werden: "
                                               "Die Dateiattribute von C:\\vorlagen\\tesk.xml konnten nicht gelesen "
                                               "werden, Systemfehlercode 5"});
  EXPECT_TRUE(logged(kExtern));
  // The line about reading the setting as a file must be missing, since the check of the path
  // failed before that.
  EXPECT_FALSE(logged(kInterpretiere));

  tesk::host::pluginLog().clear();
  // No fault is set here; the length of 88064 characters alone makes the check of the path fail.
  const std::string longText(86 * 1024, 'a');
  tesk::host::setSetting(kDruckvorlageEinstellung, longText);
  EXPECT_EQ(describe(builtIn.size()), longText);
  // ASSERT rather than EXPECT, because front() on an empty list would be undefined.
  ASSERT_EQ(logAt(4).size(), 1u);
  // rfind() with position 0 yields 0 only if the line starts with this text, so the reason that
  // follows is left open.
  EXPECT_EQ(logAt(4).front().rfind("Die in den Einstellungen uebergebene Druckvorlage \"" + longText +
                                       "\" kann nicht als Dateipfad geprueft werden: ",
                                   0),
            0u);
  EXPECT_TRUE(logged(kExtern));
}

}  // namespace
