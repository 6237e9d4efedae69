// Output names of the print: Windows and POSIX forms of the configured name, and the ticket in
// the code page of the file calls.
#include "plugin/PrintUtils.h"

#include "PluginTestSupport.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

using namespace vemo::jvd2::PrintUtils;

TEST(BuildPdfFileName, ComposesTheNameOfEachBlock) {
  struct Case {
    const char* configured;
    const char* ticket;
    bool memory;
    bool several;
    const char* expected;   // Windows form
    const char* posix;      // the file the name stands for; null: not a file name
  } cases[] = {
      {"C:/out/beleg.pdf", "T1", false, true, "C:\\out\\beleg_T1.pdf", nullptr},
      {"C:/out/beleg.pdf", "T2", false, true, "C:\\out\\beleg_T2.pdf", nullptr},
      {"C:/out/%t.pdf", "T1", false, true, "C:\\out\\T1.pdf", nullptr},
      {"C:/out/beleg.pdf", "T1", false, false, "C:\\out\\beleg.pdf", nullptr},
      {"C:/out/%t.pdf", "T1", false, false, "C:\\out\\%t.pdf", nullptr},
      {"/tmp/out/beleg.pdf", "T1", false, true, "\\tmp\\out\\beleg_T1.pdf", "/tmp/out/beleg_T1.pdf"},
      {"/tmp/out/beleg.pdf", "T1", false, false, "\\tmp\\out\\beleg.pdf", "/tmp/out/beleg.pdf"},
      {"out/a.pdf", "T1", false, true, "out\\a_T1.pdf", "out/a_T1.pdf"},
      {"out/a.pdf", "T1", false, false, "out\\a.pdf", "out/a.pdf"},
      {"a.pdf", "T1", false, true, "a_T1.pdf", "a_T1.pdf"},
      {"out/%t_%t.pdf", "T1", false, true, "out\\T1_T1.pdf", "out/T1_T1.pdf"},
      {"out/beleg", "T1", false, true, "out\\beleg_T1", "out/beleg_T1"},
      // Characters the ticket check refuses stay out of the path.
      {"C:/out/%t.pdf", "..\\..\\x", false, true, "C:\\out\\.._.._x.pdf", nullptr},
      {"C:/out/beleg.pdf", "<a>?\":|/*", false, true, "C:\\out\\beleg__a_______.pdf", nullptr},
      // A ticket that is empty or holds only dots (or spaces) makes no path step of dots: each
      // of its characters becomes "_", wherever "%t" stands; any other ticket stays as it is,
      // and so does every ticket joined to the file stem, where it makes no step of its own.
      {"out/%t/x.pdf", "..", false, true, "out\\__\\x.pdf", "out/__/x.pdf"},
      {"out/%t/x.pdf", ".", false, true, "out\\_\\x.pdf", "out/_/x.pdf"},
      {"out/%t/x.pdf", "", false, true, "out\\_\\x.pdf", "out/_/x.pdf"},
      {"out/%t/x.pdf", ". .", false, true, "out\\___\\x.pdf", "out/___/x.pdf"},
      {"out/%t%t/x.pdf", ".", false, true, "out\\__\\x.pdf", "out/__/x.pdf"},
      {"out/.%t/%t", "", false, true, "out\\._\\_", "out/._/_"},
      {"out/x.pdf", "..", false, true, "out\\x_...pdf", "out/x_...pdf"},
      {"out/x.pdf", "", false, true, "out\\x_.pdf", "out/x_.pdf"},
      {"out/%t/x.pdf", "..a", false, true, "out\\..a\\x.pdf", "out/..a/x.pdf"},
      {"out/%t/x.pdf", "a.b .", false, true, "out\\a.b .\\x.pdf", "out/a.b ./x.pdf"},
      {"out/%t/x.pdf", "/", false, true, "out\\_\\x.pdf", "out/_/x.pdf"},
      {"out/a.pdf", "T1", true, true, "T1", nullptr},
      {"out/a.pdf", "", true, false, "Uebertragungsprotokoll", nullptr},
  };
  for (const Case& c : cases) {
    const std::string name = buildPdfFileName(nullptr, c.configured, c.ticket, c.memory, c.several);
    EXPECT_EQ(name, c.expected) << c.configured << " " << c.ticket;
    if (c.posix != nullptr) {
      const platform::PosixPath posix = platform::toPosixPath(name);
      EXPECT_TRUE(posix.ok) << name;
      EXPECT_EQ(posix.path, c.posix) << name;
    }
  }
}

class CodePage : public plugin_test::HostFixture {};

TEST_F(CodePage, TicketIsConvertedToTheCodePageOfTheFileCalls) {
  EXPECT_EQ(utf8ToCurrentCodePage("T-1"), "T-1");
  // UTF-8 as the code page keeps every character.
  EXPECT_EQ(utf8ToCurrentCodePage("M\xC3\xBCller"), "M\xC3\xBCller");
  platform::ScopedAnsiCodePage cp1252(CP_WINDOWS_1252);
  EXPECT_EQ(utf8ToCurrentCodePage("M\xC3\xBCller"), "M\xFCller");
  EXPECT_TRUE(logLines().empty());
  // U+0141 has no place in Windows-1252.
  EXPECT_EQ(utf8ToCurrentCodePage("\xC5\x81od\xC5\xBA"), "_od_");
  EXPECT_TRUE(logged(3, "Problem bei der Konvertierung von UTF-8 in die aktuelle ANSI-Codepage: Mindestens ein "
                        "Zeichen konnte nicht konvertiert werden und wurde durch einen Unterstrich ersetzt"));
}

TEST(DruckvorlageInformation, NameStarVersion) {
  EXPECT_EQ(buildDruckvorlageInformation("2024_tesk.xml", "4.0"), "2024_tesk.xml*4.0");
}

}  // namespace
