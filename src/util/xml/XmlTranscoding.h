#pragma once
// Bridge between the XML parser library's UTF-16 texts and the library's UTF-8 texts: transcoders by
// encoding name, UTF-16 to narrow text with a defined fallback, narrow text to an owned UTF-16
// buffer, and the check of the encoding a document declares against the one the caller expects.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XercesDefs.hpp>

namespace vemo::util::xml {

using TranscoderHandle = std::shared_ptr<xercesc::XMLTranscoder>;

class WrongEncodingException : public std::runtime_error {
 public:
  explicit WrongEncodingException(const std::string& message) : std::runtime_error(message) {}
};

// An owned, zero-terminated UTF-16 text from the library's memory manager.
class Utf16Buffer {
 public:
  Utf16Buffer() = default;
  explicit Utf16Buffer(XMLCh* adopted) : text_(adopted) {}
  Utf16Buffer(Utf16Buffer&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  Utf16Buffer& operator=(Utf16Buffer&& other) noexcept;
  Utf16Buffer(const Utf16Buffer&) = delete;
  Utf16Buffer& operator=(const Utf16Buffer&) = delete;
  ~Utf16Buffer();
  const XMLCh* get() const { return text_; }

 private:
  XMLCh* text_ = nullptr;
};

// A new transcoder for the encoding, or none when the library has none for it.
TranscoderHandle makeTranscoder(const std::string& encodingName, std::size_t blockSize);

// Converts `length` UTF-16 units (-1: up to the terminator). On a conversion error, mode 0 keeps
// ASCII units and writes "?" for the others, mode 1 throws std::runtime_error, any other mode gives
// the empty text.
std::string transcodeFromUnicode(const XMLCh* text, long length, const TranscoderHandle& transcoder, int errorMode);
std::string transcodeFromUnicode(const XMLCh* text, const TranscoderHandle& transcoder, int errorMode);
// The same of a zero-terminated text (null counts as empty) into `out`, replacing its content and
// keeping its room; ASCII text is taken over unit by unit without the transcoder.
void assignFromUnicode(const XMLCh* text, const TranscoderHandle& transcoder, int errorMode, std::string& out);

Utf16Buffer transcodeToUnicode(const char* text, std::size_t length, const TranscoderHandle& transcoder);
Utf16Buffer transcodeToUnicode(const std::string& text, const TranscoderHandle& transcoder);
Utf16Buffer transcodeToUnicode(const char* text, const TranscoderHandle& transcoder);

// Whether two encoding names are the same name: compared without regard to case and to spaces,
// tabs and line breaks at either end.
bool sameEncodingName(const std::string& a, const std::string& b);

// The number of bytes the UTF-8 form of a zero-terminated UTF-16 text takes (null counts as
// empty; an unpaired surrogate counts as the three bytes of a replacement).
std::size_t utf8Length(const XMLCh* text);

// UTF-16 texts of the parser as UTF-8, through one UTF-8 transcoder for a whole parse (or for
// many, one after the other: reset() forgets what a broken-off parse left). Character data
// arrives in chunks that may split a surrogate pair: a high surrogate at the end of a chunk is
// kept back and joined with the start of the next chunk. Text without surrogates is encoded
// unit by unit, as the library's transcoder encodes it; any other goes through that transcoder.
// A text that cannot be converted throws std::runtime_error.
class Utf8Transcoder {
 public:
  // Throws std::runtime_error when the library has no UTF-8 transcoder.
  Utf8Transcoder();
  // A zero-terminated text (null counts as empty).
  std::string toUtf8(const XMLCh* text) const;
  // The same into `out`, replacing its content (and keeping its room for the next text).
  void assignUtf8(const XMLCh* text, std::string& out) const;
  // Appends a chunk of character data of the given length.
  void appendChunk(const XMLCh* text, std::size_t length, std::string& out);
  // Whether appendChunk would take the chunk over unit by unit: no surrogate kept back, ASCII
  // only. Appending such a chunk changes nothing but the text appended to.
  bool isPlainChunk(const XMLCh* text, std::size_t length) const;
  // Drops a surrogate kept back from the last chunk.
  void reset() { pending_ = 0; }

 private:
  TranscoderHandle utf8_;
  XMLCh pending_ = 0;
  std::u16string units_;  // room for a chunk joined with a kept-back surrogate
};

// The parser's advanced document handler with an empty body for every callback.
class AbstractXmlDocumentHandler : public xercesc::XMLDocumentHandler {
 public:
  ~AbstractXmlDocumentHandler() override = default;
  void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
  void docComment(const XMLCh* const) override {}
  void docPI(const XMLCh* const, const XMLCh* const) override {}
  void endDocument() override {}
  void endElement(const xercesc::XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
  void endEntityReference(const xercesc::XMLEntityDecl&) override {}
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
  void resetDocument() override {}
  void startDocument() override {}
  void startElement(const xercesc::XMLElementDecl&, const unsigned int, const XMLCh* const,
                    const xercesc::RefVectorOf<xercesc::XMLAttr>&, const XMLSize_t, const bool, const bool) override {}
  void startEntityReference(const xercesc::XMLEntityDecl&) override {}
  void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
};

// Reads the XML declaration: records whether it names an encoding and, when an encoding is expected,
// throws WrongEncodingException for a declaration that names another one.
class XmlEncodingHandler : public AbstractXmlDocumentHandler {
 public:
  XmlEncodingHandler(const std::string& expectedEncoding, TranscoderHandle utf8Transcoder);
  void XMLDecl(const XMLCh* const version, const XMLCh* const encoding, const XMLCh* const standalone,
               const XMLCh* const actualEncoding) override;
  std::string getDetectedEncoding() const { return detectedEncoding; }
  bool isEncodingDeclared() const { return encodingDeclared != 0; }
  // Whether the declaration was read and the parser reads the text as UTF-8.
  bool readsUtf8() const { return readsUtf8_; }

 private:
  TranscoderHandle utf8Transcoder;
  std::string expectedEncoding;
  std::string detectedEncoding = "UTF-8";
  unsigned char encodingDeclared = 0;
  bool readsUtf8_ = false;
};

}  // namespace vemo::util::xml
