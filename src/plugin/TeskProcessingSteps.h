#pragma once
// The declaration's fixed pipeline of data-set checks: steps over the whole transfer, a loop
// over the payload blocks with the per-block steps, and the receiver of the transfer header.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/iface/Interfaces.h"
#include "plugin/steps/ProcessingSteps.h"

namespace vemo::tesk {

class TeskProcessingSteps {
 public:
  // Fails with the standard conversion's exception when the metadata's year is not a number,
  // and with boost::bad_any_cast when the year or the data type is not a text.
  TeskProcessingSteps(pellorrules_49_0::IKqValidator& validator, const std::string& transferName,
                      const jvd2::DataProcessingInfo& info);
  virtual ~TeskProcessingSteps() = default;
  virtual int32_t run(plugin2::iface::IProcessingRequest& request, const jvd2::processingContext& context,
                      plugin2::iface::IResultSink* sink) {
    return steps_->run(request, context, sink);
  }
  virtual int countStepsOfClass(const std::string& className) const { return steps_->countStepsOfClass(className); }

 private:
  std::unique_ptr<jvd2::ProcessingSteps> steps_;
};

// The field identifiers of the pipeline: one occurrence index per level of the path, as the
// payload reader stores the values.
jvd2::JVDIdentifier jahrIdentifier();
jvd2::JVDIdentifier steuernummerIdentifier();
jvd2::JVDIdentifier kz09Identifier();

}  // namespace vemo::tesk
