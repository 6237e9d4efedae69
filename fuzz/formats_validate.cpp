// Fuzz target: the formal check, conversions and order of the number and date formats.
// The first byte picks the format and the display settings; the rest is the value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/IMetaDataValidierung.h"
#include "engine/Interfaces.h"
#include "formats/DarstellungsEinstellungen.h"
#include "formats/FeldWertKontext.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/FormatDefinitionJaNein.h"
#include "formats/FormatDefinitionZahl.h"

using namespace pellorrules_49_0;

namespace {

class Identifier : public IIdentifier {
 public:
  const std::string& getName() const override { return name; }
  const std::vector<int>& getIndices() const override { return indices; }
  int getUsb() const override { return -2; }
  IIdentifier* clone() const override { return new Identifier(*this); }
  std::string name = "Feld";
  std::vector<int> indices{1};
};

class Daten : public IDaten {
 public:
  std::string getWert(const IIdentifier&) override { return std::string(); }
  std::string getPfad(const IIdentifier& id) override { return "/" + id.getName(); }
  IDatenIterator* iterator() override { return nullptr; }
};

class Ergebnis : public IErgebnis {
 public:
  void addInfo(const std::string&, const std::string&, const IIdentifier&, const std::string&) override {}
  void addHinweis(const std::string&, const std::string&, const IIdentifier&, const std::string&) override {}
  void addFehler(const std::string&, const std::string&, const IIdentifier&, const std::string&) override { ++n; }
  int getAnzahlFehler() override { return n; }
  int n = 0;
};

// Only the year and the decimal separator are read by the formats.
class Meta : public IMetaDataValidierung {
 public:
  void setErlaubteZeichen(const ErlaubteZeichen&) override {}
  const ErlaubteZeichen& getErlaubteZeichen() const override { return zeichen; }
  const std::vector<std::string>& getUsbIndexFeldNamen() const override { return namen; }
  const boost::posix_time::ptime& getVeranlagungszeitraum() const override { return zeit; }
  const std::string& getAnwendung() const override { return text; }
  const std::string& getDatenart() const override { return text; }
  bool isVZbasiert() const override { return true; }
  const std::string& getVZ() const override { return text; }
  const std::string& getAppVersion() const override { return text; }
  const std::string& getVersion() const override { return text; }
  char getDezimaltrenner() const override { return '.'; }
  int getJahr() const override { return jahr; }
  const std::string& getPfadName(const std::string&) const override { return text; }
  const std::string& getUniqueName(const std::string&) const override { return text; }
  bool isFeld(const std::string&) const override { return true; }
  bool isContainer(const std::string&) const override { return false; }
  const std::vector<long>& getMaxIndices(const IMetaEntity*) const override { return indices; }
  const std::vector<long>& getMaxIndicesFeld(const std::string&) const override { return indices; }
  const std::vector<long>& getMaxIndicesContainer(const std::string&) const override { return indices; }
  int getInterneFeldnummer(const std::string&) const override { return 0; }
  bool isFeldEindeutig(const std::string&) const override { return true; }
  bool isNichtA12DV() const override { return false; }
  const std::vector<const IMetaFeld*>* getIndexFields(const std::string&) const override { return nullptr; }
  bool isIndexField(const std::string&) const override { return false; }
  bool hasIndexFields() const override { return false; }
  bool isExplicitlyMandatory(const std::string&) const override { return false; }
  const IMetaFeld* getMetaFeld(const std::string&) const override { return nullptr; }
  std::set<std::string> getElementNamen(const std::string&) const override { return {}; }
  std::set<std::string> getContainerPfade(const std::string&) const override { return {}; }
  std::set<std::string> getFeldNamen(const std::string&) const override { return {}; }
  int getMaxUSB(const std::string&) const override { return -2; }
  IFormatDefinition* getFormatDefinition(const std::string&) const override { return nullptr; }
  int getMaxZeile(const std::string&) const override { return 0; }

  int jahr = 2024;
  ErlaubteZeichen zeichen;
  std::vector<std::string> namen;
  boost::posix_time::ptime zeit;
  std::string text;
  std::vector<long> indices;
};

const std::vector<std::unique_ptr<IFormatDefinition>>& formate() {
  static const auto list = [] {
    std::vector<std::unique_ptr<IFormatDefinition>> f;
    f.emplace_back(new FormatDefinitionZahl({true, true, false, 11, 2, 2, -1, 4, 15, 15, true, "", ""}));
    f.emplace_back(new FormatDefinitionZahl({false, true, false, 7, 0, 0, -1, 1, 7, 7, false, "", ""}));
    f.emplace_back(new FormatDefinitionZahl({true, false, true, -1, -1, 3, 2, 2, 20, 20, false, "-1.5", "99999"}));
    f.emplace_back(new FormatDefinitionZahl({false, false, false, 0, 3, -1, -1, 1, -1, -1, true, "", ""}));
    f.emplace_back(new FormatDefinitionJa({"1"}));
    f.emplace_back(new FormatDefinitionJaNein({"1", "2"}));
    f.emplace_back(new FormatDefinitionDatum(FormatParameterDatum{"yyyyMMdd", true, 0}));
    f.emplace_back(new FormatDefinitionDatum(FormatParameterDatum{"ddMMyyyy", true, 1}));
    f.emplace_back(new FormatDefinitionDatum(FormatParameterDatum{"dd.MM.yyyy", true, 2}));
    f.emplace_back(new FormatDefinitionDatum(FormatParameterDatum{"dd.MM.yyyy", false, 3}));
    f.emplace_back(new FormatDefinitionDatum(FormatParameterDatum{"ddMM", true, 0}));
    f.emplace_back(new FormatDefinitionDatum(FormatParameterDatum{"yyyy-MM-dd'T'HH:mm:ss", true, 0}));
    f.emplace_back(new FormatDefinitionDatum(FormatParameterDatum{"yyyy", true, 0}));
    f.emplace_back(new FormatDefinitionDatumBereich({"yyyyMMdd", true, "-", 0}));
    f.emplace_back(new FormatDefinitionDatumBereich({"ddMM", true, "-", 1}));
    f.emplace_back(new FormatDefinitionDatumBereich({"ddMM", false, "-", 2}));
    return f;
  }();
  return list;
}

const std::vector<DarstellungsEinstellungen>& darstellungen() {
  static const auto list = [] {
    std::vector<DarstellungsEinstellungen> d;
    d.emplace_back('.', DarstellungsInformation(), 2024);
    DarstellungsInformation komma;
    komma.setWert("DezimalTrenner", ",");
    komma.setWert("WertWahr", "X");
    d.emplace_back('.', komma, 2024);
    DarstellungsInformation tmj;
    tmj.setWert("DatumReihenfolge", "TMJ");
    tmj.setWert("DatumTrenner", ".");
    tmj.setWert("DatumBereichTrenner", "/");
    d.emplace_back('.', tmj, 2023);
    tmj.setWert("DatumNullenOptional", "j");
    d.emplace_back('.', tmj, 2024);
    DarstellungsInformation jmt;
    jmt.setWert("DatumReihenfolge", "JMT");
    jmt.setWert("DatumTrenner", "");
    jmt.setWert("DatumBereichTrenner", "~");
    d.emplace_back('.', jmt, 2024);
    return d;
  }();
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& f = formate();
  const auto& d = darstellungen();
  const IFormatDefinition& format = *f[data[0] % f.size()];
  const DarstellungsEinstellungen& darstellung = d[(data[0] / f.size()) % d.size()];
  const std::string wert(reinterpret_cast<const char*>(data + 1), size - 1);

  Identifier id;
  Ergebnis ergebnis;
  Daten daten;
  Meta meta;
  FeldWertKontext kontext(wert, &id, &ergebnis, (data[0] & 0x80) != 0, &darstellung, nullptr, nullptr, &daten);
  const int r = format.validate(kontext, &meta);
  if (r < 0 || r > 2) __builtin_trap();
  if (r == 0) {
    // Values the check accepted convert both ways without failing.
    const std::string intern = format.konvertiere(wert, &darstellung, false, nullptr);
    format.konvertiere(intern, &darstellung, true, nullptr);
    format.vergleiche(intern, intern);
  }
  format.vergleiche(wert, "20240101");
  return 0;
}
