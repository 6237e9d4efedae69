#include "HostDienste.h"

#include <mutex>
#include <stdexcept>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include "SteuernummerReferenzdaten.h"

namespace tesk::host {

std::unique_ptr<pellorrules_49_0::IDefdatenSteuernummer> erzeugeReferenzdaten() {
  return std::make_unique<SteuernummerReferenzdaten>();
}

namespace {

// The holders of the parser library and the lock over their count, the library's start and its
// end: a start waits for an end under way and the other way round.
std::mutex xmlMutex;
int xmlHalter = 0;

}  // namespace

XmlBibliothek::XmlBibliothek() {
  const std::lock_guard<std::mutex> lock(xmlMutex);
  if (xmlHalter == 0) {
    try {
      xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& e) {
      throw std::runtime_error("cannot start the XML parser library (code " +
                               std::to_string(static_cast<int>(e.getCode())) + ")");
    }
  }
  ++xmlHalter;
}

XmlBibliothek::~XmlBibliothek() {
  const std::lock_guard<std::mutex> lock(xmlMutex);
  if (--xmlHalter == 0) xercesc::XMLPlatformUtils::Terminate();
}

int XmlBibliothek::anzahl() {
  const std::lock_guard<std::mutex> lock(xmlMutex);
  return xmlHalter;
}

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
         alsSpalte(befund.regelPfad) + '\t' + alsSpalte(anzeigePfad(befund.vorkommen)) + '\t' + alsSpalte(befund.text);
}

}  // namespace tesk::host
