// One loaded module, one validator, eight threads: every check of the samples, made at the same
// time as the others, gives what the same check gives alone. Run under ThreadSanitizer by CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostDienste.h"
#include "HostLogger.h"
#include "common/Gleichzeitig.h"
#include "common/ModulCheck.h"

namespace tesk::host {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 200;

struct Auftrag {
  std::string name;
  std::string text;
  std::vector<HostIdentifier> auswahl;
};

// The two example payloads and the seeds of the whole-check fuzz target, each checked
// completely, and the example with findings also partially.
std::vector<Auftrag> auftraege() {
  const std::string quelle = TESK_SOURCE_DIR;
  std::vector<std::string> dateien{quelle + "/examples/tesk-2024-gueltig.xml",
                                   quelle + "/examples/tesk-2024-mit-befunden.xml"};
  std::vector<std::string> seeds;
  for (const auto& e : std::filesystem::directory_iterator(quelle + "/fuzz/corpus/payload_check"))
    seeds.push_back(e.path().string());
  std::sort(seeds.begin(), seeds.end());
  dateien.insert(dateien.end(), seeds.begin(), seeds.end());

  std::vector<Auftrag> alle;
  for (const auto& d : dateien)
    alle.push_back({std::filesystem::path(d).filename().string(), test_common::dateiText(d), {}});
  alle.push_back({"partial",
                  alle[1].text,
                  {HostIdentifier("/Anmeldungssteuern/DatenLieferant/PLZ", {1, 1, 1}),
                   HostIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz83", {1, 1, 1, 1})}});
  return alle;
}

// The findings as lines, or the refusal of the payload.
std::string ergebnis(pellorrules_49_0::IKqValidator& validator, const Auftrag& a,
                     pellorrules_49_0::IDefdatenSteuernummer* referenzdaten) {
  HostLogger log;
  std::string text;
  try {
    for (const auto& b : test_common::pruefeMitModul(validator, a.text, referenzdaten, a.auswahl, log))
      text += befundZeile(b) + '\n';
  } catch (const std::exception& e) {
    text = std::string("refused: ") + e.what();
  }
  return text;
}

// The threads start on a validator nothing has used yet, so that its lazy set-up runs under
// them too; the single-threaded results are taken afterwards.
TEST(ValidatorConcurrency, EightThreadsCheckLikeOne) {
  XmlBibliothek xml;
  ValidatorModul modul(test_common::kModulPfad);
  pellorrules_49_0::IKqValidator& validator = modul.validator();
  const auto referenzdaten = erzeugeReferenzdaten();
  const std::vector<Auftrag> alle = auftraege();
  ASSERT_GE(alle.size(), 4u);

  // Every round the threads start together; each goes through the samples from another start
  // and keeps the distinct results it saw for each sample.
  std::vector<std::vector<std::set<std::string>>> gesehen(kThreads, std::vector<std::set<std::string>>(alle.size()));
  test_common::gleichzeitig(kThreads, kRounds, alle.size(), [&](int t, std::size_t i) {
    gesehen[t][i].insert(ergebnis(validator, alle[i], referenzdaten.get()));
  });

  for (std::size_t i = 0; i < alle.size(); ++i) {
    const std::set<std::string> allein{ergebnis(validator, alle[i], referenzdaten.get())};
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(gesehen[t][i], allein) << alle[i].name << ", thread " << t;
  }
  EXPECT_NE(gesehen[0][0], gesehen[0][1]);  // the valid example against the one with findings
}

}  // namespace
}  // namespace tesk::host
