#include "SchemaValidierung.h"

#include <deque>
#include <memory>
#include <stdexcept>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "HostDienste.h"
#include "embedded/ndh000011_xsd.h"
#include "embedded/th000011_extern_xsd.h"
#include "platform/EmbeddedFile.h"

namespace tesk::host {

namespace {

namespace xc = xercesc;

// Entity expansions allowed in one document: none of ours needs any.
constexpr XMLSize_t kEntityExpansionLimit = 100;

std::string utf8(const XMLCh* text) {
  if (text == nullptr) return {};
  xc::TranscodeToStr out(text, "UTF-8");
  return std::string(reinterpret_cast<const char*>(out.str()), out.length());
}

// A text held as UTF-16 for the parser library.
class Utf16 {
 public:
  explicit Utf16(const std::string& text)
      : text_(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8") {}
  const XMLCh* get() const { return text_.str(); }

 private:
  xc::TranscodeFromStr text_;
};

// The file name of a schemaLocation: its last step after "/" or "\".
std::string dateiname(const std::string& ort) {
  const std::size_t schnitt = ort.find_last_of("/\\");
  return schnitt == std::string::npos ? ort : ort.substr(schnitt + 1);
}

// Maps every schema the parser asks for by file name to the base schemas or the caller's
// lookup. A name neither knows (or a lookup that fails) is answered with an empty input (the
// parser then reports the schema as unreadable) and remembered for the message; the parser
// never reads a file or a URL itself (default entity resolution is switched off).
class SchemaAufloeser : public xc::EntityResolver {
 public:
  explicit SchemaAufloeser(const SchemaQuelle& quelle) : quelle_(quelle) {}

  // The schema text of `name`, or nothing (remembered as refused).
  const std::string* text(const std::string& name) {
    std::optional<std::string> text;
    try {
      text = basisSchema(name);
      if (!text && quelle_) text = quelle_(name);
    } catch (const std::exception&) {
      text.reset();  // a damaged or failing source is no source
    }
    if (!text) {
      if (abgelehnt_.empty()) abgelehnt_ = name;
      return nullptr;
    }
    return &texte_.emplace_back(std::move(*text));
  }

  // Asked for the schemas of includes and imports (and for external entities, which cannot
  // occur: a DOCTYPE is refused before any is declared).
  xc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
    const std::string name = dateiname(utf8(systemId));
    const std::string* gefunden = text(name);
    static const XMLByte kLeer = 0;
    const Utf16 kennung(name);
    return new xc::MemBufInputSource(
        gefunden != nullptr ? reinterpret_cast<const XMLByte*>(gefunden->data()) : &kLeer,
        gefunden != nullptr ? gefunden->size() : 0, kennung.get(), false);
  }

  const std::string& abgelehnt() const { return abgelehnt_; }

 private:
  const SchemaQuelle& quelle_;
  std::deque<std::string> texte_;  // the inputs handed to the parser live as long as it parses
  std::string abgelehnt_;
};

// Stops at the first error or fatal error of the schemas or of the document (warnings pass) and
// refuses document type declarations before their internal subset is read.
class Fehlerfaenger : public xc::DefaultHandler {
 public:
  void setDocumentLocator(const xc::Locator* const locator) override { locator_ = locator; }
  void warning(const xc::SAXParseException&) override {}
  void error(const xc::SAXParseException& e) override { throw e; }
  void fatalError(const xc::SAXParseException& e) override { throw e; }
  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    static const XMLCh meldung[] = u"a document type declaration (DOCTYPE) is not allowed";
    if (locator_ != nullptr) throw xc::SAXParseException(meldung, *locator_);
    throw xc::SAXParseException(meldung, nullptr, nullptr, 0, 0);
  }

 private:
  const xc::Locator* locator_ = nullptr;
};

std::string ortUndMeldung(const xc::SAXParseException& e, bool imDokument) {
  std::string ort;
  if (!imDokument) ort = utf8(e.getSystemId()) + ":";
  if (e.getLineNumber() > 0) {
    ort += std::to_string(e.getLineNumber()) + ":" + std::to_string(e.getColumnNumber()) + ":";
  }
  return (ort.empty() ? "" : ort + " ") + utf8(e.getMessage());
}

std::unique_ptr<xc::SAX2XMLReader> erzeugeLeser(xc::SecurityManager& sicherheit, SchemaAufloeser& aufloeser,
                                                Fehlerfaenger& faenger) {
  std::unique_ptr<xc::SAX2XMLReader> leser(xc::XMLReaderFactory::createXMLReader());
  leser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
  leser->setFeature(xc::XMLUni::fgSAX2CoreValidation, true);
  leser->setFeature(xc::XMLUni::fgXercesDynamic, false);
  leser->setFeature(xc::XMLUni::fgXercesSchema, true);
  leser->setFeature(xc::XMLUni::fgXercesSchemaFullChecking, true);
  leser->setFeature(xc::XMLUni::fgXercesIdentityConstraintChecking, true);
  // Only the grammar loaded below counts: the document's own schemaLocation hints are not
  // followed, no DTD is loaded, no entity is resolved outside the resolver.
  leser->setFeature(xc::XMLUni::fgXercesLoadSchema, false);
  leser->setFeature(xc::XMLUni::fgXercesUseCachedGrammarInParse, true);
  leser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
  leser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  sicherheit.setEntityExpansionLimit(kEntityExpansionLimit);
  leser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
  leser->setEntityResolver(&aufloeser);
  leser->setErrorHandler(&faenger);
  leser->setContentHandler(&faenger);
  leser->setLexicalHandler(&faenger);
  return leser;
}

}  // namespace

std::optional<std::string> basisSchema(const std::string& name) {
  if (name == "th000011_extern.xsd") return platform::inflate(embedded::th000011_extern_xsd);
  if (name == "ndh000011.xsd") return platform::inflate(embedded::ndh000011_xsd);
  return std::nullopt;
}

SchemaErgebnis validiereGegenSchema(const std::string& dokument, const std::string& wurzelSchema,
                                    const SchemaQuelle& quelle) {
  SchemaErgebnis ergebnis;
  // The parser library stays started until the parser's exceptions are gone.
  std::optional<XmlBibliothek> bibliothek;
  try {
    bibliothek.emplace();
  } catch (const std::exception& e) {
    ergebnis.meldung = e.what();
    return ergebnis;
  }
  bool imDokument = false;
  SchemaAufloeser aufloeser(quelle);
  try {
    xc::SecurityManager sicherheit;
    Fehlerfaenger faenger;
    std::unique_ptr<xc::SAX2XMLReader> leser = erzeugeLeser(sicherheit, aufloeser, faenger);
    const std::string* wurzel = aufloeser.text(wurzelSchema);
    if (wurzel == nullptr) {
      ergebnis.meldung = "schema \"" + wurzelSchema + "\" is not available";
      return ergebnis;
    }
    const Utf16 wurzelName(wurzelSchema);
    xc::MemBufInputSource wurzelQuelle(reinterpret_cast<const XMLByte*>(wurzel->data()), wurzel->size(),
                                       wurzelName.get(), false);
    if (leser->loadGrammar(wurzelQuelle, xc::Grammar::SchemaGrammarType, true) == nullptr) {
      ergebnis.meldung = "schema \"" + wurzelSchema + "\" cannot be loaded";
      return ergebnis;
    }
    imDokument = true;
    const Utf16 dokumentName("Transfer document");
    xc::MemBufInputSource dokumentQuelle(reinterpret_cast<const XMLByte*>(dokument.data()), dokument.size(),
                                         dokumentName.get(), false);
    leser->parse(dokumentQuelle);
    ergebnis.gueltig = true;
  } catch (const xc::SAXParseException& e) {
    ergebnis.meldung = ortUndMeldung(e, imDokument);
  } catch (const xc::XMLException& e) {
    ergebnis.meldung = utf8(e.getMessage());
  } catch (const xc::OutOfMemoryException&) {
    ergebnis.meldung = "the XML parser ran out of memory";
  } catch (const std::exception& e) {
    ergebnis.meldung = e.what();
  }
  if (!ergebnis.gueltig && !aufloeser.abgelehnt().empty()) {
    ergebnis.meldung = "schema \"" + aufloeser.abgelehnt() + "\" is not available (" + ergebnis.meldung + ")";
  }
  return ergebnis;
}

}  // namespace tesk::host
