/*
 * Tests how processing steps are chained: a named or unnamed sequence that runs steps over a whole
 * request, and a loop that hands the payload blocks of a request one by one to a single inner
 * step. Small steps with a fixed answer and a counter take the place of real ones, so a test can
 * check both the combined result code and how many steps ran before the chain ended. kRcFehler and
 * kRcHinweise let a run go on, while kRcInternerFehler and kRcFalscheEmpfaengerart end it at once.
 */
#include <functional>

#include "PluginTestHost.h"
#include "plugin/steps/ProcessingSteps.h"

namespace vemo::jvd2 {
namespace {

using plugin_test::PluginTest;

// A step that answers a fixed code and counts its runs.
struct Fixed : IProcessingStep, INutzdatenProcessingStep {
  // The counter is held by reference and belongs to the test, because the step itself is owned by
  // the chain once it has been added. The counter must outlive that chain.
  Fixed(int32_t code, int& runs) : code_(code), runs_(runs) {}
  int32_t run(iface::IProcessingRequest&, const processingContext&, iface::IResultSink*) override { return ++runs_, code_; }
  int32_t run(iface::IControlData&, JVDDaten&, const processingContext&, iface::IResultSink*) override {
    return ++runs_, code_;
  }
  // The call names its base class, which switches off virtual dispatch; a plain
  // isStepOfClass(name) would call this override again without end.
  int isStepOfClass(const std::string& name) const override { return IProcessingStep::isStepOfClass(name); }
  int32_t code_;
  int& runs_;
};

template <class I>
std::unique_ptr<I> fixed(int32_t code, int& runs) {
  // Fixed has two interface bases, so the cast picks the one the caller asked for, and the owner
  // later deletes the step through that base.
  return std::unique_ptr<I>(static_cast<I*>(new Fixed(code, runs)));
}

using ProcessingStepsTest = PluginTest;

TEST_F(ProcessingStepsTest, SequenceStopsAtTheFirstHardCodeAndLogsBothLines) {
  int a = 0, b = 0, c = 0;
  ProcessingSteps steps("T-Verarbeitung");
  steps.add(fixed<IProcessingStep>(kRcFehler, a));
  steps.add(fixed<IProcessingStep>(kRcInternerFehler, b));
  steps.add(fixed<IProcessingStep>(kRcOk, c));
  auto request = requestWith({});
  EXPECT_EQ(steps.run(*request, context_, &sink_), kRcInternerFehler);
  // The first step answers kRcFehler and the second still runs; its kRcInternerFehler ends the
  // sequence, so the third counter stays 0.
  EXPECT_EQ(a + b + c, 2);
  // The closing line is logged even though the sequence was cut short.
  EXPECT_EQ(logAt(1), (std::vector<std::string>{"Beginne Verarbeitung von T-Verarbeitung",
                                                 "Beende Verarbeitung von T-Verarbeitung"}));
}

TEST_F(ProcessingStepsTest, EmptySequencesAnswerZero) {
  ProcessingSteps steps("Leer");
  auto request = requestWith({});
  EXPECT_EQ(steps.run(*request, context_, &sink_), kRcOk);
  EXPECT_EQ(logAt(1).size(), 2u);
  ::tesk::host::pluginLog().clear();
  // A sequence without a name writes neither the start nor the end line, so the log cleared above
  // stays empty.
  NutzdatenProcessingSteps unnamed;
  ::tesk::host::HostVerarbeitungsanfrage r("<Pellor/>");
  auto b = block("T");
  EXPECT_EQ(unnamed.run(*r.getControlData(), *b, context_, &sink_), kRcOk);
  EXPECT_TRUE(::tesk::host::pluginLog().lines().empty());
}

TEST_F(ProcessingStepsTest, LoopReportsProgressAndStopsAfterAHardCode) {
  int call = 0;
  struct HardOnSecond : INutzdatenProcessingStep {
    explicit HardOnSecond(int& n) : n_(n) {}
    int32_t run(iface::IControlData&, JVDDaten&, const processingContext&, iface::IResultSink*) override {
      // The first block gets a hint code, which must not end the loop; the second gets the hard
      // code, so the third is never handed over.
      return ++n_ == 2 ? kRcFalscheEmpfaengerart : kRcHinweise;
    }
    int& n_;
  };
  LoopNutzdaten loop(std::make_unique<HardOnSecond>(call));
  std::vector<std::unique_ptr<JVDDaten>> blocks;
  for (const char* t : {"A", "B", "C"}) blocks.push_back(block(t));
  auto request = requestWith(std::move(blocks));
  processingContext context{nullptr, &defdaten_};
  ::tesk::host::HostKontext host;
  context.first = &host;
  EXPECT_EQ(loop.run(*request, context, &sink_), kRcFalscheEmpfaengerart);
  EXPECT_EQ(call, 2);
  const auto reports = ::tesk::host::progressReports();
  ASSERT_EQ(reports.size(), 3u);
  // Progress counts blocks done before the next one starts: 0, then 1. The loop stops in the
  // second block, yet its final report still says 3 of 3.
  EXPECT_EQ((std::vector<int>{reports[0].done, reports[1].done, reports[2].done, reports[2].total}),
            (std::vector<int>{0, 1, 3, 3}));
  EXPECT_EQ(reports[0].phase, 30);
}

TEST_F(ProcessingStepsTest, LoopOverNoBlocksAndWithoutProgressFacility) {
  int runs = 0;
  ::tesk::host::HostKontext host;
  processingContext context{&host, &defdaten_};
  {
    LoopNutzdaten loop(fixed<INutzdatenProcessingStep>(kRcOk, runs));
    auto request = requestWith({});
    EXPECT_EQ(loop.run(*request, context, &sink_), kRcOk);
    const auto reports = ::tesk::host::progressReports();
    ASSERT_EQ(reports.size(), 1u);
    // With no blocks one report remains, 0 of 0.
    EXPECT_EQ(reports[0].done + reports[0].total, 0);
  }
  ::tesk::host::setFacilityEnabled(iface::kFacilityProgressReporter, false);
  std::vector<std::unique_ptr<JVDDaten>> blocks;
  blocks.push_back(block("A"));
  blocks.push_back(block("B"));
  LoopNutzdaten loop(fixed<INutzdatenProcessingStep>(kRcFehler, runs));
  auto request = requestWith(std::move(blocks));
  EXPECT_EQ(loop.run(*request, context, &sink_), kRcFehler);
  // The first loop had no blocks and left the counter at 0, so both runs belong to this loop. A
  // missing progress reporter neither stops the loop nor changes its code.
  EXPECT_EQ(runs, 2);
}

TEST_F(ProcessingStepsTest, APayloadListOfAnotherKindIsAnInconsistentState) {
  int runs = 0;
  LoopNutzdaten loop(fixed<INutzdatenProcessingStep>(kRcOk, runs));
  ::tesk::host::HostVerarbeitungsanfrage request("<Pellor/>");
  // This request carries a payload list of its own kind instead of the one requestWith builds, and
  // the loop refuses it before the inner step is called.
  EXPECT_EQ(loop.run(request, context_, &sink_), kRcInkonsistenterZustand);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(logAt(4), std::vector<std::string>{kInkonsistenterZustand});
}

}  // namespace
}  // namespace vemo::jvd2
