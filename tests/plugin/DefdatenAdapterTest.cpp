#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ForwardingDefdaten.h"
#include "HostDefdaten.h"
#include "common/Thrown.h"
#include "plugin/DefdatenAdapter.h"

namespace vemo::jvd2 {
namespace {

TEST(DefdatenAdapter, ForwardsToTheHostAndKeepsTheLastLayout) {
  ::tesk::host::HostDefdaten host;
  DefdatenSteuernummerImpl adapter(host);
  EXPECT_TRUE(adapter.istGueltigeFinanzamtsnummer(9181));
  EXPECT_FALSE(adapter.istGueltigeFinanzamtsnummer(9999));
  EXPECT_TRUE(adapter.istGueltigesLaenderkuerzel("BY"));
  std::string name;
  EXPECT_EQ(adapter.getLandesbezeichnung(name, 92), "BY");
  EXPECT_EQ(name, "BY");

  pellorrules_49_0::IFormatierung* by = adapter.getFormatierung(91);
  EXPECT_EQ(by->getStellenFinanzamt(), 3);
  EXPECT_EQ(by->getPraefix(), "");
  pellorrules_49_0::IFormatierung* bb = adapter.getFormatierung(30);
  // Both calls return the same object, refilled by the second one: through by, the three digits
  // and the empty prefix of land 91 are gone and land 30 is read instead. Read what is needed from
  // a layout before asking for the next one.
  EXPECT_EQ(by, bb);
  EXPECT_EQ(bb->getStellenFinanzamt(), 2);
  EXPECT_EQ(bb->getPraefix(), "0");

  pellorrules_49_0::IPruefziffernverfahrenDefinition* v = adapter.getPruefziffernverfahren(28, 2801, 0);
  EXPECT_EQ(v->getBezeichnung(), "2er-Verfahren");
  EXPECT_EQ(v->getSummanden().size(), 12u);
}

TEST(DefdatenAdapter, AHostWithoutLayoutOrProcedureRaisesARuntimeError) {
  ::tesk::host::HostDefdaten host;
  DefdatenSteuernummerImpl adapter(host);
  // The text names the land that was asked for. For a procedure it is the land alone; the office
  // 9901 and the district do not appear.
  EXPECT_EQ(test_common::thrown([&] { adapter.getFormatierung(99); }),
            "Die Referenzdaten liefern kein Steuernummernformat fuer die Landesnummer 99");
  EXPECT_EQ(test_common::thrown([&] { adapter.getPruefziffernverfahren(99, 9901, 1); }),
            "Die Referenzdaten liefern kein Pruefziffernverfahren fuer die Landesnummer 99");
}

// The host's reference data, counting the questions for layouts, procedures and negative patterns.
class ZaehlendeDefdaten final : public plugin_test::ForwardingDefdaten {
 public:
  // One counter for all three overrides below. Questions that are merely forwarded by the base
  // class leave it alone, and the test sets it back to 0 between its phases.
  int fragen = 0;
  plugin2::iface::IHostFormatierung* getFormatierung(int32_t land) override {
    // Counted before the host is asked, so a question the host has no answer to counts as well.
    ++fragen;
    return host_.getFormatierung(land);
  }
  plugin2::iface::IHostPruefziffernverfahren* getPruefziffernverfahren(int32_t land, int32_t fa,
                                                                       int32_t bezirk) override {
    ++fragen;
    return host_.getPruefziffernverfahren(land, fa, bezirk);
  }
  std::vector<std::pair<std::string, std::string>> getNegativmuster(int32_t land) override {
    ++fragen;
    return host_.getNegativmuster(land);
  }
};

// The last layout, procedure and negative patterns answer a repeated question without the host;
// another question, and a failed one, leave the kept answer right for what it was given for.
TEST(DefdatenAdapter, ARepeatedQuestionIsAnsweredFromTheLastAnswer) {
  ZaehlendeDefdaten host;
  DefdatenSteuernummerImpl adapter(host);
  EXPECT_TRUE(adapter.presents(host));
  // Another host of the same class with the same data is not the one presented: the object
  // matters, not its content.
  EXPECT_FALSE(adapter.presents(ZaehlendeDefdaten()));
  EXPECT_EQ(adapter.getFormatierung(91)->getStellenFinanzamt(), 3);
  EXPECT_EQ(adapter.getFormatierung(91)->getStellenFinanzamt(), 3);
  EXPECT_EQ(host.fragen, 1);
  EXPECT_EQ(adapter.getFormatierung(30)->getPraefix(), "0");
  EXPECT_THROW(adapter.getFormatierung(99), std::runtime_error);
  EXPECT_EQ(adapter.getFormatierung(30)->getPraefix(), "0");
  EXPECT_EQ(adapter.getFormatierung(91)->getPraefix(), "");
  // Host questions: 91 is the first, 30 the second, the failed 99 the third. The repeat of 30 is
  // still served from the kept layout, and 91, replaced by 30 in the meantime, is the fourth.
  EXPECT_EQ(host.fragen, 4);

  host.fragen = 0;
  EXPECT_EQ(adapter.getPruefziffernverfahren(28, 2801, 0)->getBezeichnung(), "2er-Verfahren");
  EXPECT_EQ(adapter.getPruefziffernverfahren(28, 2801, 0)->getSummanden().size(), 12u);
  EXPECT_EQ(host.fragen, 1);
  // Copied into a string of its own, because the questions that follow replace the kept procedure.
  const std::string anderes = adapter.getPruefziffernverfahren(91, 9181, 0)->getBezeichnung();
  EXPECT_EQ(host.fragen, 2);
  EXPECT_EQ(adapter.getPruefziffernverfahren(28, 2801, 1)->getBezeichnung(), "2er-Verfahren");
  EXPECT_EQ(adapter.getPruefziffernverfahren(91, 9181, 0)->getBezeichnung(), anderes);
  // Questions three and four: each differs from the one just before it, so having asked for 91
  // earlier does not help once 28 came in between.
  EXPECT_EQ(host.fragen, 4);

  host.fragen = 0;
  // The expected patterns come from a second host, whose own counter takes these calls and leaves
  // host.fragen to the adapter.
  ZaehlendeDefdaten frisch;
  for (const int land : {28, 91}) {
    const auto muster = frisch.getNegativmuster(land);
    EXPECT_EQ(adapter.getNegativmuster(land), muster) << land;
    EXPECT_EQ(adapter.getNegativmuster(land), muster) << land;
  }
  EXPECT_EQ(adapter.getNegativmuster(28), frisch.getNegativmuster(28));
  // One question each for 28 and 91, their repeats being free, and a third because 91 had
  // displaced the patterns of 28.
  EXPECT_EQ(host.fragen, 3);
}

}  // namespace
}  // namespace vemo::jvd2
