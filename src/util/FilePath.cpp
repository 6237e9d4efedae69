/*
 * Keeps a path as narrow text in path_ and offers two groups of operations. Joining, splitting and
 * shortening are pure text work: assign turns slashes into backslashes, and the splitting and
 * cutting code looks for backslashes and colons only. The free functions ask Windows about files,
 * directories and modules; failures there end in a VemoException, or in an empty path for module
 * names and 0 for attribute errors that mean absence. fileAttributes goes through toWidePath, and
 * so through canonicalPath, for paths too long for the narrow call.
 */
#include "util/FilePath.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "util/VemoException.h"

namespace vemo::util {

namespace {

using vemo::exception::VemoException;

constexpr int kCodeConversion = 610001001;
constexpr int kCodeDirectory = 610001014;
constexpr int kCodeAttributes = 610001053;
// Narrow file calls take paths below this length.
constexpr std::size_t kMaxNarrowPath = 260;
constexpr std::size_t kMaxCanonicalPath = 32767;
constexpr DWORD kMaxExecutableBuffer = 5u * 1024u * 1024u;

std::string slashesToBackslashes(std::string text) {
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::string errorText(DWORD error) { return std::to_string(error); }

// The narrow file functions read paths in this code page, so conversions must use the same one or
// non-ASCII names would change.
UINT fileApiCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

// The colon counts as a separator, so in "C:file.txt" the name starts behind the drive.
std::size_t lastSeparator(const std::string& p) {
  const std::size_t pos = p.find_last_of(":\\");
  return pos;
}

// Length of the root ("\\server\share\", "X:\" or a leading "\"); 0 when there is none.
std::size_t rootLength(const std::string& p) {
  // For "\\srv\share\a" the searches find positions 5 and 11, so the root has 12 characters. A
  // server without a share has no root; a share without a closing backslash is root as a whole.
  if (p.size() > 4 && p[0] == '\\' && p[1] == '\\') {
    const std::size_t server = p.find('\\', 2);
    if (server == std::string::npos) return 0;
    const std::size_t share = p.find('\\', server + 1);
    return share == std::string::npos ? p.size() : share + 1;
  }
  if (p.size() >= 3 && p[1] == ':' && p[2] == '\\') return 3;
  if (!p.empty() && p[0] == '\\') return 1;
  return 0;
}

// Position of the extension's "." in the path, npos when there is none.
std::size_t extensionStart(const std::string& p) {
  // The search is limited to the last component, so the dot in "a.b\c" is not taken for an
  // extension.
  const std::size_t sep = lastSeparator(p);
  const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  const std::string name = p.substr(nameStart);
  if (name == "." || name == "..") return std::string::npos;
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string::npos : nameStart + dot;
}

// Errors listed here mean "nothing there" and give 0; others, such as denied access, throw. A code
// added to the list makes fileExists answer false for it.
int fileAttributesFailure(const FilePath& path, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return 0;
    default:
      throw VemoException(kCodeAttributes, "Die Dateiattribute von " + path.str() +
                                               " konnten nicht gelesen werden, Systemfehlercode " +
                                               errorText(error));
  }
}

// An address inside this module for the module queries.
void moduleAnchor() {}

}  // namespace

FilePath::FilePath(const std::string& text) { assign(text); }
FilePath::FilePath(const char* text) { assign(text); }

FilePath::FilePath(SpecialDirectory which) {
  if (which == TempDirectory)
    *this = tempDirectory();
  else if (which == CurrentDirectory)
    *this = currentDirectory();
}

FilePath& FilePath::assign(const std::string& text) {
  path_ = slashesToBackslashes(text);
  return *this;
}

FilePath& FilePath::assign(const char* text) { return assign(std::string(text != nullptr ? text : "")); }

void FilePath::toBackslashes() { path_ = slashesToBackslashes(path_); }

// Joins without a separator: "C:\a" and "b" give "C:\ab". The text and char overloads build a
// FilePath first, which converts their slashes.
FilePath& FilePath::append(const FilePath& other) {
  path_ += other.path_;
  return *this;
}
FilePath& FilePath::append(const std::string& text) { return append(FilePath(text)); }
FilePath& FilePath::append(const char* text) { return append(FilePath(text)); }
FilePath& FilePath::append(char c) { return append(FilePath(std::string(1, c))); }

// Adds a backslash only when both sides are non-empty and neither brings one: "C:\a" and "b" give
// "C:\a\b". An absolute right side does not replace the left one.
FilePath& FilePath::operator/=(const FilePath& other) {
  if (!path_.empty() && !other.path_.empty() && path_.back() != '\\' && other.path_.front() != '\\')
    path_ += '\\';
  path_ += other.path_;
  return *this;
}

void FilePath::split(std::string& directory, std::string& stem, std::string& extension) const {
  directory.clear();
  stem.clear();
  extension.clear();
  if (path_.empty()) return;
  std::size_t driveEnd = 0;
  const std::size_t colon = path_.find(':');
  if (colon != std::string::npos) driveEnd = (colon + 1 < path_.size() && path_[colon + 1] == '\\') ? colon + 2 : colon + 1;
  const std::size_t sep = lastSeparator(path_);
  const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  const std::string name = path_.substr(nameStart);
  const std::size_t dot = (name == "." || name == "..") ? std::string::npos : name.rfind('.');
  if (dot == std::string::npos) {
    stem = name;
  } else {
    stem = name.substr(0, dot);
    extension = name.substr(dot);
  }
  if (nameStart != 0) {
    const std::size_t before = nameStart - 1;
    // A root's backslash must stay with the directory. For "C:\dir\file.txt" nameStart is 7 and
    // driveEnd 3, so the directory is "C:\dir"; for "C:\file.txt" both are 3 and the backslash
    // behind the colon is kept.
    const bool keep = path_[before] != '\\' || before + 1 <= driveEnd || before == 0;
    directory = path_.substr(0, keep ? nameStart : before);
  }
  // "C:\dir\" gets the stem "." here, while the bare root "C:\" keeps an empty one because its
  // directory still ends in the backslash.
  if (path_.back() == '\\' && (directory.empty() || directory.back() != '\\')) stem = ".";
}

std::string FilePath::fileName() const {
  std::string d, s, e;
  split(d, s, e);
  return s + e;
}

std::string FilePath::stem() const {
  std::string d, s, e;
  split(d, s, e);
  return s;
}

std::string FilePath::extension() const {
  std::string d, s, e;
  split(d, s, e);
  return e;
}

// Only the last extension goes: "x.tar.gz" with "zip" gives "x.tar.zip". An empty argument just
// removes it.
FilePath& FilePath::replaceExtension(const std::string& extension) {
  std::string ext = extension;
  if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
  const std::size_t dot = extensionStart(path_);
  if (dot != std::string::npos) path_.erase(dot);
  path_ += ext;
  return *this;
}

FilePath FilePath::parentPath() const {
  FilePath copy(*this);
  copy.removeFileName();
  return copy;
}

FilePath& FilePath::removeFileName() {
  // A trailing backslash is treated as if the name "." followed, so "C:\dir\" becomes "C:\dir".
  if (!path_.empty() && path_.back() == '\\') path_ += '.';
  const std::size_t sep = lastSeparator(path_);
  if (sep == std::string::npos) {
    path_.clear();
    return *this;
  }
  const std::size_t root = rootLength(path_);
  // The root stays: "C:\file" has its separator at 2 but a root of length 3, so "C:\" remains and
  // further calls change nothing.
  path_.erase(sep < root ? root : sep);
  return *this;
}

FilePath& FilePath::removeTrailingSeparator() {
  if (!path_.empty() && path_.back() == '\\') path_.pop_back();
  return *this;
}

// "C:x" and "\x" are not absolute, as they still depend on the current directory or drive.
bool FilePath::isAbsolute() const {
  const std::string& p = path_;
  if (p.size() <= 2) return false;
  if (p[0] == '\\' && p[1] == '\\') return true;  // prefixed or network-share path
  const unsigned char c = static_cast<unsigned char>(p[0]);
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && p[1] == ':' && p[2] == '\\';
}

FilePath operator+(const FilePath& left, const FilePath& right) { return FilePath(left).append(right); }
FilePath operator+(const FilePath& left, const std::string& right) { return FilePath(left).append(right); }
FilePath operator+(const FilePath& left, const char* right) { return FilePath(left).append(right); }
FilePath operator+(const FilePath& left, char right) { return FilePath(left).append(right); }
FilePath operator/(const FilePath& left, const FilePath& right) { return FilePath(left) /= right; }
FilePath operator/(const FilePath& left, const std::string& right) { return FilePath(left) /= right; }
FilePath operator/(const FilePath& left, const char* right) { return FilePath(left) /= right; }
std::ostream& operator<<(std::ostream& out, const FilePath& path) { return out << path.str(); }

// Returns 0 when nothing is found, 2 for a file and 3 for a directory; fileExists relies on the 0.
int fileAttributes(const FilePath& path) {
  DWORD attributes = 0;
  // The narrow call takes at most 259 characters (260 with the terminator); longer paths, from
  // exactly 260 characters on, go through the wide call with the long-path prefix. A path of 260
  // characters thus is classified instead of failing with the narrow call's range error.
  if (path.str().size() < kMaxNarrowPath) {
    attributes = GetFileAttributesA(path.c_str());
  } else {
    const std::u16string wide = toWidePath(path);
    attributes = GetFileAttributesW(wide.c_str());
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) return fileAttributesFailure(path, GetLastError());
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 3 : 2;
}

// True for directories too; it throws when the attributes cannot be read for a reason other than
// absence.
bool fileExists(const FilePath& path) { return fileAttributes(path) != 0; }

// _fullpath resolves relative parts against the current directory and does not check that the file
// exists.
FilePath canonicalPath(const FilePath& path) {
  std::vector<char> buffer(kMaxCanonicalPath + 1);
  if (_fullpath(buffer.data(), path.c_str(), buffer.size()) == nullptr)
    throw VemoException(kCodeAttributes,
                        "Der Dateipfad von \"" + path.str() + "\" konnte nicht kanonisiert werden");
  return FilePath(std::string(buffer.data()));
}

FilePath currentDirectory() {
  // Size and text come from two calls, between which another thread may change the directory.
  // needed counts the terminator, so a text that fits gives a smaller n; otherwise the loop asks
  // again, four rounds at most.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) break;
    std::vector<char> buffer(needed);
    const DWORD n = GetCurrentDirectoryA(needed, buffer.data());
    if (n == 0) break;
    if (n < needed) return FilePath(std::string(buffer.data(), n));
  }
  throw VemoException(kCodeDirectory,
                      "Konnte das aktuelle Arbeitsverzeichnis nicht ermitteln, Systemfehlercode " +
                          errorText(GetLastError()));
}

FilePath tempDirectory() {
  // Same retry as in currentDirectory, as the environment variables behind this directory may
  // change between the calls.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD needed = GetTempPathA(0, nullptr);
    if (needed == 0) break;
    std::vector<char> buffer(needed);
    const DWORD n = GetTempPathA(needed, buffer.data());
    if (n == 0) break;
    if (n < needed) return FilePath(std::string(buffer.data(), n));
  }
  throw VemoException(kCodeDirectory,
                      "Konnte das Anwenderverzeichnis fuer temporaere Dateien nicht ermitteln, Systemfehlercode " +
                          errorText(GetLastError()));
}

FilePath executablePath() {
  // A buffer that is too small yields a cut name and n equal to size, so only n < size shows a
  // complete name. The size doubles up to the bound; failure gives an empty path, not an
  // exception.
  for (DWORD size = 260; size <= kMaxExecutableBuffer; size *= 2) {
    std::vector<char> buffer(size);
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), size);
    if (n == 0) return FilePath();
    if (n < size) return FilePath(std::string(buffer.data(), n));
  }
  return FilePath();
}

FilePath modulePath(const void* anchor) {
  if (anchor == nullptr) anchor = reinterpret_cast<const void*>(&moduleAnchor);
  HMODULE module = nullptr;
  // The refcount flag leaves the module's reference count alone, so there is no handle to release
  // afterwards.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(anchor), &module))
    return FilePath();
  // Grown in small steps, bounded like the executable's name.
  for (DWORD size = 260; size <= kMaxExecutableBuffer; size += 25) {
    std::vector<char> buffer(size);
    const DWORD n = GetModuleFileNameA(module, buffer.data(), size);
    if (n == 0) return FilePath();
    if (n < size) return FilePath(std::string(buffer.data(), n));
  }
  return FilePath();
}

FilePath moduleDirectory(const void* anchor) { return modulePath(anchor).parentPath(); }

FilePath canonicalModulePath(const void* anchor) {
  FilePath p = modulePath(anchor);
  if (!p.empty() && p.str().back() == '\\') p.append('.');
  return canonicalPath(p);
}

std::string libraryFileName(const std::string& name) { return name + ".dll"; }

std::u16string toWidePath(const FilePath& path) {
  std::string canonical = canonicalPath(path).str();
  // "C:\a" becomes "\\?\C:\a". The prefix lifts the length limit but also switches off the
  // resolving of "." and "..", hence the canonical form first. Paths already starting with two
  // backslashes stay as they are.
  if (!(canonical.size() >= 2 && canonical[0] == '\\' && canonical[1] == '\\')) canonical.insert(0, "\\\\?\\");
  const auto fail = [&path]() -> std::u16string {
    throw VemoException(kCodeConversion, "Fehler bei der Pfadkonvertierung von " + path.str() +
                                             " nach UTF-16, Systemfehlercode " + errorText(GetLastError()));
  };
  // Length -1 means up to and including the terminator, so needed counts it.
  const int needed = MultiByteToWideChar(fileApiCodePage(), 0, canonical.c_str(), -1, nullptr, 0);
  if (needed <= 0) return fail();
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  const int n = MultiByteToWideChar(fileApiCodePage(), 0, canonical.c_str(), -1, wide.data(), needed);
  if (n <= 0) return fail();
  wide.resize(static_cast<std::size_t>(n - 1));  // the terminator stays behind the text
  return wide;
}

std::string fromWidePath(const char16_t* path) {
  if (path == nullptr) return std::string();
  const auto fail = []() -> std::string {
    throw VemoException(kCodeConversion,
                        "Fehler bei der Pfadkonvertierung von Unicode- nach Multibyte-Encoding, Systemfehlercode " +
                            errorText(GetLastError()));
  };
  BOOL usedDefault = FALSE;
  const int needed = WideCharToMultiByte(fileApiCodePage(), 0, path, -1, nullptr, 0, nullptr, &usedDefault);
  if (needed <= 0) return fail();
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  const int n = WideCharToMultiByte(fileApiCodePage(), 0, path, -1, narrow.data(), needed, nullptr, &usedDefault);
  if (n <= 0) return fail();
  // A character missing in the code page was replaced by a default one, so the narrow text would
  // name another file; the path is refused instead of returned altered.
  if (usedDefault)
    throw VemoException(kCodeDirectory, "Unicode-Pfad enthaelt Zeichen, die in der FileAPI-Codepage nicht vorhanden sind");
  narrow.resize(static_cast<std::size_t>(n - 1));
  return narrow;
}

}  // namespace vemo::util
