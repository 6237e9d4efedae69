// The shared parser set-up: the guard forwards every event it does not refuse, refuses a document
// type declaration and nesting beyond the limit, and counts the nesting per document.
#include "util/xml/SaxReader.h"

#include <gtest/gtest.h>

#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include "util/xml/XmlTranscoding.h"

namespace {

using namespace vemo::util::xml;

// Records the events it receives as one text.
class Recorder : public xercesc::DefaultHandler {
 public:
  std::string events;
  void startElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const,
                    const xercesc::Attributes&) override {
    events += "<" + utf8.toUtf8(localname) + ">";
  }
  void endElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const) override {
    events += "</" + utf8.toUtf8(localname) + ">";
  }
  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    utf8.appendChunk(chars, length, events);
  }
  void comment(const XMLCh* const chars, const XMLSize_t length) override {
    events += "#";
    utf8.appendChunk(chars, length, events);
  }
  void startCDATA() override { events += "[["; }
  void endCDATA() override { events += "]]"; }
  void fatalError(const xercesc::SAXParseException& e) override { throw e; }

 private:
  Utf8Transcoder utf8;
};

void parse(SaxReader& reader, const std::string& text) {
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "test", false);
  reader.parser().parse(source);
}

std::string nested(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "<a>";
  for (std::size_t i = 0; i < depth; ++i) text += "</a>";
  return text;
}

TEST(SaxReader, ForwardsContentAndLexicalEvents) {
  SaxReader reader;
  Recorder handler;
  reader.setHandler(&handler);
  parse(reader, "<r>t&amp;\xc3\xa4<!--c--><![CDATA[<x>]]><e/></r>");
  EXPECT_EQ(handler.events, "<r>t&\xc3\xa4#c[[<x>]]<e></e></r>");
}

TEST(SaxReader, RefusesDoctypeAndDeepNesting) {
  SaxReader reader;
  Recorder handler;
  reader.setHandler(&handler);
  for (const std::string doc : {"<!DOCTYPE r><r/>", "<!DOCTYPE r [<!ENTITY x \"y\">]><r>&x;</r>",
                                "<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r/>"}) {
    try {
      parse(reader, doc);
      ADD_FAILURE() << doc;
    } catch (const xercesc::SAXParseException& e) {
      EXPECT_EQ(Utf8Transcoder().toUtf8(e.getMessage()), kDoctypeRefusedMessage);
    }
  }
  // The count starts anew with every document.
  for (int round = 0; round < 2; ++round) EXPECT_NO_THROW(parse(reader, nested(kMaxElementDepth)));
  try {
    parse(reader, nested(kMaxElementDepth + 1));
    ADD_FAILURE() << "no refusal";
  } catch (const NestingTooDeep& e) {
    EXPECT_STREQ(e.what(), "Die Elemente sind tiefer als 256 Ebenen verschachtelt");
  }
  SaxReader::Options options;
  options.maxDepth = 3;
  SaxReader shallow(options);
  shallow.setHandler(&handler);
  EXPECT_NO_THROW(parse(shallow, nested(3)));
  EXPECT_THROW(parse(shallow, nested(4)), NestingTooDeep);
}

TEST(Utf8Transcoder, JoinsSurrogatePairsSplitAcrossChunks) {
  Utf8Transcoder utf8;
  const std::u16string text = u"x\U0001F600y";  // x, high, low, y
  std::string out;
  utf8.appendChunk(reinterpret_cast<const XMLCh*>(text.data()), 2, out);
  utf8.appendChunk(reinterpret_cast<const XMLCh*>(text.data()) + 2, 2, out);
  EXPECT_EQ(out, "x\xf0\x9f\x98\x80y");
  EXPECT_EQ(utf8.toUtf8(nullptr), "");
}

// Texts without surrogates are encoded without the library's transcoder: the bytes must be the
// ones it writes, at every boundary of the encoded lengths.
TEST(Utf8Transcoder, EncodesAsTheLibraryDoes) {
  const TranscoderHandle library = makeTranscoder("UTF-8", 64);
  ASSERT_TRUE(library);
  const std::u16string texts[] = {u"plain",        u"\u007f\u0080",       u"M\u00fcnchen",
                                  u"\u07ff\u0800", u"Stra\u00dfe \u20ac", u"\ud7ff\ue000\ufffd",
                                  u"x\U0001F600y"};
  for (const std::u16string& text : texts) {
    const auto* units = reinterpret_cast<const XMLCh*>(text.c_str());
    const std::string expected = transcodeFromUnicode(units, static_cast<long>(text.size()), library, 1);
    Utf8Transcoder utf8;
    std::string chunked = "<";
    utf8.appendChunk(units, text.size(), chunked);
    EXPECT_EQ(chunked, "<" + expected);
    EXPECT_EQ(utf8.toUtf8(units), expected);
  }
}

// Only a chunk whose appending changes nothing but the text appended to is plain.
TEST(Utf8Transcoder, PlainChunksAreAsciiWithNothingKeptBack) {
  Utf8Transcoder utf8;
  const std::u16string text = u" \n\tx\u00fc\U0001F600";
  const auto* units = reinterpret_cast<const XMLCh*>(text.data());
  EXPECT_TRUE(utf8.isPlainChunk(units, 4));
  EXPECT_FALSE(utf8.isPlainChunk(units, 5));
  std::string out;
  utf8.appendChunk(units, 6, out);  // ends in a high surrogate, kept back
  EXPECT_FALSE(utf8.isPlainChunk(units, 4));
  utf8.reset();
  EXPECT_TRUE(utf8.isPlainChunk(units, 4));
  EXPECT_TRUE(utf8.isPlainChunk(units, 0));
}

// Units are looked at several at a time: a unit that is not plain ASCII, or the zero unit, is
// found at every place of texts of every length around the width of one step, and the text is
// then encoded as the library encodes it.
TEST(Utf8Transcoder, FindsEveryUnitThatIsNotAsciiWhereverItStands) {
  const TranscoderHandle library = makeTranscoder("UTF-8", 64);
  ASSERT_TRUE(library);
  const char16_t units[] = {0x0001, 0x007F, 0x0000, 0x0080, 0x00FF, 0x0100,
                            0x7F00, 0x8000, 0x0800, 0xFFFD, 0xD83D, 0xFFFF};
  for (const char16_t unit : units) {
    const bool ascii = unit >= 0x0001 && unit <= 0x007F;
    const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    for (std::size_t length = 1; length <= 13; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::u16string text(length, u'a');
        text[at] = unit;
        const auto* data = reinterpret_cast<const XMLCh*>(text.data());
        Utf8Transcoder utf8;
        EXPECT_EQ(utf8.isPlainChunk(data, length), ascii) << std::hex << static_cast<unsigned>(unit) << " at " << at << " of " << length;
        if (surrogate) continue;
        std::string out = "<";
        utf8.appendChunk(data, length, out);
        EXPECT_EQ(out, "<" + transcodeFromUnicode(data, static_cast<long>(length), library, 1))
            << std::hex << static_cast<unsigned>(unit) << " at " << at << " of " << length;
      }
    }
  }
}

}  // namespace
