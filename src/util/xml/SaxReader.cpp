/*
 * Wraps a Xerces SAX2 parser so that document type declarations, too deep nesting and external
 * entities are dealt with before the caller's code sees anything of them. The parser reports
 * content and lexical events to a Guard, which checks them and passes them on to the target
 * handler and then, for most events, to a second handler, the tap. Errors go from the parser
 * straight to the target. Parser and Guard are tied by raw pointers, including one to the Guard's
 * locator field, so the Guard has to be created first and destroyed last.
 */
#include "util/xml/SaxReader.h"

#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>

#include "util/xml/XercesInit.h"

namespace vemo::util::xml {

const char* const kDoctypeRefusedMessage = "DOCTYPE-Deklarationen werden nicht unterstuetzt";

namespace {

[[noreturn]] void refuseDoctype(const xercesc::Locator* locator) {
  const std::string narrow(kDoctypeRefusedMessage);  // ASCII
  // Copying char by char into UTF-16 is correct only while the message stays ASCII.
  const std::u16string message(narrow.begin(), narrow.end());
  if (locator != nullptr) throw xercesc::SAXParseException(message.c_str(), *locator);
  // Without a locator the exception carries no file name and position 0, 0.
  throw xercesc::SAXParseException(message.c_str(), nullptr, nullptr, 0, 0);
}

// The library's SAX2 reader (the one its factory makes), refusing a document type declaration
// as soon as it is read, before any subset: the lexical handler hears only of declarations with
// a subset, and a bare one is refused all the same.
class DoctypeRefusingReader : public xercesc::SAX2XMLReaderImpl {
 public:
  // Takes the address of the locator pointer, not its value: the pointer is still null at
  // construction and is filled in when the parser announces its locator. Reading it at the moment
  // of refusal gives the current position.
  explicit DoctypeRefusingReader(const xercesc::Locator* const* locator) : locator(locator) {}
  void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool,
                   const bool) override {
    refuseDoctype(*locator);
  }

 private:
  const xercesc::Locator* const* locator;
};

}  // namespace

NestingTooDeep::NestingTooDeep(std::size_t limit)
    : std::runtime_error("Die Elemente sind tiefer als " + std::to_string(limit) + " Ebenen verschachtelt") {}

// Sees every content and lexical event before the caller's handler.
class SaxReader::Guard : public xercesc::ContentHandler,
                         public xercesc::LexicalHandler,
                         public xercesc::EntityResolver {
 public:
  explicit Guard(std::size_t maxDepth) : maxDepth(maxDepth) {}

  // A handler set after the parser has announced its locator would miss that call, so it is
  // repeated here. The handler is not owned and has to outlive its use; null drops the events
  // while the depth check goes on.
  void setTarget(xercesc::DefaultHandler* handler) {
    target = handler;
    if (target != nullptr && locator != nullptr) target->setDocumentLocator(locator);
  }

  // --- content ---
  void setDocumentLocator(const xercesc::Locator* const l) override {
    locator = l;
    if (target != nullptr) target->setDocumentLocator(l);
  }
  void startDocument() override {
    // A parse ended by an exception leaves its depth behind, so each document starts again from 0.
    depth = 0;
    if (target != nullptr) target->startDocument();
  }
  void endDocument() override {
    if (target != nullptr) target->endDocument();
  }
  void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                    const xercesc::Attributes& attrs) override {
    // Tested before counting, so exactly maxDepth levels are allowed: with a limit of 2, a root
    // and its child pass and a grandchild throws. Neither handler hears of the refused element.
    if (depth >= maxDepth) throw NestingTooDeep(maxDepth);
    ++depth;
    // The target comes first; if it throws, the tap does not get the event.
    if (target != nullptr) target->startElement(uri, localname, qname, attrs);
    if (tap != nullptr) tap->startElement(uri, localname, qname, attrs);
  }
  void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override {
    // The test keeps the unsigned counter from wrapping around below 0.
    if (depth > 0) --depth;
    if (target != nullptr) target->endElement(uri, localname, qname);
    if (tap != nullptr) tap->endElement(uri, localname, qname);
  }
  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    if (target != nullptr) target->characters(chars, length);
    if (tap != nullptr) tap->characters(chars, length);
  }
  void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
    if (target != nullptr) target->ignorableWhitespace(chars, length);
    if (tap != nullptr) tap->ignorableWhitespace(chars, length);
  }
  void processingInstruction(const XMLCh* const name, const XMLCh* const data) override {
    if (target != nullptr) target->processingInstruction(name, data);
    if (tap != nullptr) tap->processingInstruction(name, data);
  }
  void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
    if (target != nullptr) target->startPrefixMapping(prefix, uri);
    if (tap != nullptr) tap->startPrefixMapping(prefix, uri);
  }
  void endPrefixMapping(const XMLCh* const prefix) override {
    if (target != nullptr) target->endPrefixMapping(prefix);
    if (tap != nullptr) tap->endPrefixMapping(prefix);
  }
  void skippedEntity(const XMLCh* const name) override {
    if (target != nullptr) target->skippedEntity(name);
  }

  // --- lexical ---
  // The reader refuses every document type declaration before this is called; a declaration
  // that came through would be refused here, before its internal subset is read.
  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { refuseDoctype(locator); }
  // Nothing to pass on, because startDTD always throws.
  void endDTD() override {}
  void comment(const XMLCh* const chars, const XMLSize_t length) override {
    if (target != nullptr) target->comment(chars, length);
    if (tap != nullptr) tap->comment(chars, length);
  }
  void startCDATA() override {
    if (target != nullptr) target->startCDATA();
    if (tap != nullptr) tap->startCDATA();
  }
  void endCDATA() override {
    if (target != nullptr) target->endCDATA();
    if (tap != nullptr) tap->endCDATA();
  }
  void startEntity(const XMLCh* const name) override {
    if (target != nullptr) target->startEntity(name);
    if (tap != nullptr) tap->startEntity(name);
  }
  void endEntity(const XMLCh* const name) override {
    if (target != nullptr) target->endEntity(name);
    if (tap != nullptr) tap->endEntity(name);
  }

  // --- entities: nothing outside the document is ever read; every external entity is empty ---
  xercesc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    static const XMLByte nothing[1] = {0};
    // The length 0 makes the entity empty. The last argument leaves the buffer with this function,
    // which is why it is static, while the returned source object belongs to the parser, which
    // deletes it.
    return new xercesc::MemBufInputSource(nothing, 0, "", false);
  }

  // The tap gets element, text and lexical events, but not the locator, the start and end of the
  // document or skipped entities. A tap that keeps state per document has to be reset by its
  // owner.
  void setTap(xercesc::DefaultHandler* handler) { tap = handler; }
  // The address stays valid because the Guard lives on the heap and is not moved.
  const xercesc::Locator* const* locatorSlot() const { return &locator; }

 private:
  std::size_t maxDepth;
  std::size_t depth = 0;
  xercesc::DefaultHandler* target = nullptr;
  xercesc::DefaultHandler* tap = nullptr;
  const xercesc::Locator* locator = nullptr;
};

SaxReader::SaxReader() : SaxReader(Options()) {}

SaxReader::SaxReader(const Options& options) : guard_(std::make_unique<Guard>(options.maxDepth)) {
  // Xerces objects may be created only after the library's initialisation, so this check precedes
  // the parser.
  vemo::util::requireXercesInitialised();
  parser_ = std::make_unique<DoctypeRefusingReader>(guard_->locatorSlot());
  // Source offsets are optional because tracking them costs the parser extra work.
  parser_->setFeature(xercesc::XMLUni::fgXercesCalculateSrcOfs, options.sourceOffsets);
  parser_->setFeature(xercesc::XMLUni::fgXercesSchema, false);
  parser_->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
  // Needed for the handlers to receive the uri and localname arguments of elements.
  parser_->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
  parser_->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpacePrefixes, options.namespacePrefixes);
  parser_->setFeature(xercesc::XMLUni::fgXercesLoadSchema, false);
  parser_->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
  parser_->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  security_.setEntityExpansionLimit(kEntityExpansionLimit);
  // The parser keeps only this pointer, so the limit is set on a member that outlives it.
  parser_->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security_);
  // One Guard object fills all three roles, so content and lexical events share its depth, locator
  // and handlers.
  parser_->setContentHandler(guard_.get());
  parser_->setLexicalHandler(guard_.get());
  parser_->setEntityResolver(guard_.get());
}

SaxReader::~SaxReader() {
  // The parser goes first: it may still refer to the guard and the security manager.
  parser_.reset();
}

void SaxReader::setHandler(xercesc::DefaultHandler* handler) {
  guard_->setTarget(handler);
  // Errors bypass the Guard; the tap therefore never receives them.
  parser_->setErrorHandler(handler);
}

// The Guard looks at the pointer on each event, so a change acts from the next event on, and null
// switches the tap off.
void SaxReader::setTap(xercesc::DefaultHandler* tap) { guard_->setTap(tap); }

}  // namespace vemo::util::xml
