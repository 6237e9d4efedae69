#pragma once
// The processing-step framework: steps over a whole transfer and over one payload block, the
// owning sequences of steps, and the loop that runs a per-block sequence over every block.
// A sequence combines the codes of its children (combineResultCodes) and stops at the first
// combined code that is not accepted.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/JVDDaten.h"
#include "plugin/ResultCodes.h"
#include "plugin/iface/IProcessingRequest.h"
#include "plugin/iface/IResultSink.h"

namespace vemo::jvd2 {

// A step over one whole transfer.
class IProcessingStep {
 public:
  virtual ~IProcessingStep() = default;
  virtual int32_t run(iface::IProcessingRequest& request, const processingContext& context,
                      iface::IResultSink* sink) = 0;
  // 1 when className names the class of the step, else 0; a sequence answers the number of its
  // descendants of that class.
  virtual int isStepOfClass(const std::string& className) const {
    return jvd2::isStepOfClass(typeid(*this), className);
  }
};

// A step over one payload block.
class INutzdatenProcessingStep {
 public:
  virtual ~INutzdatenProcessingStep() = default;
  virtual int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
                      iface::IResultSink* sink) = 0;
  virtual int isStepOfClass(const std::string& className) const {
    return jvd2::isStepOfClass(typeid(*this), className);
  }
};

// A comparison of two payload blocks of one transfer (the bulk-transfer checks).
class INutzdatenComparison {
 public:
  virtual ~INutzdatenComparison() = default;
  virtual int32_t compare(const processingContext& context, JVDDaten& first, JVDDaten& other) = 0;
  // A new round of comparisons with a first block begins: what a comparison kept of the first
  // block of an earlier round is given up.
  virtual void beginRound() {}
  virtual int isStepOfClass(const std::string& className) const {
    return jvd2::isStepOfClass(typeid(*this), className);
  }
};

// An owning sequence of children of one step interface.
template <class I>
class Composite : public I {
 public:
  void add(std::unique_ptr<I> child) { children_.push_back(std::move(child)); }
  int isStepOfClass(const std::string& className) const override { return countStepsOfClass(className); }
  int countStepsOfClass(const std::string& className) const {
    int count = 0;
    for (const auto& child : children_) count += child->isStepOfClass(className);
    return count;
  }

 protected:
  // Runs the children in order through call, combining their codes; stops after the first
  // combined code that is not accepted.
  template <class Call>
  int32_t runChildren(Call call) {
    int32_t code = kRcOk;
    for (const auto& child : children_) {
      code = combineResultCodes(code, call(*child));
      if (!isAcceptedResultCode(code)) break;
    }
    return code;
  }
  // Calls call for every child in order.
  template <class Call>
  void forEachChild(Call call) {
    for (const auto& child : children_) call(*child);
  }

 private:
  std::vector<std::unique_ptr<I>> children_;
};

// A named sequence of whole-transfer steps; logs its beginning and end at level 1.
class ProcessingSteps : public Composite<IProcessingStep> {
 public:
  explicit ProcessingSteps(std::string name) : name_(std::move(name)) {}
  int32_t run(iface::IProcessingRequest& request, const processingContext& context,
              iface::IResultSink* sink) override;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// A sequence of per-block steps; logs its beginning and end only when it has a name.
class NutzdatenProcessingSteps : public Composite<INutzdatenProcessingStep> {
 public:
  NutzdatenProcessingSteps() = default;
  explicit NutzdatenProcessingSteps(std::string name) : name_(std::move(name)) {}
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;

 private:
  std::string name_;
};

// Runs its per-block step over every block of the request's payload list, with progress
// reports of phase 30.
class LoopNutzdaten : public IProcessingStep {
 public:
  explicit LoopNutzdaten(std::unique_ptr<INutzdatenProcessingStep> step) : step_(std::move(step)) {}
  int32_t run(iface::IProcessingRequest& request, const processingContext& context,
              iface::IResultSink* sink) override;
  int isStepOfClass(const std::string& className) const override {
    return step_->isStepOfClass(className) + IProcessingStep::isStepOfClass(className);
  }

 private:
  std::unique_ptr<INutzdatenProcessingStep> step_;
};

// A walk over the values of a block for steps that mostly need the names. While the block holds
// its values packed (as read) the names are read from them by place, without an iterator; the
// identifier of a value is set up (by an iterator brought to its place) only when it is asked for.
class BlockWalk {
 public:
  explicit BlockWalk(JVDDaten& block) : block_(block), gepackt_(block.hatGepackteWerte()) {
    if (!gepackt_) it_.reset(block.iterator());
  }
  bool isValid() { return gepackt_ ? block_.gepackterName(stelle_) != nullptr : it_->isValid(); }
  void next() {
    if (!gepackt_) it_->next();
    else if (isValid()) ++stelle_;
  }
  // Past the end it throws std::out_of_range, as the block's iterator does.
  const std::string& name() {
    if (gepackt_)
      if (const std::string* packed = block_.gepackterName(stelle_)) return *packed;
    return identifier().getName();
  }
  const pellorrules_49_0::IIdentifier& identifier() {
    if (gepackt_) {
      if (!it_) it_.reset(block_.iterator());
      for (; itStelle_ < stelle_; ++itStelle_) it_->next();
    }
    return it_->getIdentifier();
  }

 private:
  JVDDaten& block_;
  const bool gepackt_;
  std::size_t stelle_ = 0;    // the place of the walk over packed values
  std::size_t itStelle_ = 0;  // the place the iterator of packed values stands at
  std::unique_ptr<pellorrules_49_0::IDatenIterator> it_;
};

// The request's payload list as the module's list; null after the level-4 log line of an
// inconsistent state when the list is of another kind (or missing).
JVDNutzdatenListe* nutzdatenListeOf(iface::IProcessingRequest& request);

inline constexpr const char* kInkonsistenterZustand =
    "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor";

}  // namespace vemo::jvd2
