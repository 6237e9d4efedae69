#pragma once
// The levels of an occurrence tuple that the controller operations clamp to the data. Bit i
// stands for level i; an empty set means every level takes part.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellorrules_49_0 {

class ActiveIndexSet {
 public:
  ActiveIndexSet() = default;
  // `count` bits, all set or all clear.
  explicit ActiveIndexSet(std::size_t count, bool value = false)
      : bits_((count + 31) / 32, value ? 0xffffffffu : 0u), count_(count) {}

  bool notEmpty() const { return count_ != 0; }
  bool isEmpty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

  void set(std::size_t i, bool value) {
    if (i >= count_) return;
    if (value)
      bits_[i / 32] |= (1u << (i % 32));
    else
      bits_[i / 32] &= ~(1u << (i % 32));
  }
  bool test(std::size_t i) const { return i < count_ && (bits_[i / 32] & (1u << (i % 32))) != 0; }

  // Every level takes part in an empty set; so does every level at or beyond the last bit.
  bool isActive(std::size_t level) const { return count_ == 0 || level + 1 >= count_ || test(level); }
  bool lastLevelActive() const { return count_ == 0 || test(count_ - 1); }

  bool operator==(const ActiveIndexSet& o) const {
    if (count_ != o.count_) return false;
    for (std::size_t i = 0; i < count_; ++i)
      if (test(i) != o.test(i)) return false;
    return true;
  }
  bool operator!=(const ActiveIndexSet& o) const { return !(*this == o); }

 private:
  std::vector<uint32_t> bits_;
  std::size_t count_ = 0;
};

}  // namespace pellorrules_49_0
