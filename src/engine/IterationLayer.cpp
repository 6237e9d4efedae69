/*
 * Enumerates the occurrences that field references mean under an iteration state, and tests such
 * references against the run's data. A layer turns one reference into a box of index ranges, and
 * its cursor walks that box, building an identifier per index combination. The occurrence iterator
 * nests this: each state of the context's box fixes the leading levels of the layers, whose
 * cursors then run one after another. Cursors point into their layers and intervals, so layers
 * must stay in place while cursors live, and clipping restarts the walk.
 */
#include "engine/IterationLayer.h"

#include <algorithm>

#include "engine/RuntimeDataModel.h"

namespace pellorrules_49_0 {

// --- IterationLayer ----------------------------------------------------------------------------

IterationLayer::IterationLayer(const FieldReference& reference, const IterationState& state)
    : name_(reference.getName()),
      interval_(new IterationInterval(IterationInterval::fromFieldReference(reference, state))),
      isField_(reference.getMode() == FieldReference::ModeField),
      template_(reference.getSemanticIndexTemplate() ? *reference.getSemanticIndexTemplate() : SemanticIndexTemplate()),
      secondText_(reference.getSecondText()),
      state_(state),
      usesOuterState_(reference.usesOuterIterationState()) {}

IterationLayer::IterationLayer(const FieldReference& reference) : IterationLayer(reference, IterationState()) {}

// An identifier without an absolute name counts as a field here, which decides how
// clipActiveLevels treats the last level.
IterationLayer::IterationLayer(const RtInternalIdentifier& identifier, const IterationState& state)
    : name_(identifier.getName()),
      interval_(new IterationInterval(IterationInterval::fromIdentifier(identifier, state))),
      isField_(!hasAbsoluteName(identifier)),
      template_(templateFromSpec(identifier.getSemanticIndexSpec())),
      secondText_(identifier.getSecondText()),
      state_(state),
      usesOuterState_(false) {}

// The interval is copied, not shared, because pinning and clipping change its bounds and must not
// reach the other layer.
IterationLayer::IterationLayer(const IterationLayer& other)
    : name_(other.name_),
      interval_(new IterationInterval(*other.interval_)),
      isField_(other.isField_),
      template_(other.template_),
      secondText_(other.secondText_),
      state_(other.state_),
      usesOuterState_(other.usesOuterState_) {}

// The argument is already a full copy, so a failed copy leaves this layer untouched and
// self-assignment needs no test.
IterationLayer& IterationLayer::operator=(IterationLayer other) noexcept {
  swap(other);
  return *this;
}

IterationLayer::~IterationLayer() = default;

void IterationLayer::swap(IterationLayer& other) noexcept {
  name_.swap(other.name_);
  interval_.swap(other.interval_);
  std::swap(isField_, other.isField_);
  template_.swap(other.template_);
  secondText_.swap(other.secondText_);
  state_.swap(other.state_);
  std::swap(usesOuterState_, other.usesOuterState_);
}

bool IterationLayer::levelHasRange(std::size_t level) const {
  if (level >= interval_->levelCount()) return false;
  return interval_->lowerBounds()[level] != interval_->upperBounds()[level];
}

// Takes the first index combination of the box. With the outer-state option the semantic index is
// resolved against the parent state, or against the layer's own state when there is no parent.
RtInternalIdentifier IterationLayer::currentIdentifier() const {
  const IterationState& st = usesOuterState_ && state_.getParent() != nullptr ? *state_.getParent() : state_;
  const SemanticIndexSpec spec = template_.resolve(st);
  IterationIntervalIterator it = interval_->begin();
  IterationState first;
  it.next(first);
  return makeIdentifierFromState(name_, first, secondText_, spec);
}

IterationCursor IterationLayer::begin() const { return IterationCursor(this, interval_->begin()); }

bool IterationLayer::isOutsideBox(const RtInternalIdentifier& identifier) const {
  const std::vector<int> v = identifier.getAllIndices();
  const auto& lower = interval_->lowerBounds();
  const auto& upper = interval_->upperBounds();
  const std::size_t n = std::min(v.size(), lower.size());
  for (std::size_t l = 0; l < n; ++l) {
    // Only positive numbers are compared, so a 0 or a marker such as -4 on either side excludes
    // nothing. With bounds 1..1 and 2..4, the indexes {1, 5} lie outside because 5 > 4, while {1,
    // 0} do not. Levels beyond the shorter of the two are ignored.
    if (lower[l] > 0 && v[l] > 0 && (v[l] < lower[l] || v[l] > upper[l])) return true;
  }
  return false;
}

bool IterationLayer::matchesDataItself(const RuntimeDataModel& model, bool strict) const {
  auto entry = model.relevantIds().find(name_);
  // A name without an entry among the relevant ids counts as a match at once.
  if (entry == model.relevantIds().end()) return true;
  for (const RtInternalIdentifier& id : entry->second) {
    if (isOutsideBox(id)) continue;
    const std::vector<int> v = id.getAllIndices();
    // Inside the box, an id counts only if it has a nonzero index on a level where the box spans a
    // range; an id agreeing on fixed levels alone decides nothing.
    for (std::size_t level = 0; level < v.size(); ++level)
      if (levelHasRange(level) && v[level] != 0) return true;
  }
  // No id settled it, so the result hangs on the first occurrence: the layer matches when that
  // occurrence cannot exist.
  return !canOccurrenceExist(currentIdentifier(), model, strict);
}

bool IterationLayer::matchesData(const RuntimeDataModel& model, bool strict) const {
  if (matchesDataItself(model, strict)) return true;
  // The field that supplies the semantic index is tested under the same state. Calling
  // matchesDataItself keeps this one step deep: a template of that field is not followed.
  if (template_.getKind() == 1 && !template_.getReference().isEmpty())
    return IterationLayer(template_.getReference(), state_).matchesDataItself(model, strict);
  return false;
}

void IterationLayer::setIndexVectorStore(RuntimeDataModel& model) {
  interval_->setOccurrenceFilter(&model.getIndexVectorStore());
}

bool IterationLayer::clipFirstLevel(const RuntimeDataModel& model) {
  if (interval_->levelCount() == 0) return false;
  return interval_->clampUpperBound(0, model.getMaxIndex(0));
}

bool IterationLayer::clipLastLevel(const RuntimeDataModel& model) {
  // Without levels, levelCount() - 1 would name no valid level.
  if (interval_->levelCount() == 0) return false;
  return interval_->clampUpperBound(interval_->levelCount() - 1, model.getMaxLastIndex());
}

bool IterationLayer::clipActiveLevels(const RuntimeDataModel& model, const ActiveIndexSet& active,
                                      std::size_t firstLevel) {
  bool changed = false;
  // A field's last level is bounded by the model's largest last index instead of the per-level
  // maximum, and regardless of firstLevel.
  if (isField_ && active.lastLevelActive()) changed = clipLastLevel(model) || changed;
  const std::size_t levels = interval_->levelCount();
  // Leaves the field's last level out of the loop. With four levels and firstLevel 1, a field
  // loops over levels 1 and 2, anything else over 1 to 3.
  const std::size_t end = isField_ ? (levels > 0 ? levels - 1 : 0) : levels;
  // The clamp stands before the "||" so that it runs on every active level even once something has
  // changed.
  for (std::size_t level = firstLevel; level < end; ++level)
    if (active.isActive(level)) changed = interval_->clampUpperBound(level, model.getMaxIndex(level)) || changed;
  return changed;
}

void IterationLayer::pinLevel(std::size_t level, int value) {
  // A context may have more levels than the layer; the surplus is ignored.
  if (level >= interval_->levelCount()) return;
  interval_->setLowerBound(level, value);
  interval_->setUpperBound(level, value);
}

// --- IterationCursor ---------------------------------------------------------------------------

RtInternalIdentifier IterationCursor::next() {
  IterationState s;
  iterator_.next(s);
  return makeIdentifierFromState(layer_->name_, s, layer_->secondText_, layer_->template_.resolve(layer_->state_));
}

// --- OccurrenceIterator ------------------------------------------------------------------------

OccurrenceIterator::OccurrenceIterator(const FieldReference& context, const std::vector<FieldReference>& read,
                                       const IterationState& state)
    : contextInterval_(new IterationInterval(IterationInterval::fromFieldReference(context, state))),
      contextIterator_(contextInterval_->begin()) {
  layers_.reserve(read.size());
  for (const auto& r : read) layers_.emplace_back(r, state);
  // Must follow the filling of layers_, since the cursors made here keep the addresses of its
  // elements.
  takeFirstContextState();
}

OccurrenceIterator::OccurrenceIterator(const OccurrenceIterator& other)
    : contextInterval_(new IterationInterval(*other.contextInterval_)),
      contextIterator_(other.contextIterator_),
      layers_(other.layers_),
      position_(other.position_),
      active_(other.active_) {
  // The copied iterators still refer to the other object's intervals and layers. They are
  // redirected to this object's own, keeping their positions, so the copy continues where the
  // original stands.
  contextIterator_.setInterval(contextInterval_.get());
  cursors_.reserve(other.cursors_.size());
  for (std::size_t i = 0; i < other.cursors_.size(); ++i) {
    IterationCursor c = other.cursors_[i];
    c.layer_ = &layers_[i];
    c.iterator_.setInterval(&layers_[i].getInterval());
    cursors_.push_back(std::move(c));
  }
}

void OccurrenceIterator::takeFirstContextState() {
  if (!contextIterator_.hasNext()) {
    active_ = false;
    cursors_.clear();
    position_ = 0;
    return;
  }
  active_ = true;
  IterationState first;
  contextIterator_.next(first);
  pinTo(first.getIndices());
}

// Overwrites the leading levels with the context's indexes and starts fresh cursors. With indices
// {1, 2}, a layer of 1..1, 1..3, 1..5 becomes 1..1, 2..2, 1..5. The old cursors go first, as they
// began on the previous bounds.
void OccurrenceIterator::pinTo(const std::vector<int>& indices) {
  cursors_.clear();
  for (auto& layer : layers_) {
    for (std::size_t i = 0; i < indices.size(); ++i) layer.pinLevel(i, indices[i]);
    cursors_.push_back(layer.begin());
  }
  position_ = 0;
}

RtInternalIdentifier OccurrenceIterator::next() {
  while (true) {
    // The end is signalled by a default-made identifier, and further calls keep returning it.
    if (!active_) return RtInternalIdentifier();
    // All layers are used up for this context state. Without layers this holds at once, and the
    // loop runs through the context states to the end.
    if (position_ == cursors_.size()) {
      if (!advance()) return RtInternalIdentifier();
      continue;
    }
    if (cursors_[position_].hasNext()) return cursors_[position_].next();
    ++position_;
  }
}

bool OccurrenceIterator::advance() {
  if (contextIterator_.hasNext()) {
    IterationState s;
    contextIterator_.next(s);
    pinTo(s.getIndices());
    return true;
  }
  active_ = false;
  return false;
}

// Tests the layers as currently pinned, so levels fixed by the context no longer count as ranges.
// The walk itself does not move.
bool OccurrenceIterator::anyLayerMatches(const RuntimeDataModel& model, bool strict) const {
  for (const auto& layer : layers_)
    if (layer.matchesData(model, strict)) return true;
  return false;
}

void OccurrenceIterator::clip(RuntimeDataModel& model, const ActiveIndexSet& active) {
  const std::size_t levels = contextInterval_->levelCount();
  for (std::size_t i = 0; i < levels; ++i)
    if (active.isActive(i)) contextInterval_->clampUpperBound(i, model.getMaxIndex(i));
  contextInterval_->setOccurrenceFilter(&model.getIndexVectorStore());
  for (auto& layer : layers_) {
    // The levels before `levels` come from the context, which was clipped above, so clipping
    // starts after them.
    layer.clipActiveLevels(model, active, levels);
    layer.setIndexVectorStore(model);
  }
  // The walk starts over on the narrowed bounds, so occurrences already delivered can come again;
  // clip before the first next().
  contextIterator_ = contextInterval_->begin();
  takeFirstContextState();
}

}  // namespace pellorrules_49_0
