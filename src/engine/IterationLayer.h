#pragma once
// A field reference turned into the box of occurrences it stands for under the rule's current
// iteration state, the cursor that walks such a box as identifiers, and the iterator over a
// context reference and the occurrences of a list of read references.

#include <memory>
#include <string>
#include <vector>

#include "engine/ActiveIndexSet.h"
#include "engine/FieldReference.h"
#include "engine/RtInternalIdentifier.h"
#include "values/IterationInterval.h"
#include "values/IterationState.h"

namespace pellorrules_49_0 {

class RuntimeDataModel;
class IterationCursor;

class IterationLayer {
 public:
  IterationLayer(const FieldReference& reference, const IterationState& state);
  explicit IterationLayer(const FieldReference& reference);
  IterationLayer(const RtInternalIdentifier& identifier, const IterationState& state);
  IterationLayer(const IterationLayer& other);
  IterationLayer(IterationLayer&& other) noexcept = default;
  IterationLayer& operator=(IterationLayer other) noexcept;
  ~IterationLayer();
  void swap(IterationLayer& other) noexcept;

  const std::string& getName() const { return name_; }
  bool isKind1() const { return isField_; }
  int64_t getOccurrenceCount() const { return interval_->tupleCount(); }
  std::size_t getDimensionCount() const { return interval_->levelCount(); }
  bool levelHasRange(std::size_t level) const;
  bool firstLevelHasRange() const { return levelHasRange(0); }
  const IterationInterval& getInterval() const { return *interval_; }
  const IterationState& getState() const { return state_; }

  // The first occurrence of the box; throws "NoSuchElement" for an empty box.
  RtInternalIdentifier currentIdentifier() const;
  IterationCursor begin() const;
  bool matchesData(const RuntimeDataModel& model, bool strict) const;
  bool isOutsideBox(const RtInternalIdentifier& identifier) const;
  void setIndexVectorStore(RuntimeDataModel& model);
  bool clipLevel(std::size_t level, int bound) { return interval_->clampUpperBound(level, bound); }
  bool clipFirstLevel(const RuntimeDataModel& model);
  bool clipLastLevel(const RuntimeDataModel& model);
  bool clipActiveLevels(const RuntimeDataModel& model, const ActiveIndexSet& active, std::size_t firstLevel);
  void pinLevel(std::size_t level, int value);

 private:
  friend class IterationCursor;
  bool matchesDataItself(const RuntimeDataModel& model, bool strict) const;

  std::string name_;
  std::unique_ptr<IterationInterval> interval_;
  bool isField_ = false;
  SemanticIndexTemplate template_;
  std::string secondText_;
  IterationState state_;
  bool usesOuterState_ = false;
};

class IterationCursor {
 public:
  IterationCursor(const IterationLayer* layer, IterationIntervalIterator iterator)
      : layer_(layer), iterator_(std::move(iterator)) {}
  bool hasNext() const { return iterator_.hasNext(); }
  // Throws "NoSuchElement" past the end.
  RtInternalIdentifier next();

 private:
  friend class OccurrenceIterator;
  const IterationLayer* layer_;
  IterationIntervalIterator iterator_;
};

class OccurrenceIterator {
 public:
  OccurrenceIterator(const FieldReference& context, const std::vector<FieldReference>& read,
                     const IterationState& state);
  OccurrenceIterator(const OccurrenceIterator& other);
  OccurrenceIterator& operator=(const OccurrenceIterator&) = delete;

  // The next read occurrence; the empty identifier (usb -2, no indexes, no name) after the end.
  RtInternalIdentifier next();
  bool advance();
  int64_t getOccurrenceCount() const { return contextInterval_->tupleCount(); }
  bool anyLayerMatches(const RuntimeDataModel& model, bool strict) const;
  void clip(RuntimeDataModel& model, const ActiveIndexSet& active);

 private:
  void pinTo(const std::vector<int>& indices);
  void takeFirstContextState();

  std::unique_ptr<IterationInterval> contextInterval_;
  IterationIntervalIterator contextIterator_;
  std::vector<IterationLayer> layers_;
  std::vector<IterationCursor> cursors_;
  std::size_t position_ = 0;
  bool active_ = true;
};

}  // namespace pellorrules_49_0
