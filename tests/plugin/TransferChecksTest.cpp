/*
 * Tests the checks made on a request before its blocks are processed: the number of blocks, their
 * tickets, whether the PDF output can be written, and whether the blocks of a bulk transfer agree
 * in state, header version and year. Most tests build blocks, wrap them in a request, run one step
 * and compare the code, often with the log. The PDF tests work on real files in a temporary
 * directory. The comparison steps keep data about the first block for one round, and the last
 * tests check that this is reused within a round and dropped between rounds.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ForwardingDefdaten.h"
#include "PluginTestHost.h"
#include "platform/Files.h"
#include "plugin/steps/TransferChecks.h"

namespace vemo::jvd2 {
namespace {

using plugin_test::PluginTest;
using Blocks = std::vector<std::unique_ptr<JVDDaten>>;

class TransferChecksTest : public PluginTest {
 protected:
  Blocks blocksWithTickets(std::vector<const char*> tickets) {
    Blocks blocks;
    for (const char* t : tickets) blocks.push_back(block(t));
    return blocks;
  }
  // Builds the limit from property text, the form in which the service gets it.
  static DataProcessingInfo limit(const char* n) { return DataProcessingInfo(iface::PropertyList{{"allowMultipleData", n}}); }
};

TEST_F(TransferChecksTest, BlockCount) {
  struct Case {
    const char* limit;
    std::size_t blocks;
    int32_t reportValue;
    int32_t code;
  };
  // A limit of 1 has a code of its own, apart from that of higher limits. Exactly at the limit
  // passes. With a report value other than 0, here 7, the excess gives kRcFehler and an entry in
  // the sink. No blocks at all is an internal error.
  for (const Case& c : {Case{"1", 2, 0, kRcNurEinBlock}, Case{"3", 4, 0, kRcZuVieleBloecke}, Case{"3", 3, 0, kRcOk},
                        Case{"2", 3, 7, kRcFehler}, Case{"3", 0, 0, kRcInternerFehler}}) {
    Blocks blocks;
    for (std::size_t i = 0; i < c.blocks; ++i) blocks.push_back(block("T" + std::to_string(i)));
    auto request = requestWith(std::move(blocks));
    CheckMaxNumSammeldaten step(limit(c.limit), c.reportValue);
    EXPECT_EQ(step.run(*request, context_, &sink_), c.code) << c.limit << " " << c.blocks;
  }
  // The hand-over names the first block beyond the limit.
  ASSERT_EQ(sink_.eintraege().size(), 1u);
  // Three blocks T0, T1, T2 against a limit of 2 make T2 the first one too many. The cases with
  // report value 0 add no entry, so this is the only one.
  EXPECT_EQ(::tesk::host::eintragZeile(sink_.eintraege()[0]), "ticket\tT2\t7");
}

TEST_F(TransferChecksTest, Tickets) {
  struct Case {
    std::vector<const char*> tickets;
    int32_t code;
  };
  // A lone block may have any of these characters, since the rule is for bulk transfers: a/b
  // passes alone and fails next to c. The pair x*, x* is both repeated and forbidden, and the
  // character code wins.
  const std::vector<Case> cases = {
      {{"A", "B", "A"}, kRcDoppeltesTicket},
      {{"a/b"}, kRcOk},
      {{"a/b", "c"}, kRcUnzulaessigesTicketzeichen},
      {{"x*", "x*"}, kRcUnzulaessigesTicketzeichen},
      {{"A", "B"}, kRcOk},
  };
  for (const Case& c : cases) {
    auto request = requestWith(blocksWithTickets(c.tickets));
    EXPECT_EQ(CheckNutzdatenTickets().run(*request, context_, &sink_), c.code) << *c.tickets.begin();
  }
  EXPECT_TRUE(logged("Nutzdatenticket A kommt mehrfach vor"));
  EXPECT_TRUE(logged("Bei Sammeldaten duerfen die Nutzdatentickets keine Zeichen enthalten, die in Dateinamen nicht "
                     "zulaessig sind. Unzulaessig: <>?\":|\\/*"));
  auto empty = requestWith({});
  // A request without blocks is an internal error here, not a pass.
  EXPECT_EQ(CheckNutzdatenTickets().run(*empty, context_, &sink_), kRcInternerFehler);
}

class PrintWriteAccessTest : public TransferChecksTest {
 protected:
  void SetUp() override {
    TransferChecksTest::SetUp();
    // mkdtemp writes the final name into this array, so it has to be a writable buffer and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tesk-pdf-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With the error code variant a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    TransferChecksTest::TearDown();
  }
  // Runs the check once on a fresh request whose PDF name lies in the temporary directory. The
  // host context is needed because the check gets its file access through it.
  int32_t check(Blocks blocks, bool pdf = true, const std::string& configured = "beleg.pdf") {
    auto request = requestWith(std::move(blocks));
    request->kontrolle().pdfErwuenscht = pdf;
    request->kontrolle().pdfDateiname = dir_ + "/" + configured;
    ::tesk::host::HostKontext host;
    processingContext context{&host, &defdaten_};
    return CheckPrintWriteAccess().run(*request, context, &sink_);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }
  std::string dir_;
};

TEST_F(PrintWriteAccessTest, CreatesMissingFilesAndStopsAtAReadOnlyOne) {
  // A single block uses the configured name as it is. With several blocks the ticket is put before
  // the extension, so T1 gives beleg_T1.pdf.
  EXPECT_EQ(check(blocksWithTickets({"T1"})), kRcOk);
  EXPECT_TRUE(exists("beleg.pdf"));
  std::ofstream(dir_ + "/beleg_T2.pdf") << "x";
  // Mode 0444 takes away write permission from the file of the second block.
  ASSERT_EQ(::chmod((dir_ + "/beleg_T2.pdf").c_str(), 0444), 0);
  // Blocks are tested in order: the file of T1 is created and stays, T2 fails, and T3 is never
  // reached.
  EXPECT_EQ(check(blocksWithTickets({"T1", "T2", "T3"})), kRcPdfNichtBeschreibbar);
  EXPECT_TRUE(exists("beleg_T1.pdf"));
  EXPECT_FALSE(exists("beleg_T3.pdf"));
  std::string windowsName = dir_ + "/beleg_T2.pdf";
  // The log shows paths in Windows form, so the expected name needs backslashes.
  for (char& c : windowsName)
    if (c == '/') c = '\\';
  EXPECT_EQ(logAt(4).back(), "PDF-Datei fuer Ausdruck kann nicht beschrieben werden: " + windowsName);
}

// The print run names the file with the ticket in the code page of the file calls; the check
// tests that very file.
TEST_F(PrintWriteAccessTest, TestsTheFileThePrintRunWrites) {
  // The ticket begins with the two UTF-8 bytes of the letter Ä, and the file on disk must carry
  // the same bytes.
  EXPECT_EQ(check(blocksWithTickets({"\xC3\x84rz", "B"})), kRcOk);
  EXPECT_TRUE(exists("beleg_\xC3\x84rz.pdf"));
  EXPECT_TRUE(exists("beleg_B.pdf"));
}

TEST_F(PrintWriteAccessTest, AFileHeldOpenWithoutSharingIsNotWritable) {
  const std::string name = dir_ + "/beleg.pdf";
  std::ofstream(name) << "x";
  // A share mode of 0 keeps others from opening the file while the handle is open, even though
  // this handle only reads.
  HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(check(blocksWithTickets({"T1"})), kRcPdfNichtBeschreibbar);
  CloseHandle(h);
  // The same check passes once the handle is closed, so the open handle was the cause and not the
  // file's permissions.
  EXPECT_EQ(check(blocksWithTickets({"T1"})), kRcOk);
}

TEST_F(PrintWriteAccessTest, NothingWantedOrNoFileFacility) {
  EXPECT_EQ(check(blocksWithTickets({"T1"}), false), kRcOk);
  // When no PDF is wanted, the check must not create the file either.
  EXPECT_FALSE(exists("beleg.pdf"));
  ::tesk::host::setFacilityEnabled(iface::kFacilityFileSystem, false);
  // Without file access the check cannot tell whether the output is writable, so it fails with an
  // internal error instead of passing.
  EXPECT_EQ(check(blocksWithTickets({"T1"})), kRcInternerFehler);
  EXPECT_EQ(logAt(4).back(), "Factory fuer Dateisystemobjekt kann nicht instanziiert werden");
}

TEST_F(TransferChecksTest, BulkComparisons) {
  const JVDIdentifier jahr = field("/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr");
  // Builds a new chain for each call, so nothing kept from an earlier pair can affect the next
  // one. The comparisons are added in the order state, header version, year, and this order
  // decides which code is returned.
  const auto run = [&](Blocks blocks) {
    auto comparisons = std::make_unique<NutzdatenComparisons>("Vergleich");
    comparisons->add(std::make_unique<CompareBundesland>(kRcBundeslaenderVerschieden));
    comparisons->add(std::make_unique<CompareContent>("NutzdatenHeader/@version", &JVDDaten::getHeaderVersion,
                                                      kRcHeaderVersionenVerschieden));
    comparisons->add(std::make_unique<CompareFeldwert>(jahr, kRcJahreVerschieden));
    auto request = requestWith(std::move(blocks));
    return CheckSammeldaten(std::move(comparisons)).run(*request, context_, &sink_);
  };
  // Makes two blocks with default contents and lets the caller change either before the run, so
  // each case shows just the difference it is about.
  const auto two = [&](auto change) {
    Blocks b;
    b.push_back(block("A"));
    b.push_back(block("B"));
    change(*b[0], *b[1]);
    return b;
  };
  EXPECT_EQ(run(two([](JVDDaten&, JVDDaten&) {})), kRcOk);  // the year is absent in both
  EXPECT_EQ(run(two([](JVDDaten&, JVDDaten& b) { b.setEmpfaenger("9201"); })), kRcOk);  // both Bavarian
  EXPECT_EQ(run(two([](JVDDaten&, JVDDaten& b) { b.setEmpfaenger("2801"); })), kRcBundeslaenderVerschieden);
  EXPECT_TRUE(logged("Die angegebenen Werte \"9181\" und: \"2801\" im Empfaenger gehoeren nicht zum selben Bundesland"));
  // A receiver of kind L names a state directly; BY is the state to which 9181 belongs, so the two
  // forms agree.
  EXPECT_EQ(run(two([](JVDDaten&, JVDDaten& b) { b.setEmpfaengerId("L"), b.setEmpfaenger("BY"); })), kRcOk);
  // A receiver that is not a number cannot be assigned to a state. This is logged but not counted
  // as a difference.
  EXPECT_EQ(run(two([](JVDDaten&, JVDDaten& b) { b.setEmpfaenger("x181"); })), kRcOk);
  EXPECT_TRUE(logged("Ein angegebender Empfaenger ist nicht numerisch (9181\" oder: \"x181)"));
  ::tesk::host::pluginLog().clear();
  // Header version and year both differ here, and the header code comes back because that
  // comparison stands earlier in the chain. The year alone is tested further down.
  EXPECT_EQ(run(two([&](JVDDaten& a, JVDDaten& b) {
              b.setHeaderVersion("12");
              a.addWert(jahr, "2024");
              b.addWert(jahr, "2023");
            })),
            kRcHeaderVersionenVerschieden);
  EXPECT_TRUE(logged("Die angegebenen Werte \"11\" und: \"12\" in NutzdatenHeader/@version sind nicht einheitlich"));
  EXPECT_TRUE(logged("Beende Vergleich, Ergebnis: 610001866"));
  EXPECT_EQ(run(two([&](JVDDaten& a, JVDDaten& b) {
              a.addWert(jahr, "2024");
              b.addWert(jahr, "2023");
            })),
            kRcJahreVerschieden);
  EXPECT_TRUE(logged("Unterschiedliche Feldwerte in /Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr: \"2024\" != \"2023\""));
  Blocks one;
  one.push_back(block("A"));
  // One block has nothing to be compared with, so the step passes and still logs its end line.
  EXPECT_EQ(run(std::move(one)), kRcOk);
  EXPECT_TRUE(logged("Beende Sammeldaten-Checks, Rueckgabe: 0"));
}

// Two blocks whose names lead to one file are refused before anything is printed, whether the
// names are equal (tickets made safe alike) or lead to one file through links.
TEST_F(PrintWriteAccessTest, TwoBlocksWithOneFileAreRefused) {
  const std::string windowsDir = platform::toWindowsPath(dir_);
  // The tickets . and the empty one both become _ in a file name, so the pattern %t.pdf gives
  // _.pdf twice.
  EXPECT_EQ(check(blocksWithTickets({".", "", "c"}), true, "%t.pdf"), kRcPdfNichtBeschreibbar);
  EXPECT_EQ(logAt(4).back(),
            "Die Nutzdatentickets \".\" und \"\" ergeben dieselbe PDF-Datei fuer Ausdruck: " + windowsDir + "\\_.pdf");
  // The collision between the first two blocks is found before a file is created for the third.
  EXPECT_FALSE(exists("c.pdf"));
  std::ofstream(dir_ + "/beleg_A.pdf") << "x";
  // Makes three names for one file: beleg_B.pdf is a hard link to beleg_A.pdf and beleg_C.pdf a
  // symbolic link to it. Comparing path texts would not find either.
  ASSERT_EQ(::link((dir_ + "/beleg_A.pdf").c_str(), (dir_ + "/beleg_B.pdf").c_str()), 0);
  ASSERT_EQ(::symlink("beleg_A.pdf", (dir_ + "/beleg_C.pdf").c_str()), 0);
  EXPECT_EQ(check(blocksWithTickets({"A", "B"})), kRcPdfNichtBeschreibbar);
  EXPECT_EQ(logAt(4).back(),
            "Die Nutzdatentickets \"A\" und \"B\" ergeben dieselbe PDF-Datei fuer Ausdruck: " + windowsDir +
                "\\beleg_B.pdf");
  // X has a file of its own and passes. C and A then meet at one file, and the message names the
  // path of the later of the two blocks.
  EXPECT_EQ(check(blocksWithTickets({"X", "C", "A"})), kRcPdfNichtBeschreibbar);
  EXPECT_EQ(logAt(4).back(),
            "Die Nutzdatentickets \"C\" und \"A\" ergeben dieselbe PDF-Datei fuer Ausdruck: " + windowsDir +
                "\\beleg_A.pdf");
  // Extra links to the file of A do no harm as long as no other block of the request uses them.
  EXPECT_EQ(check(blocksWithTickets({"A", "D"})), kRcOk);
}

// An existing output that is no plain file is not writable, and testing it does not wait for a
// reader; a symbolic link is followed to what it names.
TEST_F(PrintWriteAccessTest, AnOutputThatIsNoPlainFileIsNotWritable) {
  const std::string windowsDir = platform::toWindowsPath(dir_);
  // A named pipe has write permission here, so it must be refused for its kind and not for its
  // mode.
  ASSERT_EQ(::mkfifo((dir_ + "/beleg.pdf").c_str(), 0644), 0);
  EXPECT_EQ(check(blocksWithTickets({"T1"})), kRcPdfNichtBeschreibbar);
  EXPECT_EQ(logAt(4).back(), "PDF-Datei fuer Ausdruck kann nicht beschrieben werden: " + windowsDir + "\\beleg.pdf");
  // The links lead to the pipe and to a device. Both are judged by their target, so a link to
  // /dev/null is refused although the device accepts writes.
  ASSERT_EQ(::symlink("beleg.pdf", (dir_ + "/fifo.pdf").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir_ + "/null.pdf").c_str()), 0);
  for (const char* name : {"fifo.pdf", "null.pdf"}) {
    EXPECT_EQ(check(blocksWithTickets({"T1"}), true, name), kRcPdfNichtBeschreibbar) << name;
  }
  // The target does not exist yet. The check must create the file plain behind the link and leave
  // the link in place, not replace it with a file.
  ASSERT_EQ(::symlink("plain", (dir_ + "/plain.pdf").c_str()), 0);
  EXPECT_EQ(check(blocksWithTickets({"T1"}), true, "plain.pdf"), kRcOk);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ + "/plain"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/plain.pdf"));
  // The second run finds the target in place and must pass as well.
  EXPECT_EQ(check(blocksWithTickets({"T1"}), true, "plain.pdf"), kRcOk);
}


// A further block is put in the first one's state without asking the reference data again only
// when both name tax offices beginning alike; a state code is the state itself, and a receiver
// of three blocks is compared with the first one's, not with the one before it.
TEST_F(TransferChecksTest, BulkReceiversOfOneState) {
  // Takes pairs of kind and receiver, F for a tax office number and L for a state, and runs the
  // state comparison alone.
  const auto run = [&](std::vector<std::pair<const char*, const char*>> receivers) {
    Blocks blocks;
    for (const auto& [kind, receiver] : receivers) blocks.push_back(block("T", kind, receiver));
    auto comparisons = std::make_unique<NutzdatenComparisons>("Vergleich");
    comparisons->add(std::make_unique<CompareBundesland>(kRcBundeslaenderVerschieden));
    // The request is a temporary that lives until the end of this full expression, so it is still
    // there while the step runs.
    return CheckSammeldaten(std::move(comparisons)).run(*requestWith(std::move(blocks)), context_, &sink_);
  };
  struct Case {
    std::vector<std::pair<const char*, const char*>> receivers;
    int32_t code;
  };
  // 9181 and 9199 begin alike, and 9201 is found to be in the same state. Kind L with 91 is taken
  // as a state named 91, which differs from that of 9181 but equals itself. With BY, 9181, BE the
  // third is compared with BY and fails. 9 and 91 do not begin alike in two digits and are not put
  // in one state.
  const Case cases[] = {
      {{{"F", "9181"}, {"F", "9199"}, {"F", "9201"}}, kRcOk},
      {{{"F", "9181"}, {"L", "91"}}, kRcBundeslaenderVerschieden},
      {{{"L", "91"}, {"L", "91"}}, kRcOk},
      {{{"L", "BY"}, {"F", "9181"}, {"L", "BE"}}, kRcBundeslaenderVerschieden},
      {{{"F", "9"}, {"F", "91"}}, kRcBundeslaenderVerschieden},
      {{{"F", "2801"}, {"F", "2899"}, {"F", "9181"}}, kRcBundeslaenderVerschieden},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.receivers), c.code) << c.receivers.back().second;
}


// In a bulk transfer each character a file name may not hold is refused wherever it stands in a
// ticket; other characters, bytes outside ASCII among them, pass.
TEST_F(TransferChecksTest, EveryCharacterAFileNameMayNotHoldIsRefused) {
  // The block A comes first to make this a bulk transfer; a ticket on its own would pass with any
  // of these characters.
  const auto code = [&](const std::string& ticket) {
    Blocks blocks;
    blocks.push_back(block("A"));
    blocks.push_back(block(ticket));
    return CheckNutzdatenTickets().run(*requestWith(std::move(blocks)), context_, &sink_);
  };
  for (const char c : std::string("<>?\":|\\/*")) {
    // Tries the character alone, at the end and at the start of a ticket.
    for (const std::string& ticket : {std::string(1, c), std::string("T") + c, c + std::string("T1")})
      EXPECT_EQ(code(ticket), kRcUnzulaessigesTicketzeichen) << ticket;
  }
  // Spaces, dots, brackets, a tab and even a byte that is not valid UTF-8 are accepted.
  for (const char* ticket : {"T-1_2.3 (x)", "T\xC3\xA4\xFF", "#+~'%&", "T\t1"})
    EXPECT_EQ(code(ticket), kRcOk) << ticket;
}

// The reference data as the host gives them, counting the states asked for.
class CountingDefdaten : public plugin_test::ForwardingDefdaten {
 public:
  // Counts the request and passes it on to the host's data, so the answers stay real and just the
  // number of questions is observed.
  std::string getBundesland(int32_t praefix) override {
    ++states;
    return host_.getBundesland(praefix);
  }
  int states = 0;
};

// The first block of a round is looked at once, not once per further block: its state is asked
// of the reference data once. A later round of the same step compares with its own first block,
// even where that lies where the earlier round's first block lay.
TEST_F(TransferChecksTest, TheFirstBlockIsLookedAtOncePerRound) {
  const JVDIdentifier jahr = field("/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr");
  auto comparisons = std::make_unique<NutzdatenComparisons>("Vergleich");
  comparisons->add(std::make_unique<CompareBundesland>(kRcBundeslaenderVerschieden));
  comparisons->add(std::make_unique<CompareFeldwert>(jahr, kRcJahreVerschieden));
  // One step object serves all cases below, because the test is about what it keeps from one round
  // to the next.
  CheckSammeldaten step(std::move(comparisons));
  CountingDefdaten defdaten;
  const processingContext context{nullptr, &defdaten};
  struct Case {
    std::vector<std::pair<const char*, const char*>> receivers;
    const char* year;
    int states;  // asked of the reference data in the round
    int32_t code;
  };
  // In the first case 9181, 9201 and 9205 are each asked for once, and 9199 is not, since it
  // begins like 9181: 3 questions for 4 blocks. State codes need none, so the second case has 0.
  // Three offices with different beginnings need 3, and the last pair needs 2.
  const Case cases[] = {
      {{{"F", "9181"}, {"F", "9201"}, {"F", "9205"}, {"F", "9199"}}, "2024", 3, kRcOk},
      {{{"L", "BE"}, {"L", "BE"}}, "2023", 0, kRcOk},
      {{{"F", "5101"}, {"F", "5201"}, {"F", "5301"}}, "2022", 3, kRcOk},
      {{{"F", "2801"}, {"F", "9181"}}, "2022", 2, kRcBundeslaenderVerschieden},
  };
  for (const Case& c : cases) {
    // The blocks are new in each pass and are freed after the run, so the next first block may get
    // the same address. An address alone therefore cannot show that a round is still the same.
    Blocks blocks;
    for (const auto& [kind, receiver] : c.receivers) {
      blocks.push_back(block("T", kind, receiver));
      blocks.back()->addWert(jahr, c.year);
    }
    // Reset for each round, as the expected numbers are per round.
    defdaten.states = 0;
    EXPECT_EQ(step.run(*requestWith(std::move(blocks)), context, &sink_), c.code) << c.receivers[0].second;
    EXPECT_EQ(defdaten.states, c.states) << c.receivers[0].second;
  }
  // The rounds use the years 2024, 2023 and 2022, alike within a round. This message would appear
  // if the first round's year were still kept in the second.
  EXPECT_FALSE(logged("Unterschiedliche Feldwerte in /Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr: \"2024\" != "
                      "\"2023\""));
}

// A new round forgets what was kept of the first block of the round before, even when the new
// first block is the same object with other contents.
TEST_F(TransferChecksTest, ANewRoundForgetsTheFirstBlockOfTheRoundBefore) {
  const JVDIdentifier jahr = field("/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr");
  // The comparisons are used without CheckSammeldaten around them, so the test has to start the
  // rounds itself with beginRound.
  NutzdatenComparisons comparisons("Vergleich");
  comparisons.add(std::make_unique<CompareBundesland>(kRcBundeslaenderVerschieden));
  comparisons.add(std::make_unique<CompareFeldwert>(jahr, kRcJahreVerschieden));
  const auto first = block("A");
  const auto other = block("B");
  first->addWert(jahr, "2024");
  other->addWert(jahr, "2024");
  comparisons.beginRound();
  EXPECT_EQ(comparisons.compare(context_, *first, *other), kRcOk);
  // Both blocks keep their addresses but move to another state and get another year. They still
  // agree with each other, so a difference could only come from data kept from the first round.
  for (JVDDaten* b : {first.get(), other.get()}) {
    b->setEmpfaengerId("L");
    b->setEmpfaenger("BE");
    b->addWert(jahr, "2023");
  }
  // This call is what drops the kept data; it has to come after the blocks were changed and before
  // they are compared again.
  comparisons.beginRound();
  EXPECT_EQ(comparisons.compare(context_, *first, *other), kRcOk);
  EXPECT_FALSE(logged("Unterschiedliche Feldwerte in /Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr: \"2024\" != "
                      "\"2023\""));
}

}  // namespace
}  // namespace vemo::jvd2
