// The cold first check: a new process per run that builds the declaration's metadata and rule
// set and checks one payload (bench_cold_check_helper "pruefe"), against a new process that does
// everything but the check (mode "leer": start-up, payload read, validator created). Each run
// starts the helper with posix_spawn and waits for it; the reported time of a check run is its
// wall time minus the median wall time of the empty runs, so the median of ColdFirstCheck is the
// median of the check runs minus the median of the empty runs. EmptyProcess shows that median.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace {

const std::string kHelper = TESK_COLD_CHECK_HELPER;
constexpr int kLeerLaeufe = 31;
constexpr int kWiederholungen = 31;

using tesk_bench::Nutzlast;
using tesk_bench::nutzlastPfad;

// Wall time of one helper run in seconds; throws when it cannot be started or fails.
double spawnOnce(const char* modus, const std::string& payload) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = {const_cast<char*>(kHelper.c_str()), const_cast<char*>(modus),
                             const_cast<char*>(payload.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, kHelper.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("posix_spawn " + kHelper + ": " + std::strerror(rc));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string("helper failed in mode ") + modus + " on " + payload);
  return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of the empty runs on a payload, measured once per process.
double leerMedian(const std::string& payload) {
  static std::map<std::string, double> cache;
  auto it = cache.find(payload);
  if (it != cache.end()) return it->second;
  spawnOnce("leer", payload);  // warm the page cache
  std::vector<double> laeufe;
  for (int i = 0; i < kLeerLaeufe; ++i) laeufe.push_back(spawnOnce("leer", payload));
  return cache[payload] = median(laeufe);
}

void BM_EmptyProcess(benchmark::State& state, Nutzlast name) {
  const std::string payload = nutzlastPfad(name);
  try {
    for (auto _ : state) state.SetIterationTime(spawnOnce("leer", payload));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void BM_ColdFirstCheck(benchmark::State& state, Nutzlast name) {
  const std::string payload = nutzlastPfad(name);
  try {
    const double leer = leerMedian(payload);
    for (auto _ : state) state.SetIterationTime(std::max(0.0, spawnOnce("pruefe", payload) - leer));
    state.counters["leer_median_ms"] = leer * 1e3;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

#define TESK_COLD_BENCH(fn, label, file)                                                              \
  BENCHMARK_CAPTURE(fn, label, file)                                                                  \
      ->UseManualTime()                                                                               \
      ->Iterations(1)                                                                                 \
      ->Repetitions(kWiederholungen)                                                                  \
      ->ReportAggregatesOnly(true)                                                                    \
      ->Unit(benchmark::kMillisecond)

TESK_COLD_BENCH(BM_EmptyProcess, gueltig, Nutzlast::Gueltig);
TESK_COLD_BENCH(BM_ColdFirstCheck, gueltig, Nutzlast::Gueltig);
TESK_COLD_BENCH(BM_ColdFirstCheck, viele_befunde, Nutzlast::VieleBefunde);

}  // namespace
