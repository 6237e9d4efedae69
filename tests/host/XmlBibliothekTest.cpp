// The host's hold on the XML parser library: counted for the whole process, the first holder
// starts it, the last to go ends it, and holders on several threads at once neither end it under
// each other nor start it twice. The test program started the library for its own life; these
// tests set that start aside while they run, so that the holders alone decide.
#include <gtest/gtest.h>

#include <barrier>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include "HostDienste.h"
#include "SchemaValidierung.h"

namespace tesk::host {
namespace {

bool gestartet() { return xercesc::XMLPlatformUtils::fgTransService != nullptr; }

// A round trip through the library's transcoding service and memory manager.
bool nutzbar() {
  XMLCh* breit = xercesc::XMLString::transcode("Lohnsteuer");
  char* schmal = xercesc::XMLString::transcode(breit);
  const bool gleich = std::string(schmal) == "Lohnsteuer";
  xercesc::XMLString::release(&schmal);
  xercesc::XMLString::release(&breit);
  return gleich;
}

class OhneProgrammstart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(XmlBibliothek::anzahl(), 0);
    xercesc::XMLPlatformUtils::Terminate();
    ASSERT_FALSE(gestartet());
  }
  void TearDown() override { xercesc::XMLPlatformUtils::Initialize(); }
};

using XmlBibliothekTest = OhneProgrammstart;

TEST_F(XmlBibliothekTest, FirstHolderStartsLastEnds) {
  for (int mal = 0; mal < 3; ++mal) {
    std::optional<XmlBibliothek> aussen(std::in_place);
    EXPECT_TRUE(gestartet() && nutzbar());
    {
      XmlBibliothek innen;
      EXPECT_EQ(XmlBibliothek::anzahl(), 2);
    }
    EXPECT_TRUE(gestartet() && nutzbar()) << "the inner holder ended the library";
    // A call that holds the library for itself leaves it to the outer holder as well.
    const SchemaErgebnis ergebnis =
        validiereGegenSchema("<a/>", "fehlt.xsd", [](const std::string&) { return std::optional<std::string>(); });
    EXPECT_FALSE(ergebnis.gueltig);
    EXPECT_TRUE(gestartet());
    EXPECT_EQ(XmlBibliothek::anzahl(), 1);
    aussen.reset();
    EXPECT_FALSE(gestartet()) << "round " << mal;
    EXPECT_EQ(XmlBibliothek::anzahl(), 0);
  }
}

// Eight threads take and drop their holds at the same time, and use the library while they
// hold it; one more holder comes and goes beside them on the main thread. Run under
// ThreadSanitizer by CI.
using XmlBibliothekConcurrency = OhneProgrammstart;

TEST_F(XmlBibliothekConcurrency, EightThreadsHoldAndDropAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  std::barrier start(kThreads + 1);
  std::vector<int> fehler(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int runde = 0; runde < kRounds; ++runde) {
        start.arrive_and_wait();
        const XmlBibliothek xml;
        if (!gestartet() || !nutzbar()) ++fehler[t];
      }
    });
  for (int runde = 0; runde < kRounds; ++runde) {
    start.arrive_and_wait();
    const XmlBibliothek xml;
    EXPECT_TRUE(gestartet());
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(fehler, std::vector<int>(kThreads, 0));
  EXPECT_EQ(XmlBibliothek::anzahl(), 0);
  EXPECT_FALSE(gestartet());
}

}  // namespace
}  // namespace tesk::host
