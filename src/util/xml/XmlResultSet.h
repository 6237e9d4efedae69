#pragma once
// Streaming XML reader that answers a tree of path selections (XmlQuery) in one pass over a text
// in memory, without a document tree. Values are ranges of the caller's text: the text must outlive
// every result set built from it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include "util/xml/SaxReader.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlTranscoding.h"

namespace vemo::util::xml {

class TransformationRegistry;

struct XmlRange {
  const char* data = nullptr;
  std::size_t length = 0;
};

using NamespaceMap = std::map<std::string, std::string>;  // prefix ("" = default) -> URI

struct XmlResultColumn;
// The columns of one match of a selection with children (or of a whole result): shared by the
// result sets that expose them, never changed once the read is done.
using XmlResultColumns = std::vector<XmlResultColumn>;

// One match of a selection: its content, the whole element, and the namespaces declared in scope
// (none for an element in whose scope no namespace is declared; matches with the same declarations
// share one map).
struct XmlResultMatch {
  XmlRange value;
  XmlRange element;
  std::shared_ptr<const NamespaceMap> namespaces;
};

struct XmlResultColumn {
  std::shared_ptr<const std::string> path;  // none until the column receives something
  std::vector<XmlResultMatch> matches;
  std::vector<std::shared_ptr<XmlResultColumns>> subResults;  // one list per match, one column per child
};

class XmlResultSet {
 public:
  class ParseException : public std::runtime_error {
   public:
    explicit ParseException(const std::string& message) : std::runtime_error(message) {}
    const std::string& getPath() const { return path; }
    void setPath(const std::string& p) { path = p; }

   private:
    std::string path;
  };

  XmlResultSet() = default;
  XmlResultSet(std::vector<XmlResultColumn> columns, int statusCode, std::string statusMessage,
               TranscoderHandle transcoder, bool encodingDeclared);
  // Shares the columns (none: no columns).
  XmlResultSet(std::shared_ptr<const XmlResultColumns> columns, int statusCode, std::string statusMessage,
               TranscoderHandle transcoder, bool encodingDeclared);

  bool hasError() const { return statusCode != 0; }
  int getStatusCode() const { return statusCode; }
  const std::string& getErrorMessage() const { return statusMessage; }
  bool isEncodingDeclared() const { return encodingDeclared != 0; }
  std::size_t getColumnCount() const { return columns ? columns->size() : 0; }

  // -1 when no column has that path.
  int getColumnIndex(const std::string& path) const;

  bool hasValue(unsigned column) const;
  bool hasValue(const std::string& path) const;
  std::size_t getValueCount(unsigned column) const;
  std::size_t getValueCount(const std::string& path) const;
  bool getRawValue(unsigned column, const char*& data, std::size_t& length) const;
  bool getRawValue(const std::string& path, const char*& data, std::size_t& length) const;
  std::vector<XmlRange> getRawValues(unsigned column) const;
  std::vector<XmlRange> getRawValues(const std::string& path) const;
  // The first match with comments removed and references resolved; throws ParseException (with
  // the path set) for a character reference without digits.
  std::string getValue(unsigned column) const;
  std::string getValue(const std::string& path) const;
  // Every match with references resolved (comments stay).
  std::vector<std::string> getValues(unsigned column) const;
  std::vector<std::string> getValues(const std::string& path) const;
  std::vector<NamespaceMap> getNamespaceDeclarations(unsigned column) const;
  std::vector<NamespaceMap> getNamespaceDeclarations(const std::string& path) const;
  bool getElementRange(unsigned column, std::size_t n, const char*& data, std::size_t& length) const;
  bool getElementRange(const std::string& path, std::size_t n, const char*& data, std::size_t& length) const;
  XmlResultSet getSubResult(unsigned column) const;
  XmlResultSet getSubResult(const std::string& path) const;
  std::vector<XmlResultSet> getSubResults(unsigned column) const;
  std::vector<XmlResultSet> getSubResults(const std::string& path) const;

 private:
  const XmlResultColumn* column(unsigned index) const;
  std::string valueOf(const XmlResultColumn* c, const std::string& path) const;

  std::shared_ptr<const XmlResultColumns> columns;  // none: no columns
  std::string statusMessage;
  int statusCode = 0;
  TranscoderHandle transcoder;
  unsigned char encodingDeclared = 0;
};

// All state of one read; hand one in to continue a scan that stopped.
struct ReaderState {
  struct OpenElement {
    std::size_t contentStart = 0;
    long end = -1;
    std::size_t elementStart = 0;
  };

  // Occurrence counts of element names among the siblings of each open element: one row per open
  // element plus one for the document, each name's count of the top row in a slot of its own.
  // Counting and opening and closing a row take constant time, however many names a row holds.
  class SiblingCounters {
   public:
    SiblingCounters();
    // Raises the name's count in the top row and returns it (the first occurrence gets 1).
    int count(int name);
    void pushRow();
    // Drops the top row; the document's row stays.
    void popRow();

   private:
    struct Slot {
      std::uint64_t row = 0;  // the row the count belongs to; 0: none
      int count = 0;
    };
    struct Saved {
      int name;
      Slot slot;
    };
    struct Row {
      std::uint64_t serial;
      std::size_t savedStart;
    };
    std::vector<Slot> slots_;   // by name number
    std::vector<Saved> saved_;  // slots as they were before a row took them over
    std::vector<Row> rows_;
    std::uint64_t nextSerial_ = 1;
  };

  ReaderState();
  ~ReaderState();
  ReaderState(const ReaderState&) = delete;
  ReaderState& operator=(const ReaderState&) = delete;

  TranscoderHandle utf8;
  std::unique_ptr<SaxReader> reader;
  std::unique_ptr<xercesc::InputSource> input;
  xercesc::XMLPScanToken token;
  XMLFilePos lastOffset = 0;
  // Set for a text read as UTF-8 from its first byte (no byte order mark): there every '<' byte is
  // a '<' character and the source offsets count bytes of the text, so a tag's '<' is found by
  // searching back from the parser's offset instead of asking the parser before every token.
  bool tagsFoundInText = false;
  NameTable names;  // numbers of the names in `currentPath` and in the patterns of the reads
  SiblingCounters siblingCounters;
  std::vector<OpenElement> openElements;
  StepKeys currentPath;
  std::string detectedEncoding;
  bool moreToScan = true;
  std::size_t copyPosition = 0;
  // None for an element that declares nothing; a map handed to a result is copied before it is
  // changed.
  std::vector<std::shared_ptr<NamespaceMap>> namespaceMaps;
};

// A handler that hears the events of a read beside the result set's own (SaxReader::setTap: it
// must not throw) and can tell where in the text the event at hand ends.
class XmlReadTap : public xercesc::DefaultHandler {
 public:
  // The offset in the text just past the event at hand, as the result's ranges count: during a
  // start tag's event, where the element's content starts.
  std::size_t sourceOffset() const {
    const XMLFilePos offset = parser_ != nullptr ? parser_->getSrcOffset() : 0;
    return offset > static_cast<XMLFilePos>(length_) ? length_ : static_cast<std::size_t>(offset);
  }
  // A match of a selection directly below the query's root, one with selections of its own none
  // of which (at any depth) has a limit, is complete: the read offers its sub-result (as getSubResults gives it, without the document's
  // encoding facts). A tap that takes it (returns true) leaves the result the match alone, with an
  // empty sub-result, so that a long document's matches need not be held until the read ends.
  virtual bool takeSubResult(unsigned column, const XmlResultSet& subResult) {
    (void)column;
    (void)subResult;
    return false;
  }
  // Whether the read finds a tag's '<' by searching back in the text from the offset at hand, so
  // that a tap searching back the same way finds the very ranges the result holds: so for a text
  // read as UTF-8 from its first byte that begins with an XML declaration. Known once the read has
  // read the document's start; it stays known after the read.
  bool tagsInText() const { return tagsInText_; }
  // Set by the read for its duration (a parser: a read begins).
  void attach(const xercesc::SAX2XMLReader* parser, std::size_t length) {
    parser_ = parser;
    length_ = length;
    if (parser != nullptr) tagsInText_ = false;
  }
  void setTagsInText(bool inText) { tagsInText_ = inText; }

 private:
  const xercesc::SAX2XMLReader* parser_ = nullptr;
  std::size_t length_ = 0;
  bool tagsInText_ = false;
};

// Reads `text` (not copied) and answers the query. A stop path ends the scan at the start of the
// first element it matches fully; an expected encoding is imposed on the parser and compared with the
// XML declaration. Status: 0 success, 1 encoding, 2 parser library error, 3 malformed document
// (values before the break kept), 4 handler error. A document type declaration is refused (status
// 3): no entity is declared, expanded or fetched.
XmlResultSet readXmlResultSet(const char* text, std::size_t length, const XmlQuery& query,
                              const std::string& stopPath = std::string(), ReaderState* state = nullptr,
                              const std::string& expectedEncoding = std::string());
// The same, from the start of the text, with a tap that hears every event of the read.
XmlResultSet readXmlResultSet(const char* text, std::size_t length, const XmlQuery& query,
                              const std::string& expectedEncoding, XmlReadTap& tap);
// The same, copying the text to `output` while the registry's transformations replace the content
// of the elements their XPaths select.
XmlResultSet readXmlResultSet(const char* text, std::size_t length, const XmlQuery& query, const std::string& stopPath,
                              ReaderState* state, const std::string& expectedEncoding, TransformationRegistry* registry,
                              std::string* output);

// The decoded (readXmlValue) or raw first match of one XPath; std::runtime_error on a read error
// without a match.
std::string readXmlValue(const std::string& document, const std::string& xpath);
std::string readRawXmlValue(const std::string& document, const std::string& xpath);

// A value as getValue gives it from its raw text: without markup or references the text itself,
// otherwise the text with comments removed and references resolved; throws ParseException (without
// a path) for a character reference without digits.
std::string decodeValue(const char* data, std::size_t length);

// One attribute of a start tag as written: its qualified name and the range of its value between
// the quotes, counted from the text's start.
struct WrittenAttribute {
  std::string_view name;
  std::size_t valueStart;
  std::size_t valueLength;
  bool used = false;
};
// The attributes of the start tag [begin, end) of `text` as written, read lexically: the parser
// has checked the tag's form already. The attribute values of the result's ranges are found so.
void scanStartTag(const char* text, std::size_t begin, std::size_t end, std::vector<WrittenAttribute>& out);
// Where the last '<' before `end` in `text` lies (where the tag at hand starts, for a read that
// finds its tags by searching back in the text), or `end` when there is none.
inline std::size_t lastTagBefore(const char* text, std::size_t end) {
  const void* lt = memrchr(text, '<', end);
  return lt != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lt) - text) : end;
}

// Resolves character references (also above U+FFFF) and the five predefined entities; CDATA
// sections give their content unchanged, comments and processing instructions stay as written. An
// unknown entity, a reference that is not closed by ";" or names no valid character makes the
// result empty; a reference without digits throws ParseException.
std::string decodeEntities(const char* data, std::size_t length);
// Removes comments (outside CDATA sections); an unterminated comment drops the rest.
void stripXmlComments(std::string& text);

}  // namespace vemo::util::xml
