#include "Dokumentart.h"

#include <memory>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace tesk::host {

namespace {

namespace xc = xercesc;

// The name after a prefix, if any.
const XMLCh* lokal(const XMLCh* qname) {
  const int doppelpunkt = xc::XMLString::indexOf(qname, xc::chColon);
  return doppelpunkt < 0 ? qname : qname + doppelpunkt + 1;
}

// Notes the kind at the first element that is not a "Nutzdaten" wrapper.
class WurzelHandler final : public xc::DefaultHandler {
 public:
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xc::Attributes&) override {
    if (entschieden) return;
    const XMLCh* name = lokal(qname);
    if (ersteElement && xc::XMLString::equals(name, u"Pellor")) {
      art = Dokumentart::Uebertragung;
      entschieden = true;
    } else if (xc::XMLString::equals(name, u"Anmeldungssteuern")) {
      art = Dokumentart::Nutzdaten;
      entschieden = true;
    } else if (!xc::XMLString::equals(name, u"Nutzdaten")) {
      entschieden = true;
    }
    ersteElement = false;
  }

  Dokumentart art = Dokumentart::Andere;
  bool entschieden = false;

 private:
  bool ersteElement = true;
};

}  // namespace

Dokumentart bestimmeDokumentart(const std::string& text) {
  const std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
  parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
  parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
  parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
  parser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  xc::SecurityManager sicherheit;
  parser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
  WurzelHandler handler;
  parser->setContentHandler(&handler);
  parser->setErrorHandler(&handler);
  xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "Dokument");
  try {
    xc::XMLPScanToken token;
    if (!parser->parseFirst(quelle, token)) return Dokumentart::Andere;
    while (!handler.entschieden && parser->parseNext(token)) {
    }
    parser->parseReset(token);
  } catch (...) {
    // A document that breaks before its root is no known kind; its reader tells the reason.
    return Dokumentart::Andere;
  }
  return handler.entschieden ? handler.art : Dokumentart::Andere;
}

}  // namespace tesk::host
