#pragma once
// Windows code-page conversion over POSIX: UTF-8 and Windows-1252 to and from UTF-16.
// The ANSI (and OEM) code page is UTF-8 unless a test chooses Windows-1252.
#include <cstdint>
#include <string>

#include "platform/Windows.h"

using UINT = unsigned int;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPBOOL = BOOL*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_WINDOWS_1252 = 1252;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;

// cbMultiByte / cchWideChar of -1: the input is zero-terminated and the terminator is converted too.
// An output size of 0 asks for the size needed. Returns the units written (or needed), 0 on failure
// with GetLastError set (ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER,
// ERROR_NO_UNICODE_TRANSLATION).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wide,
                        int cchWideChar);
// For UTF-8 targets a default character and the used-default flag are accepted (Windows refuses them
// there): an unpaired surrogate is written as the default character, or U+FFFD without one.
// Characters that Windows-1252 lacks become the default character ("?" when none is given); no
// best-fit mapping takes place.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int cchWideChar, LPSTR multiByte,
                        int cbMultiByte, LPCSTR defaultChar, LPBOOL usedDefaultChar);
BOOL AreFileApisANSI();
UINT GetACP();
UINT GetOEMCP();

namespace platform {

// Chooses the ANSI code page: CP_UTF8 (the default) or CP_WINDOWS_1252; any other value is ignored.
void setAnsiCodePage(UINT codePage);

class ScopedAnsiCodePage {
 public:
  explicit ScopedAnsiCodePage(UINT codePage);
  ~ScopedAnsiCodePage();
  ScopedAnsiCodePage(const ScopedAnsiCodePage&) = delete;
  ScopedAnsiCodePage& operator=(const ScopedAnsiCodePage&) = delete;

 private:
  UINT previous_;
};

// Conversions between the ANSI code page and UTF-8 used by the file calls; unconvertible characters
// become "?" (towards the code page) or U+FFFD (towards UTF-8).
std::string ansiToUtf8(const std::string& text);
std::string utf8ToAnsi(const std::string& text);
// UTF-16 to UTF-8; returns false when the input holds an unpaired surrogate (written as U+FFFD).
bool utf16ToUtf8(const WCHAR* text, std::size_t length, std::string& out);

}  // namespace platform
