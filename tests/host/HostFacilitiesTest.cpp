// The stand-in host's facilities as getFactoryFuncById hands them out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "HostFacilities.h"
#include "PluginHost.h"

namespace tesk::host {
namespace {

namespace iface = vemo::plugin2::iface;

// The cast checks nothing, so the caller must name the factory type that belongs to the id, such
// as LoggerFactory for 8. A null answer stays null after the cast.
template <class Factory>
Factory fabrik(int32_t id) {
  return reinterpret_cast<Factory>(iface::getFactoryFuncById(id));
}

// Switches, settings, progress reports and log lines are reached through free functions and
// outlive a single test. Resetting them on both sides keeps the tests independent of their order.
class HostFacilities : public ::testing::Test {
 protected:
  void SetUp() override { resetFacilities(); }
  void TearDown() override { resetFacilities(); }
  HostKontext kontext_;
};

TEST_F(HostFacilities, SwitchedOffAnswersNullAndSoDoesAFactoryObtainedBefore) {
  for (int32_t id : {1, 3, 4, 8, 9}) EXPECT_NE(iface::getFactoryFuncById(id), nullptr) << id;
  for (int32_t id : {0, 2, 5, 7, 10, -1}) EXPECT_EQ(iface::getFactoryFuncById(id), nullptr) << id;
  // Fetched while both facilities are on. The functions look at the switch again on each call, so
  // these pointers stay callable later but answer null.
  auto logger = fabrik<iface::LoggerFactory>(8);
  auto settings = fabrik<iface::SettingsFactory>(1);
  setFacilityEnabled(8, false);
  setFacilityEnabled(1, false);
  EXPECT_EQ(iface::getFactoryFuncById(8), nullptr);
  EXPECT_EQ(iface::getFactoryFuncById(1), nullptr);
  EXPECT_EQ(logger(), nullptr);
  EXPECT_EQ(settings(&kontext_), nullptr);
  // Objects for a host context need one.
  setFacilityEnabled(1, true);
  // The facility is on again, so only the missing context can be the reason for the null.
  EXPECT_EQ(settings(nullptr), nullptr);
}

TEST_F(HostFacilities, SettingsProgressAndOneLoggerWithItsThreshold) {
  setSetting("vorlage", "a.xml");
  setSetting("flag", "true");
  std::unique_ptr<iface::ISettings> settings(fabrik<iface::SettingsFactory>(1)(&kontext_));
  // A value set beforehand shows that a failed lookup returns 1 and leaves the output alone, while
  // 0 means that it was written.
  std::string wert = "unchanged";
  EXPECT_EQ(settings->getValue("unbekannt", wert), 1);
  EXPECT_EQ(wert, "unchanged");
  EXPECT_EQ(settings->getValue("vorlage", wert), 0);
  EXPECT_EQ(wert, "a.xml");
  bool flag = false;
  EXPECT_EQ(settings->getFlag("flag", flag), 0);
  EXPECT_TRUE(flag);

  std::unique_ptr<iface::IProgressReporter> reporter(fabrik<iface::ProgressReporterFactory>(4)(&kontext_));
  // The third argument is the one recorded as total.
  reporter->report(10, 1, 2);
  ASSERT_EQ(progressReports().size(), 1u);
  EXPECT_EQ(progressReports()[0].total, 2);

  // Held as a plain pointer: every call gives the same logger, so a caller must not delete it,
  // unlike the settings and the reporter above.
  iface::IHostLogger* logger = fabrik<iface::LoggerFactory>(8)();
  EXPECT_EQ(logger, fabrik<iface::LoggerFactory>(8)());
  iface::ILogLevelQuery* query = fabrik<iface::LogLevelQueryFactory>(9)();
  // The threshold is inclusive and is set after both objects were fetched, so they have to follow
  // the current value: level 1 is dropped, 2 is kept and 4 counts as enabled.
  pluginLog().setThreshold(2);
  logger->log(1, "unter der Schwelle");
  logger->log(2, "kept");
  EXPECT_EQ(pluginLog().lines(), (std::vector<std::pair<int32_t, std::string>>{{2, "kept"}}));
  EXPECT_FALSE(query->isEnabled(1));
  EXPECT_TRUE(query->isEnabled(4));
}

TEST_F(HostFacilities, FileObjectNamesThePosixFileByThePathRule) {
  // The process id keeps test runs at the same time out of each other's directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tesk-facilities-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The Windows form of an absolute POSIX path: every "/" a "\".
  std::string windows = (dir / "a.pdf").string();
  for (char& c : windows)
    if (c == '/') c = '\\';
  std::unique_ptr<iface::IFileSystemObject> file(fabrik<iface::FileSystemFactory>(3)(&kontext_));
  file->setPath(windows);
  // The path comes back in the form it was set; only the file operations translate it, so the
  // checks below look for the file under its POSIX name.
  EXPECT_EQ(file->getPath(), windows);
  // Mode 0 asks whether the file exists and mode 2 whether it may be written, as with POSIX
  // access.
  EXPECT_FALSE(file->access(0));
  std::string text;
  EXPECT_FALSE(file->readFile(text));
  ASSERT_TRUE(file->create());
  EXPECT_TRUE(file->finish(0));
  EXPECT_TRUE(std::filesystem::exists(dir / "a.pdf"));
  EXPECT_TRUE(file->access(0));
  EXPECT_TRUE(file->access(2));
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // readFile opens it.
  std::ofstream(dir / "a.pdf") << "inhalt";
  ASSERT_TRUE(file->readFile(text));
  EXPECT_EQ(text, "inhalt");
  // Root may write whatever the mode bits say, so the read-only check would fail for that user.
  if (::geteuid() != 0) {
    ::chmod((dir / "a.pdf").c_str(), 0444);
    EXPECT_FALSE(file->access(2));
    ::chmod((dir / "a.pdf").c_str(), 0644);
  }
  EXPECT_TRUE(file->remove());
  EXPECT_FALSE(std::filesystem::exists(dir / "a.pdf"));
  // The second removal finds no file and reports that by false.
  EXPECT_FALSE(file->remove());
  std::filesystem::remove_all(dir);
}

// The settings the host offers are known and empty until they are set; every other key is
// unknown. Both with no setting stored and with another one stored (two ways through the code).
TEST_F(HostFacilities, OfferedSettingsAreKnownAndEmptyOthersUnknown) {
  const char* const offered[] = {"Druckvorlage.Tesk.2024", "test.datum", "anZkLmxvZ2xldmVsLmRlYnVn"};
  for (const bool otherStored : {false, true}) {
    resetFacilities();
    if (otherStored) setSetting("vorlage", "a.xml");
    std::unique_ptr<iface::ISettings> settings(fabrik<iface::SettingsFactory>(1)(&kontext_));
    for (const char* key : offered) {
      // Must turn into an empty string, which tells a known but empty setting from an untouched
      // output.
      std::string wert = "unchanged";
      EXPECT_EQ(settings->getValue(key, wert), 0) << key << otherStored;
      EXPECT_EQ(wert, "") << key << otherStored;
      // Starts as true so that the false below must have been written: an empty setting reads as a
      // flag that is off, with return code 0.
      bool flag = true;
      EXPECT_EQ(settings->getFlag(key, flag), 0) << key << otherStored;
      EXPECT_FALSE(flag) << key << otherStored;
    }
    // Near misses of "test.datum", one letter short, one too many and another case, then the empty
    // key. Keys match only as a whole and with their case, and a miss leaves both outputs as they
    // were.
    for (const char* key : {"test.datu", "test.datum2", "Test.Datum", ""}) {
      std::string wert = "unchanged";
      EXPECT_EQ(settings->getValue(key, wert), 1) << key << otherStored;
      EXPECT_EQ(wert, "unchanged");
      bool flag = true;
      EXPECT_EQ(settings->getFlag(key, flag), 1) << key << otherStored;
      EXPECT_TRUE(flag);
    }
  }
  // A stored value takes precedence over the empty default of an offered key.
  setSetting("test.datum", "20240315103000");
  std::unique_ptr<iface::ISettings> settings(fabrik<iface::SettingsFactory>(1)(&kontext_));
  std::string wert;
  EXPECT_EQ(settings->getValue("test.datum", wert), 0);
  EXPECT_EQ(wert, "20240315103000");
}

}  // namespace
}  // namespace tesk::host
