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

 private:
  std::string name_;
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

 private:
  JVDIdentifier id_;
  int32_t code_;
  std::string messagePrefix_;
};

class CompareBundesland : public INutzdatenComparison {
 public:
  explicit CompareBundesland(int32_t code) : code_(code) {}
  int32_t compare(const processingContext& context, JVDDaten& first, JVDDaten& other) override;

 private:
  int32_t code_;
};

}  // namespace vemo::jvd2
