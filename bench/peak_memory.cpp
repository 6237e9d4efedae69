// Peak memory of the largest inputs the host accepts, relative to their size: the 16 MiB payload
// of 65 536 elements, each a finding, through `tesk validate`; a 256 MiB transfer of blocks that
// each carry such a payload, and a 256 MiB transfer of copies of the valid sample block, through
// `tesk check`. The inputs are made in a temporary folder; each run is one child process whose
// peak resident set (ru_maxrss) is reported with the input size and their ratio.
// TESK_BENCH_PROGRAM=PATH runs that tesk (an installed older build, say) in place of this tree's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_process.h"

namespace {

namespace fs = std::filesystem;
using tesk_bench::Lauf;
using tesk_bench::TransferVorlage;

const std::string kTesk = tesk_bench::teskProgramm();
constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kNutzdatenGrenze = 16 * kMiB;
constexpr std::size_t kTransferGrenze = 256 * kMiB;

enum class Eingabe { Nutzdaten, TransferVollerBloecke, TransferKleinerBloecke };

// The input, written to `pfad`; answers its size.
std::size_t schreibeEingabe(Eingabe art, const fs::path& pfad) {
  std::string text;
  if (art == Eingabe::Nutzdaten) {
    text = tesk_bench::mitUnbekanntenFeldern(
        tesk_bench::readFile(tesk_bench::nutzlastPfad(tesk_bench::Nutzlast::Gueltig)), kNutzdatenGrenze);
  } else {
    TransferVorlage v = tesk_bench::transferVorlage();
    const std::size_t rahmen = v.kopf.size() + v.fuss.size();
    const std::size_t block = v.blockVorTicket.size() + v.blockNachTicket.size() + 24;
    std::size_t bloecke = 0;
    if (art == Eingabe::TransferVollerBloecke) {
      // Sixteen blocks, each payload as large as leaves the transfer within its limit.
      bloecke = 16;
      const std::size_t nutzdaten = v.blockNachTicket.find("<Nutzdaten>");
      const std::size_t kopfTeil = v.blockVorTicket.size() + nutzdaten + 24;
      const std::size_t grenze = std::min(kNutzdatenGrenze, (kTransferGrenze - rahmen) / bloecke - kopfTeil);
      v.blockNachTicket = v.blockNachTicket.substr(0, nutzdaten) +
                          tesk_bench::mitUnbekanntenFeldern(v.blockNachTicket.substr(nutzdaten), grenze);
    } else {
      bloecke = (kTransferGrenze - rahmen) / block;
    }
    text = tesk_bench::transferMitBloecken(bloecke, v);
  }
  const std::size_t grenze = art == Eingabe::Nutzdaten ? kNutzdatenGrenze : kTransferGrenze;
  if (text.size() > grenze) throw std::runtime_error("input above the host's limit");
  tesk_bench::schreibeDatei(pfad, text);
  return text.size();
}

void BM_PeakMemory(benchmark::State& state, Eingabe art) {
  try {
    tesk_bench::TempOrdner ordner;
    const fs::path datei = ordner.pfad() / "eingabe.xml";
    const std::size_t groesse = schreibeEingabe(art, datei);
    const std::vector<std::string> aufruf =
        art == Eingabe::Nutzdaten
            ? std::vector<std::string>{kTesk, "validate", "--reference-time=2024-03-01T12:00:00", datei.string()}
            : std::vector<std::string>{kTesk, "check", datei.string()};
    long spitze = 0;
    for (auto _ : state) {
      const Lauf lauf = tesk_bench::starte(aufruf);
      // Findings make the status 1; 2 and above mean the input was refused or the run failed.
      if (lauf.status < 0 || lauf.status > 1)
        throw std::runtime_error("tesk " + aufruf[1] + " failed with status " + std::to_string(lauf.status));
      state.SetIterationTime(lauf.sekunden);
      spitze = std::max(spitze, lauf.spitzeKilobytes);
    }
    const double eingabe = static_cast<double>(groesse);
    const double spitzeBytes = static_cast<double>(spitze) * 1024;
    state.counters["input_MiB"] = eingabe / kMiB;
    state.counters["peak_rss_MiB"] = spitzeBytes / kMiB;
    state.counters["ratio"] = spitzeBytes / eingabe;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

BENCHMARK_CAPTURE(BM_PeakMemory, payload_16MiB_65536_findings, Eingabe::Nutzdaten)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakMemory, transfer_256MiB_16_full_blocks, Eingabe::TransferVollerBloecke)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakMemory, transfer_256MiB_sample_blocks, Eingabe::TransferKleinerBloecke)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
