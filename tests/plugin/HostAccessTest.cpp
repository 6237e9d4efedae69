// Host facilities as the module reaches them: the log helper without a logger, the scope
// trace, the log-level query and the small helpers.
#include "plugin/HostAccess.h"

#include <memory>

#include "PluginTestSupport.h"

namespace {

using namespace vemo::jvd2;
using plugin_test::HostFixture;
using tesk::host::pluginLog;
using tesk::host::setFacilityEnabled;

// The module looks the logger and the query up once per process. Doing it with every facility
// on, before any test switches one off, lets the tests below see both ways a host can lack a
// facility (no factory, or a factory that gives null).
class FirstLookUp : public ::testing::Environment {
 public:
  void SetUp() override {
    tesk::host::resetFacilities();
    getLogger();
    getLogLevelQuery();
  }
};
const auto* const firstLookUp = ::testing::AddGlobalTestEnvironment(new FirstLookUp);

class HostAccess : public HostFixture {};

TEST_F(HostAccess, ScopeTraceBracketsTheOperationAtItsLevel) {
  {
    ScopeTrace trace(2, "ns::Klasse::op");
    logLine(1, "innen");
  }
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::make_pair(2, std::string("{{ Einstieg >>ns::Klasse::op<<")));
  EXPECT_EQ(lines[1], std::make_pair(1, std::string("innen")));
  EXPECT_EQ(lines[2], std::make_pair(2, std::string("}} Ausstieg >>ns::Klasse::op<<")));
}

TEST_F(HostAccess, ScopeTraceLeavesThroughTheLoggerItEnteredWith) {
  {
    ScopeTrace trace(1, "op");
    setFacilityEnabled(vemo::plugin2::iface::kFacilityLogger, false);
    logLine(1, "ohne Logger");
  }
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].second, "}} Ausstieg >>op<<");
}

TEST_F(HostAccess, WithoutLoggerLinesAreSkipped) {
  setFacilityEnabled(vemo::plugin2::iface::kFacilityLogger, false);
  EXPECT_EQ(getLogger(), nullptr);
  logLine(4, "verloren");
  { ScopeTrace trace(2, "op"); }
  EXPECT_TRUE(logLines().empty());
}

TEST_F(HostAccess, ExpensiveTextsFollowTheQueryAndAreBuiltWithoutOne) {
  pluginLog().setThreshold(3);
  EXPECT_FALSE(isLogLevelEnabled(1));
  EXPECT_TRUE(isLogLevelEnabled(3));
  setFacilityEnabled(vemo::plugin2::iface::kFacilityLogLevelQuery, false);
  EXPECT_EQ(getLogLevelQuery(), nullptr);
  EXPECT_TRUE(isLogLevelEnabled(0));
}

TEST_F(HostAccess, PerUseFacilitiesNeedTheFacilityAndAHostContext) {
  tesk::host::HostKontext host;
  EXPECT_NE(createSettings(&host), nullptr);
  EXPECT_NE(createFileSystemObject(&host), nullptr);
  EXPECT_NE(createProgressReporter(&host), nullptr);
  EXPECT_EQ(createSettings(nullptr), nullptr);
  for (int32_t id : {1, 3, 4}) setFacilityEnabled(id, false);
  EXPECT_EQ(createSettings(&host), nullptr);
  EXPECT_EQ(createFileSystemObject(&host), nullptr);
  EXPECT_EQ(createProgressReporter(&host), nullptr);
}

TEST(Base64DecodedLength, CountsAlphabetLettersOnly) {
  struct Case {
    const char* text;
    std::size_t expected;
  } cases[] = {{"QUJD", 3}, {"QUJD==", 3}, {"QU JD\n", 3}, {"QUJDRA==", 4}, {"+/09", 3}, {"====", 0}, {"Q", 0}};
  for (const Case& c : cases) EXPECT_EQ(base64DecodedLength(c.text, std::string(c.text).size()), c.expected) << c.text;
  EXPECT_EQ(base64DecodedLength(nullptr, 4), 0u);
  EXPECT_EQ(base64DecodedLength("QUJD", 0), 0u);
}

struct SomeStep {
  virtual ~SomeStep() = default;
};

TEST(HostHelpers, StepClassAndTransferNamespace) {
  SomeStep step;
  EXPECT_EQ(isStepOfClass(typeid(step), "(anonymous namespace)::SomeStep"), 1);
  EXPECT_EQ(isStepOfClass(typeid(step), "SomeStep"), 0);
  EXPECT_EQ(isStepOfClass(typeid(int), "int"), 1);
  const std::string& uri = transferNamespace();
  EXPECT_EQ(uri.substr(uri.size() - std::string("/pellorxml/schema/v11").size()), "/pellorxml/schema/v11");
}

}  // namespace
