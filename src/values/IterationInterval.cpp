/*
 * Walks a box of index tuples, given as inclusive lower and upper bounds per level, with the last
 * level moving fastest. begin() searches for the first acceptable tuple; next() hands out the
 * tuple found and at once searches for its successor, so the iterator stays one step ahead of its
 * caller. The search recurses through the levels in two modes: Step moves on from the current
 * position, Restart begins a level anew. The interval, filter, condition and key source are
 * reached through plain pointers and must outlive the walk.
 */
#include "values/IterationInterval.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "engine/FieldReference.h"
#include "engine/IndexVectorStore.h"
#include "engine/RtInternalIdentifier.h"
#include "engine/RuntimeDataModel.h"

namespace pellorrules_49_0 {

IterationInterval::IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds)
    : lowerBounds_(lowerBounds), upperBounds_(std::move(upperBounds)) {
  initNamedLevel();
}

// The filter is taken as given here; only setOccurrenceFilter compares the box with the threshold.
// filterLevel is the level passed to the filter's lookup while the box has no named level.
IterationInterval::IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                                     IndexVectorStore* occurrenceFilter, int filterLevel)
    : lowerBounds_(lowerBounds),
      upperBounds_(std::move(upperBounds)),
      filterLevel_(filterLevel),
      occurrenceFilter_(occurrenceFilter) {
  initNamedLevel();
}

IterationInterval::IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                                     IndexVectorStore* occurrenceFilter, std::vector<std::string> fieldNames,
                                     const RuntimeDataModel* keySource)
    : lowerBounds_(lowerBounds),
      upperBounds_(std::move(upperBounds)),
      fieldNames_(std::move(fieldNames)),
      keySource_(keySource),
      occurrenceFilter_(occurrenceFilter) {
  initNamedLevel();
}

IterationInterval::IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                                     const IOccurrenceCondition* occurrenceCondition,
                                     const IterationState* conditionParent)
    : lowerBounds_(lowerBounds),
      upperBounds_(std::move(upperBounds)),
      occurrenceCondition_(occurrenceCondition),
      conditionParent_(conditionParent) {
  initNamedLevel();
}

IterationInterval::IterationInterval(const std::vector<int>& lowerBounds, std::vector<int> upperBounds,
                                     std::vector<std::string> fieldNames, const RuntimeDataModel* keySource)
    : lowerBounds_(lowerBounds),
      upperBounds_(std::move(upperBounds)),
      fieldNames_(std::move(fieldNames)),
      keySource_(keySource) {
  initNamedLevel();
}

void IterationInterval::initNamedLevel() {
  // Bounds of different lengths would make the walk read past the shorter vector.
  if (upperBounds_.size() != lowerBounds_.size())
    throw std::invalid_argument("IterationInterval: lower and upper bounds differ in length");
  namedLevel_ = -1;
  // The first lower bound of -6 marks the level that runs over texts. The search stops there, so a
  // later -6 is counted through like a plain bound.
  for (std::size_t i = 0; i < lowerBounds_.size(); ++i) {
    if (lowerBounds_[i] == -6) {
      namedLevel_ = static_cast<int>(i);
      break;
    }
  }
}

IterationInterval IterationInterval::fromFieldReference(const FieldReference& reference, const IterationState& state) {
  const IterationState* used = &state;
  // The parent replaces the state only if the state is not empty and has one; otherwise the state
  // itself supplies the indices, even for an outer reference.
  if (reference.usesOuterIterationState() && !state.isEmpty() && state.getParent() != nullptr) used = state.getParent();
  const std::vector<LayerSpec> specs = resolveLayerSpecs(reference.getLayerSpecs(), used->getIndices());
  const IndexBounds bounds = layerSpecsToStartEndIndices(specs);
  // The condition's parent is the state chosen above, so for an outer reference it is the
  // enclosing state whose address the interval keeps.
  IterationInterval interval(bounds.starts, bounds.ends, reference.getIterationOption(),
                             reference.getIterationOption() ? used : nullptr);
  // A non-empty name confines a named level to that single text, see namedWalk.
  interval.setName(used->getName());
  return interval;
}

IterationInterval IterationInterval::fromIdentifier(const RtInternalIdentifier& identifier,
                                                    const IterationState& state) {
  return fromFieldReference(referenceFromIdentifier(identifier), state);
}

IterationIntervalIterator IterationInterval::begin() const {
  IterationIntervalIterator it(this);
  // The named level keeps its -6 in current_ during the whole walk; its position is held in
  // currentName_ instead.
  it.current_ = lowerBounds_;
  it.currentName_.clear();
  it.hasNext_ = it.advance(0, IterationIntervalIterator::Mode::Restart);
  return it;
}

IterationState IterationInterval::firstState() const {
  IterationIntervalIterator it = begin();
  if (it.hasNext()) {
    IterationState state;
    it.next(state);
    return state;
  }
  // When no tuple is accepted, the lower bounds still give a usable state, with index 1 in place
  // of the -6 marker and no name.
  std::vector<int> indices = lowerBounds_;
  if (namedLevel_ >= 0) indices[static_cast<std::size_t>(namedLevel_)] = 1;
  return IterationState(std::move(indices), std::string());
}

// Bounds {1, 1} to {2, 3} give 2 * 3 = 6. A named level counts by its bounds, not by its number of
// texts, and neither filter nor condition is considered.
int64_t IterationInterval::tupleCount() const {
  int64_t product = 1;
  for (std::size_t i = 0; i < lowerBounds_.size(); ++i) {
    const int64_t count = static_cast<int64_t>(upperBounds_[i]) - static_cast<int64_t>(lowerBounds_[i]) + 1;
    if (count <= 0) return 0;
    // Dividing before multiplying detects the overflow without causing it.
    if (product > INT64_MAX / count) {
      product = INT64_MAX;  // keep scanning: a later empty level still makes the box empty
      continue;
    }
    product *= count;
  }
  return product;
}

bool IterationInterval::clampUpperBound(std::size_t level, int value) {
  int& upper = upperBounds_.at(level);
  const int lower = lowerBounds_.at(level);
  // A level fixed to one index is left alone. For 1..10, the value 4 gives 1..4, while 0 gives
  // 1..1 because the lower bound limits the cut.
  if (lower != upper && value < upper) {
    upper = std::max(value, lower);
    return true;
  }
  return false;
}

bool IterationInterval::setOccurrenceFilter(IndexVectorStore* filter) {
  // A refused filter leaves the one already set in place.
  if (!exceedsFilterThreshold()) return false;
  occurrenceFilter_ = filter;
  return true;
}

bool IterationInterval::exceedsFilterThreshold() const {
  if (lowerBounds_.empty()) return false;
  int64_t product = 1;
  for (std::size_t i = 0; i < lowerBounds_.size(); ++i) {
    const int64_t count = static_cast<int64_t>(upperBounds_[i]) - static_cast<int64_t>(lowerBounds_[i]) + 1;
    // Empty levels are skipped instead of making the product 0, so this can differ from what
    // tupleCount suggests.
    if (count <= 0) continue;
    if (product > FilterThreshold / count + 1) return true;  // product * count certainly > 100
    product *= count;
    if (product > FilterThreshold) return true;
  }
  return false;
}

// Entry i restricts level i + 1, since level 0 is not part of v, and 0 means no restriction: {0,
// 3} leaves level 1 open and pins level 2 to 3. On false, levels pinned before the failing entry
// stay pinned.
bool IterationInterval::restrictToIndices(const std::vector<int>& v) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == 0) continue;
    const std::size_t level = i + 1;
    if (level >= lowerBounds_.size()) return false;
    if (v[i] < lowerBounds_[level] || v[i] > upperBounds_[level]) return false;
    lowerBounds_[level] = v[i];
    upperBounds_[level] = v[i];
  }
  return true;
}

// --- iterator ---------------------------------------------------------------------------------

IterationIntervalIterator::IterationIntervalIterator(const IterationInterval* interval) : interval_(interval) {}

void IterationIntervalIterator::next(IterationState& out) {
  if (!hasNext_) throw std::runtime_error("NoSuchElement");
  // The tuple must be copied out before advance, which overwrites current_ and currentName_.
  out = IterationState(current_, currentName_);
  hasNext_ = advance(0, Mode::Step);
}

// Makes the name current and looks for the first tuple of the levels below it. hasNext_ is not
// updated here.
bool IterationIntervalIterator::restart(const std::string& name, int level) {
  currentName_ = name;
  return advance(static_cast<std::size_t>(level + 1), Mode::Restart);
}

bool IterationIntervalIterator::advance(std::size_t level, Mode mode) {
  const std::size_t levels = interval_->levelCount();
  if (level >= levels) {
    // Stepping past a complete tuple without levels: the box's single empty tuple has been
    // handed out already.
    if (mode == Mode::Step) return false;
    // Without a condition a complete tuple is accepted. The condition sees the parent state, which
    // the states handed out by next() lack.
    if (interval_->occurrenceCondition_ == nullptr) return true;
    return interval_->occurrenceCondition_->test(IterationState(current_, currentName_, interval_->conditionParent_));
  }
  // Deeper levels step first; this level moves only once they are exhausted, and its walk then
  // restarts them. Bounds {1, 1} to {2, 2} give (1,1), (1,2), (2,1), (2,2).
  if (mode == Mode::Step && level + 1 < levels) {
    if (advance(level + 1, Mode::Step)) return true;
  }
  if (static_cast<int>(level) == interval_->namedLevel_) return namedWalk(level, mode);
  return countingWalk(level, mode);
}

bool IterationIntervalIterator::countingWalk(std::size_t level, Mode mode) {
  // 64 bits let v pass an upper bound of INT_MAX without overflow, so the loop ends.
  const int64_t upper = interval_->upperBounds_[level];
  int64_t v = mode == Mode::Restart ? interval_->lowerBounds_[level] : static_cast<int64_t>(current_[level]) + 1;
  for (; v <= upper; ++v) {
    current_[level] = static_cast<int>(v);
    // The filter is asked only in Step mode and can skip all tuples below a prefix at once. Values
    // tried by a Restart go on to the deeper levels without it.
    if (mode == Mode::Step && !filterAccepts(level)) continue;
    if (advance(level + 1, Mode::Restart)) return true;
  }
  return false;
}

bool IterationIntervalIterator::namedWalk(std::size_t level, Mode mode) {
  // The texts are reloaded on each Restart because the outer indices in current_, which are passed
  // to the key source, may have changed. A set name takes precedence over the key source; with
  // neither, the level yields no tuple.
  if (mode == Mode::Restart) {
    if (!interval_->name_.empty()) {
      names_.assign(1, interval_->name_);
    } else if (interval_->keySource_ != nullptr) {
      names_ = interval_->keySource_->collectOccurrenceKeys(interval_->fieldNames_, current_);
    } else {
      names_.clear();
    }
    currentName_.clear();
  }
  // -1 stands for no current text, so the loop starts at the first one. With A, B, C and B
  // current, position is 1 and the walk goes on with C.
  long position = -1;
  if (!currentName_.empty()) {
    auto it = std::find(names_.begin(), names_.end(), currentName_);
    if (it == names_.end()) throw std::runtime_error("Current value not in iteration interval?!?");
    position = static_cast<long>(it - names_.begin());
  }
  for (std::size_t p = static_cast<std::size_t>(position + 1); p < names_.size(); ++p) {
    const std::string name = names_[p];  // restart may not reload, but keep a stable copy
    if (restart(name, static_cast<int>(level))) return true;
  }
  return false;
}

bool IterationIntervalIterator::filterAccepts(std::size_t level) {
  IndexVectorStore* filter = interval_->occurrenceFilter_;
  if (filter == nullptr) return true;
  std::vector<int> prefix(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(level + 1));
  int lookupLevel = interval_->filterLevel_;
  const int named = interval_->namedLevel_;
  if (named >= 0) {
    // With a named level the lookup level is the one just outside it, and filterLevel_ is ignored:
    // named level 2 gives 1.
    lookupLevel = named - 1;
    // The filter is asked with -4 at the named level instead of the -6 from the bounds. Only the
    // copy changes; a prefix that ends before the named level needs no replacement.
    if (static_cast<std::size_t>(named) <= level) prefix[static_cast<std::size_t>(named)] = -4;
  }
  return filter->contains(prefix, lookupLevel);
}

}  // namespace pellorrules_49_0
