#pragma once
// A print run for the attendant, formatter and condition tests: a format state with a global
// and a local store, an optional data-set service over the print-data double of the print
// library's tests, and the lines of the host log.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostFacilities.h"
#include "plugin/iface/IDefdaten.h"
#include "plugin/iface/IPrintDaten.h"
#include "print/iface/DataField.h"
#include "print/iface/DataSetService.h"
#include "print/PrintLibraryTestDoubles.h"
#include "print/iface/FormatState.h"

namespace printtest {

namespace host = vemo::plugin2::iface;
namespace p2 = vemo::print2;

// Tax-office reference data that convert tax numbers and assessed-value file numbers by table.
class DefdatenDouble : public host::IDefdaten {
 public:
  std::map<std::string, std::string> steuernummern;
  std::map<std::string, std::string> aktenzeichen;

  bool istGueltigeFinanzamtsnummer(int32_t) override { return true; }
  std::string getBundesland(int32_t) override { return ""; }
  host::IHostFormatierung* getFormatierung(int32_t) override { return nullptr; }
  host::IHostPruefziffernverfahren* getPruefziffernverfahren(int32_t, int32_t, int32_t) override { return nullptr; }
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int32_t) override { return {}; }
  bool istGueltigesLaenderkuerzel(const std::string&) override { return true; }
  bool istGueltigesAktenzeichenFinanzamt(int32_t) override { return true; }
  int32_t formatSteuernummer(const std::string& steuernummer, std::string& anzeige) override {
    return convert(steuernummern, steuernummer, anzeige);
  }
  int32_t getFinanzamtName(const std::string&, std::string&, std::string&, std::string&, std::string&,
                           std::string&) override {
    return 1;
  }
  int32_t convertToBescheidEWAz(const std::string& az, std::string& bescheidForm) override {
    return convert(aktenzeichen, az, bescheidForm);
  }

 private:
  static int32_t convert(const std::map<std::string, std::string>& table, const std::string& key, std::string& out) {
    const auto found = table.find(key);
    if (found == table.end()) return 1;
    out = found->second;
    return 0;
  }
};

// One run: global store (scope 1), local store (scope 2, falling through to the global one),
// and a data-set service over `daten` once withService() is called. Clears the host log.
struct PrintRun {
  p2::FormatState state;
  p2::BaseIntrusivePtr<p2::FormatStateVariables> globals{new p2::FormatStateVariables()};
  p2::BaseIntrusivePtr<p2::FormatStateVariables> locals{new p2::FormatStateVariables()};
  tesk_print_test::DruckDaten daten;
  DefdatenDouble defdaten;

  PrintRun() {
    tesk::host::resetFacilities();
    state.setVariables(1, globals);
    state.setVariables(2, locals);
    daten.defdaten = &defdaten;
  }

  PrintRun& withService() {
    state.addService(p2::DataSetServiceVeMoDataImpl::getDataSetServiceName(),
                     new p2::DataSetServiceVeMoDataImpl(&daten));
    return *this;
  }

  // A local text variable, empty when missing.
  std::string local(const std::string& name) const {
    std::string text;
    locals->getStringVariable(name, text);
    return text;
  }
};

// The host log's lines of one level.
inline std::vector<std::string> logLines(int level) {
  std::vector<std::string> texts;
  for (const auto& [lineLevel, text] : tesk::host::pluginLog().lines()) {
    if (lineLevel == level) texts.push_back(text);
  }
  return texts;
}

inline bool logged(int level, const std::string& text) {
  for (const auto& line : logLines(level)) {
    if (line == text) return true;
  }
  return false;
}

// What a printed field knows of itself: Feld("/a/b", "1", "Zahl").decimals(2).kennzahl("83").
struct Feld {
  p2::DataFieldInfo info;
  explicit Feld(std::string identifier, std::string value = "", std::string feldformat = "") {
    info.identifier = std::move(identifier);
    info.value = std::move(value);
    info.feldformat = std::move(feldformat);
  }
  Feld& format(std::string text) { info.format = std::move(text); return *this; }
  Feld& decimals(int places) { info.decimalPlaces = places; return *this; }
  Feld& sachbereich(std::string text) { info.sachbereich = std::move(text); return *this; }
  Feld& kennzahl(std::string text) { info.kennzahl = std::move(text); return *this; }
  Feld& referenzId(std::string text) { info.referenzId = std::move(text); return *this; }
  Feld& indices(std::vector<int> list) { info.indices = std::move(list); return *this; }
  Feld& usb(int number) { info.usb = number; return *this; }
};

// A data-item field as the print library builds it.
inline p2::BaseIntrusivePtr<p2::DataItemDataField> field(const Feld& feld) {
  return new p2::DataItemDataField(feld.info);
}

}  // namespace printtest
