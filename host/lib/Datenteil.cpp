#include "Datenteil.h"

#include <memory>
#include <optional>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "HostDienste.h"

namespace tesk::host {

namespace {

namespace xc = xercesc;

std::string utf8(const XMLCh* text) {
  if (text == nullptr) return std::string();
  xc::TranscodeToStr bytes(text, "UTF-8");
  return std::string(reinterpret_cast<const char*>(bytes.str()), bytes.length());
}

// The local name: the part after a prefix.
std::string lokal(const xc::DOMNode* node) {
  const std::string name = utf8(node->getNodeName());
  const auto doppelpunkt = name.find(':');
  return doppelpunkt == std::string::npos ? name : name.substr(doppelpunkt + 1);
}

std::vector<const xc::DOMElement*> kinder(const xc::DOMNode* eltern, const std::string& name) {
  std::vector<const xc::DOMElement*> gefunden;
  for (const xc::DOMNode* k = eltern->getFirstChild(); k != nullptr; k = k->getNextSibling())
    if (k->getNodeType() == xc::DOMNode::ELEMENT_NODE && lokal(k) == name)
      gefunden.push_back(static_cast<const xc::DOMElement*>(k));
  return gefunden;
}

const xc::DOMElement* erstes(const xc::DOMNode* eltern, const std::string& name) {
  if (eltern == nullptr) return nullptr;
  const auto alle = kinder(eltern, name);
  return alle.empty() ? nullptr : alle.front();
}

std::string text(const xc::DOMElement* e) { return e == nullptr ? std::string() : utf8(e->getTextContent()); }

std::string attribut(const xc::DOMElement* e, const char* name) {
  if (e == nullptr) return std::string();
  XMLCh* n = xc::XMLString::transcode(name);
  const std::string wert = utf8(e->getAttribute(n));
  xc::XMLString::release(&n);
  return wert;
}

// Follows the elements down to root/TransferHeader/DatenArt and collects that element's text;
// done once the root's first element ends (the header stands first), or the root itself. A
// document type declaration ends the reading before its internal subset is read.
class DatenArtLeser final : public xc::DefaultHandler {
 public:
  struct DokumenttypAbgelehnt {};
  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    throw DokumenttypAbgelehnt();
  }
  void startElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const,
                    const xc::Attributes&) override {
    const std::string name = utf8(localname);
    ++tiefe_;
    if (tiefe_ == 2) imKopf_ = name == "TransferHeader";
    if (tiefe_ == 3 && imKopf_ && name == "DatenArt" && !gefunden_) imWert_ = true;
  }
  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    if (tiefe_ == 3 && imWert_) {
      imWert_ = false;
      gefunden_ = true;
    }
    if (tiefe_ <= 2) fertig_ = true;
    --tiefe_;
  }
  void characters(const XMLCh* const zeichen, const XMLSize_t laenge) override {
    if (!imWert_ || tiefe_ != 3) return;
    xc::TranscodeToStr bytes(zeichen, laenge, "UTF-8");
    wert_.append(reinterpret_cast<const char*>(bytes.str()), bytes.length());
  }

  bool fertig() const { return fertig_; }
  // The value as the schema's token type reads it: without leading and trailing white space,
  // each run of it inside one blank.
  std::string wert() const {
    std::string token;
    if (!gefunden_) return token;
    bool luecke = false;
    for (const char c : wert_) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        luecke = !token.empty();
      } else {
        if (luecke) token += ' ';
        luecke = false;
        token += c;
      }
    }
    return token;
  }

 private:
  int tiefe_ = 0;
  bool imKopf_ = false;
  bool imWert_ = false;
  bool gefunden_ = false;
  bool fertig_ = false;
  std::string wert_;
};

}  // namespace

std::string leseDatenArt(std::string_view dokument) {
  // The parser library stays started until the parser's exceptions are gone.
  std::optional<XmlBibliothek> bibliothek;
  try {
    bibliothek.emplace();
    xc::SecurityManager sicherheit;
    DatenArtLeser leser;
    std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
    parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
    parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    parser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    parser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
    parser->setContentHandler(&leser);
    parser->setErrorHandler(&leser);
    parser->setLexicalHandler(&leser);
    xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(dokument.data()), dokument.size(), "Transfer");
    xc::XMLPScanToken marke;
    if (!parser->parseFirst(quelle, marke)) return std::string();
    while (!leser.fertig() && parser->parseNext(marke)) {
    }
    parser->parseReset(marke);
    return leser.fertig() ? leser.wert() : std::string();
  } catch (...) {
    // An unreadable document, a document type declaration or a parser library that cannot
    // start: no data type.
    return std::string();
  }
}

std::vector<BlockKopf> leseBlockKoepfe(const char* datenTeil, std::size_t laenge) {
  const std::string dokument = "<DatenTeil>" + std::string(datenTeil, laenge) + "</DatenTeil>";
  xc::XercesDOMParser parser;
  parser.setDoNamespaces(false);
  parser.setValidationScheme(xc::XercesDOMParser::Val_Never);
  parser.setLoadExternalDTD(false);
  parser.setDisableDefaultEntityResolution(true);
  xc::SecurityManager sicherheit;
  parser.setSecurityManager(&sicherheit);
  xc::HandlerBase fehler;  // throws on fatal errors
  parser.setErrorHandler(&fehler);
  xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(dokument.data()), dokument.size(), "DatenTeil");
  try {
    parser.parse(quelle);
  } catch (const xc::SAXParseException& e) {
    throw std::runtime_error("the data part cannot be parsed: " + utf8(e.getMessage()));
  } catch (const xc::XMLException& e) {
    throw std::runtime_error("the data part cannot be parsed: " + utf8(e.getMessage()));
  } catch (const xc::DOMException& e) {
    throw std::runtime_error("the data part cannot be parsed: " + utf8(e.getMessage()));
  }
  const xc::DOMDocument* doc = parser.getDocument();
  std::vector<BlockKopf> koepfe;
  if (doc == nullptr || doc->getDocumentElement() == nullptr) return koepfe;
  for (const xc::DOMElement* block : kinder(doc->getDocumentElement(), "Nutzdatenblock")) {
    const xc::DOMElement* kopf = erstes(block, "NutzdatenHeader");
    BlockKopf k;
    k.version = attribut(kopf, "version");
    k.ticket = text(erstes(kopf, "NutzdatenTicket"));
    const xc::DOMElement* empfaenger = erstes(kopf, "Empfaenger");
    k.empfaengerId = attribut(empfaenger, "id");
    k.empfaenger = text(empfaenger);
    const xc::DOMElement* hersteller = erstes(kopf, "Hersteller");
    k.produktName = text(erstes(hersteller, "ProduktName"));
    k.produktVersion = text(erstes(hersteller, "ProduktVersion"));
    k.datenLieferant = text(erstes(kopf, "DatenLieferant"));
    if (kopf != nullptr)
      for (const xc::DOMElement* zusatz : kinder(kopf, "Zusatz"))
        for (const xc::DOMElement* info : kinder(zusatz, "Info")) k.zusatzInfo.push_back(text(info));
    koepfe.push_back(std::move(k));
  }
  return koepfe;
}

}  // namespace tesk::host
