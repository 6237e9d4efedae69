#pragma once
// A box of occurrence index tuples (lower and upper bound per level, inclusive) and its odometer
// walk, the last level fastest. Optional: an occurrence filter over the index prefixes present in
// the data (only for boxes of more than 100 tuples), a named level running over texts, and an
// occurrence condition asked for every complete tuple.

#include <cstdint>
#include <string>
#include <vector>

#include "values/IterationState.h"

namespace pellorrules_49_0 {

class RuntimeDataModel;
class IndexVectorStore;
class FieldReference;
class RtInternalIdentifier;
class IterationIntervalIterator;

// Decides whether a complete tuple takes part in a walk.
class IOccurrenceCondition {
 public:
  virtual ~IOccurrenceCondition() = default;
  virtual bool test(const IterationState& state) const = 0;
};

class IterationInterval {
 public:
  static constexpr int64_t FilterThreshold = 100;

  IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds);
  IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                    IndexVectorStore* occurrenceFilter, int filterLevel);
  IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                    IndexVectorStore* occurrenceFilter, std::vector<std::string> fieldNames,
                    const RuntimeDataModel* keySource);
  IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                    const IOccurrenceCondition* occurrenceCondition, const IterationState* conditionParent);
  IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                    std::vector<std::string> fieldNames, const RuntimeDataModel* keySource);

  // The box a field reference stands for under an iteration state (-1 specs taken from the
  // state; the state's parent when the reference asks for the enclosing occurrence). The
  // condition parent, when the reference carries a condition, points at `state`, which must
  // outlive the interval.
  static IterationInterval fromFieldReference(const FieldReference& reference, const IterationState& state);
  // The box of one identifier's occurrence (its usb and indexes) under a state.
  static IterationInterval fromIdentifier(const RtInternalIdentifier& identifier, const IterationState& state);

  IterationIntervalIterator begin() const;
  IterationState firstState() const;

  std::size_t levelCount() const { return lowerBounds_.size(); }
  // Product of (upper - lower + 1) over all levels; 0 when some level is empty, 1 without
  // levels; saturates at INT64_MAX.
  int64_t tupleCount() const;

  const std::vector<int>& lowerBounds() const { return lowerBounds_; }
  const std::vector<int>& upperBounds() const { return upperBounds_; }
  int firstLowerBound() const { return lowerBounds_.at(0); }
  int firstUpperBound() const { return upperBounds_.at(0); }
  int getFilterLevel() const { return filterLevel_; }
  int getNamedLevel() const { return namedLevel_; }
  const std::string& getName() const { return name_; }
  IndexVectorStore* getOccurrenceFilter() const { return occurrenceFilter_; }
  const IOccurrenceCondition* getOccurrenceCondition() const { return occurrenceCondition_; }

  void setLowerBound(std::size_t level, int value) { lowerBounds_.at(level) = value; }
  void setUpperBound(std::size_t level, int value) { upperBounds_.at(level) = value; }
  void setName(std::string name) { name_ = std::move(name); }

  bool clampUpperBound(std::size_t level, int value);
  bool setOccurrenceFilter(IndexVectorStore* filter);
  bool exceedsFilterThreshold() const;
  bool restrictToIndices(const std::vector<int>& v);

 private:
  friend class IterationIntervalIterator;
  void initNamedLevel();

  std::vector<int> lowerBounds_;
  std::vector<int> upperBounds_;
  int filterLevel_ = -1;
  int namedLevel_ = -1;
  std::vector<std::string> fieldNames_;
  const RuntimeDataModel* keySource_ = nullptr;
  IndexVectorStore* occurrenceFilter_ = nullptr;
  std::string name_;
  const IOccurrenceCondition* occurrenceCondition_ = nullptr;
  const IterationState* conditionParent_ = nullptr;
};

class IterationIntervalIterator {
 public:
  explicit IterationIntervalIterator(const IterationInterval* interval);

  bool hasNext() const { return hasNext_; }
  // Fills `out` with the current tuple and name (no parent) and steps on; throws
  // std::runtime_error "NoSuchElement" when no tuple is available.
  void next(IterationState& out);
  void setInterval(const IterationInterval* interval) { interval_ = interval; }
  bool restart(const std::string& name, int level);

 private:
  friend class IterationInterval;
  enum class Mode { Restart, Step };
  bool advance(std::size_t level, Mode mode);
  bool countingWalk(std::size_t level, Mode mode);
  bool namedWalk(std::size_t level, Mode mode);
  bool filterAccepts(std::size_t level);

  const IterationInterval* interval_;
  bool hasNext_ = false;
  std::vector<std::string> names_;
  std::vector<int> current_;
  std::string currentName_;
};

}  // namespace pellorrules_49_0
