// One payload block through the stages of a check, warm (metadata, rule set, error texts and
// patterns already built by an earlier check in the same process):
//   - PayloadRead: the zXML payload read into the runtime's data set,
//   - FormalCheck: a check of scope "formal check only" through the declaration validator,
//   - FullCheck: the complete check (formal check and all rule kinds), the payload read excluded,
//   - ReadAndFullCheck: both together, as one request of the data-processing service.
// Each runs on the valid sample payload ("gueltig", no findings) and on a payload on which many
// rules fire ("viele_befunde"); the counters show how many errors and hints one check reports.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "generated/KqValidator_vemo_tesk_2024.h"

namespace {

using namespace tesk_bench;

struct Payload {
  std::string xml;
  DatenImpl daten;
};

// Payloads are read once per process and kept.
const Payload& payload(Nutzlast name) {
  static std::map<Nutzlast, std::unique_ptr<Payload>> cache;
  auto& slot = cache[name];
  if (!slot) {
    slot = std::make_unique<Payload>();
    slot->xml = readFile(nutzlastPfad(name));
    readPayload(ZXMLReader(true), slot->xml, slot->daten);
  }
  return *slot;
}

pellorrules_49_0::IKqValidator& validator() {
  static std::unique_ptr<const vemo_tesk_2024::KqValidator_vemo_tesk_2024,
                         void (*)(const vemo_tesk_2024::KqValidator_vemo_tesk_2024*)>
      v(vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024(), &vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024);
  return const_cast<vemo_tesk_2024::KqValidator_vemo_tesk_2024&>(*v);
}

void check(IDaten& daten, const ValidierungsModus& modus, ZaehlErgebnis& ergebnis) {
  static const ApplikationsBedingungen keineBedingungen;
  LoggerImpl log;
  validator().checkAll(daten, keineBedingungen, ergebnis, modus, log);
}

void setCounters(benchmark::State& state, const ZaehlErgebnis& ergebnis) {
  state.counters["fehler"] = ergebnis.fehler;
  state.counters["hinweise"] = ergebnis.hinweise;
}

void BM_PayloadRead(benchmark::State& state, Nutzlast name) {
  const std::string& xml = payload(name).xml;
  const ZXMLReader reader(true);
  std::size_t werte = 0;
  for (auto _ : state) {
    DatenImpl daten;
    readPayload(reader, xml, daten);
    werte = daten.getWerte().size();
    benchmark::DoNotOptimize(werte);
  }
  state.counters["werte"] = static_cast<double>(werte);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void runCheck(benchmark::State& state, Nutzlast name, int pruefUmfang) {
  DatenImpl& daten = const_cast<DatenImpl&>(payload(name).daten);
  const ValidierungsModus modus = benchModus(pruefUmfang);
  {
    ZaehlErgebnis warm;  // the first check of the process builds metadata and rule set
    check(daten, modus, warm);
  }
  ZaehlErgebnis letztes;
  for (auto _ : state) {
    ZaehlErgebnis ergebnis;
    check(daten, modus, ergebnis);
    benchmark::DoNotOptimize(ergebnis.fehler);
    letztes = ergebnis;
  }
  setCounters(state, letztes);
}

void BM_FormalCheck(benchmark::State& state, Nutzlast name) {
  runCheck(state, name, ValidierungsModus::PRUEFUMFANG_NUR_FORMAL);
}

void BM_FullCheck(benchmark::State& state, Nutzlast name) {
  runCheck(state, name, ValidierungsModus::PRUEFUMFANG_ALLES);
}

void BM_ReadAndFullCheck(benchmark::State& state, Nutzlast name) {
  const std::string& xml = payload(name).xml;
  const ZXMLReader reader(true);
  const ValidierungsModus modus = benchModus(ValidierungsModus::PRUEFUMFANG_ALLES);
  {
    DatenImpl daten;
    readPayload(reader, xml, daten);
    ZaehlErgebnis warm;
    check(daten, modus, warm);
  }
  ZaehlErgebnis letztes;
  for (auto _ : state) {
    DatenImpl daten;
    readPayload(reader, xml, daten);
    ZaehlErgebnis ergebnis;
    check(daten, modus, ergebnis);
    benchmark::DoNotOptimize(ergebnis.fehler);
    letztes = ergebnis;
  }
  setCounters(state, letztes);
}

// Medians over repeated runs; each repetition averages over many iterations.
#define TESK_CHECK_BENCH(fn)                                                                          \
  BENCHMARK_CAPTURE(fn, gueltig, Nutzlast::Gueltig)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true); \
  BENCHMARK_CAPTURE(fn, viele_befunde, Nutzlast::VieleBefunde)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true)

TESK_CHECK_BENCH(BM_PayloadRead);
TESK_CHECK_BENCH(BM_FormalCheck);
TESK_CHECK_BENCH(BM_FullCheck);
TESK_CHECK_BENCH(BM_ReadAndFullCheck);

}  // namespace
