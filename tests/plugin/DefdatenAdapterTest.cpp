#include <gtest/gtest.h>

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
  EXPECT_EQ(test_common::thrown([&] { adapter.getFormatierung(99); }),
            "Die Referenzdaten liefern kein Steuernummernformat fuer die Landesnummer 99");
  EXPECT_EQ(test_common::thrown([&] { adapter.getPruefziffernverfahren(99, 9901, 1); }),
            "Die Referenzdaten liefern kein Pruefziffernverfahren fuer die Landesnummer 99");
}

}  // namespace
}  // namespace vemo::jvd2
