/*
 * Checks that the room of a vector is kept when its SpareVector ends and is handed, emptied, to
 * the next one of the same element type on the same thread. Nested, oversized and concurrent uses
 * must not share or keep it.
 */
#include "util/SpareVector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vemo::util {
namespace {

// Each test uses an element type of its own, so that no spare is left over from another test.
template <int>
struct Eintrag {
  std::string text;
};

TEST(SpareVector, TheNextUseOnTheThreadTakesTheRoomEmpty) {
  const Eintrag<1>* raum = nullptr;
  {
    SpareVector<Eintrag<1>> erste;
    erste->resize(40, Eintrag<1>{std::string(100, 'x')});
    // The address is only compared after the block has ended the first use, never read through.
    raum = erste->data();
  }
  SpareVector<Eintrag<1>> zweite;
  EXPECT_TRUE(zweite->empty());
  EXPECT_GE(zweite->capacity(), 40u);
  EXPECT_EQ(zweite->data(), raum);
}

TEST(SpareVector, ANestedUseStartsWithAVectorOfItsOwn) {
  SpareVector<Eintrag<2>> aussen;
  aussen->resize(50);
  SpareVector<Eintrag<2>> innen;
  EXPECT_EQ(innen->capacity(), 0u);
  innen->resize(10);
  EXPECT_NE(innen->data(), aussen->data());
}

TEST(SpareVector, RoomBeyondTheLimitIsFreed) {
  // The division rounds down, so one more element is the smallest count whose bytes exceed the
  // limit.
  constexpr std::size_t kZuViel = SpareVector<Eintrag<3>>::kMaxKeptBytes / sizeof(Eintrag<3>) + 1;
  {
    SpareVector<Eintrag<3>> gross;
    gross->resize(kZuViel);
  }
  SpareVector<Eintrag<3>> danach;
  EXPECT_EQ(danach->capacity(), 0u);
}

TEST(SpareVectorConcurrency, ThreadsUsingItAtOnceEachHaveTheirOwnList) {
  std::vector<std::thread> threads;
  std::atomic<int> fehler{0};
  for (int t = 0; t < 8; ++t) {
    // t is copied because the loop changes it; fehler may be referenced, since all threads are
    // joined before it goes out of scope.
    threads.emplace_back([t, &fehler] {
      for (int runde = 0; runde < 2000; ++runde) {
        SpareVector<Eintrag<4>> liste;
        if (!liste->empty()) ++fehler;
        for (int i = 0; i < 5; ++i) liste->push_back(Eintrag<4>{std::to_string(t)});
        for (const Eintrag<4>& e : *liste)
          if (e.text != std::to_string(t)) ++fehler;
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(fehler.load(), 0);
}

}  // namespace
}  // namespace vemo::util
