// Exact-number arithmetic on the paths the rules and number formats take: reading decimal
// texts, adding amounts with different denominators, multiplying, and rounding for output.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "values/RationalNumber.h"

using pellorrules_49_0::RationalNumber;

static void BM_ParseDecimalText(benchmark::State& state) {
  const std::vector<std::string> texts = {"12,50", "-1234567,89", "0,00", "98765432109,12", "42"};
  std::size_t i = 0;
  for (auto _ : state) {
    // The texts take turns, the sixth iteration reading "12,50" again, so the reported time is a
    // mean over all five and shifts when the list changes.
    RationalNumber r(texts[i++ % texts.size()]);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ParseDecimalText);

static void BM_AddAmounts(benchmark::State& state) {
  const RationalNumber a("1234,56");
  const RationalNumber b("7,5");
  // A third has no finite decimal form, so the second addition cannot stay with decimal
  // denominators: 1234.56 + 7.5 = 1242.06, then 1242.39333...
  const RationalNumber c(1, 3);
  for (auto _ : state) {
    RationalNumber sum = a + b;
    sum += c;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_AddAmounts);

static void BM_Multiply(benchmark::State& state) {
  const RationalNumber a("1234,56");
  const RationalNumber rate(19, 100);
  for (auto _ : state) {
    RationalNumber p = a * rate;
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_Multiply);

static void BM_Runde(benchmark::State& state) {
  // The product is 78.1888, so rounding to two places really has digits to drop; it is computed
  // before the loop to keep the multiplication out of the timing.
  const RationalNumber v = RationalNumber("1234,56") * RationalNumber(19, 300);
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RationalNumber r = v.runde(2, mode);
    benchmark::DoNotOptimize(r);
  }
}
// Each Arg reaches the function as state.range(0) and gets its own result line, one per rounding
// mode.
BENCHMARK(BM_Runde)->Arg(0)->Arg(1)->Arg(2);

static void BM_ToStringTwoDecimals(benchmark::State& state) {
  const RationalNumber v = RationalNumber("1234,56") * RationalNumber(19, 300);
  for (auto _ : state) {
    std::string s = v.toString(2, 0);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ToStringTwoDecimals);
