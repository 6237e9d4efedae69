/*
 * Checks the conversions between narrow code pages and UTF-16: what valid text, malformed bytes
 * and unmappable characters become, and which last error a refused call leaves. Both helpers call
 * the Windows function twice, first for the needed length, then to fill a string of that size. The
 * tests expect UTF-8 as the ANSI code page except while a scoped override is alive.
 */
#include "platform/CodePage.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Files.h"

namespace {

// A refused conversion yields length 0: the result is empty, and the skipped second call leaves
// the first one's last error in place.
std::u16string toWide(UINT cp, const std::string& s, DWORD flags = 0) {
  const int n = MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (n > 0) MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::string toNarrow(UINT cp, const std::u16string& s, const char* def, BOOL* used, DWORD flags = 0) {
  const int n = WideCharToMultiByte(cp, flags, s.data(), static_cast<int>(s.size()), nullptr, 0, def, used);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0) WideCharToMultiByte(cp, flags, s.data(), static_cast<int>(s.size()), out.data(), n, def, used);
  return out;
}

TEST(CodePageTest, Utf8RoundTripWithSurrogatePairs) {
  const std::string text = "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";  // A ä € U+1F600
  const std::u16string wide = toWide(CP_UTF8, text);
  // Ten bytes become five units; U+1F600 needs the pair 0xD83D, 0xDE00.
  EXPECT_EQ(wide, (std::u16string{u'A', 0xE4, 0x20AC, 0xD83D, 0xDE00}));
  // Starts as TRUE so that the FALSE below proves the call wrote it.
  BOOL used = TRUE;
  EXPECT_EQ(toNarrow(CP_UTF8, wide, nullptr, &used), text);
  EXPECT_EQ(used, FALSE);
  EXPECT_EQ(GetACP(), CP_UTF8);
  EXPECT_EQ(toWide(CP_ACP, text), wide);
}

TEST(CodePageTest, InvalidInput) {
  EXPECT_EQ(toWide(CP_UTF8, "a\xFF" "b"), (std::u16string{u'a', 0xFFFD, u'b'}));
  EXPECT_EQ(toWide(CP_UTF8, "\xC0\x80"), (std::u16string{0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(toWide(CP_UTF8, "\xED\xA0\x80"), (std::u16string{0xFFFD}));    // encoded surrogate
  char16_t out[8];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, out, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // Three units are needed and only two fit.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, out, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, out, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(437, 0, "abc", 3, out, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // -1: the terminator is converted and counted.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, out, 8), 3);
  EXPECT_EQ(out[2], 0);
  const std::u16string lone{u'x', 0xD800, u'y'};
  BOOL used = FALSE;
  EXPECT_EQ(toNarrow(CP_UTF8, lone, "_", &used), "x_y");
  EXPECT_EQ(used, TRUE);
  EXPECT_EQ(toNarrow(CP_UTF8, lone, nullptr, nullptr, WC_ERR_INVALID_CHARS), "");
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePageTest, Windows1252) {
  platform::ScopedAnsiCodePage cp(CP_WINDOWS_1252);
  EXPECT_EQ(GetACP(), CP_WINDOWS_1252);
  // 0x80 is the euro sign, while 0x81 has no character in this code page and passes through as
  // U+0081.
  EXPECT_EQ(toWide(CP_ACP, "\x80\xE4\x81"), (std::u16string{0x20AC, 0xE4, 0x81}));
  BOOL used = FALSE;
  EXPECT_EQ(toNarrow(CP_ACP, std::u16string{0x20AC, 0xE4}, nullptr, &used), "\x80\xE4");
  EXPECT_EQ(used, FALSE);
  EXPECT_EQ(toNarrow(CP_ACP, std::u16string{u'a', 0x0141}, "_", &used), "a_");
  EXPECT_EQ(used, TRUE);
  EXPECT_EQ(platform::ansiToUtf8("\xE4"), "\xC3\xA4");
  // U+0141 does not exist in Windows-1252, so it becomes a question mark.
  EXPECT_EQ(platform::utf8ToAnsi("\xC3\xA4\xC5\x81"), "\xE4?");
}

}  // namespace
