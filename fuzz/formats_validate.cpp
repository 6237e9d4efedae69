// Fuzz target: the formal check, conversions and order of the number and date formats.
// The first byte picks the format and the display settings; the rest is the value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/MetaDoubles.h"
#include "common/RuntimeDoubles.h"
#include "formats/DarstellungsEinstellungen.h"
#include "formats/FeldWertKontext.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/FormatDefinitionJaNein.h"
#include "formats/FormatDefinitionZahl.h"

using namespace pellorrules_49_0;

namespace {

using test_common::TestDaten;
using test_common::TestErgebnis;
using test_common::TestIdentifier;

// The list is built on the first call and shared by later runs. An input byte picks entries by
// index, so inserting or reordering one changes which format a stored input reaches.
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

// Built once like the formats, and just as dependent on its order. The tmj object serves two
// entries: the second adds DatumNullenOptional to the settings already made.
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
  // Without a first byte there is no selector, and size - 1 below would wrap around.
  if (size == 0) return 0;
  const auto& f = formate();
  const auto& d = darstellungen();
  // With 16 formats and 5 display settings, byte 37 picks format 37 % 16 = 5, the JaNein one, and
  // setting (37 / 16) % 5 = 2, the first tmj one.
  const IFormatDefinition& format = *f[data[0] % f.size()];
  const DarstellungsEinstellungen& darstellung = d[(data[0] / f.size()) % d.size()];
  // An input of one byte gives an empty value, which is checked like any other.
  const std::string wert(reinterpret_cast<const char*>(data + 1), size - 1);

  // These objects are new in each run, so no result carries over, and they are declared before the
  // context that takes their addresses, so they outlive it.
  TestIdentifier id("Feld");
  TestErgebnis ergebnis;
  TestDaten daten;
  test_common::FakeMeta meta;  // the formats read only the year and the decimal separator
  meta.separator = '.';
  // The top bit also counts in the quotient that picks the display setting. Quotients 0 to 7 and 8
  // to 15 each reach all five settings, so both flag values meet every combination.
  FeldWertKontext kontext(wert, &id, &ergebnis, (data[0] & 0x80) != 0, &darstellung, nullptr, nullptr, &daten);
  const int r = format.validate(kontext, &meta);
  // Only 0, 1 and 2 are accepted as results; the trap turns any other into a crash the fuzzer
  // records.
  if (r < 0 || r > 2) __builtin_trap();
  if (r == 0) {
    // Values the check accepted convert both ways without failing.
    const std::string intern = format.konvertiere(wert, &darstellung, false, nullptr);
    // The first conversion's output feeds the opposite direction. Nothing catches here, so an
    // exception ends the run, but the result is not compared with the original value.
    format.konvertiere(intern, &darstellung, true, nullptr);
    format.vergleiche(intern, intern);
  }
  // Runs for refused values too, so the comparison has to cope with raw bytes.
  format.vergleiche(wert, "20240101");
  return 0;
}
