/*
 * Checks that the logger wrapper passes plain messages on to the logger it is given, and composes
 * rule and timing lines only while that logger reports trace as enabled. The logger tests build a
 * recording logger first, hand it to the wrapper, and then compare level and text of the recorded
 * lines. The last test covers the exception types: the message, the three further texts, and
 * catching them through their bases.
 */
#include "engine/ValidationLogger.h"

#include <gtest/gtest.h>

#include <regex>
#include <utility>
#include <vector>

#include "engine/Exceptions.h"

using namespace pellorrules_49_0;

namespace {

struct Line {
  std::string level;
  std::string text;
};

// The queries answer with a mix of true and false, so a forwarded answer can be told from a
// constant one. The outputs record regardless of the queries, so a missing line shows that the
// caller held it back.
class RecordingLogger : public ILogger {
 public:
  explicit RecordingLogger(bool trace) : trace_(trace) {}
  void debug(const std::string& t) override { lines.push_back({"debug", t}); }
  void info(const std::string& t) override { lines.push_back({"info", t}); }
  void trace(const std::string& t) override { lines.push_back({"trace", t}); }
  void warn(const std::string& t) override { lines.push_back({"warn", t}); }
  void error(const std::string& t) override { lines.push_back({"error", t}); }
  void fatal(const std::string& t) override { lines.push_back({"fatal", t}); }
  bool isDebugEnabled() override { return false; }
  bool isInfoEnabled() override { return true; }
  bool isTraceEnabled() override { return trace_; }
  bool isWarnEnabled() override { return true; }
  bool isErrorEnabled() override { return false; }
  bool isFatalEnabled() override { return true; }
  std::vector<Line> lines;

 private:
  bool trace_;
};

class PathDaten : public IDaten {
 public:
  std::string getWert(const IIdentifier&) override { return ""; }
  // Appends [1] whatever indices the identifier holds, so Kz09 gives /[]/Kz09[1].
  std::string getPfad(const IIdentifier& id) override { return "/[]/" + id.getName() + "[1]"; }
  IDatenIterator* iterator() override { return nullptr; }
};

class SimpleId : public IIdentifier {
 public:
  explicit SimpleId(std::string n) : name_(std::move(n)) {}
  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return idx_; }
  int getUsb() const override { return -2; }
  // Returns a heap copy that nothing here keeps track of, so the caller has to delete it.
  IIdentifier* clone() const override { return new SimpleId(*this); }

 private:
  std::string name_;
  std::vector<int> idx_{1};
};

}  // namespace

TEST(ValidationLogger, TraceDisabledWritesNoTraceOrTimingLines) {
  RecordingLogger inner(false);
  ValidationLogger log(inner);
  // With trace off the stamp is 0, and the timing calls below get that same 0 back as their start.
  EXPECT_EQ(log.startTimer(), 0);
  log.logElapsed("Die formale Pruefung benoetigt ", 0);
  log.logElapsedWithCount("mvk_Regel", 0, 0);
  log.ruleChecked("R");
  log.ruleNotEvaluated("R", "Grund");
  SimpleId id("Kz09");
  PathDaten daten;
  log.ruleFires("R", id, daten);
  EXPECT_TRUE(inner.lines.empty());
  // Plain info output does not depend on trace, so this is the first line to arrive.
  log.info("hallo");
  ASSERT_EQ(inner.lines.size(), 1u);
  EXPECT_EQ(inner.lines[0].level, "info");
  EXPECT_EQ(inner.lines[0].text, "hallo");
}

TEST(ValidationLogger, RuleTraceLines) {
  RecordingLogger inner(true);
  ValidationLogger log(inner);
  SimpleId id("Kz09");
  PathDaten daten;
  log.ruleNotEvaluated("R1", "Grund.");
  log.ruleFires("R2", id, daten);
  log.ruleChecked("R3");
  ASSERT_EQ(inner.lines.size(), 3u);
  EXPECT_EQ(inner.lines[0].level, "info");
  // The reason is appended after a blank as it stands; its full stop comes from the caller.
  EXPECT_EQ(inner.lines[0].text, "Regel <R1> wird nicht ausgewertet. Grund.");
  // Gated by the trace query, written at the information output.
  EXPECT_EQ(inner.lines[1].level, "info");
  EXPECT_EQ(inner.lines[1].text, "Regel 'R2' feuert fuer '/[]/Kz09[1]'");
  EXPECT_EQ(inner.lines[2].level, "trace");
  EXPECT_EQ(inner.lines[2].text, "Regel 'R3' wird geprueft.");
}

TEST(ValidationLogger, TimingLinesAndCounts) {
  RecordingLogger inner(true);
  ValidationLogger log(inner);
  ValidationLogger::TimeStamp t = log.startTimer();
  // Zero is what a disabled trace returns, so a running timer has to differ from it.
  EXPECT_NE(t, 0);
  log.logElapsed("Die Validierung der neuen Schnittstelle benoetigt ", t);
  // The count follows the name in parentheses unless it is 1: 0 gives mvk_A(0), -3 gives
  // mvk_C(-3), and 1 leaves mvk_B bare.
  log.logElapsedWithCount("mvk_A", 0, t);
  log.logElapsedWithCount("mvk_B", 1, t);
  log.logElapsedWithCount("mvk_C", -3, t);
  ASSERT_EQ(inner.lines.size(), 4u);
  for (const auto& l : inner.lines) EXPECT_EQ(l.level, "trace");
  // The duration varies from run to run, so only digits are required. The blank at the end of the
  // prefix stays in front of the colon.
  EXPECT_TRUE(std::regex_match(inner.lines[0].text,
                               std::regex("Die Validierung der neuen Schnittstelle benoetigt : [0-9]+ microsec")));
  EXPECT_TRUE(std::regex_match(inner.lines[1].text, std::regex("mvk_A\\(0\\): [0-9]+ microsec")));
  EXPECT_TRUE(std::regex_match(inner.lines[2].text, std::regex("mvk_B: [0-9]+ microsec")));
  EXPECT_TRUE(std::regex_match(inner.lines[3].text, std::regex("mvk_C\\(-3\\): [0-9]+ microsec")));
}

TEST(ValidationLogger, ForwardsQueriesAndOutputs) {
  RecordingLogger inner(true);
  ValidationLogger log(inner);
  EXPECT_FALSE(log.isDebugEnabled());
  EXPECT_TRUE(log.isInfoEnabled());
  EXPECT_TRUE(log.isTraceEnabled());
  EXPECT_TRUE(log.isWarnEnabled());
  EXPECT_FALSE(log.isErrorEnabled());
  EXPECT_TRUE(log.isFatalEnabled());
  log.debug("d");
  log.trace("t");
  log.warn("w");
  log.error("e");
  log.fatal("f");
  ASSERT_EQ(inner.lines.size(), 5u);
  // Joining the levels checks the routing of five outputs and their order in one comparison.
  EXPECT_EQ(inner.lines[0].level + inner.lines[1].level + inner.lines[2].level + inner.lines[3].level +
                inner.lines[4].level,
            "debugtracewarnerrorfatal");
  EXPECT_EQ(&log.getLogger(), &inner);
}

TEST(ValidationLogger, BogusStartStampDoesNotOverflow) {
  RecordingLogger inner(true);
  ValidationLogger log(inner);
  // For a non-negative clock reading, now minus the smallest 64-bit value does not fit a signed
  // 64-bit integer, and signed overflow is undefined in C++. The pattern leaves the sign of the
  // result open.
  log.logElapsed("x", std::numeric_limits<std::int64_t>::min());
  log.logElapsed("y", std::numeric_limits<std::int64_t>::max());
  ASSERT_EQ(inner.lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(inner.lines[0].text, std::regex("x: -?[0-9]+ microsec")));
}

TEST(RuntimeExceptions, MessageAndTexts) {
  ValidatorException e("Anwendung", "1.0", "Tesk", "Nachricht");
  EXPECT_EQ(e.getMessage(), "Nachricht");
  EXPECT_STREQ(e.what(), "Nachricht");
  EXPECT_EQ(e.getErster(), "Anwendung");
  EXPECT_EQ(e.getZweiter(), "1.0");
  EXPECT_EQ(e.getDritter(), "Tesk");
  try {
    // Catching by reference to the base keeps the dynamic type, which the cast below relies on.
    throw XMLException("a", "b", "c", "kaputt");
  } catch (const PellorRulesException& p) {
    EXPECT_EQ(p.getMessage(), "kaputt");
    EXPECT_NE(dynamic_cast<const XMLException*>(&p), nullptr);
  }
  const std::runtime_error& base = e;
  EXPECT_STREQ(base.what(), "Nachricht");
}
