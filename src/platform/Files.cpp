/*
 * Serves a set of Windows file, path and module calls on top of POSIX. A call that takes a file
 * name first checks for an injected fault, translates the name with toPosixPath, walks to the
 * parent directory with openParent and then acts on the last component relative to that
 * descriptor. Paths travel back through toWindowsPath and the ANSI code page, and errors through
 * SetLastError. CreateFileA enters open files in a handle table that statOfHandle reads and
 * CloseHandle shrinks. The drive map, the fault list and the handle table each have their own
 * mutex, and a drive must be entered before paths on it can be translated.
 */
#include "platform/Files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr DWORD kErrorGenFailure = 31;
constexpr std::size_t kMaxPath = 260;        // narrow calls refuse paths of this length and more
constexpr std::size_t kMaxLongPath = 32767;  // limit of prefixed wide paths

std::mutex gDriveMutex;
// An empty directory string is a valid entry and stands for the POSIX root, because
// setDriveDirectory strips trailing slashes.
std::map<char, std::string> gDrives;  // upper-case letter -> directory without trailing "/"

struct Fault {
  DWORD error;
  std::string call;
};
std::mutex gFaultMutex;
// Used as a stack: ScopedFileFault pushes and pops at the back.
std::vector<Fault> gFaults;

// dev and ino identify the file whatever name it was opened by; access and share are kept so that
// later opens can be checked against this one.
struct OpenFile {
  int fd;
  dev_t dev;
  ino_t ino;
  DWORD access;
  DWORD share;
};
std::mutex gHandleMutex;
std::map<std::uintptr_t, OpenFile> gHandles;
// Grows by 4 and is not wound back on close, so a closed handle's value is not handed out again by
// the next open, and null never names an open file.
std::uintptr_t gNextHandle = 4;

// True (with the last error set) when a fault is injected for the call.
bool injectedFault(const char* call) {
  std::lock_guard<std::mutex> lock(gFaultMutex);
  // The newest fault is tried first, so an inner ScopedFileFault overrides an outer one that
  // matches the same call.
  for (auto it = gFaults.rbegin(); it != gFaults.rend(); ++it) {
    if (it->call.empty() || it->call == call) {
      SetLastError(it->error);
      return true;
    }
  }
  return false;
}

bool isSep(char c) { return c == '\\' || c == '/'; }

bool startsWithLongPrefix(const std::string& p) {
  return p.size() >= 4 && isSep(p[0]) && isSep(p[1]) && p[2] == '?' && isSep(p[3]);
}

// Walks a POSIX path to the directory that holds its last component, one component at a time, so
// that paths beyond PATH_MAX work as long as every component fits NAME_MAX.
struct Walk {
  // Owned by the Walk once openParent has succeeded, and -1 until then. Copying is deleted because
  // two copies would close the same descriptor.
  int dirfd = -1;
  std::string last;
  DWORD error = 0;
  Walk() = default;
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  ~Walk() {
    if (dirfd >= 0) ::close(dirfd);
  }
};

// Splits "/srv/c/a.txt" into "", "srv", "c" and "a.txt", opens "/", then "srv", then "c", and
// leaves the last name unopened. The last component need not exist, which is what lets CreateFileA
// create it. On failure w.error is set and w.dirfd stays -1.
void openParent(const std::string& path, Walk& w) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // The last part names the object; an empty one (trailing "/") names the directory itself.
  std::string last = parts.back();
  parts.pop_back();
  // With "/srv/c/" the walk enters "c" itself and the caller then works on ".", so a plain file
  // written with a trailing slash fails as a path that is not found.
  if (last.empty()) last = ".";
  const bool absolute = !path.empty() && path[0] == '/';
  // O_PATH asks for no read permission on the directory; search permission is enough to go on from
  // it.
  int fd = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    w.error = platform::windowsErrorFromErrno(errno);
    return;
  }
  for (const std::string& part : parts) {
    // Leading and doubled slashes produce empty parts, which name no directory.
    if (part.empty()) continue;
    // Checked by hand so that an overlong component reports ERROR_INVALID_NAME; the kernel's
    // ENAMETOOLONG would be mapped to ERROR_FILENAME_EXCED_RANGE.
    if (part.size() > NAME_MAX) {
      ::close(fd);
      w.error = ERROR_INVALID_NAME;
      return;
    }
    const int next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Saved at once, because close may overwrite errno before it is looked at.
    const int err = errno;
    ::close(fd);
    if (next < 0) {
      // A missing directory in the middle is a path error, whereas windowsErrorFromErrno would
      // turn ENOENT into ERROR_FILE_NOT_FOUND, the answer for a missing last component.
      w.error = (err == ENOENT || err == ENOTDIR) ? ERROR_PATH_NOT_FOUND : platform::windowsErrorFromErrno(err);
      return;
    }
    fd = next;
  }
  if (last.size() > NAME_MAX) {
    ::close(fd);
    w.error = ERROR_INVALID_NAME;
    return;
  }
  w.dirfd = fd;
  w.last = last;
}

DWORD lastComponentError(int err) {
  if (err == ENOENT) return ERROR_FILE_NOT_FOUND;
  if (err == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  return platform::windowsErrorFromErrno(err);
}

// A directory reports only the directory bit, even without write permission. A file is read-only
// when nobody may write it: mode 0444 gives READONLY, 0644 gives NORMAL.
DWORD attributesOfStatus(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return (st.st_mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

DWORD attributesOf(const std::string& posixPath) {
  Walk w;
  openParent(posixPath, w);
  if (w.error != 0) {
    SetLastError(w.error);
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat st {};
  // Flags of 0 make fstatat follow a symbolic link, so the attributes are those of its target.
  if (::fstatat(w.dirfd, w.last.c_str(), &st, 0) != 0) {
    SetLastError(lastComponentError(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  SetLastError(ERROR_SUCCESS);
  return attributesOfStatus(st);
}

// Writes error only on failure, so the caller must set it to 0 beforehand.
std::string currentDirectoryUtf8(DWORD& error) {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
    // Only ERANGE means that the buffer is too small. It doubles from 4096 bytes, and the attempt
    // with 2 MiB is the last one.
    if (errno != ERANGE || buf.size() > (1u << 20)) {
      error = platform::windowsErrorFromErrno(errno);
      return std::string();
    }
    buf.resize(buf.size() * 2);
  }
}

// Copies a result in the manner of the Windows text getters: the length without the terminator, or
// the size needed with the terminator when the buffer is too small.
DWORD copyOut(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  // For the 3 characters of "C:\" a bufferLength of 4 copies and returns 3, while a bufferLength
  // of 3 copies nothing and returns 4. A result below bufferLength therefore means success.
  if (text.size() + 1 > bufferLength || buffer == nullptr) {
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(text.size());
}

struct ModuleSearch {
  std::uintptr_t address = 0;
  bool found = false;
  std::string name;
};

// Callback for dl_iterate_phdr: a result of 1 ends the iteration, 0 moves on to the next module.
// The address matches when it lies inside a loaded segment, whose range is the load offset plus
// p_vaddr up to, but not including, p_memsz bytes further.
int findModule(struct dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (search->address >= start && search->address < start + ph.p_memsz) {
      search->found = true;
      search->name = info->dlpi_name != nullptr ? info->dlpi_name : "";
      return 1;
    }
  }
  return 0;
}

std::string executableFile() {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    // readlink adds no terminator and cuts silently, so a completely filled buffer may hold a
    // shortened name and is retried at twice the size.
    if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
    if (buf.size() > (1u << 20)) return std::string();
    buf.resize(buf.size() * 2);
  }
}

// Checks both directions: the new access against what the existing open shares, and the existing
// access against what the new open shares. If a file is open for GENERIC_READ with
// FILE_SHARE_READ, a second open for GENERIC_WRITE conflicts, and so does a reader that passes a
// share mode of 0. FILE_SHARE_DELETE plays no part.
bool shareConflict(const OpenFile& existing, DWORD access, DWORD share) {
  const bool wantRead = (access & GENERIC_READ) != 0;
  const bool wantWrite = (access & GENERIC_WRITE) != 0;
  const bool hasRead = (existing.access & GENERIC_READ) != 0;
  const bool hasWrite = (existing.access & GENERIC_WRITE) != 0;
  return (wantRead && !(existing.share & FILE_SHARE_READ)) || (wantWrite && !(existing.share & FILE_SHARE_WRITE)) ||
         (hasRead && !(share & FILE_SHARE_READ)) || (hasWrite && !(share & FILE_SHARE_WRITE));
}

HANDLE failHandle(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

// Splits a canonical Windows path text into its root and its components.
struct PathParts {
  std::string root;  // "C:", "\\server\share" or "" (the POSIX root)
  std::vector<std::string> components;
};

// Recognises only "\" as separator, so callers convert "/" first. The list may already hold the
// current directory's components, which ".." then removes; at the root ".." has no effect.
// "a\.\b\..\c" yields "a" and "c".
void appendComponents(const std::string& text, std::size_t from, std::vector<std::string>& out) {
  std::size_t i = from;
  while (i < text.size()) {
    while (i < text.size() && text[i] == '\\') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\\') ++i;
    if (i > start) {
      std::string part = text.substr(start, i - start);
      if (part == ".") continue;
      if (part == "..") {
        if (!out.empty()) out.pop_back();
        continue;
      }
      out.push_back(std::move(part));
    }
  }
}

bool isDriveAt(const std::string& p) {
  return p.size() >= 2 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':';
}

// Root of a "\\server\share..." text; sets `end` behind the share name.
std::string uncRoot(const std::string& p, std::size_t& end) {
  // Starts behind the two leading backslashes. For "\\srv\pub\x" the scan stops at 9, giving the
  // root "\\srv\pub"; without a share name the whole text becomes the root.
  std::size_t i = 2;
  while (i < p.size() && p[i] != '\\') ++i;
  if (i < p.size()) ++i;
  while (i < p.size() && p[i] != '\\') ++i;
  end = i;
  return p.substr(0, i);
}

PathParts splitCanonical(const std::string& p) {
  PathParts parts;
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    std::size_t end = 0;
    parts.root = uncRoot(p, end);
    appendComponents(p, end, parts.components);
  } else if (isDriveAt(p)) {
    parts.root = p.substr(0, 2);
    appendComponents(p, 2, parts.components);
  } else {
    appendComponents(p, 0, parts.components);
  }
  return parts;
}

}  // namespace


DWORD GetFileAttributesA(LPCSTR fileName) {
  if (injectedFault("GetFileAttributesA")) return INVALID_FILE_ATTRIBUTES;
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string name(fileName);
  // The limit counts ANSI bytes before conversion to UTF-8 and leaves room for a terminator: 259
  // bytes pass, 260 do not.
  if (name.size() >= kMaxPath) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_FILE_ATTRIBUTES;
  }
  const platform::PosixPath p = platform::toPosixPath(platform::ansiToUtf8(name));
  if (!p.ok) {
    SetLastError(p.error);
    return INVALID_FILE_ATTRIBUTES;
  }
  return attributesOf(p.path);
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
  if (injectedFault("GetFileAttributesW")) return INVALID_FILE_ATTRIBUTES;
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::size_t n = 0;
  while (fileName[n] != 0) ++n;
  std::string utf8;
  if (!platform::utf16ToUtf8(fileName, n, utf8)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_FILE_ATTRIBUTES;
  }
  // Only the backslash spelling of the prefix lifts the 260 limit. A name of 300 UTF-16 units is
  // refused without it and accepted with it.
  const bool prefixed = n >= 4 && fileName[0] == u'\\' && fileName[1] == u'\\' && fileName[2] == u'?' &&
                        fileName[3] == u'\\';
  if ((!prefixed && n >= kMaxPath) || n > kMaxLongPath) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_FILE_ATTRIBUTES;
  }
  const platform::PosixPath p = platform::toPosixPath(utf8);
  if (!p.ok) {
    SetLastError(p.error);
    return INVALID_FILE_ATTRIBUTES;
  }
  return attributesOf(p.path);
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  if (injectedFault("GetCurrentDirectoryA")) return 0;
  DWORD error = 0;
  const std::string cwd = currentDirectoryUtf8(error);
  if (error != 0) {
    SetLastError(error);
    return 0;
  }
  // The length reported to the caller counts bytes after conversion to the ANSI code page, not
  // UTF-8 bytes.
  return copyOut(platform::utf8ToAnsi(platform::toWindowsPath(cwd)), bufferLength, buffer);
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  if (injectedFault("GetTempPathA")) return 0;
  const char* env = std::getenv("TMPDIR");
  std::string dir = (env != nullptr && *env != '\0') ? env : "/tmp";
  std::string win = platform::toWindowsPath(dir);
  // Keeps a TMPDIR such as "/var/tmp/" from ending in two backslashes.
  if (win.empty() || win.back() != '\\') win.push_back('\\');
  return copyOut(platform::utf8ToAnsi(win), bufferLength, buffer);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (injectedFault("GetModuleFileNameA")) return 0;
  std::string name;
  if (module == nullptr) {
    name = executableFile();
  } else {
    ModuleSearch search;
    search.address = reinterpret_cast<std::uintptr_t>(module);
    dl_iterate_phdr(findModule, &search);
    if (!search.found) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    // The loader reports an empty name for the main program, so its file is looked up through
    // /proc instead.
    name = search.name.empty() ? executableFile() : search.name;
  }
  if (name.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string win = platform::utf8ToAnsi(platform::toWindowsPath(name));
  if (size == 0 || fileName == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The terminator needs a byte too: a 10-character name needs size 11, and with size 10 the
  // caller gets 9 characters, the terminator and a result of 10.
  if (win.size() >= size) {
    std::memcpy(fileName, win.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, win.c_str(), win.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(win.size());
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleNameOrAddress, HMODULE* module) {
  if (injectedFault("GetModuleHandleExA")) return FALSE;
  // The lookup works by address alone, so a request by module name is rejected before the output
  // is touched.
  if (module == nullptr || !(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  Dl_info info{};
  // The handle is the load address that dladdr reports, which GetModuleFileNameA can look up again
  // with findModule. No reference is taken on the module, whichever flags are passed.
  if (moduleNameOrAddress == nullptr || ::dladdr(moduleNameOrAddress, &info) == 0 || info.dli_fbase == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  *module = info.dli_fbase;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// securityAttributes and templateFile are ignored, and of flagsAndAttributes only
// FILE_FLAG_BACKUP_SEMANTICS counts. The order of the checks decides which error a caller sees:
// arguments, path translation, parent directory, existence, sharing, and last the open itself.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  if (injectedFault("CreateFileA")) return INVALID_HANDLE_VALUE;
  if (fileName == nullptr || creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING)
    return failHandle(ERROR_INVALID_PARAMETER);
  const std::string name(fileName);
  if (name.size() >= kMaxPath) return failHandle(ERROR_FILENAME_EXCED_RANGE);
  const platform::PosixPath p = platform::toPosixPath(platform::ansiToUtf8(name));
  if (!p.ok) return failHandle(p.error);
  const bool read = (desiredAccess & GENERIC_READ) != 0;
  const bool write = (desiredAccess & GENERIC_WRITE) != 0;
  if (creationDisposition == TRUNCATE_EXISTING && !write) return failHandle(ERROR_INVALID_PARAMETER);

  Walk w;
  openParent(p.path, w);
  if (w.error != 0) return failHandle(w.error);
  struct stat st {};
  const bool exists = ::fstatat(w.dirfd, w.last.c_str(), &st, 0) == 0;
  // Relies on errno from the fstatat just above. Only ENOENT counts as absent; any other failure
  // ends the call.
  if (!exists && errno != ENOENT) return failHandle(lastComponentError(errno));
  if (exists && S_ISDIR(st.st_mode) && !(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS))
    return failHandle(ERROR_ACCESS_DENIED);
  if (exists && creationDisposition == CREATE_NEW) return failHandle(ERROR_FILE_EXISTS);
  if (!exists && (creationDisposition == OPEN_EXISTING || creationDisposition == TRUNCATE_EXISTING))
    return failHandle(ERROR_FILE_NOT_FOUND);

  // Held from the sharing check until the new entry is in the table. If it were released in
  // between, two threads could both pass the check and open the file with conflicting modes.
  std::lock_guard<std::mutex> lock(gHandleMutex);
  if (exists) {
    for (const auto& [id, open] : gHandles)
      if (open.dev == st.st_dev && open.ino == st.st_ino && shareConflict(open, desiredAccess, shareMode))
        return failHandle(ERROR_SHARING_VIOLATION);
  }
  int flags = O_CLOEXEC;
  // A directory is opened read-only whatever access was asked for, though the table still records
  // the requested access for sharing checks.
  if (exists && S_ISDIR(st.st_mode))
    flags |= O_RDONLY | O_DIRECTORY;
  else if (read && write)
    flags |= O_RDWR;
  else if (write)
    flags |= O_WRONLY;
  else
    flags |= O_RDONLY;
  switch (creationDisposition) {
    // O_EXCL covers a file that appears after the existence check; the resulting EEXIST is
    // reported as ERROR_FILE_EXISTS below.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
  }
  // An existing directory can be neither created nor truncated, so these flags would make openat
  // fail for CREATE_ALWAYS and OPEN_ALWAYS.
  if (exists && S_ISDIR(st.st_mode)) flags &= ~(O_CREAT | O_TRUNC | O_EXCL);
  // Opening a FIFO or a device does not wait for the other side (a FIFO without a reader fails
  // for writing, as a pipe without a server does); the handle then does blocking I/O again.
  const int fd = ::openat(w.dirfd, w.last.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) return failHandle(errno == EEXIST ? ERROR_FILE_EXISTS : lastComponentError(errno));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The identity is read from the descriptor because the earlier status is empty for a file that
  // was just created.
  struct stat opened {};
  ::fstat(fd, &opened);
  const std::uintptr_t id = gNextHandle;
  gNextHandle += 4;
  gHandles[id] = OpenFile{fd, opened.st_dev, opened.st_ino, desiredAccess, shareMode};
  // The last error carries information on success too: with CREATE_ALWAYS or OPEN_ALWAYS it tells
  // whether the file was there before the call.
  SetLastError((exists && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS))
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(id);
}

BOOL CloseHandle(HANDLE handle) {
  if (injectedFault("CloseHandle")) return FALSE;
  std::lock_guard<std::mutex> lock(gHandleMutex);
  const auto it = gHandles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == gHandles.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ::close(it->second.fd);
  // Removing the entry also ends its hold on the file, so later opens are no longer checked
  // against its share mode.
  gHandles.erase(it);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

namespace {

// The status of an open handle's file; false (with the last error set) for an unknown handle.
bool statOfHandle(HANDLE handle, struct stat& st) {
  int fd = -1;
  {
    std::lock_guard<std::mutex> lock(gHandleMutex);
    const auto it = gHandles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it != gHandles.end()) fd = it->second.fd;
    // fstat runs under the lock so that CloseHandle on another thread cannot close the descriptor,
    // and the system reuse its number, between lookup and use.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      SetLastError(fd < 0 ? ERROR_INVALID_HANDLE : platform::windowsErrorFromErrno(errno));
      return false;
    }
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

FILETIME fileTimeOf(const struct timespec& t) {
  constexpr std::int64_t kTo1970 = 116444736000000000LL;  // 100-ns units 1601-1970
  // Seconds count 10,000,000 units each and nanoseconds are cut to whole units. A time of 1 s and
  // 500 ns gives 116444736000000000 + 10000000 + 5 = 116444736010000005.
  const std::uint64_t units = static_cast<std::uint64_t>(kTo1970 + static_cast<std::int64_t>(t.tv_sec) * 10000000 +
                                                         t.tv_nsec / 100);
  return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

}  // namespace

DWORD GetFileType(HANDLE file) {
  struct stat st {};
  if (!statOfHandle(file, st)) return FILE_TYPE_UNKNOWN;
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
  struct stat st {};
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!statOfHandle(file, st)) return FALSE;
  const auto device = static_cast<std::uint64_t>(st.st_dev);
  const auto index = static_cast<std::uint64_t>(st.st_ino);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  info->dwFileAttributes = attributesOfStatus(st);
  info->ftCreationTime = fileTimeOf(st.st_ctim);
  info->ftLastAccessTime = fileTimeOf(st.st_atim);
  info->ftLastWriteTime = fileTimeOf(st.st_mtim);
  // XOR lets both halves of the device number count: 0x100000002 folds to 1 ^ 2 = 3.
  info->dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
  // A size of 5 GiB, 0x140000000, is stored as high 1 and low 0x40000000.
  info->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  info->nFileSizeLow = static_cast<DWORD>(size);
  info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
  info->nFileIndexHigh = static_cast<DWORD>(index >> 32);
  info->nFileIndexLow = static_cast<DWORD>(index);
  return TRUE;
}

char* _fullpath(char* absPath, const char* relPath, std::size_t maxLength) {
  std::string cwd;
  // Fetches the current directory on first need and keeps it in cwd, so a full drive or network
  // path works even when that directory cannot be read.
  auto currentDir = [&cwd]() -> bool {
    if (!cwd.empty()) return true;
    DWORD error = 0;
    const std::string dir = currentDirectoryUtf8(error);
    if (error != 0) return false;
    cwd = platform::utf8ToAnsi(platform::toWindowsPath(dir));
    return true;
  };
  std::string in = relPath != nullptr ? relPath : "";
  std::string result;
  if (in.empty()) {
    if (!currentDir()) return nullptr;
    result = cwd;
  } else if (in.size() >= 4 && isSep(in[0]) && isSep(in[1]) && (in[2] == '?' || in[2] == '.') && isSep(in[3])) {
    // Prefixed paths are taken literally, as the system does.
    result = in;
  } else {
    for (char& c : in)
      if (c == '/') c = '\\';
    PathParts parts;
    std::size_t restStart = 0;
    if (in.size() >= 2 && in[0] == '\\' && in[1] == '\\') {
      parts.root = uncRoot(in, restStart);
    } else if (isDriveAt(in)) {
      parts.root = in.substr(0, 2);
      restStart = 2;
      // With the current directory "C:\a", "C:x" becomes "C:\a\x" but "D:x" becomes "D:\x". If the
      // current directory cannot be read, the path is taken from the drive's root instead of
      // failing.
      if (in.size() == 2 || in[2] != '\\') {
        // Drive-relative: against the current directory when it lies on that drive.
        if (currentDir() && isDriveAt(cwd) && std::toupper(static_cast<unsigned char>(cwd[0])) ==
                                                  std::toupper(static_cast<unsigned char>(in[0])))
          parts.components = splitCanonical(cwd).components;
      }
    } else if (in[0] == '\\') {
      if (!currentDir()) return nullptr;
      // Only the root is borrowed: "\x" becomes "C:\x" when the current directory is "C:\a".
      parts.root = splitCanonical(cwd).root;
    } else {
      if (!currentDir()) return nullptr;
      parts = splitCanonical(cwd);
    }
    // Added behind any components taken from the current directory, so "..\c" in "C:\a\b" gives
    // "C:\a\c".
    appendComponents(in, restStart, parts.components);
    result = parts.root;
    for (const std::string& c : parts.components) result += "\\" + c;
    const bool unc = parts.root.size() >= 2 && parts.root[0] == '\\';
    // A bare drive root needs its backslash, since "C:" alone would be drive-relative; a network
    // root stays as it is.
    if (parts.components.empty() && !unc) result += "\\";
    // A trailing separator in the input survives, so "C:\a\.\" becomes "C:\a\".
    if (!parts.components.empty() && in.back() == '\\') result += "\\";
  }
  if (absPath == nullptr) {
    auto* out = static_cast<char*>(std::malloc(result.size() + 1));
    if (out == nullptr) {
      errno = ENOMEM;
      return nullptr;
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return out;
  }
  // maxLength includes the terminator: "C:\a" needs 5. It is not consulted when the buffer is
  // allocated here.
  if (result.size() + 1 > maxLength) {
    errno = ERANGE;
    return nullptr;
  }
  std::memcpy(absPath, result.c_str(), result.size() + 1);
  return absPath;
}

namespace platform {

void setDriveDirectory(char driveLetter, const std::string& posixDirectory) {
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter)));
  std::lock_guard<std::mutex> lock(gDriveMutex);
  if (posixDirectory.empty()) {
    gDrives.erase(letter);
    return;
  }
  // "/srv/c/" is stored as "/srv/c", and "/" as an empty string. That still is an entry, unlike an
  // empty argument, which removes the drive above.
  std::string dir = posixDirectory;
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  gDrives[letter] = dir;
}

void clearDriveDirectories() {
  std::lock_guard<std::mutex> lock(gDriveMutex);
  gDrives.clear();
}

// With C entered as "/srv/c", "C:\dir\a.txt" becomes "/srv/c/dir/a.txt". A path without a drive
// only has its separators changed, so it is absolute or relative as POSIX sees it.
PosixPath toPosixPath(const std::string& utf8WindowsPath) {
  PosixPath out;
  std::string p = utf8WindowsPath;
  if (startsWithLongPrefix(p)) {
    p.erase(0, 4);
    // "\\?\UNC\srv\pub" is turned back into "\\srv\pub", so it meets the network path check below
    // and fails with ERROR_BAD_NETPATH like the plain spelling.
    if (p.size() >= 4 && (p.compare(0, 4, "UNC\\") == 0 || p.compare(0, 4, "UNC/") == 0)) p = "\\\\" + p.substr(4);
  }
  if (p.empty()) {
    out.error = ERROR_PATH_NOT_FOUND;
    return out;
  }
  if (p.size() >= 2 && isSep(p[0]) && isSep(p[1])) {
    out.error = ERROR_BAD_NETPATH;
    return out;
  }
  std::string base;
  std::size_t rest = 0;
  if (isDriveAt(p)) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    {
      std::lock_guard<std::mutex> lock(gDriveMutex);
      const auto it = gDrives.find(letter);
      if (it == gDrives.end()) {
        out.error = ERROR_PATH_NOT_FOUND;
        return out;
      }
      base = it->second;
    }
    rest = 2;
    // "C:" and "C:x" are taken from the drive's own directory, giving "/srv/c/" and "/srv/c/x";
    // the current directory is not considered here, unlike in _fullpath.
    if (p.size() == 2 || !isSep(p[2])) base += "/";
  }
  // Starts behind the drive prefix so that its colon passes; a colon anywhere else is refused. The
  // mapped directory itself is not checked.
  for (std::size_t i = rest; i < p.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*' || c == ':') {
      out.error = ERROR_INVALID_NAME;
      return out;
    }
  }
  std::string tail = p.substr(rest);
  for (char& c : tail)
    if (c == '\\') c = '/';
  out.path = base + tail;
  if (out.path.empty()) out.path = "/";
  out.ok = true;
  return out;
}

std::string toWindowsPath(const std::string& posixPath) {
  char bestLetter = 0;
  std::size_t bestLength = 0;
  {
    std::lock_guard<std::mutex> lock(gDriveMutex);
    for (const auto& [letter, dir] : gDrives) {
      // The match must end at a component boundary: "/srv/cd" is not under "/srv/c". An empty
      // directory, the mapped root, covers every path.
      const bool under = posixPath == dir || dir.empty() ||
                         (posixPath.size() > dir.size() && posixPath.compare(0, dir.size(), dir) == 0 &&
                          posixPath[dir.size()] == '/');
      // The longest directory wins: with C at "/srv/c" and D at "/srv/c/data", "/srv/c/data/x"
      // becomes "D:\x". On equal lengths the lower letter stays, as the map is ordered. Testing
      // bestLetter lets a root mapping of length 0 be chosen at all.
      if (under && (bestLetter == 0 || dir.size() > bestLength)) {
        bestLetter = letter;
        bestLength = dir.size();
      }
    }
  }
  std::string out;
  if (bestLetter != 0) {
    std::string rest = posixPath.substr(bestLength);
    // The mapped directory itself leaves an empty rest and must become "C:\", not the
    // drive-relative "C:".
    if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
    out = std::string(1, bestLetter) + ":" + rest;
  } else {
    out = posixPath;
  }
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

DWORD windowsErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EBUSY: return ERROR_BUSY;
    case EIO: return ERROR_IO_DEVICE;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    // Covers errno values without an entry above, such as the ERANGE of a current directory that
    // outgrew its buffer.
    default: return kErrorGenFailure;
  }
}

ScopedFileFault::ScopedFileFault(DWORD error, std::string callName) {
  std::lock_guard<std::mutex> lock(gFaultMutex);
  gFaults.push_back(Fault{error, std::move(callName)});
}

ScopedFileFault::~ScopedFileFault() {
  std::lock_guard<std::mutex> lock(gFaultMutex);
  // Removes the newest fault, not one it remembers as its own, so these objects must be destroyed
  // in reverse order of creation, as nested scopes do.
  if (!gFaults.empty()) gFaults.pop_back();
}

}  // namespace platform
