// The cold first check: a new process that builds the declaration's metadata and rule set and
// checks one payload (bench_cold_check_helper "pruefe"), against a new process that does
// everything but the check (mode "leer": start-up, payload read, validator created). Each run
// starts the helper as a child process and waits for it. One measurement runs the two modes in
// turn, many times, and reports the median of the pairs' differences (check run minus the empty
// run before it): a process start here varies by milliseconds from run to run, far more than the
// check costs, and a pair's two runs see the same moment of the machine, which the difference of
// two separate medians does not. The counters show both medians (the empty one is the cost of a
// process start here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_process.h"

namespace {

// The helper this build made; TESK_COLD_CHECK_HELPER in the environment names another one (the
// helper of an older build, to compare the two under the same load).
std::string helperPfad() {
  const char* anderer = std::getenv("TESK_COLD_CHECK_HELPER");
  return anderer != nullptr && anderer[0] != '\0' ? anderer : TESK_COLD_CHECK_HELPER;
}

const std::string kHelper = helperPfad();
constexpr int kPaare = 201;

using tesk_bench::Nutzlast;
using tesk_bench::nutzlastPfad;

// Wall time of one helper run in seconds; throws when it cannot be started or fails.
double spawnOnce(const char* modus, const std::string& payload) {
  const tesk_bench::Lauf lauf = tesk_bench::starte({kHelper, modus, payload});
  if (lauf.status != 0) throw std::runtime_error(std::string("helper failed in mode ") + modus + " on " + payload);
  return lauf.sekunden;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One measurement: kPaare pairs of runs, an empty run and a check run in turn; the result is the
// median of the pairs' differences.
void BM_ColdFirstCheck(benchmark::State& state, Nutzlast name) {
  const std::string payload = nutzlastPfad(name);
  try {
    spawnOnce("pruefe", payload);  // warm the page cache
    for (auto _ : state) {
      std::vector<double> leer, pruefe, differenz;
      for (int i = 0; i < kPaare; ++i) {
        leer.push_back(spawnOnce("leer", payload));
        pruefe.push_back(spawnOnce("pruefe", payload));
        differenz.push_back(pruefe.back() - leer.back());
      }
      const double leerMedian = median(leer);
      const double pruefeMedian = median(pruefe);
      state.SetIterationTime(std::max(0.0, median(differenz)));
      state.counters["leer_median_ms"] = leerMedian * 1e3;
      state.counters["pruefe_median_ms"] = pruefeMedian * 1e3;
    }
    state.counters["paare"] = kPaare;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

BENCHMARK_CAPTURE(BM_ColdFirstCheck, gueltig, Nutzlast::Gueltig)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdFirstCheck, viele_befunde, Nutzlast::VieleBefunde)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
