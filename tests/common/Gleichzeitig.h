#pragma once
// The drive of the concurrency tests: several threads over the same list of jobs, round after
// round, every round started by all threads together.
#include <barrier>
#include <cstddef>
#include <thread>
#include <vector>

namespace test_common {

// Calls arbeit(thread, job) on `threads` threads for `rounds` rounds. Each round the threads wait
// for each other, then each goes through the jobs 0 to jobs - 1 from another start (thread t
// begins with job t), so that different jobs run at the same time. Returns when all are done.
template <class Arbeit>
void gleichzeitig(int threads, int rounds, std::size_t jobs, Arbeit arbeit) {
  std::barrier start(threads);
  std::vector<std::thread> laeufer;
  for (int t = 0; t < threads; ++t)
    laeufer.emplace_back([&, t] {
      for (int runde = 0; runde < rounds; ++runde) {
        start.arrive_and_wait();
        for (std::size_t k = 0; k < jobs; ++k) arbeit(t, (k + static_cast<std::size_t>(t)) % jobs);
      }
    });
  for (auto& l : laeufer) l.join();
}

}  // namespace test_common
