// Per-block time of a transfer check: `tesk check` (read plus process through the module) on a
// transfer of 1, 100 and 10 000 copies of the valid sample block, against
// `xmllint --stream --schema` with the module's root schema on the same document. The schemas are
// staged as their includes expect them: the module's schemas three folders below the host's base
// schemas. Each iteration runs both programs in turn, so that both see the same load; the
// reported time is tesk's, the counters give both per-block times and their ratio.
// TESK_BENCH_PROGRAM=PATH runs that tesk (an installed older build, say) in place of this tree's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_process.h"

namespace {

namespace fs = std::filesystem;
using tesk_bench::Lauf;
using tesk_bench::starte;

const std::string kTesk = tesk_bench::teskProgramm();
const char* const kWurzelSchema = "pellor11_Tesk_2024_extern.xsd";

// The staged schemas and the transfer documents, made once per run of the benchmark.
class Bestand {
 public:
  Bestand() {
    const fs::path quelle = TESK_SOURCE_DIR;
    const fs::path modul = ordner_.pfad() / "schemas" / "a" / "b" / "c";
    fs::create_directories(modul);
    for (const char* name : {"th000011_extern.xsd", "ndh000011.xsd"})
      fs::copy_file(quelle / "host/lib/schemas" / name, ordner_.pfad() / "schemas" / name);
    for (const char* name : {"Tesk-2024-Nutzdaten.xsd", "Tesk-2024.xsd", kWurzelSchema})
      fs::copy_file(quelle / "data/schemas" / name, modul / name);
    schema_ = (modul / kWurzelSchema).string();
  }

  const std::string& schema() const { return schema_; }

  const std::string& transfer(std::size_t bloecke) {
    auto it = transfers_.find(bloecke);
    if (it != transfers_.end()) return it->second;
    const fs::path pfad = ordner_.pfad() / ("transfer_" + std::to_string(bloecke) + ".xml");
    tesk_bench::schreibeDatei(pfad, tesk_bench::transferMitBloecken(bloecke));
    return transfers_.emplace(bloecke, pfad.string()).first->second;
  }

 private:
  tesk_bench::TempOrdner ordner_;
  std::string schema_;
  std::map<std::size_t, std::string> transfers_;
};

Bestand& bestand() {
  static Bestand b;
  return b;
}

void BM_TransferCheckPerBlock(benchmark::State& state) {
  const auto bloecke = static_cast<std::size_t>(state.range(0));
  try {
    const std::string& datei = bestand().transfer(bloecke);
    const std::vector<std::string> tesk = {kTesk, "check", datei};
    const std::vector<std::string> xmllint = {"xmllint", "--stream", "--noout", "--schema", bestand().schema(), datei};
    // Both must accept the document: the check with exit status 0, xmllint as valid.
    if (starte(tesk).status != 0) throw std::runtime_error("tesk check does not accept " + datei);
    if (starte(xmllint).status != 0) throw std::runtime_error("xmllint does not accept " + datei);
    double teskSumme = 0, xmllintSumme = 0;
    for (auto _ : state) {
      const Lauf t = starte(tesk);
      const Lauf x = starte(xmllint);
      state.SetIterationTime(t.sekunden);
      teskSumme += t.sekunden;
      xmllintSumme += x.sekunden;
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(bloecke);
    state.counters["tesk_us_per_block"] = teskSumme / n * 1e6;
    state.counters["xmllint_us_per_block"] = xmllintSumme / n * 1e6;
    state.counters["ratio"] = xmllintSumme > 0 ? teskSumme / xmllintSumme : 0;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

BENCHMARK(BM_TransferCheckPerBlock)
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

}  // namespace
