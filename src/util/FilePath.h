#pragma once
// A Windows file path held as text ("\" separators, "X:" drive prefixes) with joining,
// decomposition and a few file-system queries through the Windows file API. Path texts are in the
// code page of the file API (ANSI when AreFileApisANSI, else OEM).
#include <ostream>
#include <string>

namespace vemo::util {

class FilePath {
 public:
  enum SpecialDirectory { TempDirectory = 0, CurrentDirectory = 1 };

  FilePath() = default;
  FilePath(const std::string& text);  // NOLINT: paths are built from texts everywhere
  FilePath(const char* text);         // NOLINT
  explicit FilePath(SpecialDirectory which);
  FilePath(const FilePath&) = default;
  FilePath(FilePath&&) noexcept = default;
  FilePath& operator=(const FilePath&) = default;
  FilePath& operator=(FilePath&&) noexcept = default;
  FilePath& operator=(const std::string& text) { return assign(text); }
  FilePath& operator=(const char* text) { return assign(text); }

  // Replaces the path by the text, turning every "/" into "\".
  FilePath& assign(const std::string& text);
  FilePath& assign(const char* text);
  void toBackslashes();

  const std::string& str() const { return path_; }
  const std::string& string() const { return path_; }
  const char* c_str() const { return path_.c_str(); }
  bool empty() const { return path_.empty(); }

  // Appends without a separator.
  FilePath& append(const FilePath& other);
  FilePath& append(const std::string& text);
  FilePath& append(const char* text);
  FilePath& append(char c);
  FilePath& operator+=(const FilePath& other) { return append(other); }
  FilePath& operator+=(const std::string& text) { return append(text); }
  FilePath& operator+=(const char* text) { return append(text); }
  FilePath& operator+=(char c) { return append(c); }

  // Joins with one "\" between the parts.
  FilePath& operator/=(const FilePath& other);
  FilePath& operator/=(const std::string& text) { return *this /= FilePath(text); }
  FilePath& operator/=(const char* text) { return *this /= FilePath(text); }

  bool operator==(const FilePath& other) const { return path_ == other.path_; }
  bool operator!=(const FilePath& other) const { return path_ != other.path_; }
  bool operator==(const char* text) const { return path_ == (text != nullptr ? text : ""); }
  bool operator!=(const char* text) const { return !(*this == text); }

  void split(std::string& directory, std::string& stem, std::string& extension) const;
  std::string fileName() const;
  std::string stem() const;
  std::string extension() const;
  FilePath& replaceExtension(const std::string& extension);
  FilePath parentPath() const;
  FilePath& removeFileName();
  FilePath& removeTrailingSeparator();
  bool isAbsolute() const;

 private:
  std::string path_;
};

FilePath operator+(const FilePath& left, const FilePath& right);
FilePath operator+(const FilePath& left, const std::string& right);
FilePath operator+(const FilePath& left, const char* right);
FilePath operator+(const FilePath& left, char right);
FilePath operator/(const FilePath& left, const FilePath& right);
FilePath operator/(const FilePath& left, const std::string& right);
FilePath operator/(const FilePath& left, const char* right);
std::ostream& operator<<(std::ostream& out, const FilePath& path);

// 0 when the path does not exist, 2 for a file, 3 for a directory. Throws VemoException 610001053
// when the attributes cannot be read for another reason.
int fileAttributes(const FilePath& path);
bool fileExists(const FilePath& path);
// The absolute, canonical form (lexical); the current directory for the empty path.
FilePath canonicalPath(const FilePath& path);
FilePath currentDirectory();
FilePath tempDirectory();
// These give the empty path when the system reports an error.
FilePath executablePath();
FilePath modulePath(const void* anchor = nullptr);
FilePath moduleDirectory(const void* anchor = nullptr);
FilePath canonicalModulePath(const void* anchor = nullptr);
std::string libraryFileName(const std::string& name);
// UTF-16 form for the wide file API: canonical, with the long-path prefix "\\?\" unless the path
// begins with two backslashes.
std::u16string toWidePath(const FilePath& path);
// A UTF-16 path in the file API code page; null gives the empty text.
std::string fromWidePath(const char16_t* path);

}  // namespace vemo::util
