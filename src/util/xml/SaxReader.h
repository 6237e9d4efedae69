#pragma once
// The one set-up of the XML parser for every document the library and its users read (payloads,
// result sets, transfer documents, print templates). Documents come from outside, so the reader
// never validates, loads no schema and no external DTD, resolves no entity outside the document,
// limits entity expansion, refuses a document type declaration before any of it is processed and
// refuses element nesting deeper than any document of the system needs.
//
// A SaxReader owns the parser. The parser refuses every document type declaration as soon as it
// is read (a SAXParseException at the declaration, as the parser's own errors are). setHandler
// installs the caller's handler behind a guard that sees every content and lexical event first:
// it raises NestingTooDeep and forwards everything else unchanged. The handler's error face is
// installed directly.
//
// One SaxReader reads any number of documents, one after the other (never two at once): each
// parse starts afresh, also after one that an exception broke off. Like every object of the
// parser library it belongs to the start of the library it was made in.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>

namespace vemo::util::xml {

// Deepest element nesting read, every element counted (also a wrapper the reader adds). The
// parser's and the readers' work per element grows with the depth, so absurd nesting is refused
// rather than read in quadratic time.
inline constexpr std::size_t kMaxElementDepth = 256;
// Entity expansions allowed before the parser gives up (defence in depth: with document type
// declarations refused no entity can be declared).
inline constexpr XMLSize_t kEntityExpansionLimit = 1000;
// The message of the DOCTYPE refusal.
extern const char* const kDoctypeRefusedMessage;

// Raised through the parser when elements nest deeper than the reader's limit.
class NestingTooDeep : public std::runtime_error {
 public:
  explicit NestingTooDeep(std::size_t limit);
};

class SaxReader {
 public:
  struct Options {
    // Source offsets of the events (getSrcOffset); off by default.
    bool sourceOffsets = false;
    // Namespace declarations reported as attributes too; off by default.
    bool namespacePrefixes = false;
    // Nesting limit; a reader that wraps the document in an element of its own allows one more.
    std::size_t maxDepth = kMaxElementDepth;
  };

  // Initialises the parser library when needed.
  SaxReader();
  explicit SaxReader(const Options& options);
  ~SaxReader();
  SaxReader(const SaxReader&) = delete;
  SaxReader& operator=(const SaxReader&) = delete;

  // Installs the handler (not owned; null takes the current one off). A handler may be swapped
  // between the steps of a progressive scan: the nesting count belongs to the document.
  void setHandler(xercesc::DefaultHandler* handler);
  // Installs a second handler (not owned; null takes it off) that hears every content and lexical
  // event right after the handler; it hears no errors and must not throw.
  void setTap(xercesc::DefaultHandler* tap);
  xercesc::SAX2XMLReader& parser() { return *parser_; }

 private:
  class Guard;
  std::unique_ptr<Guard> guard_;
  xercesc::SecurityManager security_;
  std::unique_ptr<xercesc::SAX2XMLReader> parser_;
};

}  // namespace vemo::util::xml
