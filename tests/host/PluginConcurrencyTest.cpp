// One loaded module, eight threads, each with services of its own: every transfer read,
// processed and printed at the same time as the others gives the codes, records and PDF bytes
// that the same run gives alone. Run under ThreadSanitizer by CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "HostDienste.h"
#include "HostFacilities.h"
#include "PluginHost.h"
#include "common/Gleichzeitig.h"
#include "common/ModulCheck.h"
#include "common/PluginLauf.h"

namespace tesk::host {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 200;

struct Transfer {
  std::string name;
  std::string text;
};

// The sample transfers (valid, with findings, rejected, corrected, three blocks) and one cut
// off in the middle, which read refuses.
std::vector<Transfer> transfers() {
  std::vector<std::filesystem::path> dateien;
  for (const auto& e : std::filesystem::directory_iterator(std::string(TESK_SOURCE_DIR) + "/examples"))
    if (e.path().filename().string().starts_with("tesk-2024-transfer-")) dateien.push_back(e.path());
  std::sort(dateien.begin(), dateien.end());
  std::vector<Transfer> alle;
  for (const auto& d : dateien) alle.push_back({d.filename().string(), test_common::dateiText(d.string())});
  alle.push_back({"cut off", alle.front().text.substr(0, alle.front().text.size() / 2)});
  return alle;
}

std::string beschreibung(const test_common::PluginLauf& lauf) {
  std::string text = lauf.protokoll;
  for (const auto& [name, bytes] : lauf.pdfs) text += "pdf " + name + ", " + std::to_string(bytes.size()) + " bytes\n";
  return text;
}

// The threads start on a module whose validator nothing has used yet, so that its lazy set-up
// runs under them too; the single-threaded results are taken afterwards.
TEST(PluginConcurrency, EightThreadsReadProcessAndPrintLikeOne) {
  XmlBibliothek xml;
  resetFacilities();
  pluginLog().setThreshold(5);
  const PluginModul modul(test_common::kModulPfad);
  const std::vector<Transfer> alle = transfers();
  ASSERT_GE(alle.size(), 6u);

  // Every round the threads start together; each goes through the transfers from another start,
  // with a new data-processing service for each, and keeps the distinct results it saw.
  std::vector<std::vector<std::set<test_common::PluginLauf>>> gesehen(
      kThreads, std::vector<std::set<test_common::PluginLauf>>(alle.size()));
  test_common::gleichzeitig(kThreads, kRounds, alle.size(), [&](int t, std::size_t i) {
    const auto dienst = modul.datenverarbeitung();
    if (dienst) gesehen[t][i].insert(test_common::laufDurchPlugin(*dienst, alle[i].text));
  });

  std::set<test_common::PluginLauf> verschieden;
  for (std::size_t i = 0; i < alle.size(); ++i) {
    const auto dienst = modul.datenverarbeitung();
    ASSERT_TRUE(dienst);
    const test_common::PluginLauf allein = test_common::laufDurchPlugin(*dienst, alle[i].text);
    verschieden.insert(allein);
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_EQ(gesehen[t][i].size(), 1u) << alle[i].name << ", thread " << t;
      EXPECT_TRUE(*gesehen[t][i].begin() == allein) << alle[i].name << ", thread " << t << ":\n"
                                                    << beschreibung(*gesehen[t][i].begin()) << "alone:\n"
                                                    << beschreibung(allein);
    }
  }
  // The transfers really differ: each has results of its own (codes, records or PDFs), and
  // some of them print.
  EXPECT_EQ(verschieden.size(), alle.size());
  std::size_t gedruckt = 0;
  for (const auto& runs : gesehen[0]) gedruckt += runs.begin()->pdfs.size();
  EXPECT_GE(gedruckt, 4u);
  resetFacilities();
}

}  // namespace
}  // namespace tesk::host
