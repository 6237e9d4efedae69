/*
 * Converts text between UTF-8, Windows-1252 and UTF-16 behind the Windows conversion calls and a
 * few string helpers. Most paths go through a list of code points: a decoder fills it and flags
 * bad input, then an encoder writes the target form. The ANSI and OEM code pages share one
 * process-wide atomic setting, which the pseudo code pages resolve to and the string helpers read.
 * The Windows-style calls build the complete result in memory before they check the caller's
 * buffer.
 */
#include "platform/CodePage.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/Windows.h"

namespace {

std::atomic<UINT> gAnsiCodePage{CP_UTF8};

// Windows-1252 bytes 0x80 to 0x9F; the five undefined ones map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Turns the pseudo code pages into the current setting; explicit numbers pass through and still
// need the supported() check.
UINT resolve(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP) return gAnsiCodePage.load();
  return codePage;
}

bool supported(UINT cp) { return cp == CP_UTF8 || cp == CP_WINDOWS_1252; }

// Gives the byte for a code point, or -1 if there is none. U+20AC is entry 0 of the table and
// becomes 0x80, while U+0080 is not in the table and gives -1.
int to1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

// Decodes UTF-8 into code points; an ill-formed sequence gives U+FFFD (one per maximal bad prefix)
// and sets `bad`.
void decodeUtf8(const unsigned char* s, std::size_t n, std::vector<char32_t>& out, bool& bad) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms; they fall through
    // to len 0 like stray continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
      min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      min = 0x10000;
    }
    if (len == 0) {
      out.push_back(0xFFFD);
      bad = true;
      ++i;
      continue;
    }
    std::size_t j = 1;
    // Stops at the first byte that is no continuation, so j is the number of bytes that fit the
    // sequence. E2 82 AC runs to j = 3 and yields 0x20AC.
    for (; j < static_cast<std::size_t>(len) && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j)
      cp = (cp << 6) | (s[i + j] & 0x3F);
    // Besides cut-off sequences this rejects overlong forms (E0 80 80 gives 0, below min 0x800),
    // encoded surrogates and values above U+10FFFF.
    if (j < static_cast<std::size_t>(len) || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      bad = true;
      // A cut-off sequence skips only the bytes that fitted, so the byte that broke it is decoded
      // afresh: E2 82 41 gives U+FFFD and then "A".
      i += (j < static_cast<std::size_t>(len)) ? j : static_cast<std::size_t>(len);
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
}

// Decodes UTF-16; an unpaired surrogate is kept as its own value and flagged.
void decodeUtf16(const char16_t* s, std::size_t n, std::vector<char32_t>& out, std::vector<bool>& lone) {
  // Both vectors grow by one entry per step, since callers read lone[i] for the code point at the
  // same index.
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      lone.push_back(false);
      ++i;
    } else {
      out.push_back(u);
      lone.push_back(u >= 0xD800 && u <= 0xDFFF);
    }
  }
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wide,
                        int cchWideChar) {
  const UINT cp = resolve(codePage);
  // An input length of 0 is an error, not an empty result, so a return of 0 always means failure
  // here.
  if (!supported(cp) || multiByte == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && wide == nullptr) || (flags & ~MB_ERR_INVALID_CHARS) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t n = cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<std::size_t>(cbMultiByte);
  const auto* bytes = reinterpret_cast<const unsigned char*>(multiByte);
  std::vector<char16_t> units;
  units.reserve(n);
  if (cp == CP_UTF8) {
    std::vector<char32_t> cps;
    bool bad = false;
    decodeUtf8(bytes, n, cps, bad);
    // Without the flag, bad input is not an error: the U+FFFD replacements stay in the result.
    if (bad && (flags & MB_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    for (char32_t c : cps) {
      // Splits what UTF-16 cannot hold in one unit: 0x1F600 less 0x10000 is 0xF600, giving D83D
      // and DE00.
      if (c >= 0x10000) {
        units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        units.push_back(static_cast<char16_t>(c));
      }
    }
  } else {
    for (std::size_t i = 0; i < n; ++i)
      units.push_back(bytes[i] >= 0x80 && bytes[i] < 0xA0 ? kCp1252High[bytes[i] - 0x80] : bytes[i]);
  }
  if (units.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int needed = static_cast<int>(units.size());
  // The size query comes after the conversion, so invalid input fails here just as in the real
  // call.
  if (cchWideChar == 0) return needed;
  // Nothing is written when the buffer is too small; the caller never sees a partial result.
  if (needed > cchWideChar) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wide, units.data(), units.size() * sizeof(char16_t));
  return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int cchWideChar, LPSTR multiByte,
                        int cbMultiByte, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  const UINT cp = resolve(codePage);
  // WC_NO_BEST_FIT_CHARS is accepted but changes nothing, as the 1252 lookup only makes exact
  // matches.
  if (!supported(cp) || wide == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && multiByte == nullptr) ||
      (flags & ~(WC_NO_BEST_FIT_CHARS | WC_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = 0;
  if (cchWideChar == -1) {
    while (wide[n] != 0) ++n;
    ++n;
  } else {
    n = static_cast<std::size_t>(cchWideChar);
  }
  std::vector<char32_t> cps;
  std::vector<bool> lone;
  decodeUtf16(wide, n, cps, lone);
  std::string out;
  bool used = false;
  // The whole zero-terminated string is inserted for each replaced character, not just its first
  // byte.
  const std::string fallback = defaultChar != nullptr ? std::string(defaultChar) : std::string();
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (cp == CP_UTF8) {
      if (lone[i]) {
        // This flag is consulted for UTF-8 targets only; with Windows-1252 a lone surrogate takes
        // the fallback instead.
        if (flags & WC_ERR_INVALID_CHARS) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
        used = true;
        if (defaultChar != nullptr)
          out += fallback;
        else
          appendUtf8(out, 0xFFFD);
      } else {
        appendUtf8(out, cps[i]);
      }
    } else {
      const int b = lone[i] ? -1 : to1252(cps[i]);
      if (b < 0) {
        used = true;
        out += defaultChar != nullptr ? fallback : std::string("?");
      } else {
        out.push_back(static_cast<char>(b));
      }
    }
  }
  // Set before the size checks, so the caller also gets the flag from a size query or a too small
  // buffer.
  if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
  if (out.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int needed = static_cast<int>(out.size());
  if (cbMultiByte == 0) return needed;
  if (needed > cbMultiByte) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(multiByte, out.data(), out.size());
  return needed;
}

BOOL AreFileApisANSI() { return TRUE; }
UINT GetACP() { return gAnsiCodePage.load(); }
UINT GetOEMCP() { return gAnsiCodePage.load(); }

namespace platform {

// Ignoring unsupported values, CP_ACP among them, keeps the shared setting at a page the
// converters can handle.
void setAnsiCodePage(UINT codePage) {
  if (supported(codePage)) gAnsiCodePage.store(codePage);
}

// The old page is saved before the change, so nested scopes must end in reverse order to restore
// it properly.
ScopedAnsiCodePage::ScopedAnsiCodePage(UINT codePage) : previous_(gAnsiCodePage.load()) {
  setAnsiCodePage(codePage);
}
ScopedAnsiCodePage::~ScopedAnsiCodePage() { gAnsiCodePage.store(previous_); }

std::string ansiToUtf8(const std::string& text) {
  // In UTF-8 mode the bytes are returned unchecked, even if ill-formed.
  if (gAnsiCodePage.load() == CP_UTF8) return text;
  std::string out;
  for (unsigned char b : text) appendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b);
  return out;
}

std::string utf8ToAnsi(const std::string& text) {
  if (gAnsiCodePage.load() == CP_UTF8) return text;
  std::vector<char32_t> cps;
  bool bad = false;
  decodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), cps, bad);
  std::string out;
  for (char32_t c : cps) {
    // U+FFFD has no Windows-1252 byte, so ill-formed input also ends up as "?", and the bad flag
    // needs no look.
    const int b = to1252(c);
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

// Appends to out without clearing it, and converts the full text even after a lone surrogate has
// made the result false.
bool utf16ToUtf8(const WCHAR* text, std::size_t length, std::string& out) {
  std::vector<char32_t> cps;
  std::vector<bool> lone;
  decodeUtf16(text, length, cps, lone);
  bool ok = true;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (lone[i]) ok = false;
    appendUtf8(out, lone[i] ? 0xFFFD : cps[i]);
  }
  return ok;
}

}  // namespace platform
