#include "Dokumentart.h"

#include <memory>

#include <xercesc/sax2/DefaultHandler.hpp>

#include "SaxLeser.h"

namespace tesk::host {

namespace {

namespace xc = xercesc;

// Notes the kind at the first element that is not a "Nutzdaten" wrapper.
class WurzelHandler final : public xc::DefaultHandler {
 public:
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xc::Attributes&) override {
    if (entschieden) return;
    const XMLCh* name = lokalerName(qname);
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
  xc::SecurityManager sicherheit;
  WurzelHandler handler;
  const std::unique_ptr<xc::SAX2XMLReader> parser = neuerSaxLeser(sicherheit, handler);
  // A document that breaks before its root is no known kind; its reader tells the reason.
  leseAnfang(*parser, text, "Dokument", [&handler] { return handler.entschieden; });
  return handler.entschieden ? handler.art : Dokumentart::Andere;
}

}  // namespace tesk::host
