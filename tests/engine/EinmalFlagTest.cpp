#include "engine/meta/EinmalFlag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using pellorrules_49_0::EinmalFlag;

// Work that throws counts as not done: the exception reaches the caller and the next call runs
// the work again; once it has run to its end, it never runs again.
TEST(EinmalFlag, ThrowingWorkRunsAgainFinishedWorkNever) {
  EinmalFlag flag;
  int laeufe = 0;
  const auto scheitert = [&laeufe] {
    ++laeufe;
    throw std::runtime_error("nicht jetzt");
  };
  EXPECT_THROW(flag.einmal(scheitert), std::runtime_error);
  EXPECT_THROW(flag.einmal(scheitert), std::runtime_error);
  flag.einmal([&laeufe] { ++laeufe; });
  flag.einmal([&laeufe] { ++laeufe; });
  EXPECT_EQ(laeufe, 3);
}

// Threads that meet at a fresh flag run the work once; each returns only after it has finished,
// so all of them see what it wrote. The first attempt fails, so a waiting thread takes over.
TEST(EinmalFlagConcurrency, ManyThreadsOneRun) {
  EinmalFlag flag;
  std::atomic<int> versuche{0};
  int wert = 0;
  std::vector<int> gesehen(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < gesehen.size(); ++i) {
    threads.emplace_back([&, i] {
      for (;;) {
        try {
          flag.einmal([&] {
            if (versuche.fetch_add(1) == 0) throw std::runtime_error("erster Versuch");
            wert = 42;
          });
          break;
        } catch (const std::runtime_error&) {
        }
      }
      gesehen[i] = wert;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(versuche.load(), 2);
  EXPECT_EQ(gesehen, std::vector<int>(gesehen.size(), 42));
}
