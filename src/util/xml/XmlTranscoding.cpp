#include "util/xml/XmlTranscoding.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TranscodingException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include "util/CharacterTable.h"
#include "util/xml/XercesInit.h"

namespace vemo::util::xml {

namespace {

std::size_t unitLength(const XMLCh* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

std::string asciiFallback(const XMLCh* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length && !(text[i] == 0); ++i)
    out.push_back(text[i] < 128 ? static_cast<char>(text[i]) : '?');
  return out;
}

std::string trimmedLower(const std::string& text) {
  const char* blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(blanks);
  return vemo::util::utf8ToLower(text.substr(first, last - first + 1));
}

// An ASCII unit other than the zero unit: its UTF-8 form is the same byte.
bool isAsciiUnit(XMLCh unit) { return static_cast<XMLCh>(unit - 1) < 0x7F; }

// Whether all the units are ASCII units other than the zero unit. Four units are looked at as
// one 64-bit word: none is 0x80 or above when the high nine bits of each 16-bit lane are clear,
// and then none is zero when taking one from each lane leaves every lane's top bit clear (a zero
// lane turns into 0xFFFF; the lanes below it, all above zero, lend nothing to it).
bool allAscii(const XMLCh* text, std::size_t length) {
  constexpr std::uint64_t kHigh = 0xFF80FF80FF80FF80u;
  constexpr std::uint64_t kOnes = 0x0001000100010001u;
  constexpr std::uint64_t kTops = 0x8000800080008000u;
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    std::uint64_t word;
    std::memcpy(&word, text + i, sizeof word);
    if (((word & kHigh) | ((word - kOnes) & kTops)) != 0) return false;
  }
  for (; i < length; ++i)
    if (!isAsciiUnit(text[i])) return false;
  return true;
}

// Appends the units when all of them are ASCII (their UTF-8 form is the same bytes, and none is
// the zero unit); false, and `out` unchanged, when one is not.
bool appendAscii(const XMLCh* text, std::size_t length, std::string& out) {
  if (!allAscii(text, length)) return false;
  const std::size_t start = out.size();
  out.resize(start + length);
  char* target = out.data() + start;
  for (std::size_t i = 0; i < length; ++i) target[i] = static_cast<char>(text[i]);
  return true;
}

bool isHighSurrogate(XMLCh unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Appends the UTF-8 form of the units when none of them is a surrogate or the zero unit: each
// unit is then one character, written as the library's UTF-8 transcoder writes it. False, and
// `out` unchanged, otherwise.
bool appendPlainUtf8(const XMLCh* text, std::size_t length, std::string& out) {
  // Most texts are ASCII: they take exactly their room, and only the others the room of the
  // longest form for a moment.
  if (appendAscii(text, length, out)) return true;
  const std::size_t start = out.size();
  // Room for three bytes a unit, the longest form, written in one pass and cut to what it took.
  if (length > (out.max_size() - start) / 3) throw std::length_error("appendPlainUtf8");
  out.resize(start + 3 * length);
  char* const begin = out.data();
  char* target = begin + start;
  for (std::size_t i = 0; i < length; ++i) {
    const XMLCh unit = text[i];
    if (isAsciiUnit(unit)) {
      *target++ = static_cast<char>(unit);
    } else if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) {
      out.resize(start);
      return false;
    } else if (unit < 0x800) {
      *target++ = static_cast<char>(0xC0 | (unit >> 6));
      *target++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      *target++ = static_cast<char>(0xE0 | (unit >> 12));
      *target++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *target++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(target - begin));
  return true;
}

}  // namespace

bool sameEncodingName(const std::string& a, const std::string& b) { return trimmedLower(a) == trimmedLower(b); }

std::size_t utf8Length(const XMLCh* text) {
  std::size_t bytes = 0;
  if (text == nullptr) return bytes;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    const XMLCh unit = text[i];
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (isHighSurrogate(unit) && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

Utf16Buffer& Utf16Buffer::operator=(Utf16Buffer&& other) noexcept {
  if (this != &other) {
    if (text_ != nullptr) xercesc::XMLString::release(&text_, xercesc::XMLPlatformUtils::fgMemoryManager);
    text_ = other.text_;
    other.text_ = nullptr;
  }
  return *this;
}

Utf16Buffer::~Utf16Buffer() {
  if (text_ != nullptr) xercesc::XMLString::release(&text_, xercesc::XMLPlatformUtils::fgMemoryManager);
}

TranscoderHandle makeTranscoder(const std::string& encodingName, std::size_t blockSize) {
  vemo::util::requireXercesInitialised();
  try {
    xercesc::XMLTransService::Codes result = xercesc::XMLTransService::Ok;
    xercesc::XMLTranscoder* transcoder =
        xercesc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encodingName.c_str(), result, blockSize);
    if (result != xercesc::XMLTransService::Ok) {
      delete transcoder;
      return nullptr;
    }
    return TranscoderHandle(transcoder);
  } catch (const xercesc::OutOfMemoryException&) {
    return nullptr;
  } catch (const xercesc::XMLException&) {
    return nullptr;
  }
}

std::string transcodeFromUnicode(const XMLCh* text, long length, const TranscoderHandle& transcoder, int errorMode) {
  if (text == nullptr || length == 0) return std::string();
  if (length < 0) {
    if (text[0] == 0) return std::string();
    length = static_cast<long>(unitLength(text));
  }
  const auto units = static_cast<std::size_t>(length);
  if (!transcoder) return errorMode == 0 ? asciiFallback(text, units) : std::string();
  try {
    xercesc::TranscodeToStr converted(text, units, transcoder.get());
    const auto* bytes = reinterpret_cast<const char*>(converted.str());
    if (bytes == nullptr) return std::string();
    std::string out(bytes, converted.length());
    const std::size_t zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
    return out;
  } catch (const xercesc::OutOfMemoryException&) {
    return std::string();
  } catch (const xercesc::XMLException& e) {
    if (errorMode == 0) return asciiFallback(text, units);
    if (errorMode == 1)
      throw std::runtime_error("Fehler beim Transkodieren von Unicode: \"" +
                               transcodeFromUnicode(e.getMessage(), -1, transcoder, 2) +
                               "\" Fehlercode: " + std::to_string(static_cast<int>(e.getCode())));
    return std::string();
  }
}

std::string transcodeFromUnicode(const XMLCh* text, const TranscoderHandle& transcoder, int errorMode) {
  return transcodeFromUnicode(text, -1, transcoder, errorMode);
}

Utf8Transcoder::Utf8Transcoder() : utf8_(makeTranscoder("UTF-8", 4096)) {
  if (!utf8_) throw std::runtime_error("Could not create UTF-8-std::string transcoder.");
}

std::string Utf8Transcoder::toUtf8(const XMLCh* text) const {
  std::string out;
  assignUtf8(text, out);
  return out;
}

void assignFromUnicode(const XMLCh* text, const TranscoderHandle& transcoder, int errorMode, std::string& out) {
  out.clear();
  if (text == nullptr) return;
  if (!appendAscii(text, std::char_traits<char16_t>::length(text), out))
    out = transcodeFromUnicode(text, -1, transcoder, errorMode);
}

void Utf8Transcoder::assignUtf8(const XMLCh* text, std::string& out) const {
  out.clear();
  if (text == nullptr) return;
  if (!appendPlainUtf8(text, std::char_traits<char16_t>::length(text), out))
    out = transcodeFromUnicode(text, -1, utf8_, 1);
}

void Utf8Transcoder::appendChunk(const XMLCh* text, std::size_t length, std::string& out) {
  if (pending_ == 0 && appendPlainUtf8(text, length, out)) return;
  units_.clear();
  if (pending_ != 0) {
    units_.push_back(pending_);
    pending_ = 0;
  }
  units_.append(reinterpret_cast<const char16_t*>(text), length);
  if (!units_.empty() && isHighSurrogate(units_.back())) {
    pending_ = units_.back();
    units_.pop_back();
  }
  out +=
      transcodeFromUnicode(reinterpret_cast<const XMLCh*>(units_.data()), static_cast<long>(units_.size()), utf8_, 1);
}

bool Utf8Transcoder::isPlainChunk(const XMLCh* text, std::size_t length) const {
  return pending_ == 0 && allAscii(text, length);
}

Utf16Buffer transcodeToUnicode(const char* text, std::size_t length, const TranscoderHandle& transcoder) {
  vemo::util::requireXercesInitialised();
  xercesc::MemoryManager* memory = xercesc::XMLPlatformUtils::fgMemoryManager;
  auto* out = static_cast<XMLCh*>(memory->allocate((length + 1) * sizeof(XMLCh)));
  out[0] = 0;
  Utf16Buffer holder(out);
  if (text == nullptr || length == 0 || !transcoder) return holder;
  std::vector<unsigned char> sizes(length + 1);
  XMLSize_t eaten = 0;
  try {
    const XMLSize_t produced =
        transcoder->transcodeFrom(reinterpret_cast<const XMLByte*>(text), length, out, length + 1, eaten, sizes.data());
    out[produced <= length ? produced : length] = 0;
  } catch (const xercesc::XMLException&) {
    // Bytes that do not form the transcoder's encoding: keep ASCII, "?" for the rest.
    for (std::size_t i = 0; i < length; ++i)
      out[i] = static_cast<unsigned char>(text[i]) < 128 ? static_cast<XMLCh>(text[i]) : u'?';
    out[length] = 0;
  }
  return holder;
}

Utf16Buffer transcodeToUnicode(const std::string& text, const TranscoderHandle& transcoder) {
  return transcodeToUnicode(text.data(), text.size(), transcoder);
}

Utf16Buffer transcodeToUnicode(const char* text, const TranscoderHandle& transcoder) {
  return transcodeToUnicode(text, text != nullptr ? std::char_traits<char>::length(text) : 0, transcoder);
}

XmlEncodingHandler::XmlEncodingHandler(const std::string& expectedEncoding, TranscoderHandle utf8Transcoder)
    : utf8Transcoder(std::move(utf8Transcoder)), expectedEncoding(expectedEncoding) {}

void XmlEncodingHandler::XMLDecl(const XMLCh* const, const XMLCh* const encoding, const XMLCh* const,
                                 const XMLCh* const actualEncoding) {
  readsUtf8_ = actualEncoding != nullptr &&
               sameEncodingName(transcodeFromUnicode(actualEncoding, -1, utf8Transcoder, 0), "UTF-8");
  if (encoding == nullptr || encoding[0] == 0) return;
  encodingDeclared = 1;
  if (expectedEncoding.empty()) return;
  detectedEncoding = transcodeFromUnicode(encoding, -1, utf8Transcoder, 0);
  if (!sameEncodingName(detectedEncoding, expectedEncoding))
    throw WrongEncodingException("Falsches Encoding der XML-Daten: \"" + detectedEncoding +
                                 "\". Erwartetes Encoding ist \"" + expectedEncoding + "\"");
}

}  // namespace vemo::util::xml
