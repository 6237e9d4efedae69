#pragma once
// The checks over a whole transfer that run before any block is processed: the number of
// blocks, the tickets, the writability of the PDF output and the consistency of the blocks of a
// bulk transfer.
#include <cstdint>
#include <string>

#include "plugin/JVDIdentifier.h"
#include "plugin/steps/ProcessingSteps.h"

namespace vemo::jvd2 {

// A header text of a block, chosen by accessor.
using HeaderAccessor = const std::string& (JVDDaten::*)() const;

class CheckMaxNumSammeldaten : public IProcessingStep {
 public:
  CheckMaxNumSammeldaten(const DataProcessingInfo& info, int32_t reportValue)
      : limit_(info.getMaxNumData()), reportValue_(reportValue) {}
  int32_t run(iface::IProcessingRequest& request, const processingContext& context,
              iface::IResultSink* sink) override;

 private:
  uint32_t limit_;
  int32_t reportValue_;
};

class CheckNutzdatenTickets : public IProcessingStep {
 public:
  int32_t run(iface::IProcessingRequest& request, const processingContext& context,
              iface::IResultSink* sink) override;
};

// Tests, before anything is printed, that the PDF file of every block can be created or written.
class CheckPrintWriteAccess : public IProcessingStep {
 public:
  int32_t run(iface::IProcessingRequest& request, const processingContext& context,
              iface::IResultSink* sink) override;
};

// A named sequence of comparisons of two blocks.
class NutzdatenComparisons : public Composite<INutzdatenComparison> {
 public:
  explicit NutzdatenComparisons(std::string name) : name_(std::move(name)) {}
  int32_t compare(const processingContext& context, JVDDaten& first, JVDDaten& other) override;
  void beginRound() override;

 private:
  std::string name_;
};

// What a comparison has found out about the first block of a round, kept while every further
// block is compared with it: the first block is looked at once per round, not once per block.
template <class Befund>
class ErsterBlockBefund {
 public:
  void vergiss() { block_ = nullptr; }
  // The finding for that first block; `ermittle()` gives it when it is not kept. What `ermittle`
  // throws leaves nothing kept.
  template <class Ermittle>
  const Befund& fuer(const JVDDaten& first, Ermittle ermittle) {
    if (block_ != &first) {
      block_ = nullptr;
      befund_ = ermittle();
      block_ = &first;
    }
    return befund_;
  }

 private:
  const JVDDaten* block_ = nullptr;
  Befund befund_{};
};

// Compares every further block of a bulk transfer with the first one.
class CheckSammeldaten : public IProcessingStep {
 public:
  explicit CheckSammeldaten(std::unique_ptr<NutzdatenComparisons> comparisons)
      : comparisons_(std::move(comparisons)) {}
  int32_t run(iface::IProcessingRequest& request, const processingContext& context,
              iface::IResultSink* sink) override;
  int isStepOfClass(const std::string& className) const override {
    return comparisons_->countStepsOfClass(className) + IProcessingStep::isStepOfClass(className);
  }

 private:
  std::unique_ptr<NutzdatenComparisons> comparisons_;
};

class CompareContent : public INutzdatenComparison {
 public:
  CompareContent(std::string label, HeaderAccessor accessor, int32_t code)
      : label_(std::move(label)), accessor_(accessor), code_(code) {}
  int32_t compare(const processingContext& context, JVDDaten& first, JVDDaten& other) override;

 private:
  std::string label_;
  HeaderAccessor accessor_;
  int32_t code_;
};

class CompareFeldwert : public INutzdatenComparison {
 public:
  CompareFeldwert(const JVDIdentifier& id, int32_t code)
      : CompareFeldwert(id, code, "Unterschiedliche Feldwerte in " + id.getName()) {}
  CompareFeldwert(const JVDIdentifier& id, int32_t code, std::string messagePrefix)
      : id_(id), code_(code), messagePrefix_(std::move(messagePrefix)) {}
  int32_t compare(const processingContext& context, JVDDaten& first, JVDDaten& other) override;
  void beginRound() override { first_.vergiss(); }

 private:
  JVDIdentifier id_;
  int32_t code_;
  std::string messagePrefix_;
  ErsterBlockBefund<std::string> first_;
};

class CompareBundesland : public INutzdatenComparison {
 public:
  explicit CompareBundesland(int32_t code) : code_(code) {}
  int32_t compare(const processingContext& context, JVDDaten& first, JVDDaten& other) override;
  void beginRound() override { first_.vergiss(); }

 private:
  // A block's state, or none when its tax office number does not begin with a number.
  struct Staat {
    bool bekannt = false;
    std::string name;
  };
  static Staat stateOf(const processingContext& context, const JVDDaten& block);

  int32_t code_;
  ErsterBlockBefund<Staat> first_;
};

}  // namespace vemo::jvd2
