#pragma once
// A flag for work done once, the first time it is needed, by whichever thread gets there first;
// the others wait for it. Work that throws counts as not done: the exception reaches its caller
// and the next call tries again. The flag is one atomic word and needs no library of its own.
#include <atomic>

namespace pellorrules_49_0 {

class EinmalFlag {
 public:
  // Runs f unless it has run to its end before (here or in another thread); returns when it has.
  template <class F>
  void einmal(F&& f) {
    if (zustand_.load(std::memory_order_acquire) == kFertig) return;
    for (;;) {
      int erwartet = kOffen;
      if (zustand_.compare_exchange_strong(erwartet, kLaeuft, std::memory_order_acquire)) {
        try {
          f();
        } catch (...) {
          zustand_.store(kOffen, std::memory_order_release);
          zustand_.notify_all();
          throw;
        }
        zustand_.store(kFertig, std::memory_order_release);
        zustand_.notify_all();
        return;
      }
      if (erwartet == kFertig) return;
      // Another thread runs it: wait until it has finished or failed.
      zustand_.wait(kLaeuft, std::memory_order_acquire);
      if (zustand_.load(std::memory_order_acquire) == kFertig) return;
    }
  }

 private:
  static constexpr int kOffen = 0;
  static constexpr int kLaeuft = 1;
  static constexpr int kFertig = 2;
  std::atomic<int> zustand_{kOffen};
};

}  // namespace pellorrules_49_0
