/*
 * Runs processing steps in sequence, over a whole transfer or block by block, and passes one
 * combined result code upwards. The sequences leave order and early stop to runChildren and add
 * only the log lines around it. The loop does the same for the blocks of the payload list, handing
 * each of them to its single step and reporting progress to the host.
 */
#include "plugin/steps/ProcessingSteps.h"

namespace vemo::jvd2 {

JVDNutzdatenListe* nutzdatenListeOf(iface::IProcessingRequest& request) {
  // A null list and a list of another kind both end as null here, so callers need just one test.
  auto* liste = dynamic_cast<JVDNutzdatenListe*>(request.getNutzdaten());
  if (liste == nullptr) logLine(iface::kLogError, kInkonsistenterZustand);
  return liste;
}

int32_t ProcessingSteps::run(iface::IProcessingRequest& request, const processingContext& context,
                             iface::IResultSink* sink) {
  logLine(iface::kLogInfo, "Beginne Verarbeitung von " + name_);
  const int32_t code =
      runChildren([&](IProcessingStep& step) { return step.run(request, context, sink); });
  logLine(iface::kLogInfo, "Beende Verarbeitung von " + name_);
  return code;
}

int32_t NutzdatenProcessingSteps::run(iface::IControlData& controlData, JVDDaten& block,
                                      const processingContext& context, iface::IResultSink* sink) {
  if (!name_.empty() && isLogLevelEnabled(iface::kLogInfo))
    logLine(iface::kLogInfo, "Beginne Verarbeitung von " + name_);
  const int32_t code =
      runChildren([&](INutzdatenProcessingStep& step) { return step.run(controlData, block, context, sink); });
  if (!name_.empty() && isLogLevelEnabled(iface::kLogInfo))
    logLine(iface::kLogInfo, "Beende Verarbeitung von " + name_);
  return code;
}

int32_t LoopNutzdaten::run(iface::IProcessingRequest& request, const processingContext& context,
                           iface::IResultSink* sink) {
  JVDNutzdatenListe* liste = nutzdatenListeOf(request);
  if (liste == nullptr) return kRcInkonsistenterZustand;
  iface::IControlData* controlData = request.getControlData();
  const auto n = static_cast<int32_t>(liste->size());
  const std::unique_ptr<iface::IProgressReporter> reporter = createProgressReporter(context.first);
  int32_t code = kRcOk;
  for (int32_t i = 0; i < n; ++i) {
    if (reporter) reporter->report(30, i, n);
    code = combineResultCodes(code, step_->run(*controlData, liste->at(static_cast<std::size_t>(i)), context, sink));
    // The combined code is tested, not that of the last block alone. If it is not accepted after
    // the third of five blocks, the last two are not run, yet the closing report still gives 5 of
    // 5.
    if (!isAcceptedResultCode(code)) break;
  }
  if (reporter) reporter->report(30, n, n);
  return code;
}

}  // namespace vemo::jvd2
