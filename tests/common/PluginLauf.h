#pragma once
// One transfer document through the module's data-processing service as the stand-in host runs
// it (the command tesk check): read and, when read answers 0, process with the host's reference
// data and result sink, and, when processing accepts the transfer, print every block into
// memory. The transmission time is fixed, so that the same transfer gives the same bytes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DruckEngine.h"
#include "Ergebniscodes.h"
#include "HostAnfrage.h"
#include "HostDefdaten.h"
#include "HostDienste.h"
#include "HostErgebnisSenke.h"
#include "plugin/iface/IPluginServices.h"

namespace test_common {

struct PluginLauf {
  // The result codes, the sink's records, the receiver set in the transfer header and the print
  // code, one line each.
  std::string protokoll;
  // The PDFs printed into memory: (output name, bytes).
  std::vector<std::pair<std::string, std::string>> pdfs;

  bool operator==(const PluginLauf&) const = default;
  auto operator<=>(const PluginLauf&) const = default;
};

inline PluginLauf laufDurchPlugin(vemo::plugin2::iface::IPellorDataProcessingService& dienst,
                                  const std::string& transfer) {
  using namespace tesk::host;
  PluginLauf lauf;
  HostVerarbeitungsanfrage anfrage(transfer);
  Kontrollsatz& k = anfrage.kontrolle();
  k.einreichung.uebermittlungszeitpunkt = "20240301120000";
  k.pdfErwuenscht = true;
  k.pdfDateiname = "beleg.pdf";
  k.druckInSpeicher = 1;
  int32_t code = dienst.read(anfrage, 0);
  lauf.protokoll = "read\t" + std::to_string(code) + '\t' + ergebnisName(code) + '\n';
  if (code == 0) {
    HostDefdaten defdaten;
    HostErgebnisSenke senke;
    code = dienst.process(anfrage, &defdaten, &senke);
    for (const Eintrag& e : senke.eintraege()) lauf.protokoll += eintragZeile(e) + '\n';
    lauf.protokoll += "process\t" + std::to_string(code) + '\t' + ergebnisName(code) + '\n';
    if (code == 0 || code == 610001003) {
      DruckEngine engine;
      const int druck = dienst.print(anfrage, &defdaten, &engine);
      lauf.protokoll += "print\t" + std::to_string(druck) + '\n';
      lauf.pdfs = engine.speicher();
    }
  }
  lauf.protokoll += "header\t" + alsSpalte(k.kopf.empfaenger) + '\t' + alsSpalte(k.kopf.empfaengerId) + '\n';
  return lauf;
}

}  // namespace test_common
