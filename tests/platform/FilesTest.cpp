/*
 * Exercises Windows-style file calls on a POSIX file system: path translation, attributes, path
 * normalisation, opening, handle information and module names. The fixture maps a scratch
 * directory as drive C, so a test can prepare files under root_ by POSIX means and then look at
 * them through C: paths. Failures are checked in two steps, the return value first and then
 * GetLastError, which has to be read before a further call replaces it. The module name and errno
 * tests need no drive and do without the fixture.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "common/ScratchDrive.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory mapped as drive C for the test's lifetime.
class FilesTest : public test_common::ScratchDriveTest {
 protected:
  FilesTest() : ScratchDriveTest("filestest") {}
};

TEST_F(FilesTest, TranslatesDrivesPrefixesAndSeparators) {
  EXPECT_EQ(platform::toPosixPath("C:\\out\\beleg.pdf").path, root_ + "/out/beleg.pdf");
  EXPECT_EQ(platform::toPosixPath("c:/out/beleg.pdf").path, root_ + "/out/beleg.pdf");
  EXPECT_EQ(platform::toPosixPath("\\\\?\\C:\\out").path, root_ + "/out");
  // With no separator after the colon, the rest is still taken from the drive's root here.
  EXPECT_EQ(platform::toPosixPath("C:out").path, root_ + "/out");
  // A path without a drive is read as a POSIX path; just the separators change.
  EXPECT_EQ(platform::toPosixPath("\\tmp\\x").path, "/tmp/x");
  EXPECT_EQ(platform::toPosixPath("Q:\\x").error, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(platform::toPosixPath("\\\\server\\share\\x").error, ERROR_BAD_NETPATH);
  EXPECT_EQ(platform::toPosixPath("C:\\a|b").error, ERROR_INVALID_NAME);
  EXPECT_EQ(platform::toPosixPath("C:\\a:b").error, ERROR_INVALID_NAME);
  EXPECT_EQ(platform::toWindowsPath(root_ + "/out/x"), "C:\\out\\x");
  EXPECT_EQ(platform::toWindowsPath(root_), "C:\\");
  // Outside the mapped directory there is no drive letter to give, so the path keeps its POSIX
  // root.
  EXPECT_EQ(platform::toWindowsPath("/usr/lib"), "\\usr\\lib");
}

TEST_F(FilesTest, FileAttributesAndErrors) {
  EXPECT_EQ(GetFileAttributesA("C:\\out"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("C:\\out\\beleg.pdf"), FILE_ATTRIBUTE_NORMAL);
  struct Case {
    const char* path;
    DWORD error;
  };
  // A missing last component is a missing file; a parent that is missing or is no directory makes
  // it a missing path, and so does the empty string.
  const Case cases[] = {
      {"C:\\out\\missing.pdf", ERROR_FILE_NOT_FOUND},  {"C:\\nodir\\missing.pdf", ERROR_PATH_NOT_FOUND},
      {"C:\\out\\beleg.pdf\\x", ERROR_PATH_NOT_FOUND}, {"Q:\\x", ERROR_PATH_NOT_FOUND},
      {"C:\\bad?name", ERROR_INVALID_NAME},            {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileAttributesA(c.path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // 303 characters in all, above the classic limit of 260 for a whole path.
  const std::string tooLong = "C:\\" + std::string(300, 'a');
  EXPECT_EQ(GetFileAttributesA(tooLong.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
  // Here the single name is too long, 256 characters where 255 are allowed. The error therefore
  // blames the name and not the length of the path.
  const std::string longName = "C:\\" + std::string(256, 'a');
  const std::u16string wide = u"\\\\?\\" + std::u16string(longName.begin(), longName.end());
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(FilesTest, FaultInjection) {
  {
    // The fault is bound to one function name, so the wide call below still reaches the real
    // directory.
    platform::ScopedFileFault fault(ERROR_ACCESS_DENIED, "GetFileAttributesA");
    EXPECT_EQ(GetFileAttributesA("C:\\out"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetFileAttributesW(u"C:\\out"), FILE_ATTRIBUTE_DIRECTORY);
  }
  EXPECT_EQ(GetFileAttributesA("C:\\out"), FILE_ATTRIBUTE_DIRECTORY);
}

using test_common::makeDeepTree;
using test_common::removeTree;

TEST_F(FilesTest, LongPathsBeyondPathMax) {
  // Linux takes at most 4096 bytes of path in one system call, so the results below can be reached
  // only by walking the path in pieces.
  const std::string rel = makeDeepTree(root_, 4200);
  ASSERT_GT(rel.size(), 4096u);
  std::u16string wide = u"\\\\?\\C:";
  for (char c : rel) wide.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW((wide + u"\\leaf.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW((wide + u"\\none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesW((wide + u"\\none\\x.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // Without the prefix the wide call keeps the classic limit.
  EXPECT_EQ(GetFileAttributesW(wide.substr(4).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
  // Paths to the deeper levels are too long to pass whole, so the tree is removed starting from a
  // descriptor of its top directory.
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
  removeTree(fd);
  ::close(fd);
}

TEST_F(FilesTest, FullPathIsLexical) {
  char buf[512];
  ASSERT_NE(_fullpath(buf, "C:\\a\\.\\b\\..\\c", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\a\\c");
  // Parent steps beyond the root are dropped: the first one removes a, the other two have nothing
  // left to remove.
  ASSERT_NE(_fullpath(buf, "C:/a/../../..", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\");
  // A trailing separator survives normalisation.
  ASSERT_NE(_fullpath(buf, "C:\\a\\b\\", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\a\\b\\");
  ASSERT_NE(_fullpath(buf, "\\\\server\\share\\x\\..\\y", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "\\\\server\\share\\y");
  ASSERT_NE(_fullpath(buf, "\\\\?\\C:\\a\\..\\b", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "\\\\?\\C:\\a\\..\\b");
  // A symbolic link is not followed: the text decides.
  fs::create_directory_symlink("/usr", root_ + "/link");
  // Following the link would make the parent of /usr the starting point; by text, link and the
  // parent step cancel out.
  ASSERT_NE(_fullpath(buf, "C:\\link\\..\\out", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\out");
  // Relative paths against the current directory.
  const fs::path before = fs::current_path();
  // The current directory now lies inside the mapped tree, so it has a C: form that relative paths
  // can build on.
  fs::current_path(root_ + "/out");
  ASSERT_NE(_fullpath(buf, "x\\y", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\out\\x\\y");
  ASSERT_NE(_fullpath(buf, "C:z", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\out\\z");
  // A leading separator takes just the drive from the current directory.
  ASSERT_NE(_fullpath(buf, "\\top", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\top");
  ASSERT_NE(_fullpath(buf, "", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\out");
  char cwd[512];
  // On success the count leaves out the terminator, 6 for C:\out; when the buffer is too small the
  // answer is the size needed with it, 7.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof cwd, cwd), 6u);
  EXPECT_STREQ(cwd, "C:\\out");
  EXPECT_EQ(GetCurrentDirectoryA(3, cwd), 7u);  // too small: size needed
  fs::current_path(before);
  // Too small a buffer, and the allocating form.
  EXPECT_EQ(_fullpath(buf, "C:\\abcdef", 5), nullptr);
  EXPECT_EQ(errno, ERANGE);
  // With a null buffer the function allocates the result itself and the size 0 is no limit; the
  // caller has to free it.
  char* allocated = _fullpath(nullptr, "C:\\a\\b", 0);
  ASSERT_NE(allocated, nullptr);
  EXPECT_STREQ(allocated, "C:\\a\\b");
  std::free(allocated);
}

TEST_F(FilesTest, CreateFileDispositionsAndSharing) {
  HANDLE h = CreateFileA("C:\\out\\beleg.pdf", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Opened without sharing: a second open is refused.
  EXPECT_EQ(CreateFileA("C:\\out\\beleg.pdf", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(CloseHandle(h), TRUE);
  // A handle is good for one close; the second is reported as an error.
  EXPECT_EQ(CloseHandle(h), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  EXPECT_EQ(CreateFileA("C:\\out\\new.pdf", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  h = CreateFileA("C:\\out\\new.pdf", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The failed open above left ERROR_FILE_NOT_FOUND, so this shows that a successful creation
  // resets the last error.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(h);
  EXPECT_TRUE(fs::exists(root_ + "/out/new.pdf"));
  EXPECT_EQ(CreateFileA("C:\\out\\new.pdf", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  h = CreateFileA("C:\\out\\new.pdf", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // Not a failure: CREATE_ALWAYS replaces an existing file and uses the last error to say that
  // there was one.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(h);
  EXPECT_EQ(CreateFileA("C:\\out", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  {
    // Given no function name, the fault reaches CreateFileA too, although the file exists.
    platform::ScopedFileFault fault(ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFileA("C:\\out\\new.pdf", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
}

TEST(FilesModuleTest, ModuleAndExecutableNames) {
  char name[4096];
  const DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
  ASSERT_GT(n, 0u);
  EXPECT_NE(std::string(name).find("test_platform"), std::string::npos);
  HMODULE module = nullptr;
  // Its address lies in the test program itself, so the lookup by address must lead to the same
  // module as the null handle above.
  static int anchor = 0;
  ASSERT_EQ(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(&anchor), &module),
            TRUE);
  char modName[4096];
  ASSERT_EQ(GetModuleFileNameA(module, modName, sizeof modName), n);
  EXPECT_STREQ(modName, name);
  // Cut to the buffer with the insufficient-buffer error.
  char small[5];
  // When the name is cut, the return value is the buffer size: four characters and the terminator.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::strlen(small), 4u);
  char tmp[1024];
  EXPECT_GT(GetTempPathA(sizeof tmp, tmp), 0u);
  EXPECT_EQ(tmp[std::strlen(tmp) - 1], '\\');
}

TEST(FilesErrnoTest, ErrorMapping) {
  // ENOENT alone cannot tell a missing file from a missing directory, so the ERROR_PATH_NOT_FOUND
  // expected for C:\nodir above takes more than this mapping.
  EXPECT_EQ(platform::windowsErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(platform::windowsErrorFromErrno(ENOTDIR), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(platform::windowsErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::windowsErrorFromErrno(ENAMETOOLONG), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(platform::windowsErrorFromErrno(ENOSPC), ERROR_DISK_FULL);
  EXPECT_EQ(platform::windowsErrorFromErrno(EEXIST), ERROR_FILE_EXISTS);
}

// What a handle stands for, and the identity of its file whatever name opened it. Opening a
// FIFO does not wait for its other side.
TEST_F(FilesTest, FileTypeAndIdentityOfAHandle) {
  // A hard link gives the same file a second name, hence the link count of 2 and the equal
  // identities below.
  ASSERT_EQ(::link((root_ + "/out/beleg.pdf").c_str(), (root_ + "/out/link.pdf").c_str()), 0);
  ASSERT_EQ(::mkfifo((root_ + "/out/fifo.pdf").c_str(), 0644), 0);
  std::ofstream(root_ + "/out/other.pdf") << "x";
  const auto info = [](const char* name, DWORD& type, BY_HANDLE_FILE_INFORMATION& out) {
    // Access 0 asks neither to read nor to write, which is enough to query the handle.
    HANDLE h = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    type = GetFileType(h);
    const BOOL ok = GetFileInformationByHandle(h, &out);
    CloseHandle(h);
    return ok == TRUE;
  };
  DWORD type = 0;
  BY_HANDLE_FILE_INFORMATION a{}, b{}, c{}, fifo{};
  ASSERT_TRUE(info("C:\\out\\beleg.pdf", type, a));
  EXPECT_EQ(type, FILE_TYPE_DISK);
  EXPECT_EQ(a.nNumberOfLinks, 2u);
  ASSERT_TRUE(info("C:\\out\\.\\\\link.pdf", type, b));
  ASSERT_TRUE(info("C:\\out\\other.pdf", type, c));
  EXPECT_EQ(c.nFileSizeLow, 1u);
  const auto id = [](const BY_HANDLE_FILE_INFORMATION& i) {
    // The volume and both halves of the file index together identify a file; the name plays no
    // part.
    return std::make_tuple(i.dwVolumeSerialNumber, i.nFileIndexHigh, i.nFileIndexLow);
  };
  EXPECT_EQ(id(a), id(b));
  EXPECT_NE(id(a), id(c));
  ASSERT_TRUE(info("C:\\out\\fifo.pdf", type, fifo));
  EXPECT_EQ(type, FILE_TYPE_PIPE);
  // Writing into a FIFO that nobody reads fails at once.
  EXPECT_EQ(CreateFileA("C:\\out\\fifo.pdf", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  // A path without a drive reaches the POSIX device directly.
  ASSERT_TRUE(info("/dev/null", type, fifo));
  EXPECT_EQ(type, FILE_TYPE_CHAR);
  EXPECT_EQ(GetFileType(INVALID_HANDLE_VALUE), FILE_TYPE_UNKNOWN);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetFileInformationByHandle(INVALID_HANDLE_VALUE, &a), FALSE);
}

}  // namespace
