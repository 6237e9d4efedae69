/*
 * Tests Windows path handling in two layers: FilePath as pure text, and the functions that query
 * the file system or the running module. File system tests run on a scratch directory that stands
 * for drive C:, so they use Windows paths while the files lie below root_. Scoped objects inject
 * system errors or switch the ANSI code page, and each acts until the end of its block, so their
 * position decides which checks they affect. Failures are checked for their form: a value for
 * "absent", an empty path or a VemoException with code and text.
 */
#include "util/FilePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/ScratchDrive.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "util/VemoException.h"

namespace {

namespace fs = std::filesystem;
using vemo::exception::VemoException;
using vemo::util::FilePath;

TEST(FilePathTest, BuildJoinAndAppend) {
  const FilePath configured("C:/out/beleg.pdf");
  // Forward slashes become backslashes on construction, so later comparisons see only one form.
  EXPECT_EQ(configured.str(), "C:\\out\\beleg.pdf");
  std::string dir, stem, ext;
  configured.split(dir, stem, ext);
  EXPECT_EQ(dir, "C:\\out");
  EXPECT_EQ(stem, "beleg");
  EXPECT_EQ(ext, ".pdf");
  EXPECT_EQ((FilePath(dir) / "beleg_T1.pdf").str(), "C:\\out\\beleg_T1.pdf");
  // Joining leaves exactly one separator, whether the left or the right side already brings it. An
  // empty side adds none.
  EXPECT_EQ((FilePath("C:\\out\\") / "x").str(), "C:\\out\\x");
  EXPECT_EQ((FilePath("C:\\out") / "\\x").str(), "C:\\out\\x");
  EXPECT_EQ((FilePath() / "a/b").str(), "a\\b");
  EXPECT_EQ((FilePath("a") / FilePath()).str(), "a");
  // Unlike the / operator, + appends without a separator, though it still converts slashes: "a"
  // and "b/c" give "ab\c".
  EXPECT_EQ((FilePath("a") + "b/c" + '/').str(), "ab\\c\\");
  FilePath copy;
  copy = FilePath("x/y");
  EXPECT_TRUE(copy == "x\\y");
  // Comparison is exact on the text, so paths that differ only in case are unequal even if Windows
  // would open the same file.
  EXPECT_TRUE(FilePath("C:\\A") != FilePath("c:\\a"));
  EXPECT_EQ(FilePath(static_cast<const char*>(nullptr)).str(), "");
  // A value outside the enumeration gives an empty path.
  EXPECT_EQ(FilePath(static_cast<FilePath::SpecialDirectory>(7)).str(), "");
}

TEST(FilePathTest, SplitTable) {
  struct Case {
    const char* path;
    const char* dir;
    const char* stem;
    const char* ext;
  };
  // A root keeps its separator, because "C:" and "C:\" mean different places. The last dot starts
  // the extension, so ".profile" has an empty stem, while ".." counts as a stem. A trailing
  // separator yields the stem ".".
  const Case cases[] = {
      {"C:\\out\\beleg.pdf", "C:\\out", "beleg", ".pdf"}, {"C:\\beleg.pdf", "C:\\", "beleg", ".pdf"},
      {"C:beleg", "C:", "beleg", ""},                     {"\\beleg", "\\", "beleg", ""},
      {"out\\archiv.tar.gz", "out", "archiv.tar", ".gz"}, {"C:\\out\\.profile", "C:\\out", "", ".profile"},
      {"C:\\out\\", "C:\\out", ".", ""},                  {"beleg", "", "beleg", ""},
      {"", "", "", ""},                                   {"C:\\out\\..", "C:\\out", "..", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The outputs start with junk to prove that split also overwrites those that come out empty.
    std::string dir = "junk", stem = "junk", ext = "junk";
    FilePath(c.path).split(dir, stem, ext);
    EXPECT_EQ(dir, c.dir);
    EXPECT_EQ(stem, c.stem);
    EXPECT_EQ(ext, c.ext);
  }
  EXPECT_EQ(FilePath("C:\\out\\archiv.tar.gz").fileName(), "archiv.tar.gz");
  EXPECT_EQ(FilePath("C:\\out\\archiv.tar.gz").stem(), "archiv.tar");
  EXPECT_EQ(FilePath("C:\\out\\archiv.tar.gz").extension(), ".gz");
}

TEST(FilePathTest, ExtensionsParentsAndKinds) {
  // A missing dot is added to the new extension, and an empty one removes the old extension
  // together with its dot.
  EXPECT_EQ(FilePath("C:\\out\\beleg.pdf").replaceExtension("xml").str(), "C:\\out\\beleg.xml");
  EXPECT_EQ(FilePath("C:\\out\\beleg.pdf").replaceExtension("").str(), "C:\\out\\beleg");
  // The dot in the directory name must not be taken for the start of an extension.
  EXPECT_EQ(FilePath("C:\\o.d\\beleg").replaceExtension(".pdf").str(), "C:\\o.d\\beleg.pdf");
  // Since ".." is all stem, the extension is appended and not put in place of the second dot.
  EXPECT_EQ(FilePath("C:\\out\\..").replaceExtension(".x").str(), "C:\\out\\...x");
  // For a path with a trailing separator the parent is the same directory without it. Drive and
  // share roots keep their separator.
  const std::pair<const char*, const char*> parents[] = {
      {"C:\\out\\beleg.pdf", "C:\\out"}, {"C:\\beleg.pdf", "C:\\"},   {"beleg.pdf", ""},
      {"C:\\out\\", "C:\\out"},          {"\\x", "\\"},               {"\\\\srv\\share\\x", "\\\\srv\\share\\"},
  };
  for (const auto& [path, parent] : parents) EXPECT_EQ(FilePath(path).parentPath().str(), parent) << path;
  EXPECT_EQ(FilePath("C:\\out\\").removeTrailingSeparator().str(), "C:\\out");
  EXPECT_TRUE(FilePath("C:\\x").isAbsolute());
  EXPECT_TRUE(FilePath("\\\\srv\\s").isAbsolute());
  EXPECT_TRUE(FilePath("\\\\?\\C:\\x").isAbsolute());
  // A drive letter without a separator depends on that drive's current directory, and "\x" on the
  // current drive, so none of these count as absolute.
  EXPECT_FALSE(FilePath("C:").isAbsolute());
  EXPECT_FALSE(FilePath("C:x").isAbsolute());
  EXPECT_FALSE(FilePath("\\x").isAbsolute());
  EXPECT_EQ(vemo::util::libraryFileName("tesk"), "tesk.dll");
}

class FilePathFsTest : public test_common::ScratchDriveTest {
 protected:
  FilePathFsTest() : ScratchDriveTest("filepathtest") {}
  // Creates C:\<segment>\<segment>... longer than `length` and returns its Windows path.
  std::string deepDirectory(std::size_t length, std::size_t segmentLength = 200) {
    std::string win = "C:";
    // The range expression is evaluated once, before win grows, so win.size() is 2 here, the part
    // of the length that "C:" takes up.
    for (char c : test_common::makeDeepTree(root_, length - win.size(), segmentLength, "leaf.pdf"))
      win += c == '/' ? '\\' : c;
    return win;
  }
};

TEST_F(FilePathFsTest, FileAttributes) {
  // The results are 3 for a directory, 2 for a file and 0 for something absent, which includes
  // unusable names and unreachable drives or servers.
  EXPECT_EQ(vemo::util::fileAttributes("C:\\out"), 3);
  EXPECT_EQ(vemo::util::fileAttributes("C:/out/beleg.pdf"), 2);
  EXPECT_EQ(vemo::util::fileAttributes("C:\\out\\missing.pdf"), 0);
  EXPECT_EQ(vemo::util::fileAttributes("C:\\nodir\\missing.pdf"), 0);
  EXPECT_EQ(vemo::util::fileAttributes("Q:\\out\\beleg.pdf"), 0);  // missing drive
  EXPECT_EQ(vemo::util::fileAttributes("C:\\out\\be<leg>.pdf"), 0);  // bad name
  EXPECT_EQ(vemo::util::fileAttributes("\\\\server\\share\\x"), 0);
  EXPECT_TRUE(vemo::util::fileExists("C:\\out\\beleg.pdf"));
  EXPECT_FALSE(vemo::util::fileExists("C:\\out\\nothing"));
}

TEST_F(FilePathFsTest, ErrorMapping) {
  // Errors that mean "absent" give 0; any other error throws with the system error number.
  const DWORD absent[] = {2, 3, 15, 21, 53, 87, 123, 161};
  for (DWORD e : absent) {
    // C:\out exists, so a 0 can come only from the injected error. The fault ends with each pass,
    // before the next one is set.
    platform::ScopedFileFault fault(e);
    EXPECT_EQ(vemo::util::fileAttributes("C:\\out"), 0) << e;
  }
  platform::ScopedFileFault fault(ERROR_ACCESS_DENIED);
  try {
    vemo::util::fileAttributes("C:\\out\\beleg.pdf");
    FAIL();
  } catch (const VemoException& e) {
    // The system error number appears only in the message text; the exception's code identifies
    // the failed operation.
    EXPECT_EQ(e.getCode(), 610001053);
    EXPECT_EQ(e.getMessage(),
              "Die Dateiattribute von C:\\out\\beleg.pdf konnten nicht gelesen werden, Systemfehlercode 5");
  }
}

TEST_F(FilePathFsTest, LongPaths) {
  // Just over the classic limit: the 260-character form goes through the wide call.
  const std::string over260 = deepDirectory(262, 50);
  ASSERT_GT(over260.size(), 260u);
  EXPECT_EQ(vemo::util::fileAttributes(over260), 3);
  EXPECT_EQ(vemo::util::fileAttributes(over260 + "\\leaf.pdf"), 2);
  EXPECT_EQ(vemo::util::fileAttributes(over260 + "\\none.pdf"), 0);
  const std::u16string wide = vemo::util::toWidePath(over260);
  EXPECT_EQ(wide.substr(0, 6), u"\\\\?\\C:");
  // Beyond PATH_MAX.
  const std::string over4096 = deepDirectory(4200);
  ASSERT_GT(over4096.size(), 4096u);
  EXPECT_EQ(vemo::util::fileAttributes(over4096), 3);
  EXPECT_EQ(vemo::util::fileAttributes(over4096 + "\\leaf.pdf"), 2);
  // A missing directory on the way counts as absent, just like a missing file.
  EXPECT_EQ(vemo::util::fileAttributes(over4096 + "\\x\\y.pdf"), 0);
  // "." and ".." resolve on the text before the call.
  EXPECT_EQ(vemo::util::fileAttributes(over4096 + "\\..\\.\\" + std::string(200, 'd') + "\\leaf.pdf"), 2);
  // Exactly 260 characters: not a valid narrow path, so the wide call takes it.
  std::string exact = "C:\\out\\" + std::string(260 - 7, 'n');
  // "C:\out\" has 7 characters, so the name gets 253. The classic limit of 260 includes the
  // terminating null, which makes 259 the longest narrow path.
  ASSERT_EQ(exact.size(), 260u);
  EXPECT_EQ(vemo::util::fileAttributes(exact), 0);
}

TEST_F(FilePathFsTest, CanonicalAndDirectories) {
  EXPECT_EQ(vemo::util::canonicalPath("C:\\out\\x\\..\\beleg.pdf").str(), "C:\\out\\beleg.pdf");
  // The current directory belongs to the whole process, so it is remembered here and restored
  // before the rest of the test.
  const fs::path before = fs::current_path();
  fs::current_path(root_ + "/out");
  EXPECT_EQ(vemo::util::currentDirectory().str(), "C:\\out");
  EXPECT_EQ(FilePath(FilePath::CurrentDirectory).str(), "C:\\out");
  // An empty path resolves to the current directory, and a relative one is appended to it.
  EXPECT_EQ(vemo::util::canonicalPath(FilePath()).str(), "C:\\out");
  EXPECT_EQ(vemo::util::canonicalPath("beleg.pdf").str(), "C:\\out\\beleg.pdf");
  fs::current_path(before);
  const FilePath temp = vemo::util::tempDirectory();
  EXPECT_EQ(temp.str().back(), '\\');
  EXPECT_EQ(vemo::util::fileAttributes(temp), 3);
  {
    // The second argument names the call that is to fail. The inner block ends the fault before
    // the next function is tested.
    platform::ScopedFileFault fault(ERROR_ACCESS_DENIED, "GetCurrentDirectoryA");
    try {
      vemo::util::currentDirectory();
      FAIL();
    } catch (const VemoException& e) {
      EXPECT_EQ(e.getCode(), 610001014);
      EXPECT_EQ(e.getMessage(), "Konnte das aktuelle Arbeitsverzeichnis nicht ermitteln, Systemfehlercode 5");
    }
  }
  {
    platform::ScopedFileFault fault(ERROR_NOT_ENOUGH_MEMORY, "GetTempPathA");
    EXPECT_THROW(vemo::util::tempDirectory(), VemoException);
  }
  // 40000 characters exceed the roughly 32767 that Windows allows even for extended paths, so this
  // must throw and not return a cut path.
  EXPECT_THROW(vemo::util::canonicalPath(std::string(40000, 'a')), VemoException);
}

TEST(FilePathModuleTest, ExecutableAndModule) {
  const FilePath exe = vemo::util::executablePath();
  // Ties the test to its program name: renaming the test executable breaks this line.
  EXPECT_EQ(exe.stem(), "test_util");
  EXPECT_EQ(vemo::util::modulePath().str(), exe.str());  // linked statically into the test
  EXPECT_EQ(vemo::util::moduleDirectory().str(), exe.parentPath().str());
  EXPECT_EQ(vemo::util::canonicalModulePath().str(), vemo::util::canonicalPath(exe).str());
  // Set only after the successful lookups. With it, both functions return an empty path, whereas
  // currentDirectory reports its failure by an exception.
  platform::ScopedFileFault fault(ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(vemo::util::executablePath().str(), "");
  EXPECT_EQ(vemo::util::modulePath().str(), "");
}

TEST(FilePathWideTest, WideConversions) {
  EXPECT_EQ(vemo::util::fromWidePath(nullptr), "");
  // Without a code page override the narrow form is UTF-8, so U+00E4 takes two bytes; under
  // Windows-1252 below it is the single byte E4.
  EXPECT_EQ(vemo::util::fromWidePath(u"C:\\\u00E4"), "C:\\\xC3\xA4");
  EXPECT_EQ(vemo::util::toWidePath("\\\\srv\\share\\a\\..\\b"), u"\\\\srv\\share\\b");
  {
    platform::ScopedAnsiCodePage cp(CP_WINDOWS_1252);
    EXPECT_EQ(vemo::util::fromWidePath(u"C:\\\u00E4"), "C:\\\xE4");
    EXPECT_EQ(vemo::util::toWidePath("C:\\\xE4"), u"\\\\?\\C:\\\u00E4");
    try {
      // U+0141 does not exist in Windows-1252. The conversion must throw, since a substitute
      // character would name a different file.
      vemo::util::fromWidePath(u"C:\\\u0141");
      FAIL();
    } catch (const VemoException& e) {
      EXPECT_EQ(e.getCode(), 610001014);
      EXPECT_EQ(e.getMessage(), "Unicode-Pfad enthaelt Zeichen, die in der FileAPI-Codepage nicht vorhanden sind");
    }
  }
  // Half a surrogate pair cannot be written as an escape in a string literal, so the text is built
  // as an array with its own terminating null.
  const char16_t lone[] = {u'C', 0xD800, 0};
  EXPECT_THROW(vemo::util::fromWidePath(lone), VemoException);
}

}  // namespace
