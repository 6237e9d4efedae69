#pragma once
// One occurrence a rule is looking at: its index tuple (level 0 the usb number, then one index
// per repeated element, outermost first), the current value of a named level and the enclosing
// state (not owned).

#include <string>
#include <utility>
#include <vector>

namespace pellorrules_49_0 {

class IterationState {
 public:
  IterationState() : parent_(nullptr) {}
  IterationState(std::vector<int> indices, std::string name)
      : indices_(std::move(indices)), name_(std::move(name)), parent_(nullptr) {}
  IterationState(std::vector<int> indices, std::string name, const IterationState* parent)
      : indices_(std::move(indices)), name_(std::move(name)), parent_(parent) {}
  IterationState(const IterationState&) = default;
  IterationState(IterationState&&) noexcept = default;
  IterationState& operator=(const IterationState&) = default;
  IterationState& operator=(IterationState&&) noexcept = default;
  virtual ~IterationState() = default;

  void swap(IterationState& other) noexcept {
    indices_.swap(other.indices_);
    name_.swap(other.name_);
    std::swap(parent_, other.parent_);
  }

  const std::vector<int>& getIndices() const { return indices_; }
  // The index at `level`; throws std::out_of_range beyond the tuple.
  int getIndex(std::size_t level) const { return indices_.at(level); }
  // The last entry of the tuple; throws std::out_of_range for an empty tuple.
  int getLastIndex() const { return indices_.at(indices_.size() - 1); }
  const std::string& getName() const { return name_; }
  const IterationState* getParent() const { return parent_; }
  bool isEmpty() const { return indices_.empty() && name_.empty(); }

 private:
  std::vector<int> indices_;
  std::string name_;
  const IterationState* parent_;
};

}  // namespace pellorrules_49_0
