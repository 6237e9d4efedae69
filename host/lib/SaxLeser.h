#pragma once
// The host's own SAX2 reader for the documents it looks into itself: without namespaces and
// validation, no external document type or entity is loaded, and entity expansion is bounded by
// the security manager, which must outlive the reader.
#include <memory>
#include <string_view>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace tesk::host {

inline std::unique_ptr<xercesc::SAX2XMLReader> neuerSaxLeser(xercesc::SecurityManager& sicherheit,
                                                              xercesc::DefaultHandler& handler) {
  namespace xc = xercesc;
  std::unique_ptr<xc::SAX2XMLReader> leser(xc::XMLReaderFactory::createXMLReader());
  leser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
  leser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
  leser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
  leser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  leser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
  leser->setContentHandler(&handler);
  leser->setErrorHandler(&handler);
  return leser;
}

// Reads only as much of the text as the handler needs: parses it piece by piece until `genug()`
// holds or the document ends. False where the parse broke off (an exception of the parser or of
// the handler); what the handler noted until then stays.
template <class Genug>
bool leseAnfang(xercesc::SAX2XMLReader& leser, std::string_view text, const char* name, Genug genug) {
  namespace xc = xercesc;
  xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), name);
  quelle.setCopyBufToStream(false);  // the text outlives the parse
  try {
    xc::XMLPScanToken marke;
    if (!leser.parseFirst(quelle, marke)) return false;
    while (!genug() && leser.parseNext(marke)) {
    }
    leser.parseReset(marke);
    return true;
  } catch (...) {
    return false;
  }
}

// The name after a prefix, if any (the readers see qualified names).
inline const XMLCh* lokalerName(const XMLCh* qname) {
  const int doppelpunkt = xercesc::XMLString::indexOf(qname, xercesc::chColon);
  return doppelpunkt < 0 ? qname : qname + doppelpunkt + 1;
}

}  // namespace tesk::host
