#pragma once
// A vector whose room is kept from one use to the next. A check of many blocks makes the same
// scratch lists for every block; taking the room the previous check grew saves growing them
// afresh, and the large allocations that each growth costs.
//
// Each element type has one spare, kept in one atomic pointer. A SpareVector takes it when made
// (empty, with the room it had) and gives it back when destroyed. Uses at the same time (other
// threads, or a use nested within another) find no spare and start with a vector of their own;
// of two given back, the second is freed. Room beyond `kMaxKeptBytes` is freed too: one huge
// input does not leave its lists behind. The spare lives as long as the library that uses it.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace vemo::util {

template <class T>
class SpareVector {
 public:
  static constexpr std::size_t kMaxKeptBytes = 64 * 1024;

  SpareVector() : items_(slot().take()) {}
  ~SpareVector() {
    items_->clear();
    if (items_->capacity() * sizeof(T) <= kMaxKeptBytes) slot().giveBack(items_);
  }
  SpareVector(const SpareVector&) = delete;
  SpareVector& operator=(const SpareVector&) = delete;

  std::vector<T>& operator*() noexcept { return *items_; }
  std::vector<T>* operator->() noexcept { return items_.get(); }
  const std::vector<T>& operator*() const noexcept { return *items_; }
  const std::vector<T>* operator->() const noexcept { return items_.get(); }

 private:
  class Slot {
   public:
    ~Slot() { delete kept_.load(std::memory_order_acquire); }
    std::unique_ptr<std::vector<T>> take() {
      std::vector<T>* kept = kept_.exchange(nullptr, std::memory_order_acquire);
      return std::unique_ptr<std::vector<T>>(kept != nullptr ? kept : new std::vector<T>());
    }
    // Keeps `items` when no other spare was given back meanwhile; else `items` is freed with its owner.
    void giveBack(std::unique_ptr<std::vector<T>>& items) {
      std::vector<T>* none = nullptr;
      if (kept_.compare_exchange_strong(none, items.get(), std::memory_order_release, std::memory_order_relaxed))
        items.release();
    }

   private:
    std::atomic<std::vector<T>*> kept_{nullptr};
  };

  static Slot& slot() {
    static Slot s;
    return s;
  }

  std::unique_ptr<std::vector<T>> items_;
};

}  // namespace vemo::util
