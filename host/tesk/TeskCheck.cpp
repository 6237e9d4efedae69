// The command "check": runs a transfer document through the module's read and, when read
// answers 0, process operations, as a host does, and prints the findings the module handed to
// the result sink, the receiver it set in the transfer header and the result code. With --pdf an
// accepted transfer is printed, one PDF per payload block, by the host's print engine; a run that
// prints nothing says so and leaves none of the empty files the module's write check made.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Befehle.h"
#include "DruckEngine.h"
#include "Ergebniscodes.h"
#include "HostAnfrage.h"
#include "HostDefdaten.h"
#include "HostDienste.h"
#include "HostErgebnisSenke.h"
#include "HostFacilities.h"
#include "Nutzdatei.h"
#include "PluginHost.h"
#include "SchemaValidierung.h"

namespace tesk::cli {

namespace {

struct CheckOptionen {
  bool hinweise = true;      // --rules all (default) and hints
  bool alleBefunde = true;   // --rules all (default)
  bool testfall = false;
  std::string testDatum;     // empty: the setting is not given
  std::string herstellerId = "12345";
  std::string testmerker;
  std::string datenart = "Tesk";
  bool ohneFreigabedatum = false;
  bool ohneKontrolldaten2 = false;
  int logStufe = kStandardLogStufe;
  bool fortschritt = false;
  bool schemaPruefung = false;
  std::string modul;
  std::optional<std::string> pdf;  // --pdf: print after an accepted process
  host::DruckOptionen druck;
  std::string fusstext;
  bool signiert = false;
};

bool nurZiffern(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

CheckOptionen leseOptionen(const Aufruf& aufruf, const std::string& standardModul) {
  CheckOptionen o;
  if (const std::string* w = aufruf.wert("--rules")) {
    if (*w == "errors") {
      o.hinweise = false;
    } else if (*w == "hints") {
      o.alleBefunde = false;
    } else if (*w != "all") {
      throw Nutzungsfehler("--rules wants all, errors or hints, not '" + *w + "'");
    }
  }
  o.testfall = aufruf.hat("--test-case");
  if (const std::string* w = aufruf.wert("--test-date")) {
    if (w->size() != 14 || !nurZiffern(*w))
      throw Nutzungsfehler("--test-date wants yyyyMMddHHmmss, not '" + *w + "'");
    o.testDatum = *w;
  }
  if (const std::string* w = aufruf.wert("--vendor-id")) o.herstellerId = *w;
  if (const std::string* w = aufruf.wert("--test-marker")) o.testmerker = *w;
  if (const std::string* w = aufruf.wert("--data-type")) o.datenart = *w;
  o.ohneFreigabedatum = aufruf.hat("--no-release-date");
  o.ohneKontrolldaten2 = aufruf.hat("--without-control-data2");
  if (const std::string* w = aufruf.wert("--log-level")) {
    if (w->size() != 1 || (*w)[0] < '0' || (*w)[0] > '4')
      throw Nutzungsfehler("--log-level wants 0, 1, 2, 3 or 4, not '" + *w + "'");
    o.logStufe = (*w)[0] - '0';
  }
  o.fortschritt = aufruf.hat("--progress");
  o.schemaPruefung = aufruf.hat("--schema-check");
  o.modul = standardModul;
  if (const std::string* w = aufruf.wert("--module")) {
    if (w->empty()) throw Nutzungsfehler("--module needs a path");
    o.modul = *w;
  }
  if (const std::string* w = aufruf.wert("--pdf")) {
    if (w->empty()) throw Nutzungsfehler("--pdf needs a path");
    // The PDFs go to files (one per block): "-" does not mean the output stream here.
    if (*w == "-") throw Nutzungsfehler("--pdf writes files and needs a file path, not '-'");
    o.pdf = *w;
  }
  o.druck.vorschau = aufruf.hat("--preview");
  o.druck.server = aufruf.hat("--server");
  if (const std::string* w = aufruf.wert("--document-type")) o.druck.dokumenttyp = *w;
  if (const std::string* w = aufruf.wert("--footer")) {
    // The footer is printed on every page: a longer one would crowd out the form.
    if (std::count_if(w->begin(), w->end(), [](char c) { return (c & 0xC0) != 0x80; }) > 500)
      throw Nutzungsfehler("--footer takes at most 500 characters");
    o.fusstext = *w;
  }
  o.signiert = aufruf.hat("--signed");
  if (!o.pdf && (o.druck.vorschau || o.druck.server || o.druck.dokumenttyp || aufruf.wert("--footer") || o.signiert))
    throw Nutzungsfehler("--preview, --footer, --server, --document-type and --signed go with --pdf");
  return o;
}

void fuelleKontrolle(host::Kontrollsatz& k, const CheckOptionen& o) {
  k.pruefeHinweise = o.hinweise;
  k.pruefeFehler = o.alleBefunde;
  k.testfall = o.testfall;
  k.einreichung.herstellerId = o.herstellerId;
  k.einreichung.testmerker = o.testmerker;
  k.datenart = o.datenart;
  if (o.ohneFreigabedatum) k.bearbeitungsflags.insert("VEMO_VALIDIERE_OHNE_FREIGABEDATUM");
  if (o.pdf) {
    k.pdfErwuenscht = true;
    k.pdfDateiname = *o.pdf;
    k.vorschau = o.druck.vorschau;
    k.fusstext = o.fusstext;
    k.einreichung.signiert = o.signiert;
  }
}

// The codes after which processing goes on, and a transfer is printed.
bool angenommen(int32_t code) { return code == 0 || code == 610001002 || code == 610001003; }

int exitStatus(int32_t code) {
  if (!angenommen(code)) return kErgebnisFehler;
  return code == 610001002 ? kMitFehlern : kOhneFehler;
}

// The module's write check creates the PDF file of every block before anything is printed. The
// files it created in this run (they did not exist before) and that are still empty hold no
// print: they go.
void entferneLeereAusgaben() {
  for (const std::string& pfad : host::createdFiles()) {
    struct stat info {};
    if (::lstat(pfad.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) std::remove(pfad.c_str());
  }
}

// Log lines and progress reports of the run, on the error stream.
void schreibeProtokoll(const CheckOptionen& o, std::ostream& err) {
  schreibeLog(err);
  if (o.fortschritt)
    for (const host::ProgressReport& r : host::progressReports())
      err << "progress\t" << r.phase << '\t' << r.done << '\t' << r.total << '\n';
}

}  // namespace

int check(const Aufruf& aufruf, Umgebung& umgebung) {
  const CheckOptionen o = leseOptionen(aufruf, umgebung.standardModul);
  const std::string& datei = aufruf.operanden.front();
  const std::string quelle = dokumentName(datei);
  std::string text;
  try {
    text = leseDokument(datei, umgebung, host::kTransferGrenze);
  } catch (const std::exception& e) {
    umgebung.err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  }
  host::resetFacilities();
  host::pluginLog().clear();
  host::pluginLog().setThreshold(o.logStufe);
  if (!o.testDatum.empty()) host::setSetting("test.datum", o.testDatum);
  try {
    // The parser library runs before the module is loaded and ends after it is gone; the request
    // (and with it the payload list) goes before the module.
    host::XmlBibliothek xml;
    if (falscheDokumentart(text, quelle, true, umgebung.err)) return kAbbruch;
    int32_t code = 0;
    std::optional<int32_t> druckCode;
    std::vector<std::string> pdfDateien;
    {
      host::PluginModul modul(o.modul);
      if (o.schemaPruefung) {
        const auto resolver = modul.schemaResolver();
        std::string wurzel;
        if (!resolver || !resolver->getRootSchemaName(wurzel))
          throw std::runtime_error("the module offers no schemas");
        const host::SchemaQuelle schemas = [&resolver](const std::string& name) -> std::optional<std::string> {
          try {
            return host::inflatedSchema(*resolver, name);
          } catch (const std::exception&) {
            return std::nullopt;
          }
        };
        const host::SchemaErgebnis ergebnis = host::validiereGegenSchema(text, wurzel, schemas);
        if (!ergebnis.gueltig) {
          umgebung.err << "tesk: " << quelle << ": not valid against the schema: " << einzeilig(ergebnis.meldung)
                       << '\n';
          return kAbbruch;
        }
      }
      const auto dienst = modul.datenverarbeitung();
      if (!dienst) throw std::runtime_error("the module offers no data-processing service");
      host::HostVerarbeitungsanfrage anfrage(std::move(text), !o.ohneKontrolldaten2);
      fuelleKontrolle(anfrage.kontrolle(), o);
      code = dienst->read(anfrage, 0);
      umgebung.aus << "read\t" << code << '\t' << host::ergebnisName(code) << '\n';
      if (code == 0) {
        host::HostDefdaten defdaten;
        // The findings are written as they arrive: a transfer with many of them is not held twice.
        host::HostErgebnisSenke senke(
            [&umgebung](const host::Eintrag& e) { umgebung.aus << host::eintragZeile(e) << '\n'; });
        code = dienst->process(anfrage, &defdaten, &senke);
        if (o.pdf && angenommen(code)) {
          host::DruckEngine engine(o.druck);
          druckCode = dienst->print(anfrage, &defdaten, &engine);
          pdfDateien = engine.dateien();
        }
      }
      const host::Uebertragungskopf& kopf = anfrage.kontrolle().kopf;
      umgebung.aus << "header\t" << host::alsSpalte(kopf.empfaenger) << '\t' << host::alsSpalte(kopf.empfaengerId)
                   << '\n';
    }
    umgebung.aus << "result\t" << code << '\t' << host::ergebnisName(code) << '\n';
    for (const std::string& datei : pdfDateien) umgebung.aus << "pdf\t" << host::alsSpalte(datei) << '\n';
    if (druckCode) {
      const std::string engineName = host::druckEngineCodeName(*druckCode);
      umgebung.aus << "print\t" << *druckCode << '\t'
                   << (engineName.empty() ? std::string(host::ergebnisName(*druckCode)) : engineName) << '\n';
    } else if (o.pdf) {
      umgebung.aus << "print\t-\tskipped\n";
    }
    if (o.pdf) entferneLeereAusgaben();
    umgebung.aus.flush();
    schreibeProtokoll(o, umgebung.err);
    if (druckCode && *druckCode != 0) return kErgebnisFehler;
    return exitStatus(code);
  } catch (const std::exception& e) {
    if (o.pdf) entferneLeereAusgaben();
    schreibeProtokoll(o, umgebung.err);
    umgebung.err << "tesk: " << einzeilig(e.what()) << '\n';
    return kAbbruch;
  }
}

}  // namespace tesk::cli
