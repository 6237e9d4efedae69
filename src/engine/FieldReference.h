#pragma once
// How a rule names a field: the field's name and, per level of its occurrence tuple (level 0 the
// usb number, then one level per repeated element), the index range meant. Built in rule code
// with FieldReferenceBuilder, parsed from the compact text form of message placeholders, or
// derived from an identifier.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/RtInternalIdentifier.h"
#include "values/IterationState.h"

namespace pellorrules_49_0 {

class IOccurrenceCondition;
class SemanticIndexTemplate;

// Index range of one level. Markers: -1 take the index from the iteration state ("e" in the
// text form), -2 no index, -4 any index, -6 the named level.
struct LayerSpec {
  int start = 0;
  int end = 0;
  LayerSpec() = default;
  LayerSpec(int s, int e) : start(s), end(e) {}
  bool operator==(const LayerSpec& o) const { return start == o.start && end == o.end; }
  bool operator!=(const LayerSpec& o) const { return !(*this == o); }
  bool operator<(const LayerSpec& o) const { return start != o.start ? start < o.start : end < o.end; }
};

struct IndexBounds {
  std::vector<int> starts;
  std::vector<int> ends;
};

// A field-reference text that lacks the name or usb piece.
class FieldReferenceSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FieldReference {
 public:
  static constexpr int ModeEmpty = 0;
  static constexpr int ModeField = 1;
  static constexpr int ModeElement = 2;

  FieldReference();
  FieldReference(std::string name, LayerSpec usbSpec, std::vector<LayerSpec> indexSpecs,
                 const SemanticIndexTemplate* semanticIndexTemplate, std::string secondText,
                 const IOccurrenceCondition* iterationOption, int mode, bool usesOuterState);
  FieldReference(const FieldReference& other);
  FieldReference(FieldReference&& other) noexcept;
  FieldReference& operator=(FieldReference other) noexcept;  // by exchange
  ~FieldReference();

  void swap(FieldReference& other) noexcept;

  const std::string& getName() const { return data_->name; }
  const LayerSpec& getUsbSpec() const { return data_->usbSpec; }
  const std::vector<LayerSpec>& getIndexSpecs() const { return data_->indexSpecs; }
  const LayerSpec& getIndexSpec(std::size_t i) const { return data_->indexSpecs.at(i); }
  const std::string& getSecondText() const { return data_->secondText; }
  const SemanticIndexTemplate* getSemanticIndexTemplate() const { return data_->semanticIndexTemplate.get(); }
  const IOccurrenceCondition* getIterationOption() const { return data_->iterationOption; }
  bool isRepeatable() const { return data_->repeatable; }
  bool usesOuterIterationState() const { return data_->usesOuterState; }
  int getMode() const { return data_->mode; }
  // The usb spec followed by the index specs.
  std::vector<LayerSpec> getLayerSpecs() const;
  bool isEmpty() const { return data_->mode == ModeEmpty; }
  bool isField() const { return data_->mode == ModeField; }
  bool hasOpenIndexRange() const;

  bool operator<(const FieldReference& other) const;

  // Whether the reference names the same occurrence under every iteration state: every level a
  // single fixed number (no index from the state, no named level, no "any index") and no
  // semantic index.
  bool isStateIndependent() const;
  // The occurrence of a reference bound with bindFixedOccurrence; null otherwise. Equal to
  // makeRtInternalIdentifier(*this, state) for every state.
  const RtInternalIdentifier* getFixedIdentifier() const { return fixed_; }
  // The number under which one run keeps what it learnt about the bound occurrence (see
  // RuntimeController); -1 when the reference is not bound.
  int getFixedSlot() const { return fixedSlot_; }
  // Builds the occurrence of a state-independent reference once and gives it `slot` (from
  // reserveFixedSlots). References with equal occurrences and second texts may share a slot,
  // references that differ must not. Throws std::logic_error for a reference that depends on
  // the state or a negative slot.
  void bindFixedOccurrence(int slot);
  // A reference bound at once: usb `usb`, one level per entry of `indices` (each a fixed number),
  // no semantic index, no second text, kind `mode`, slot `slot`. The same as building it and
  // calling bindFixedOccurrence(slot), with each part made once. Throws std::logic_error where
  // bindFixedOccurrence does.
  static FieldReference fixedOccurrence(std::string_view name, int usb, std::vector<int> indices, int mode, int slot);

 private:
  // What a reference says, never changed once shared: copies of a reference share it, so that
  // copying one (as the rule tables do for every use of a field) costs no allocation.
  struct Data {
    Data();
    Data(const Data& other);  // a deep copy (the semantic index template is owned)
    ~Data();
    std::string name;
    LayerSpec usbSpec;
    std::vector<LayerSpec> indexSpecs;
    std::unique_ptr<SemanticIndexTemplate> semanticIndexTemplate;
    std::string secondText;
    bool repeatable = false;
    const IOccurrenceCondition* iterationOption = nullptr;
    int mode = ModeEmpty;
    bool usesOuterState = false;
    std::optional<RtInternalIdentifier> fixed;  // set by bindFixedOccurrence, kept in place
  };

  FieldReference(std::shared_ptr<const Data> data, const RtInternalIdentifier* fixed, int slot) noexcept
      : data_(std::move(data)), fixed_(fixed), fixedSlot_(slot) {}

  static bool isStateIndependent(const Data& d);
  // Throws std::logic_error for a negative slot or a reference that depends on the state.
  static void checkBindable(const Data& d, int slot);
  // Places the occurrence of the fixed levels `indices` in `d`, its hash computed.
  static const RtInternalIdentifier& placeFixed(Data& d, std::vector<int> indices);

  // Never null: a default-made reference shares one empty Data.
  std::shared_ptr<const Data> data_;
  // The bound occurrence (owned by data_) and its slot, kept beside the pointer since a run asks
  // them at every use of the reference.
  const RtInternalIdentifier* fixed_ = nullptr;
  int fixedSlot_ = -1;
};

// Reserves `count` consecutive slot numbers for bound references and answers the first. Slot
// numbers are unique in the process, so references bound by different tables never share one.
int reserveFixedSlots(int count);
// One more than the highest slot number reserved so far.
int fixedSlotCount();

// An occurrence chosen by the value of an index field instead of by number: none (kind 0), by a
// field reference whose value names it (kind 1), or by a fixed spec (kind 2).
class SemanticIndexTemplate {
 public:
  SemanticIndexTemplate();
  explicit SemanticIndexTemplate(const FieldReference& reference);
  explicit SemanticIndexTemplate(const SemanticIndexSpec& spec);
  SemanticIndexTemplate(const SemanticIndexTemplate&) = default;
  SemanticIndexTemplate& operator=(const SemanticIndexTemplate&) = default;
  virtual ~SemanticIndexTemplate() = default;
  void swap(SemanticIndexTemplate& other) noexcept;

  int getKind() const { return kind_; }
  const SemanticIndexSpec& getSpec() const { return spec_; }
  const FieldReference& getReference() const { return reference_; }

  SemanticIndexSpec resolve(const IterationState& state) const;
  bool operator<(const SemanticIndexTemplate& other) const;

 private:
  int kind_;
  SemanticIndexSpec spec_;
  FieldReference reference_;
};

class FieldReferenceBuilder {
 public:
  FieldReferenceBuilder& setName(std::string name) {
    name_ = std::move(name);
    return *this;
  }
  FieldReferenceBuilder& setKind(int kind) {
    kind_ = kind;
    return *this;
  }
  FieldReferenceBuilder& setUsb(int i) {
    usbSpec_ = LayerSpec(i, i);
    return *this;
  }
  FieldReferenceBuilder& setUsbRange(int a, int b) {
    usbSpec_ = LayerSpec(a, b);
    return *this;
  }
  FieldReferenceBuilder& addIndex(int i) {
    indexSpecs_.emplace_back(i, i);
    return *this;
  }
  FieldReferenceBuilder& addIndexRange(int a, int b) {
    indexSpecs_.emplace_back(a, b);
    return *this;
  }
  FieldReferenceBuilder& setSecondText(std::string text) {
    secondText_ = std::move(text);
    return *this;
  }
  FieldReferenceBuilder& setIterationOption(const IOccurrenceCondition* option) {
    iterationOption_ = option;
    return *this;
  }
  FieldReferenceBuilder& setUseOuterState(bool value) {
    usesOuterState_ = value;
    return *this;
  }
  FieldReferenceBuilder& setSemanticIndexTemplate(const std::string& name);
  FieldReferenceBuilder& setSemanticIndexTemplate(const FieldReference& reference);
  FieldReferenceBuilder& setSemanticIndexTemplate(const SemanticIndexTemplate& tmpl);
  FieldReferenceBuilder& initFrom(const FieldReference& reference);
  FieldReferenceBuilder& resolveStateIndexes(int v);
  FieldReference build() const;

 private:
  std::string name_;
  LayerSpec usbSpec_{0, 0};
  std::vector<LayerSpec> indexSpecs_;
  SemanticIndexTemplate template_;
  int kind_ = 0;
  std::string secondText_;
  const IOccurrenceCondition* iterationOption_ = nullptr;
  bool usesOuterState_ = false;
};

// name "@" usb spec "@" index spec ... ["->" second text] ["#" template]
FieldReference parseFieldReference(const std::string& text);
LayerSpec parseIndexSpec(const std::string& text);
FieldReference referenceFromIdentifier(const RtInternalIdentifier& identifier);
IndexBounds layerSpecsToStartEndIndices(const std::vector<LayerSpec>& specs);
std::vector<LayerSpec> startEndIndicesToLayerSpecs(const std::vector<int>& starts, const std::vector<int>& ends);
std::vector<LayerSpec> resolveLayerSpecs(const std::vector<LayerSpec>& specs, const std::vector<int>& stateIndexes);
SemanticIndexTemplate parseSemanticIndexTemplate(const std::string& text);
SemanticIndexTemplate templateFromSpec(const SemanticIndexSpec& spec);

// --- identifiers from references and iteration states ------------------------------------------

int layerIndex(const LayerSpec& layer, const IterationState& state, int position);
RtInternalIdentifier makeRtInternalIdentifier(const FieldReference& reference, const IterationState& state);
RtInternalIdentifier makeIdentifierFromState(const std::string& name, const IterationState& state,
                                             const std::string& secondText, const SemanticIndexSpec& spec);
RtInternalIdentifier makeIdentifierFromStateSimple(const std::string& name, const IterationState& state);

}  // namespace pellorrules_49_0
