#include "HostDienste.h"

#include <stdexcept>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include "SteuernummerReferenzdaten.h"

namespace tesk::host {

std::unique_ptr<pellorrules_49_0::IDefdatenSteuernummer> erzeugeReferenzdaten() {
  return std::make_unique<SteuernummerReferenzdaten>();
}

XmlBibliothek::XmlBibliothek() {
  try {
    xercesc::XMLPlatformUtils::Initialize();
  } catch (const xercesc::XMLException& e) {
    throw std::runtime_error("cannot start the XML parser library (code " +
                             std::to_string(static_cast<int>(e.getCode())) + ")");
  }
}

XmlBibliothek::~XmlBibliothek() { xercesc::XMLPlatformUtils::Terminate(); }

std::string alsSpalte(const std::string& text) {
  std::string aus;
  aus.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t':
        aus += "\\t";
        break;
      case '\n':
        aus += "\\n";
        break;
      case '\r':
        aus += "\\r";
        break;
      default:
        aus += c;
    }
  }
  return aus;
}

std::string befundZeile(const Befund& befund) {
  return std::string(befundartText(befund.art)) + '\t' + alsSpalte(befund.meldungsId) + '\t' +
         alsSpalte(befund.regelPfad) + '\t' + alsSpalte(anzeigePfad(befund.vorkommen)) + '\t' +
         alsSpalte(befund.text);
}

}  // namespace tesk::host
