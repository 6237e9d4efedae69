#include "Datenteil.h"

#include <memory>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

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

}  // namespace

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
