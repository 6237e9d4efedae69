/*
 * Describes field occurrences by name, usb and index levels, and turns such descriptions into
 * concrete identifiers. Text goes through parseFieldReference into a FieldReferenceBuilder, whose
 * build makes a FieldReference; makeRtInternalIdentifier then joins that reference with an
 * IterationState. Copies of a reference share one Data block, so whatever changes a block must
 * first make sure that it has no other owner. A reference that does not depend on the state can
 * have its identifier built once in advance and bound to a slot number taken from a process-wide
 * counter.
 */
#include "engine/FieldReference.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <utility>

#include <boost/lexical_cast.hpp>

namespace pellorrules_49_0 {

// --- FieldReference ----------------------------------------------------------------------------

FieldReference::Data::Data() = default;

// The semantic index template is cloned, so each Data owns its own, while iterationOption is
// copied as a bare pointer. The copy of fixed lies at a new address: a fixed_ pointer taken from
// the old Data does not refer to it.
FieldReference::Data::Data(const Data& other)
    : name(other.name),
      usbSpec(other.usbSpec),
      indexSpecs(other.indexSpecs),
      semanticIndexTemplate(other.semanticIndexTemplate ? new SemanticIndexTemplate(*other.semanticIndexTemplate)
                                                        : nullptr),
      secondText(other.secondText),
      repeatable(other.repeatable),
      iterationOption(other.iterationOption),
      mode(other.mode),
      usesOuterState(other.usesOuterState),
      fixed(other.fixed) {}

FieldReference::Data::~Data() = default;

// All default-made references share one empty Data, so data_ can be read without a null test.
FieldReference::FieldReference() {
  static const std::shared_ptr<const Data> empty = std::make_shared<const Data>();
  data_ = empty;
}

// A null semanticIndexTemplate means that there is none; otherwise it is copied and the caller
// keeps its own. The iterationOption is kept as a pointer only and has to outlive every reference
// that shares this Data.
FieldReference::FieldReference(std::string name, LayerSpec usbSpec, std::vector<LayerSpec> indexSpecs,
                               const SemanticIndexTemplate* semanticIndexTemplate, std::string secondText,
                               const IOccurrenceCondition* iterationOption, int mode, bool usesOuterState) {
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  d->usbSpec = usbSpec;
  d->indexSpecs = std::move(indexSpecs);
  if (semanticIndexTemplate != nullptr) {
    d->semanticIndexTemplate.reset(new SemanticIndexTemplate(*semanticIndexTemplate));
  }
  d->secondText = std::move(secondText);
  d->iterationOption = iterationOption;
  d->mode = mode;
  d->usesOuterState = usesOuterState;
  // Worked out once, here: a single level whose start and end differ, the usb level included,
  // makes the reference repeatable. Index levels 1-1 and 1-3 give true, 1-1 and 2-2 give false.
  d->repeatable = usbSpec.start != usbSpec.end || std::any_of(d->indexSpecs.begin(), d->indexSpecs.end(),
                                                              [](const LayerSpec& s) { return s.start != s.end; });
  data_ = std::move(d);
}

// A moved-from reference keeps the shared Data, so that it stays a valid reference.
FieldReference::FieldReference(const FieldReference& other) = default;
// The pointer fixed_ leads into the shared Data, so it may only travel together with data_.
FieldReference::FieldReference(FieldReference&& other) noexcept
    : data_(other.data_), fixed_(other.fixed_), fixedSlot_(other.fixedSlot_) {}

// The parameter is already a copy or a moved value, so self-assignment needs no test, and the
// former Data is released when the parameter goes away.
FieldReference& FieldReference::operator=(FieldReference other) noexcept {
  swap(other);
  return *this;
}

FieldReference::~FieldReference() = default;

void FieldReference::swap(FieldReference& other) noexcept {
  data_.swap(other.data_);
  std::swap(fixed_, other.fixed_);
  std::swap(fixedSlot_, other.fixedSlot_);
}

namespace {

// A level that names one occurrence whatever the state.
bool isFixedLevel(const LayerSpec& s) { return s.start == s.end && s.start != -1 && s.start != -4 && s.start != -6; }

std::atomic<int> nextFixedSlot{0};

}  // namespace

bool FieldReference::isStateIndependent() const { return isStateIndependent(*data_); }

// Start -1 takes its number from the state, and an index level of -4 or -6 can make
// makeRtInternalIdentifier fall back on the state's name; these starts therefore rule a reference
// out. A level of -2 passes, since layerIndex hands it on unchanged.
bool FieldReference::isStateIndependent(const Data& d) {
  if (d.mode == ModeEmpty || d.semanticIndexTemplate != nullptr || !isFixedLevel(d.usbSpec)) return false;
  for (const auto& s : d.indexSpecs)
    if (!isFixedLevel(s)) return false;
  return true;
}

// Both callers run this before they place the occurrence, so a refused call leaves an existing
// reference as it was.
void FieldReference::checkBindable(const Data& d, int slot) {
  if (slot < 0) throw std::logic_error("Fehlerhafter Aufruf: negative Nummer fuer die Referenz auf " + d.name);
  if (!isStateIndependent(d))
    throw std::logic_error("Fehlerhafter Aufruf: die Referenz auf " + d.name + " haengt vom Zustand ab");
}

// Every level is a fixed number, so the occurrence is the levels' numbers themselves
// (makeRtInternalIdentifier gives the same under any state) and needs no state to be built.
const RtInternalIdentifier& FieldReference::placeFixed(Data& d, std::vector<int> indices) {
  // The identifier lives inside d, and the address handed back is good only as long as that Data
  // exists.
  RtInternalIdentifier& id =
      d.fixed.emplace(d.name, std::move(indices), d.usbSpec.start, SemanticIndexSpec(), d.secondText);
  id.precomputeHash();  // every run looks the occurrence up
  return id;
}

void FieldReference::bindFixedOccurrence(int slot) {
  checkBindable(*data_, slot);
  // Copies made before keep the Data they share; this reference gets its own unless it is the
  // only owner (every Data but the shared empty one is made non-const).
  if (data_.use_count() != 1) data_ = std::make_shared<Data>(*data_);
  Data& own = const_cast<Data&>(*data_);
  std::vector<int> indices;
  indices.reserve(own.indexSpecs.size());
  for (const LayerSpec& s : own.indexSpecs) indices.push_back(s.start);
  // Set only after data_ may have been replaced: the pointer has to lead into the Data this
  // reference now holds, not into the one it shared before.
  fixed_ = &placeFixed(own, std::move(indices));
  fixedSlot_ = slot;
}

FieldReference FieldReference::fixedOccurrence(std::string_view name, int usb, std::vector<int> indices, int mode,
                                               int slot) {
  auto d = std::make_shared<Data>();
  d->name.assign(name);
  d->usbSpec = LayerSpec(usb, usb);
  d->indexSpecs.reserve(indices.size());
  // Each number becomes a level with equal start and end: indexes 1 and 3 give the levels 1-1 and
  // 3-3. The special starts can still come in this way, which is why checkBindable follows.
  for (const int i : indices) d->indexSpecs.emplace_back(i, i);
  d->mode = mode;
  checkBindable(*d, slot);
  // Taken before d is moved away; moving the shared pointer leaves the Data where it is, so the
  // address stays right.
  const RtInternalIdentifier* fixed = &placeFixed(*d, std::move(indices));
  return FieldReference(std::move(d), fixed, slot);
}

// Answers the first number of a block that belongs to the caller alone. With the counter at 5, a
// count of 3 answers 5, reserves 5, 6 and 7, and leaves the counter at 8.
int reserveFixedSlots(int count) {
  if (count < 0) throw std::logic_error("Fehlerhafter Aufruf: negative Anzahl von Referenznummern");
  return nextFixedSlot.fetch_add(count);
}

// One more than the highest number reserved so far; it grows with later reservations, so a table
// sized by it may become too small.
int fixedSlotCount() { return nextFixedSlot.load(); }

// The usb level comes first, so index level i stands at position i + 1, the same layout as the
// indexes of an IterationState.
std::vector<LayerSpec> FieldReference::getLayerSpecs() const {
  std::vector<LayerSpec> specs;
  specs.reserve(data_->indexSpecs.size() + 1);
  specs.push_back(data_->usbSpec);
  specs.insert(specs.end(), data_->indexSpecs.begin(), data_->indexSpecs.end());
  return specs;
}

// Looks at the index levels only; a range in the usb level counts for repeatable but not here.
bool FieldReference::hasOpenIndexRange() const {
  for (const auto& s : data_->indexSpecs)
    if (s.start != s.end) return true;
  return false;
}

// A strict order over everything that describes the occurrence. The iterationOption and the bound
// occurrence with its slot take no part, so references that differ only in these count as equal in
// an ordered container.
bool FieldReference::operator<(const FieldReference& other) const {
  const Data& a = *data_;
  const Data& b = *other.data_;
  if (int c = a.name.compare(b.name); c != 0) return c < 0;
  if (a.usbSpec != b.usbSpec) return a.usbSpec < b.usbSpec;
  if (a.indexSpecs != b.indexSpecs) return a.indexSpecs < b.indexSpecs;
  if (a.semanticIndexTemplate && b.semanticIndexTemplate) {
    if (*a.semanticIndexTemplate < *b.semanticIndexTemplate) return true;
    if (*b.semanticIndexTemplate < *a.semanticIndexTemplate) return false;
  } else if (a.semanticIndexTemplate || b.semanticIndexTemplate) {
    // Exactly one side has a template here, and the side without one sorts first.
    return !a.semanticIndexTemplate;
  }
  if (a.secondText != b.secondText) return a.secondText < b.secondText;
  if (a.mode != b.mode) return a.mode < b.mode;
  return a.usesOuterState < b.usesOuterState;
}

// --- SemanticIndexTemplate ---------------------------------------------------------------------

SemanticIndexTemplate::SemanticIndexTemplate() : kind_(0) {}
SemanticIndexTemplate::SemanticIndexTemplate(const FieldReference& reference) : kind_(1), reference_(reference) {}
SemanticIndexTemplate::SemanticIndexTemplate(const SemanticIndexSpec& spec) : kind_(2), spec_(spec) {}

void SemanticIndexTemplate::swap(SemanticIndexTemplate& other) noexcept {
  std::swap(kind_, other.kind_);
  spec_.swap(other.spec_);
  reference_.swap(other.reference_);
}

// Kind 2 holds a finished spec and ignores the state. Kind 1 builds the identifier of its
// reference under the state, which can lead back here if that reference has a template of its own.
// Kind 0, or kind 1 with an empty state, gives a spec that is none.
SemanticIndexSpec SemanticIndexTemplate::resolve(const IterationState& state) const {
  if (kind_ == 2) return spec_;
  if (kind_ == 1 && !state.isEmpty()) return SemanticIndexSpec(makeRtInternalIdentifier(reference_, state));
  return SemanticIndexSpec();
}

bool SemanticIndexTemplate::operator<(const SemanticIndexTemplate& o) const {
  if (kind_ != o.kind_) return kind_ < o.kind_;
  if (spec_ < o.spec_) return true;
  if (o.spec_ < spec_) return false;
  return reference_ < o.reference_;
}

// --- FieldReferenceBuilder ---------------------------------------------------------------------

FieldReferenceBuilder& FieldReferenceBuilder::setSemanticIndexTemplate(const std::string& name) {
  template_ = SemanticIndexTemplate(SemanticIndexSpec(name));
  return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setSemanticIndexTemplate(const FieldReference& reference) {
  template_ = SemanticIndexTemplate(reference);
  return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setSemanticIndexTemplate(const SemanticIndexTemplate& tmpl) {
  template_ = tmpl;
  return *this;
}

// Takes over neither the semantic index template nor the iteration option; those stay as the
// builder has them. Any mode other than ModeField becomes kind 0, which build turns into
// ModeElement.
FieldReferenceBuilder& FieldReferenceBuilder::initFrom(const FieldReference& reference) {
  name_ = reference.getName();
  usbSpec_ = reference.getUsbSpec();
  indexSpecs_ = reference.getIndexSpecs();
  secondText_ = reference.getSecondText();
  usesOuterState_ = reference.usesOuterIterationState();
  kind_ = reference.getMode() == FieldReference::ModeField ? 1 : 0;
  return *this;
}

// Changes index levels only, not the usb level: with v = 1 the starts -1 and 2 become 1 and 2.
FieldReferenceBuilder& FieldReferenceBuilder::resolveStateIndexes(int v) {
  for (auto& s : indexSpecs_)
    if (s.start == -1) s = LayerSpec(v, v);
  return *this;
}

FieldReference FieldReferenceBuilder::build() const {
  // Kind 0 is passed as null, because isStateIndependent and the ordering tell from the pointer
  // whether there is a template.
  const SemanticIndexTemplate* tmpl = template_.getKind() != 0 ? &template_ : nullptr;
  return FieldReference(name_, usbSpec_, indexSpecs_, tmpl, secondText_, iterationOption_,
                        kind_ == 1 ? FieldReference::ModeField : FieldReference::ModeElement, usesOuterState_);
}

// --- free functions ----------------------------------------------------------------------------

namespace {

// Strips the blank character only, no tabs or line ends. The result is a view into the given text
// and must not outlive it.
std::string_view trimBlanks(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// A number as boost::lexical_cast<int> reads it (never with a minus here: the sign splits a range).
// Up to nine digits are read here; anything else goes to the cast, so that what it refuses, and
// how, stays as it is.
int readIndex(std::string_view text) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop needs no overflow
  // test. An empty text goes to the cast, which throws.
  if (text.empty() || text.size() > 9) return boost::lexical_cast<int>(std::string(text));
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return boost::lexical_cast<int>(std::string(text));
    value = value * 10 + (c - '0');
  }
  return value;
}

// The special texts are compared before the split at the sign, since "-2" would otherwise become
// an empty piece and 2. Any other text with a leading sign, such as "-1", does reach the split,
// and its empty first piece makes readIndex throw. "3-7" gives start 3 and end 7.
LayerSpec readIndexSpec(std::string_view text) {
  if (text == "e") return LayerSpec(-1, -1);
  if (text == "-2") return LayerSpec(-2, -2);
  if (text == "-4") return LayerSpec(-4, -4);
  if (text == "-6") return LayerSpec(-6, -6);
  // "a-b" is the range from a to b; a text with more signs takes its first and last piece.
  const std::size_t firstSign = text.find('-');
  if (firstSign == std::string_view::npos) {
    const int v = readIndex(text);
    return LayerSpec(v, v);
  }
  return LayerSpec(readIndex(text.substr(0, firstSign)), readIndex(text.substr(text.rfind('-') + 1)));
}

}  // namespace

LayerSpec parseIndexSpec(const std::string& text) { return readIndexSpec(text); }

// Reads name@usb@index...->second text#template. For example, A/B@-2@1@1-3->x#"k" gives the name
// A/B, usb -2, the levels 1-1 and 1-3, the second text x and a template by the name k.
FieldReference parseFieldReference(const std::string& input) {
  std::string_view text = input;
  FieldReferenceBuilder builder;
  // The part after the first '#' is cut off before anything else, because a template may itself be
  // a reference with its own "->", '@' and '#'.
  const std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    builder.setSemanticIndexTemplate(parseSemanticIndexTemplate(std::string(text.substr(hash + 1))));
    text = text.substr(0, hash);
  }
  const std::size_t arrow = text.find("->");
  if (arrow != std::string_view::npos) {
    builder.setSecondText(std::string(text.substr(arrow + 2)));
    text = text.substr(0, arrow);
  }
  // Name, usb and the index of each level, separated by '@'.
  text = trimBlanks(text);
  const std::size_t firstAt = text.find('@');
  if (firstAt == std::string_view::npos)
    throw FieldReferenceSyntaxError("Fehlerhafte Feldreferenz '" + input + "': Name und usb-Angabe erwartet");
  builder.setName(std::string(text.substr(0, firstAt)));
  bool usb = true;
  std::size_t start = firstAt + 1;
  while (true) {
    const std::size_t end = text.find('@', start);
    // Without a further '@', end is npos and as a length takes the rest of the text. A trailing
    // '@' leaves an empty piece, which makes readIndex throw. The first piece is the usb level,
    // the later ones are index levels.
    const LayerSpec spec = readIndexSpec(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (usb)
      builder.setUsbRange(spec.start, spec.end);
    else
      builder.addIndexRange(spec.start, spec.end);
    usb = false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return builder.build();
}

// The identifier's semantic index is not carried over.
FieldReference referenceFromIdentifier(const RtInternalIdentifier& identifier) {
  FieldReferenceBuilder builder;
  builder.setName(identifier.getName())
      .setKind(hasAbsoluteName(identifier) ? 0 : 1)
      .setUsb(identifier.getUsb())
      .setSecondText(identifier.getSecondText());
  for (int i : identifier.getIndices()) builder.addIndex(i);
  return builder.build();
}

// Splits the levels into two lists of equal length: 1-3 and 2-2 give the starts 1, 2 and the ends
// 3, 2. startEndIndicesToLayerSpecs is the way back.
IndexBounds layerSpecsToStartEndIndices(const std::vector<LayerSpec>& specs) {
  IndexBounds bounds;
  bounds.starts.reserve(specs.size());
  bounds.ends.reserve(specs.size());
  for (const auto& s : specs) {
    bounds.starts.push_back(s.start);
    bounds.ends.push_back(s.end);
  }
  return bounds;
}

std::vector<LayerSpec> startEndIndicesToLayerSpecs(const std::vector<int>& starts, const std::vector<int>& ends) {
  if (starts.size() != ends.size())
    throw std::invalid_argument(
        "Internal error: the method startEndIndicesToLayerSpecs() must not be called "
        "with indices with different sizes!");
  std::vector<LayerSpec> specs;
  specs.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) specs.emplace_back(starts[i], ends[i]);
  return specs;
}

// Levels and state indexes are matched by position, so both must begin with the same level. Starts
// -1, 2, -1 with state indexes 5, 7, 9 become 5, 2, 9. A state that is too short throws only if a
// -1 lies beyond its end.
std::vector<LayerSpec> resolveLayerSpecs(const std::vector<LayerSpec>& specs, const std::vector<int>& stateIndexes) {
  std::vector<LayerSpec> resolved = specs;
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    if (resolved[i].start != -1) continue;
    if (i >= stateIndexes.size())
      throw std::invalid_argument(
          "given iteration state is insufficient to resolve all iterations in given layer spec");
    resolved[i] = LayerSpec(stateIndexes[i], stateIndexes[i]);
  }
  return resolved;
}

// A leading quote marks a name, which loses one character at each end: "abc" in quotes gives abc.
// Other non-empty text must be a full reference with a usb part, or parseFieldReference throws.
SemanticIndexTemplate parseSemanticIndexTemplate(const std::string& text) {
  if (text.empty()) return SemanticIndexTemplate(SemanticIndexSpec(std::string()));
  if (text.front() == '"')
    return SemanticIndexTemplate(SemanticIndexSpec(text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string()));
  return SemanticIndexTemplate(parseFieldReference(text));
}

// A spec by identifier becomes a template of kind 1, so resolve builds the identifier anew and
// gives none while the state is empty.
SemanticIndexTemplate templateFromSpec(const SemanticIndexSpec& spec) {
  if (spec.isByName()) return SemanticIndexTemplate(spec);
  if (spec.isByIdentifier() && spec.getReference() != nullptr)
    return SemanticIndexTemplate(referenceFromIdentifier(*spec.getReference()));
  return SemanticIndexTemplate();
}

// --- identifiers -------------------------------------------------------------------------------

int layerIndex(const LayerSpec& layer, const IterationState& state, int position) {
  if (layer.start == -6) return -4;
  // The state holds usb at index 0 and the index levels after it. Position counts index levels
  // from 0, so level 0 reads state index 1, and the usb level passes -1 to read index 0.
  if (layer.start == -1) return state.getIndex(static_cast<std::size_t>(position + 1));
  return layer.start;
}

RtInternalIdentifier makeRtInternalIdentifier(const FieldReference& reference, const IterationState& givenState) {
  // From here on everything, the template included, is resolved against the chosen state. A
  // reference to the outer state falls back on the given one when that has no parent.
  const IterationState& state =
      reference.usesOuterIterationState() && givenState.getParent() != nullptr ? *givenState.getParent() : givenState;
  std::vector<int> indices;
  indices.reserve(reference.getIndexSpecs().size());
  bool anyWildcard = false;
  int p = 0;
  for (const auto& layer : reference.getIndexSpecs()) {
    if (layer.start != layer.end)
      throw std::invalid_argument("Internal error: the method must not be called for repeatable templates!");
    const int index = layerIndex(layer, state, p++);
    // A -4 may stand in the level itself or come from a -6, which layerIndex turns into -4.
    anyWildcard = anyWildcard || index == -4;
    indices.push_back(index);
  }
  const int usb = layerIndex(reference.getUsbSpec(), state, -1);
  SemanticIndexSpec spec;
  if (const SemanticIndexTemplate* t = reference.getSemanticIndexTemplate()) spec = t->resolve(state);
  // Runs after the template was resolved, so the state's name fills in only when the reference has
  // no template or its template gave none.
  if (anyWildcard && spec.isNone()) spec = SemanticIndexSpec(state.getName());
  return RtInternalIdentifier(reference.getName(), std::move(indices), usb, std::move(spec), reference.getSecondText());
}

RtInternalIdentifier makeIdentifierFromState(const std::string& name, const IterationState& state,
                                             const std::string& secondText, const SemanticIndexSpec& spec) {
  std::vector<int> indices;
  sliceIndices(state.getIndices(), 1, static_cast<int>(state.getIndices().size()), indices);
  SemanticIndexSpec prepared;
  for (auto& i : indices) {
    // As in layerIndex, -6 is written as -4 in the identifier; the state's name is kept ready as
    // its semantic index.
    if (i == -6) {
      i = -4;
      prepared = SemanticIndexSpec(state.getName());
      break;
    }
  }
  // A spec given by the caller wins over the one prepared from the state's name.
  const SemanticIndexSpec& used = spec.isNone() ? prepared : spec;
  return RtInternalIdentifier(name, std::move(indices), state.getIndex(0), used, secondText);
}

RtInternalIdentifier makeIdentifierFromStateSimple(const std::string& name, const IterationState& state) {
  return makeIdentifierFromState(name, state, std::string(), SemanticIndexSpec());
}

}  // namespace pellorrules_49_0
