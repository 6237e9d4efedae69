#pragma once
// The host's own SAX2 reader for the documents it looks into itself: without namespaces and
// validation, no external document type or entity is loaded, and entity expansion is bounded by
// the security manager, which must outlive the reader.
#include <memory>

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

// The name after a prefix, if any (the readers see qualified names).
inline const XMLCh* lokalerName(const XMLCh* qname) {
  const int doppelpunkt = xercesc::XMLString::indexOf(qname, xercesc::chColon);
  return doppelpunkt < 0 ? qname : qname + doppelpunkt + 1;
}

}  // namespace tesk::host
