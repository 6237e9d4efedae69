// The stand-in host against the real declaration module, loaded at run time through its two
// exports: reading payloads with the module's reader and checking them.
#include <gtest/gtest.h>

#include <memory>

#include "HostDienste.h"
#include "HostErgebnis.h"
#include "HostLogger.h"
#include "HostZeit.h"
#include "ValidatorModul.h"
#include "common/ModulCheck.h"

namespace tesk::host {
namespace {

const std::string kModul = test_common::kModulPfad;

std::string beispiel(const std::string& name) {
  return test_common::dateiText(std::string(TESK_SOURCE_DIR) + "/examples/" + name);
}

// Loads the module once for the whole suite and shares it between the tests, so a test must not
// change or delete the shared objects. The log is a normal member and new for each test.
class HostModul : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The XML library object is made before the module and deleted after it, so it is there for as
    // long as the module is loaded.
    xml_ = new XmlBibliothek();
    modul_ = new ValidatorModul(kModul);
  }
  static void TearDownTestSuite() {
    delete modul_;
    delete xml_;
  }

  // Reads the payload and runs a complete check (or a partial one over the selection).
  std::vector<Befund> pruefe(const std::string& text, bool mitReferenzdaten = true,
                             const std::vector<HostIdentifier>& auswahl = {}) {
    // Owned here for the length of the check; the module gets a plain pointer. A null pointer
    // stands for a check without reference data.
    const auto referenzdaten = erzeugeReferenzdaten();
    return test_common::pruefeMitModul(modul_->validator(), text, mitReferenzdaten ? referenzdaten.get() : nullptr,
                                       auswahl, log_);
  }

  // Reduces findings to their message ids, so one comparison covers number, kind and order, and a
  // failure prints the ids.
  static std::vector<std::string> ids(const std::vector<Befund>& befunde) {
    std::vector<std::string> aus;
    for (const auto& b : befunde) aus.push_back(b.meldungsId);
    return aus;
  }

  // Static because SetUpTestSuite runs without a fixture object, before the first test.
  static XmlBibliothek* xml_;
  static ValidatorModul* modul_;
  HostLogger log_;
};

XmlBibliothek* HostModul::xml_ = nullptr;
ValidatorModul* HostModul::modul_ = nullptr;

TEST_F(HostModul, ExportsAndInfoAnswer) {
  // The pointer form of any_cast gives null on another type and does not throw, so the type is
  // confirmed before the value is taken out.
  const boost::any art = modul_->validator().getInfo("Datenart");
  ASSERT_NE(boost::any_cast<std::string>(&art), nullptr);
  EXPECT_EQ(boost::any_cast<std::string>(art), "Tesk");
  // A second, independent validator from the same module.
  ValidatorModul zweites(kModul);
  // Each load creates its own validator, but both hand out the very same payload reader.
  EXPECT_NE(&zweites.validator(), &modul_->validator());
  EXPECT_EQ(&nutzdatenLeser(zweites.validator()), &nutzdatenLeser(modul_->validator()));
  EXPECT_THROW(ValidatorModul("/nonexistent/libvemo_tesk_2024.so"), ModulFehler);
}

TEST_F(HostModul, ReaderFillsTheHostData) {
  // One read fills three parts: the control information from the root element, the values by
  // identifier, and the structural errors.
  GeleseneNutzdaten n;
  leseNutzdaten(modul_->validator(), beispiel("tesk-2024-gueltig.xml"), n, &log_);
  EXPECT_EQ(n.steuerung.getArt(), "Tesk");
  EXPECT_EQ(n.steuerung.getVersion(), "2024");
  EXPECT_TRUE(n.strukturfehler.empty());
  EXPECT_EQ(n.daten.getWert(HostIdentifier("/Anmeldungssteuern/DatenLieferant/Strasse", {1, 1, 1})), "Musterweg 12");
  EXPECT_EQ(n.daten.getWert(HostIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", {1, 1, 1, 1})),
            "1302.45");

  // No version on the root and an attribute on X: both are collected as structural errors in this
  // order, and the read still succeeds.
  GeleseneNutzdaten ohne;
  leseNutzdaten(modul_->validator(), "<Anmeldungssteuern><X a=\"1\">v</X></Anmeldungssteuern>", ohne, &log_);
  ASSERT_EQ(ohne.strukturfehler.size(), 2u);
  EXPECT_EQ(ohne.strukturfehler[0].first, "VersionNotSet");
  EXPECT_EQ(ohne.strukturfehler[1].first, "InvalidAttributesPresent");

  // Text that is not well formed, here an unclosed root, makes the read throw and is not listed as
  // a structural error.
  GeleseneNutzdaten kaputt;
  EXPECT_THROW(leseNutzdaten(modul_->validator(), "<Anmeldungssteuern>", kaputt, &log_), std::runtime_error);
}

TEST_F(HostModul, ValidExampleChecksClean) {
  EXPECT_EQ(ids(pruefe(beispiel("tesk-2024-gueltig.xml"))), std::vector<std::string>{});
}

TEST_F(HostModul, ExampleWithFindingsReportsThemInOrder) {
  const auto befunde = pruefe(beispiel("tesk-2024-mit-befunden.xml"));
  EXPECT_EQ(ids(befunde), (std::vector<std::string>{"nachfolgendesBlank", "150085071", "150085074", "150085144",
                                                     "150085145", "150085080", "150085203"}));
  // The comparison above does not stop the test when it fails, so this guards the accesses to the
  // findings 0 to 2.
  ASSERT_GE(befunde.size(), 3u);
  EXPECT_EQ(befunde[0].regelPfad, "formalePruefung");
  // Cutting at the last tab leaves out the message text, whose wording is not checked. That tab is
  // surely the column separator, since tabs within the text are escaped.
  EXPECT_EQ(befundZeile(befunde[1]).substr(0, befundZeile(befunde[1]).rfind('\t')),
            "error\t150085071\t/Anmeldungssteuern/DatenLieferant/Strasse_Pflichtfeld\t"
            "/Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[1]");
  EXPECT_EQ(anzeigePfad(befunde[2].vorkommen), "/Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1]");
  EXPECT_EQ(befunde.back().art, Befundart::Hinweis);
}

TEST_F(HostModul, ReferenceDataDecideTheTaxNumberCheck) {
  // A tax number of the right shape whose check digit is wrong.
  std::string text = beispiel("tesk-2024-gueltig.xml");
  const auto pos = text.find("9181081508155");
  // Ends the test if the example no longer holds this number; replace would throw for a position
  // of npos.
  ASSERT_NE(pos, std::string::npos);
  // Only the last digit changes, from 5 to 6, so length and shape stay as they were.
  text.replace(pos, 13, "9181081508156");
  EXPECT_EQ(ids(pruefe(text, true)), std::vector<std::string>{"ungueltigeSteuernummer"});
  // Without reference data the same wrong number passes with no finding at all.
  EXPECT_EQ(ids(pruefe(text, false)), std::vector<std::string>{});
}

TEST_F(HostModul, PartialCheckOfSelectedField) {
  // The full check of this example gives seven findings; with the selection only the one on the
  // postal code field is left.
  const auto befunde = pruefe(beispiel("tesk-2024-mit-befunden.xml"), true,
                              {HostIdentifier("/Anmeldungssteuern/DatenLieferant/PLZ", {1, 1, 1})});
  EXPECT_EQ(ids(befunde), std::vector<std::string>{"150085074"});
}

TEST_F(HostModul, ValueOf100000CharactersIsAFormalError) {
  const std::string text = "<Anmeldungssteuern version=\"2024\"><DatenLieferant><Name>" + std::string(100000, 'x') +
                           "</Name></DatenLieferant></Anmeldungssteuern>";
  // Looks only at the first finding, as a document with nothing but a name may well bring others
  // after it.
  const auto befunde = pruefe(text);
  ASSERT_FALSE(befunde.empty());
  EXPECT_EQ(befunde[0].meldungsId, "wertZuLang");
  EXPECT_EQ(befunde[0].art, Befundart::Fehler);
}

}  // namespace
}  // namespace tesk::host
