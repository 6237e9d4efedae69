/*
 * Answers the tax-office queries by handing them to one shared reference object, which daten()
 * creates on demand. Layouts and check-digit procedures leave here as private copies in small
 * adapter classes, so a caller can delete what it gets without touching the shared data. The three
 * text conversions check length and digits before they cut or parse, write their output texts only
 * on success, and return 0 for success and 1 for refusal.
 */
#include "HostDefdaten.h"

#include <exception>

#include "SteuernummerReferenzdaten.h"

namespace tesk::host {

namespace iface = vemo::plugin2::iface;

namespace {

// Reads all eight values in the constructor and keeps no reference to the source, so the getters
// work independently of the reference object from then on.
class HostFormatierung final : public iface::IHostFormatierung {
 public:
  explicit HostFormatierung(pellorrules_49_0::IFormatierung& f)
      : bezirk_(f.getStellenBezirk()),
        finanzamt_(f.getStellenFinanzamt()),
        zusatz_(f.getZusatzangabe()),
        unterscheidung_(f.getStellenUnterscheidungsnummer()),
        praefix_(f.getPraefix()),
        trenner1_(f.getTrenner1()),
        trenner2_(f.getTrenner2()),
        trenner3_(f.getTrenner3()) {}
  std::int32_t getStellenBezirk() override { return bezirk_; }
  std::int32_t getStellenFinanzamt() override { return finanzamt_; }
  std::int32_t getZusatzangabe() override { return zusatz_; }
  std::int32_t getStellenUnterscheidungsnummer() override { return unterscheidung_; }
  void getPraefix(std::string& text) override { text = praefix_; }
  void getTrenner1(std::string& text) override { text = trenner1_; }
  void getTrenner2(std::string& text) override { text = trenner2_; }
  void getTrenner3(std::string& text) override { text = trenner3_; }

 private:
  std::int32_t bezirk_, finanzamt_, zusatz_, unterscheidung_;
  std::string praefix_, trenner1_, trenner2_, trenner3_;
};

class HostPruefziffernverfahren final : public iface::IHostPruefziffernverfahren {
 public:
  explicit HostPruefziffernverfahren(pellorrules_49_0::IPruefziffernverfahrenDefinition& v)
      : bezeichnung_(v.getBezeichnung()), faktoren_(v.getFaktoren()), summanden_(v.getSummanden()) {}
  std::string getBezeichnung() override { return bezeichnung_; }
  std::vector<std::int32_t> getFaktoren() override { return faktoren_; }
  std::vector<std::int32_t> getSummanden() override { return summanden_; }

 private:
  std::string bezeichnung_;
  std::vector<std::int32_t> faktoren_, summanden_;
};

// Empty text counts as not numeric. Only '0' to '9' pass, which also keeps out the sign and
// leading blanks that std::stoi would accept, so callers can parse the pieces they cut without a
// conversion error.
bool nurZiffern(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// SteuernummerReferenzdaten, and unique_ptr needs the complete type to delete it.
HostDefdaten::HostDefdaten() = default;

HostDefdaten::~HostDefdaten() = default;

// The lock covers the test and the creation, so two first queries at once build one object. It
// ends with the return: the query on the returned object runs outside it. If the construction
// throws, daten_ stays null and the next query tries again.
SteuernummerReferenzdaten& HostDefdaten::daten() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!daten_) daten_ = std::make_unique<SteuernummerReferenzdaten>();
  return *daten_;
}

bool HostDefdaten::istGueltigeFinanzamtsnummer(std::int32_t finanzamtsnummer) {
  return daten().istGueltigeFinanzamtsnummer(finanzamtsnummer);
}

std::string HostDefdaten::getBundesland(std::int32_t praefix) { return daten().kuerzelVon(praefix); }

iface::IHostFormatierung* HostDefdaten::getFormatierung(std::int32_t landesnummer) {
  // The empty state code has to be ruled out first, because the next line dereferences the layout
  // pointer.
  if (daten().kuerzelVon(landesnummer).empty()) return nullptr;
  return new HostFormatierung(*daten().getFormatierung(landesnummer));
}

iface::IHostPruefziffernverfahren* HostDefdaten::getPruefziffernverfahren(std::int32_t landesnummer,
                                                                          std::int32_t finanzamtsnummer,
                                                                          std::int32_t bezirksnummer) {
  if (daten().kuerzelVon(landesnummer).empty()) return nullptr;
  return new HostPruefziffernverfahren(
      *daten().getPruefziffernverfahren(landesnummer, finanzamtsnummer, bezirksnummer));
}

std::vector<std::pair<std::string, std::string>> HostDefdaten::getNegativmuster(std::int32_t landesnummer) {
  return daten().getNegativmuster(landesnummer);
}

bool HostDefdaten::istGueltigesLaenderkuerzel(const std::string& kuerzel) {
  return daten().istGueltigesLaenderkuerzel(kuerzel);
}

bool HostDefdaten::istGueltigesAktenzeichenFinanzamt(std::int32_t finanzamtsnummer) {
  return daten().istGueltigesAktenzeichenFinanzamt(finanzamtsnummer);
}

std::int32_t HostDefdaten::formatSteuernummer(const std::string& steuernummer, std::string& anzeige) {
  // The fifth digit must be '0': it is a fixed filler between the office digits and the district
  // digits and does not appear in the display form.
  if (steuernummer.size() != 13 || !nurZiffern(steuernummer) || steuernummer[4] != '0') return 1;
  const int landesnummer = std::stoi(steuernummer.substr(0, 2));
  if (daten().kuerzelVon(landesnummer).empty()) return 1;
  pellorrules_49_0::IFormatierung& f = *daten().getFormatierung(landesnummer);
  const auto finanzamt = static_cast<std::size_t>(f.getStellenFinanzamt());
  const auto bezirk = static_cast<std::size_t>(f.getStellenBezirk());
  const auto unterscheidung = static_cast<std::size_t>(f.getStellenUnterscheidungsnummer());
  // More than 4 office digits would make 4 - finanzamt wrap around. District and distinguishing
  // digits together must fill positions 5 to 11, seven digits, so that position 12 is left for the
  // check digit.
  if (finanzamt > 4 || 5 + bezirk + unterscheidung != 12) return 1;
  // The office digits are taken from the right end of the first four. With counts 3, 3 and 4, an
  // empty prefix and the separators "/", "/" and empty, "9181081508155" gives "181", "815", "0815"
  // and "5", joined to "181/815/08155".
  anzeige = f.getPraefix() + steuernummer.substr(4 - finanzamt, finanzamt) + f.getTrenner1() +
            steuernummer.substr(5, bezirk) + f.getTrenner2() + steuernummer.substr(5 + bezirk, unterscheidung) +
            f.getTrenner3() + steuernummer.substr(12, 1);
  return 0;
}

std::int32_t HostDefdaten::getFinanzamtName(const std::string& finanzamtsnummer, std::string& name1, std::string& name2,
                                            std::string& strasse, std::string& plz, std::string& ort) {
  // The length and digit tests run before std::stoi, which therefore sees at most 9999. On refusal
  // none of the five output texts is changed.
  if (finanzamtsnummer.size() != 4 || !nurZiffern(finanzamtsnummer) ||
      !daten().istGueltigeFinanzamtsnummer(std::stoi(finanzamtsnummer)))
    return 1;
  name1 = "Finanzamt " + finanzamtsnummer;
  name2.clear();
  strasse.clear();
  plz.clear();
  ort.clear();
  return 0;
}

std::int32_t HostDefdaten::convertToBescheidEWAz(const std::string& aktenzeichen, std::string& bescheidForm) {
  // At least one digit must follow the four office digits; there is no upper limit on the length.
  // Only the first four digits are parsed as a number, so a long input cannot overflow.
  if (aktenzeichen.size() < 5 || !nurZiffern(aktenzeichen) ||
      !daten().istGueltigeFinanzamtsnummer(std::stoi(aktenzeichen.substr(0, 4))))
    return 1;
  std::string text = aktenzeichen.substr(0, 4) + ' ';
  // Steps through the rest in threes; substr stops at the end of the text, so the last group may
  // have one or two digits. For "28014012345" the groups are "401", "234" and "5", giving "2801
  // 401-234-5".
  for (std::size_t i = 4; i < aktenzeichen.size(); i += 3) {
    if (i > 4) text += '-';
    text += aktenzeichen.substr(i, 3);
  }
  bescheidForm = text;
  return 0;
}

}  // namespace tesk::host
