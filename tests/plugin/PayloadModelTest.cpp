#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HostFacilities.h"
#include "common/RuntimeDoubles.h"
#include "plugin/JVDDaten.h"
#include "plugin/JVDDoviDaten.h"
#include "plugin/JVDErklDaten.h"
#include "plugin/JvdSteuerungsInformation.h"

namespace {

using vemo::jvd2::JVDDaten;
using vemo::jvd2::JVDIdentifier;
using Lines = std::vector<std::pair<int32_t, std::string>>;

class PayloadModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ::tesk::host::resetFacilities(); }
  void TearDown() override { ::tesk::host::resetFacilities(); }
  static Lines logged() { return ::tesk::host::pluginLog().lines(); }
};

TEST_F(PayloadModelTest, ValuesByIdentifier) {
  JVDDaten block("/Pellor[1]/DatenTeil[1]/Nutzdatenblock[2]/Nutzdaten[1]");
  const JVDIdentifier kz("/A/Kz", {1, 2});
  block.addWert(kz, "erst");
  block.addWert(test_common::TestIdentifier("/A/Kz", {1, 2}), "zweit");
  EXPECT_EQ(block.getWert(kz), "zweit");
  EXPECT_FALSE(block.insertWert(kz, "dritt"));
  EXPECT_EQ(block.getWert(kz), "zweit");
  EXPECT_TRUE(block.insertWert(JVDIdentifier("/A/Kz", {1, 3}), "neu"));
  EXPECT_EQ(block.getWerte().size(), 2u);

  EXPECT_EQ(block.getWert(JVDIdentifier("/A/Kz", {1, 2}, 0)), "");  // another usb
  EXPECT_EQ(block.getWert(static_cast<const pellorrules_49_0::IIdentifier*>(nullptr)), "");
  EXPECT_EQ(block.getPfad(static_cast<const pellorrules_49_0::IIdentifier*>(nullptr)), "");
  EXPECT_TRUE(block.hasWert(kz));
  EXPECT_FALSE(block.hasWert(JVDIdentifier("/A/Kz", {2, 2})));
  EXPECT_EQ(block.getPfad(kz), "/Pellor[1]/DatenTeil[1]/Nutzdatenblock[2]/Nutzdaten[1]/A[1]/Kz[2]");

  const test_common::TestIdentifier empty("/A/Kz", {});
  EXPECT_THROW(block.addWert(empty, "x"), std::invalid_argument);
  EXPECT_THROW(block.insertWert(empty, "x"), std::invalid_argument);
  EXPECT_THROW(block.getWert(empty), std::invalid_argument);
  EXPECT_EQ(block.getWerte().size(), 2u);

  EXPECT_TRUE(vemo::jvd2::hasTopLevelElement(block, "A"));
  EXPECT_FALSE(vemo::jvd2::hasTopLevelElement(block, "Kz"));
}

TEST_F(PayloadModelTest, IteratorsWalkInIdentifierOrder) {
  JVDDaten block;
  block.addWert(JVDIdentifier("/B", {1}), "b");
  block.addWert(JVDIdentifier("/A", {2}), "a2");
  block.addWert(JVDIdentifier("/A", {1, 1}), "a11");
  std::vector<std::string> runtime, print;
  std::unique_ptr<pellorrules_49_0::IDatenIterator> it(block.iterator());
  for (; it->isValid(); it->next())
    runtime.push_back(vemo::jvd2::formatDisplayPath(it->getIdentifier()) + "=" + it->getWert());
  std::unique_ptr<vemo::plugin2::iface::IPrintDatenIterator> p(block.printIterator());
  for (; p->isValid(); p->next()) print.push_back(p->getPrintIdentifier().getPfad() + "=" + p->getWert());
  EXPECT_EQ(runtime, (std::vector<std::string>{"/A[1]=a11", "/A[2]=a2", "/B[1]=b"}));
  EXPECT_EQ(print, (std::vector<std::string>{"/A=a11", "/A=a2", "/B=b"}));
  it->next();
  EXPECT_FALSE(it->isValid());
  EXPECT_THROW(it->getIdentifier(), std::out_of_range);
}

TEST_F(PayloadModelTest, EqualityIgnoresZusatzInfoAttachmentsAndReceiptReferences) {
  JVDDaten a("/p");
  a.setNutzdatenTicket("T1");
  a.setEmpfaenger("9198");
  a.addWert(JVDIdentifier("/A", {1}), "1");
  JVDDaten b(a);
  EXPECT_TRUE(a == b);
  b.addZusatzInfo("info");
  b.setAnhaengeVersion("2");
  b.getDoviDaten().setDoviId("dovi");
  EXPECT_TRUE(a == b);
  EXPECT_EQ(JVDDaten(b).getZusatzInfo(), std::vector<std::string>{"info"});
  EXPECT_EQ(JVDDaten(b).getDoviDaten().getDoviId(), "dovi");

  using Setter = void (JVDDaten::*)(std::string);
  for (const Setter set : {&JVDDaten::setNutzdatenTicket, &JVDDaten::setHeaderVersion, &JVDDaten::setNutzdatenVersion,
                           &JVDDaten::setNutzdatenArt, &JVDDaten::setEmpfaengerId, &JVDDaten::setEmpfaenger,
                           &JVDDaten::setProduktName, &JVDDaten::setProduktVersion, &JVDDaten::setDatenLieferant}) {
    JVDDaten c(a);
    (c.*set)("anders");
    EXPECT_FALSE(a == c);
  }
  JVDDaten d(a);
  d.addWert(JVDIdentifier("/A", {1}), "2");
  EXPECT_FALSE(a == d);
  EXPECT_FALSE(a == JVDDaten("/q"));
}

TEST_F(PayloadModelTest, ListOwnsItsBlocks) {
  vemo::jvd2::JVDNutzdatenListe liste;
  EXPECT_THROW(liste.at(0), std::out_of_range);
  liste.append(std::make_unique<JVDDaten>("/eins"));
  liste.append(std::make_unique<JVDDaten>("/zwei"));
  EXPECT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste.at(1).getBlockPfad(), "/zwei");
  EXPECT_THROW(liste.at(2), std::out_of_range);
}

TEST_F(PayloadModelTest, DumpLines) {
  vemo::jvd2::JVDNutzdatenListe liste;
  auto block = std::make_unique<JVDDaten>("/p");
  block->addWert(JVDIdentifier("/A/B", {1, 2}, 3), "geheim");
  block->addWert(JVDIdentifier("/A/C", {1}), "x");
  liste.append(std::move(block));
  liste.append(std::make_unique<JVDDaten>());
  liste.dump();
  const Lines expected = {
      {2, "JVDNutzdatenListe  Nutzdatenliste mit 2 Nutzdatensaetzen"},
      {1, "JVDNutzdatenListe  - 1. Nutzdatensatz:"},
      {1, "JVDDaten  Nutzdaten mit 2 Feldern."},
      {1, "JVDDaten  /A/B (1, 2), Usb: 3, Index Lieferung: DEFAULT"},
      {1, "JVDDaten  /A/C (1), Usb: -2, Index Lieferung: DEFAULT"},
      {1, "JVDNutzdatenListe  - 2. Nutzdatensatz:"},
      {1, "JVDDaten  Nutzdaten mit 0 Feldern."},
  };
  EXPECT_EQ(logged(), expected);

  // Without a log-level query the dump is written in full; with level 1 off only the count line.
  ::tesk::host::pluginLog().clear();
  ::tesk::host::setFacilityEnabled(vemo::plugin2::iface::kFacilityLogLevelQuery, false);
  liste.at(1).dump();
  EXPECT_EQ(logged(), (Lines{{1, "JVDDaten  Nutzdaten mit 0 Feldern."}}));
  ::tesk::host::setFacilityEnabled(vemo::plugin2::iface::kFacilityLogLevelQuery, true);
  ::tesk::host::pluginLog().clear();
  ::tesk::host::pluginLog().setThreshold(2);
  liste.dump();
  liste.at(0).dump();
  EXPECT_EQ(logged(), (Lines{{2, "JVDNutzdatenListe  Nutzdatenliste mit 2 Nutzdatensaetzen"}}));

  ::tesk::host::pluginLog().setThreshold(0);
  ::tesk::host::pluginLog().clear();
  vemo::jvd2::JVDErklDaten erkl;
  erkl.dump();
  vemo::jvd2::JVDZErklDaten zerkl;
  zerkl.dump();
  EXPECT_EQ(logged(), (Lines{{2, "JVDErklDaten  Nutzdaten eines Erklaerungssteuerfalls inklusive Vorsatzdaten"},
                             {1, "JVDDaten  Nutzdaten mit 0 Feldern."},
                             {2, "JVDZErklDaten  Nutzdaten eines zXML-Erklaerungssteuerfalls inklusive Vorsatzdaten"},
                             {1, "JVDDaten  Nutzdaten mit 0 Feldern."}}));
}

TEST_F(PayloadModelTest, ReceiptReferenceData) {
  vemo::jvd2::JVDDoviDaten dovi;
  EXPECT_TRUE(dovi.isEmpty());
  std::unique_ptr<pellorrules_49_0::IDoviDatenIterator> leer(dovi.iterator());
  EXPECT_FALSE(leer->isValid());
  EXPECT_THROW(leer->getReferenzId(), std::out_of_range);
  dovi.setVerifikationsId("v");
  EXPECT_FALSE(dovi.isEmpty());
  EXPECT_EQ(dovi.getAnzahl(), 0u);
  const test_common::TestIdentifier feld("/A/B", {1, 1});
  dovi.setReferenzId(feld, "r1");
  dovi.setReferenzId(JVDIdentifier("/A/B", {1, 1}), "r2");
  dovi.setReferenzId(JVDIdentifier("/A/A", {1, 1}), "r0");
  EXPECT_EQ(dovi.getAnzahl(), 2u);
  EXPECT_EQ(dovi.getReferenzId(&feld), "r2");
  EXPECT_EQ(dovi.getReferenzId(nullptr), "");
  std::vector<std::string> walk;
  std::unique_ptr<pellorrules_49_0::IDoviDatenIterator> it(dovi.iterator());
  for (; it->isValid(); it->next()) walk.push_back(it->getIdentifier().getName() + "=" + it->getReferenzId());
  EXPECT_EQ(walk, (std::vector<std::string>{"/A/A=r0", "/A/B=r2"}));
  vemo::jvd2::JVDDoviDaten kopie;
  kopie = dovi;
  EXPECT_EQ(kopie.getVerifikationsId(), "v");
  EXPECT_EQ(kopie.getAnzahl(), 2u);
}

TEST_F(PayloadModelTest, ControlInformation) {
  vemo::jvd2::JvdSteuerungsInformation info;
  EXPECT_EQ(info.getArt() + info.getVersion() + info.getAnhaengeVersion(), "");
  info.setArt("Tesk");
  info.setVersion("2023");
  info.setVersion("2024");
  info.setAnhaengeVersion("1");
  EXPECT_EQ(info.getArt(), "Tesk");
  EXPECT_EQ(info.getVersion(), "2024");
  EXPECT_EQ(info.getAnhaengeVersion(), "1");
}

TEST_F(PayloadModelTest, DeclarationHeaderGetters) {
  vemo::jvd2::JVDZErklDaten z;
  z.addWert(JVDIdentifier("/Vorsatz/StNr", false), "stnr");
  z.addWert(JVDIdentifier("/Vorsatz/Ordnungsbegriff", false), "ordnung");
  for (const char* art : {"", "s", "F"}) {
    if (*art != '\0') z.setOrdNrArt(art);
    EXPECT_EQ(z.getStNr(), "ordnung") << art;
  }
  z.setOrdNrArt("S");
  EXPECT_EQ(z.getStNr(), "stnr");
  z.setStNr("neu");
  EXPECT_EQ(z.getWert(JVDIdentifier("/Vorsatz/StNr", {1, 1})), "neu");
  z.addWert(JVDIdentifier("/Vorsatz/Zeitraum", {1, 2}), "01");
  EXPECT_EQ(z.getZeitraum(), "");  // the getters ask for (1, 1)
  EXPECT_EQ(z.getPfad(JVDIdentifier("/Vorsatz/StNr", {1, 1})), "/Vorsatz[1]/StNr[1]");

  vemo::jvd2::JVDErklDaten e;
  e.setOrdNrArt("F");
  e.setStNr("123");
  e.setAbsOrt("Ort");
  EXPECT_EQ(e.getStNr(), "123");
  EXPECT_EQ(e.getWert(JVDIdentifier("/Vorsatzdat/Vorsatzdaten/ordNrArt", {1, 1})), "F");
  EXPECT_EQ(e.getAbsOrt(), "Ort");
  EXPECT_EQ(e.getPfad(JVDIdentifier("/Vorsatzdat/Vorsatzdaten/StNr", {1, 1})), "StNr/1.1");
  EXPECT_EQ(e.getPfad(static_cast<const pellorrules_49_0::IIdentifier*>(nullptr)), "");

  const JVDIdentifier id("/Anmeldungssteuern/Steuerfall/IdNr", {1, 1, 1});
  e.addPrivateKennnummer(id, "erste");
  try {
    e.addPrivateKennnummer(id, "zweite");
    ADD_FAILURE() << "no exception";
  } catch (const vemo::jvd2::PrivateKennnummerFehler& f) {
    EXPECT_STREQ(f.what(),
                 "Unter /Anmeldungssteuern/Steuerfall/IdNr ist bereits eine private Kennnummer hinterlegt worden");
  }
  EXPECT_EQ(e.getPrivateKennnummer(id), "erste");
  EXPECT_EQ(e.getPrivateKennnummer(JVDIdentifier("/x", {1})), "");
  EXPECT_EQ(vemo::jvd2::JVDErklDaten(e).getPrivateKennnummer(id), "erste");
}

}  // namespace

namespace {

using vemo::jvd2::JVDGepackteWerte;

struct GelesenerWert {
  std::string name;
  std::vector<int> indices;
  int usb;
  std::string wert;
};

// Values in the order read: a repeated occurrence (the later counts), names that begin alike,
// other usb numbers, index lists of other lengths and values, an empty value.
const std::vector<GelesenerWert> kGelesen = {
    {"/A/Kz", {1, 2}, -2, "erst"}, {"/A/K", {1, 1}, -2, "k"},     {"/A/Kz", {1, 10}, -2, "zehn"},
    {"/A/Kz", {1, 2, 1}, -2, "d"}, {"/A/Kz", {1, 2}, 0, "usb0"},  {"/A/Kz", {1, 2}, 3, "usb3"},
    {"/A/Kz", {1, 2}, -2, "zweit"}, {"/A/Kza", {1, 1}, -2, ""},    {"/0", {2, 1}, -2, "null"},
    {"/A/K", {1, 1}, -2, "k2"},
};

// The values read into a packed store and into a map; the packed block holds them in order.
void lies(const std::vector<GelesenerWert>& werte, JVDGepackteWerte& roh, JVDDaten& gepackt, JVDDaten& karte) {
  for (const GelesenerWert& w : werte) {
    roh.add(w.name, w.indices, w.usb, w.wert);
    karte.addWert(JVDIdentifier(w.name, w.indices, w.usb), w.wert);
  }
  gepackt.replaceWerte(roh.geordnet());
}

TEST_F(PayloadModelTest, PackedValuesAnswerAsTheMapOfTheSameValues) {
  // The names are shared with another block that numbered them first, against their order.
  const auto namen = std::make_shared<vemo::jvd2::JVDNamen>();
  JVDGepackteWerte anderer(namen);
  for (const char* name : {"/A/Kza", "/B", "/A/Kz", "/0"}) anderer.add(name, {1, 1}, -2, "a");
  JVDGepackteWerte roh(namen);
  JVDDaten karte;
  JVDDaten gepackt;
  lies(kGelesen, roh, gepackt, karte);
  EXPECT_EQ(gepackt.getWertAnzahl(), karte.getWertAnzahl());

  const std::unique_ptr<pellorrules_49_0::IDatenIterator> a(gepackt.iterator()), b(karte.iterator());
  for (; b->isValid(); a->next(), b->next()) {
    ASSERT_TRUE(a->isValid());
    EXPECT_EQ(a->getIdentifier().getName(), b->getIdentifier().getName());
    EXPECT_EQ(a->getIdentifier().getIndices(), b->getIdentifier().getIndices());
    EXPECT_EQ(a->getIdentifier().getUsb(), b->getIdentifier().getUsb());
    EXPECT_EQ(a->getWert(), b->getWert());
  }
  EXPECT_FALSE(a->isValid());
  EXPECT_THROW(a->getIdentifier(), std::out_of_range);
  EXPECT_THROW(a->getWert(), std::out_of_range);

  std::vector<JVDIdentifier> gefragt = {JVDIdentifier("/A/Kz", {1, 3}), JVDIdentifier("/A/Kz", {1}),
                                        JVDIdentifier("/A/Kz", {1, 2}, 1), JVDIdentifier("/B", {1, 1}),
                                        JVDIdentifier("/", {1, 1})};
  for (const GelesenerWert& w : kGelesen) gefragt.emplace_back(w.name, w.indices, w.usb);
  for (const JVDIdentifier& id : gefragt) {
    EXPECT_EQ(gepackt.getWert(id), karte.getWert(id)) << id.getName();
    EXPECT_EQ(gepackt.hasWert(id), karte.hasWert(id)) << id.getName();
  }
  EXPECT_TRUE(gepackt == karte);

  JVDDaten andererBlock;
  andererBlock.replaceWerte(anderer.geordnet());
  EXPECT_EQ(andererBlock.getWert(JVDIdentifier("/B", {1, 1})), "a");
  EXPECT_EQ(andererBlock.getWert(JVDIdentifier("/A/K", {1, 1})), "");

  // A change makes the map of the packed values and keeps them all.
  gepackt.addWert(JVDIdentifier("/B", {1, 1}), "neu");
  karte.addWert(JVDIdentifier("/B", {1, 1}), "neu");
  EXPECT_EQ(gepackt.getWerte(), karte.getWerte());
}

TEST_F(PayloadModelTest, PackingRefusesAnEmptyIndexListAsTheIdentifierDoes) {
  JVDGepackteWerte roh;
  roh.add("/A", {1, 1}, -2, "x");
  roh.add("/B", {}, -2, "y");
  EXPECT_THROW(roh.geordnet(), std::invalid_argument);
}

// The blocks of a transfer ordered one after the other with the order kept from the block before:
// the same identifiers again, the same names with other index lists or usb numbers, a repeated
// occurrence, fewer and more values, names numbered in between.
TEST_F(PayloadModelTest, PackingWithTheOrderOfTheBlockBeforeOrdersAsAlone) {
  const std::vector<std::vector<GelesenerWert>> bloecke = {
      kGelesen,
      kGelesen,
      {{"/A/Kz", {1, 10}, -2, "a"}, {"/A/Kz", {1, 2}, -2, "b"}},
      {{"/A/Kz", {1, 2}, -2, "a"}, {"/A/Kz", {1, 10}, -2, "b"}},
      {{"/A/Kz", {1, 2}, 3, "a"}, {"/A/Kz", {1, 10}, -2, "b"}},
      {{"/A/Kz", {1, 2}, -2, "a"}, {"/A/Kz", {1, 2}, -2, "b"}},
      {{"/A/Kz", {1, 2}, -2, "a"}, {"/A/Kz", {1, 2}, -2, "b"}},
      {{"/B", {1, 2}, -2, "a"}, {"/A/Kz", {1, 2}, -2, "b"}},
      {},
      kGelesen,
  };
  const auto namen = std::make_shared<vemo::jvd2::JVDNamen>();
  JVDGepackteWerte::Ordnung zuletzt;
  for (std::size_t b = 0; b < bloecke.size(); ++b) {
    JVDGepackteWerte roh(namen);
    for (const GelesenerWert& w : bloecke[b]) roh.add(w.name, w.indices, w.usb, w.wert);
    const JVDGepackteWerte allein = roh.geordnet();
    const JVDGepackteWerte mitOrdnung = roh.geordnet(zuletzt);
    ASSERT_EQ(mitOrdnung.size(), allein.size()) << "block " << b;
    for (std::size_t i = 0; i < allein.size(); ++i) {
      EXPECT_EQ(mitOrdnung.name(i), allein.name(i)) << "block " << b << ", value " << i;
      EXPECT_EQ(mitOrdnung.wert(i), allein.wert(i)) << "block " << b << ", value " << i;
      EXPECT_EQ(mitOrdnung.usb(i), allein.usb(i)) << "block " << b << ", value " << i;
      EXPECT_EQ(std::vector<int>(mitOrdnung.indices(i), mitOrdnung.indices(i) + mitOrdnung.indexAnzahl(i)),
                std::vector<int>(allein.indices(i), allein.indices(i) + allein.indexAnzahl(i)))
          << "block " << b << ", value " << i;
    }
  }
  // An empty index list is refused also where the order is taken over.
  JVDGepackteWerte leer(namen);
  leer.add("/A", {}, -2, "y");
  EXPECT_THROW(leer.geordnet(zuletzt), std::invalid_argument);
  // And again for a block like it: a refused block leaves no order to take over.
  JVDGepackteWerte nochmals(namen);
  nochmals.add("/A", {}, -2, "y");
  EXPECT_THROW(nochmals.geordnet(zuletzt), std::invalid_argument);
}

// Names asked for in a repeated order, in another order, with one name in place of another where
// the order is expected to go on, and a name that begins as the expected one does.
TEST_F(PayloadModelTest, NamesKeepTheirNumbersWhateverTheOrderTheyAreAskedIn) {
  vemo::jvd2::JVDNamen namen;
  std::map<std::string, std::uint32_t> erste;
  for (const char* name : {"/A", "/B", "/C", "/A", "/B", "/C", "/A", "/X", "/C", "/A", "/B", "/C", "/C", "/B",
                           "/A", "/A", "/Bb", "/C", "/B", "/X"}) {
    const std::uint32_t nummer = namen.nummer(name);
    const auto [bekannt, neu] = erste.emplace(name, nummer);
    EXPECT_EQ(nummer, bekannt->second) << name;
    EXPECT_EQ(namen.name(nummer), name);
    if (neu) {
      EXPECT_EQ(nummer, erste.size() - 1) << name;
    }
  }
}

}  // namespace

namespace {

// The name a walk gives is the current value's, whether the values are packed or in the map,
// asked before or without the identifier; past the end it throws as the identifier does.
TEST_F(PayloadModelTest, AWalkNamesEachValueAsItsIdentifierDoes) {
  JVDGepackteWerte roh;
  JVDDaten karte;
  JVDDaten gepackt;
  lies(kGelesen, roh, gepackt, karte);
  std::vector<std::string> namen[2];
  JVDDaten* bloecke[2] = {&gepackt, &karte};
  for (int b = 0; b < 2; ++b) {
    const std::unique_ptr<pellorrules_49_0::IDatenIterator> it(bloecke[b]->iterator());
    auto& walk = dynamic_cast<vemo::jvd2::JVDDatenIterator&>(*it);
    for (int i = 0; walk.isValid(); walk.next(), ++i) {
      const std::string name = walk.getName();
      namen[b].push_back(name);
      // Every second value is named without its identifier being set up in between.
      if (i % 2 == 0) {
        EXPECT_EQ(name, walk.getIdentifier().getName());
      }
    }
    EXPECT_THROW(walk.getName(), std::out_of_range);
  }
  EXPECT_EQ(namen[0], namen[1]);
  EXPECT_EQ(namen[0].size(), karte.getWertAnzahl());
}

}  // namespace

namespace {

using vemo::jvd2::JVDGepackteWerte;

// Neighbours with the same index list and usb share one record; neighbours that differ in only the
// usb, in one index or in the length of the list each keep their own.
TEST_F(PayloadModelTest, PackedValuesOfAGroupKeepTheirOwnIndicesAndUsb) {
  const std::vector<GelesenerWert> gelesen = {
      {"/G/b", {1, 1, 1}, -2, "b"},  {"/G/a", {1, 1, 1}, -2, "a"},  {"/G/c", {1, 1, 1}, -2, "c"},
      {"/G/c", {1, 1, 1}, 4, "c4"},  {"/G/c", {1, 1, 2}, 4, "c42"}, {"/G/d", {1, 1, 2}, 4, "d42"},
      {"/G/d", {1, 1}, 4, "d4"},     {"/G/d", {1, 1, 2}, 4, "neu"}, {"/G/e", {1, 1, 2}, 4, "e42"},
  };
  // In identifier order, the overwritten value gone.
  const std::vector<GelesenerWert> erwartet = {
      {"/G/a", {1, 1, 1}, -2, "a"},  {"/G/b", {1, 1, 1}, -2, "b"},  {"/G/c", {1, 1, 1}, -2, "c"},
      {"/G/c", {1, 1, 1}, 4, "c4"},  {"/G/c", {1, 1, 2}, 4, "c42"}, {"/G/d", {1, 1}, 4, "d4"},
      {"/G/d", {1, 1, 2}, 4, "neu"}, {"/G/e", {1, 1, 2}, 4, "e42"},
  };
  JVDGepackteWerte roh;
  for (const GelesenerWert& w : gelesen) roh.add(w.name, w.indices, w.usb, w.wert);
  const auto pruefe = [](const JVDGepackteWerte& werte, const std::vector<GelesenerWert>& soll) {
    ASSERT_EQ(werte.size(), soll.size());
    for (std::size_t i = 0; i < soll.size(); ++i) {
      EXPECT_EQ(werte.name(i), soll[i].name) << i;
      EXPECT_EQ(std::vector<int>(werte.indices(i), werte.indices(i) + werte.indexAnzahl(i)), soll[i].indices) << i;
      EXPECT_EQ(werte.usb(i), soll[i].usb) << i;
      EXPECT_EQ(werte.wert(i), soll[i].wert) << i;
    }
  };
  pruefe(roh, gelesen);
  const JVDGepackteWerte geordnet = roh.geordnet();
  pruefe(geordnet, erwartet);
  for (std::size_t i = 0; i < erwartet.size(); ++i) {
    const JVDIdentifier id(erwartet[i].name, erwartet[i].indices, erwartet[i].usb);
    EXPECT_EQ(geordnet.find(vemo::jvd2::JVDIdentifierTeile(id)), i);
  }
  const JVDIdentifier fehlt("/G/c", {1, 1, 2}, -2);
  EXPECT_EQ(geordnet.find(vemo::jvd2::JVDIdentifierTeile(fehlt)), geordnet.size());
}

}  // namespace

namespace {

// Blocks of one transfer keep their header texts once for all of them: each block still answers
// its own texts, those it had before it shared them, and a copy set anew leaves the original be.
TEST_F(PayloadModelTest, BlocksSharingHeaderTextsAnswerTheirOwn) {
  using Setter = void (JVDDaten::*)(std::string);
  using Getter = const std::string& (JVDDaten::*)() const;
  const std::vector<std::pair<Setter, Getter>> felder = {
      {&JVDDaten::setHeaderVersion, &JVDDaten::getHeaderVersion},
      {&JVDDaten::setNutzdatenVersion, &JVDDaten::getNutzdatenVersion},
      {&JVDDaten::setNutzdatenArt, &JVDDaten::getNutzdatenArt},
      {&JVDDaten::setEmpfaengerId, &JVDDaten::getEmpfaengerId},
      {&JVDDaten::setEmpfaenger, &JVDDaten::getEmpfaenger},
      {&JVDDaten::setProduktName, &JVDDaten::getProduktName},
      {&JVDDaten::setProduktVersion, &JVDDaten::getProduktVersion},
      {&JVDDaten::setDatenLieferant, &JVDDaten::getDatenLieferant},
  };
  const auto text = [](const char* block, std::size_t feld) { return block + std::to_string(feld); };
  const auto texte = std::make_shared<vemo::jvd2::JVDNamen>();
  JVDDaten a("/a"), b("/b");
  for (std::size_t f = 0; f < felder.size(); ++f) (a.*felder[f].first)(text("a", f));
  a.teileKopftexte(texte);
  b.teileKopftexte(texte);
  for (std::size_t f = 0; f < felder.size(); ++f) (b.*felder[f].first)(f % 2 == 0 ? text("a", f) : text("b", f));
  JVDDaten c(b);
  (c.*felder[1].first)("c");
  (c.*felder[2].first)("");
  for (std::size_t f = 0; f < felder.size(); ++f) {
    EXPECT_EQ((a.*felder[f].second)(), text("a", f)) << f;
    EXPECT_EQ((b.*felder[f].second)(), f % 2 == 0 ? text("a", f) : text("b", f)) << f;
    EXPECT_EQ((c.*felder[f].second)(), f == 1 ? "c" : f == 2 ? "" : (b.*felder[f].second)()) << f;
  }
  EXPECT_EQ(JVDDaten().getDatenLieferant(), "");

  // Equal texts are equal, whichever texts they are kept among.
  JVDDaten d("/b");
  for (std::size_t f = 0; f < felder.size(); ++f) (d.*felder[f].first)((b.*felder[f].second)());
  EXPECT_TRUE(d == b);
  (d.*felder[7].first)("");
  EXPECT_FALSE(d == b);
}

// The parts a block read from a transfer mostly lacks answer empty until they are given.
TEST_F(PayloadModelTest, ABlockWithoutAttachmentsOrReceiptReferencesAnswersEmpty) {
  const JVDDaten leer;
  EXPECT_TRUE(leer.getDoviDaten().isEmpty());
  EXPECT_EQ(leer.getAnhaengeVersion(), "");
  EXPECT_EQ(const_cast<JVDDaten&>(leer).getZusatzInfo(), std::vector<std::string>{});
  EXPECT_EQ(leer.getWertAnzahl(), 0u);
  EXPECT_FALSE(std::unique_ptr<pellorrules_49_0::IDatenIterator>(const_cast<JVDDaten&>(leer).iterator())->isValid());

  JVDDaten block;
  block.setAnhaengeVersion("");
  block.getDoviDaten().setVerifikationsId("v");
  block.setAnhaengeVersion("3");
  const JVDDaten kopie(block);
  EXPECT_FALSE(kopie.getDoviDaten().isEmpty());
  EXPECT_EQ(kopie.getAnhaengeVersion(), "3");
  block.setAnhaengeVersion("");
  EXPECT_EQ(block.getAnhaengeVersion(), "");
  EXPECT_EQ(kopie.getAnhaengeVersion(), "3");
}

// A block with the identifiers of the block before, in its order, takes the order over but keeps
// its own texts, whatever their lengths, and its own value where an occurrence is repeated.
TEST_F(PayloadModelTest, PackingWithTheOrderOfTheBlockBeforeKeepsTheTextsOfTheBlockAtHand) {
  const auto namen = std::make_shared<vemo::jvd2::JVDNamen>();
  JVDGepackteWerte::Ordnung zuletzt;
  const std::vector<std::vector<std::string>> texte = {
      {"eins", "zwei", "drei", "vier", "fuenf", "sechs", "sieben", "acht", "neun", "zehn"},
      {"", "ein laengerer Text als zuvor", "x", "", "yy", "", "zzz", "", "", "ende"},
      {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
  };
  for (const std::vector<std::string>& block : texte) {
    JVDGepackteWerte roh(namen);
    JVDDaten karte;
    for (std::size_t k = 0; k < kGelesen.size(); ++k) {
      const GelesenerWert& w = kGelesen[k];
      roh.add(w.name, w.indices, w.usb, block[k]);
      karte.addWert(JVDIdentifier(w.name, w.indices, w.usb), block[k]);
    }
    JVDDaten gepackt;
    gepackt.replaceWerte(roh.geordnet(zuletzt));
    EXPECT_EQ(gepackt.getWerte(), karte.getWerte()) << block[1];
  }
}

}  // namespace

namespace {

// A walk over packed values that sets its identifier only at some values (every value, every
// second, every third) answers there what the walk over the map of the same values answers: the
// values of one group share their indices, and a value whose record differs from that of the value
// set before, even one skipped in between, gets its own. Its clone and its print form (reached
// from the print side as the print engine does) answer the same parts.
TEST_F(PayloadModelTest, AWalkAskedAtSomeValuesAnswersTheirIdentifiers) {
  const std::vector<GelesenerWert> gelesen = {
      {"/G/a", {1, 1, 1}, -2, "a"}, {"/G/b", {1, 1, 1}, -2, "b"}, {"/G/c", {1, 1, 2}, -2, "c"},
      {"/G/d", {1, 1, 2}, -2, "d"}, {"/G/e", {1, 1, 1}, -2, "e"}, {"/G/e", {1, 1, 1}, 7, "e7"},
      {"/G/f", {1, 1}, 7, "f7"},    {"/G/g", {1, 1}, 7, "g7"},    {"/G/h", {2, 1, 2}, -2, "h"},
  };
  for (const std::size_t schritt : {1u, 2u, 3u}) {
    JVDGepackteWerte roh;
    JVDDaten karte;
    JVDDaten gepackt;
    lies(gelesen, roh, gepackt, karte);
    const std::unique_ptr<pellorrules_49_0::IDatenIterator> a(gepackt.iterator()), b(karte.iterator());
    auto& druck = dynamic_cast<vemo::jvd2::JVDDatenIterator&>(*a);
    for (std::size_t i = 0; b->isValid(); a->next(), b->next(), ++i) {
      ASSERT_TRUE(a->isValid());
      if (i % schritt != 0) continue;
      const pellorrules_49_0::IIdentifier& soll = b->getIdentifier();
      const pellorrules_49_0::IIdentifier& ist = a->getIdentifier();
      const std::unique_ptr<const pellorrules_49_0::IIdentifier> kopie(ist.clone());
      for (const pellorrules_49_0::IIdentifier* id : {&ist, kopie.get()}) {
        EXPECT_EQ(id->getName(), soll.getName()) << schritt << " " << i;
        EXPECT_EQ(id->getIndices(), soll.getIndices()) << schritt << " " << i;
        EXPECT_EQ(id->getUsb(), soll.getUsb()) << schritt << " " << i;
      }
      const vemo::plugin2::iface::IPrintIdentifier& print = druck.getPrintIdentifier();
      EXPECT_EQ(print.getPfad(), soll.getName());
      EXPECT_EQ(print.getQualifier(), "DEFAULT");
      EXPECT_EQ(dynamic_cast<const pellorrules_49_0::IIdentifier*>(&print), &ist);
      EXPECT_EQ(a->getWert(), b->getWert());
    }
    EXPECT_FALSE(a->isValid());
    EXPECT_THROW(druck.getPrintIdentifier(), std::out_of_range);
  }
}

}  // namespace
