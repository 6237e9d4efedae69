/*
 * Checks conversion from UTF-16 to a named byte encoding and back, and the handler that compares
 * the encoding declared in an XML document with the expected one. A transcoder is made by name
 * first and then passed to the conversions and to the handler. Non-ASCII input and results are
 * spelled as escapes or code units, so the tests do not depend on the encoding of the source.
 */
#include "util/xml/XmlTranscoding.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace vemo::util::xml;

TEST(XmlTranscodingTest, Transcoders) {
  EXPECT_TRUE(makeTranscoder("UTF-8", 4096));
  EXPECT_TRUE(makeTranscoder("ISO-8859-15", 128));
  // An unknown name gives an empty handle instead of an exception, so callers have to test the
  // handle.
  EXPECT_FALSE(makeTranscoder("no-such-encoding", 128));
}

TEST(XmlTranscodingTest, FromUnicode) {
  const TranscoderHandle utf8 = makeTranscoder("UTF-8", 4096);
  EXPECT_EQ(transcodeFromUnicode(u"a\u00E4\u20AC", utf8, 0), "a\xC3\xA4\xE2\x82\xAC");
  // The count limits the units read, here two of three; a null text with count -1 gives an empty
  // result.
  EXPECT_EQ(transcodeFromUnicode(u"abc", 2, utf8, 0), "ab");
  EXPECT_EQ(transcodeFromUnicode(u"abc", 0, utf8, 0), "");
  EXPECT_EQ(transcodeFromUnicode(nullptr, -1, utf8, 0), "");
  EXPECT_EQ(transcodeFromUnicode(u"", utf8, 0), "");
  const char16_t withZero[] = {u'a', 0, u'b'};
  EXPECT_EQ(transcodeFromUnicode(withZero, 3, utf8, 0), "a");  // cut at the first zero byte
  // A unit the transcoder refuses: mode 0 keeps ASCII and writes "?" for every other unit.
  const TranscoderHandle latin = makeTranscoder("ISO-8859-1", 128);
  const char16_t refused[] = {u'x', 0x20AC, 0x00E4, u'y', 0};
  // 0x00E4 has a byte in ISO-8859-1, yet it becomes "?" too once 0x20AC has been refused.
  EXPECT_EQ(transcodeFromUnicode(refused, latin, 0), "x??y");
  EXPECT_THROW(transcodeFromUnicode(refused, latin, 1), std::runtime_error);
  // Mode 2 drops the whole text, including the units that could be converted.
  EXPECT_EQ(transcodeFromUnicode(refused, latin, 2), "");
  try {
    transcodeFromUnicode(refused, latin, 1);
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Fehler beim Transkodieren von Unicode: \"", 0), 0u);
    EXPECT_NE(std::string(e.what()).find("\" Fehlercode: "), std::string::npos);
  }
}

TEST(XmlTranscodingTest, ToUnicode) {
  const TranscoderHandle utf8 = makeTranscoder("UTF-8", 4096);
  const Utf16Buffer wide = transcodeToUnicode(std::string("a\xC3\xA4\xF0\x9F\x98\x80"), utf8);
  // The four bytes stand for U+1F600, which is above 0xFFFF and so takes two units: 0xF600 remains
  // after subtracting 0x10000 and splits into 0xD83D and 0xDE00.
  EXPECT_EQ(std::u16string(wide.get()), (std::u16string{u'a', 0xE4, 0xD83D, 0xDE00}));
  // The temporary buffer lives until the end of the full expression, long enough for the string to
  // copy it.
  EXPECT_EQ(std::u16string(transcodeToUnicode("", utf8).get()), u"");
  EXPECT_EQ(std::u16string(transcodeToUnicode("UTF-8", utf8).get()), u"UTF-8");
  // Bytes that are no UTF-8 come out without a crash.
  const Utf16Buffer bad = transcodeToUnicode(std::string("a\xFF" "b"), utf8);
  EXPECT_EQ(std::u16string(bad.get()).front(), u'a');
}

TEST(XmlTranscodingTest, EncodingHandler) {
  const TranscoderHandle utf8 = makeTranscoder("UTF-8", 4096);
  XmlEncodingHandler none("UTF-8", utf8);
  // An empty second argument means that the declaration names no encoding; the expected one is
  // then reported.
  none.XMLDecl(u"1.0", u"", u"", u"UTF-8");
  EXPECT_FALSE(none.isEncodingDeclared());
  EXPECT_EQ(none.getDetectedEncoding(), "UTF-8");
  XmlEncodingHandler spaced("UTF-8", utf8);
  // Case and surrounding blanks do not matter for the comparison, but the declared text is
  // reported unchanged.
  spaced.XMLDecl(u"1.0", u" utf-8 ", u"", u"UTF-8");
  EXPECT_TRUE(spaced.isEncodingDeclared());
  EXPECT_EQ(spaced.getDetectedEncoding(), " utf-8 ");
  // An empty expectation accepts a different declared encoding, and UTF-8 is still what gets
  // reported.
  XmlEncodingHandler unchecked("", utf8);
  unchecked.XMLDecl(u"1.0", u"ISO-8859-15", u"", u"ISO-8859-15");
  EXPECT_TRUE(unchecked.isEncodingDeclared());
  EXPECT_EQ(unchecked.getDetectedEncoding(), "UTF-8");
  XmlEncodingHandler wrong("UTF-8", utf8);
  try {
    wrong.XMLDecl(u"1.0", u"ISO-8859-15", u"", u"ISO-8859-15");
    FAIL();
  } catch (const WrongEncodingException& e) {
    EXPECT_STREQ(e.what(), "Falsches Encoding der XML-Daten: \"ISO-8859-15\". Erwartetes Encoding ist \"UTF-8\"");
  }
}

}  // namespace
