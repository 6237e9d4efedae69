#pragma once
// Windows file, path and module calls over POSIX.
//
// Every file call translates its path by one rule (platform::toPosixPath): a leading "\\?\" is
// stripped, a drive prefix "X:" is replaced by the directory the host entered for that drive, and
// "\" becomes "/". Narrow paths are in the ANSI code page (platform/CodePage.h). Paths longer than
// PATH_MAX are walked component by component. POSIX errors become Windows error numbers
// (GetLastError, platform/Windows.h). Errors that the POSIX side cannot provoke (root passes every permission check)
// can be injected with platform::ScopedFileFault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CodePage.h"
#include "platform/Windows.h"

using HANDLE = void*;
using HMODULE = void*;
using LPDWORD = DWORD*;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000u;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

DWORD GetFileAttributesA(LPCSTR fileName);
DWORD GetFileAttributesW(LPCWSTR fileName);
// Returns the length written without the terminator, or the size needed (with the terminator) when
// the buffer is too small, or 0 on failure.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
// The directory for temporary files (TMPDIR, else /tmp), ending with "\".
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// A null module names the executable. A name that does not fit is cut to size - 1 characters and
// terminated; the call then returns size and sets ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Supports only GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS (with or without UNCHANGED_REFCOUNT).
BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleNameOrAddress, HMODULE* module);
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);

constexpr DWORD FILE_TYPE_UNKNOWN = 0;
constexpr DWORD FILE_TYPE_DISK = 1;
constexpr DWORD FILE_TYPE_CHAR = 2;
constexpr DWORD FILE_TYPE_PIPE = 3;
// What an open handle stands for: FILE_TYPE_DISK for a file or a directory, FILE_TYPE_CHAR for a
// character device, FILE_TYPE_PIPE for a FIFO or a socket, FILE_TYPE_UNKNOWN for anything else
// (a block device) and, with ERROR_INVALID_HANDLE, for a handle that is not open.
DWORD GetFileType(HANDLE file);

struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;  // the time of the last status change: POSIX keeps no creation time
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;  // the device number, folded to 32 bits
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;  // the inode number
  DWORD nFileIndexLow;
};
// Volume serial number and file index together identify the file behind the handle, whatever
// name (link, case, spelling) it was opened by.
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);

// The C run time's canonical path, worked out on the text alone (no symbolic link is resolved, the
// file system is not asked): relative paths are taken against the current directory, "." and ".."
// are resolved, "/" becomes "\". A null buffer allocates one with malloc (the caller frees it).
// Returns null (errno ERANGE) when the result does not fit into maxLength bytes.
char* _fullpath(char* absPath, const char* relPath, std::size_t maxLength);

namespace platform {

// Drive table: the POSIX directory that stands for a drive letter ("C" -> "/srv/c"). An empty
// directory removes the entry.
void setDriveDirectory(char driveLetter, const std::string& posixDirectory);
void clearDriveDirectories();

struct PosixPath {
  bool ok = false;
  DWORD error = 0;    // the Windows error when !ok
  std::string path;   // UTF-8 POSIX path
};
// Translates a Windows path already in UTF-8.
PosixPath toPosixPath(const std::string& utf8WindowsPath);
// The Windows form of a POSIX path (in UTF-8): under a mapped drive "X:\...", else "/" -> "\".
std::string toWindowsPath(const std::string& posixPath);

// Windows error for an errno value.
DWORD windowsErrorFromErrno(int err);

// While alive, every file call named (or every file call, for an empty name) fails with the error.
class ScopedFileFault {
 public:
  ScopedFileFault(DWORD error, std::string callName = std::string());
  ~ScopedFileFault();
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

}  // namespace platform
