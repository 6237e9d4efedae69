#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

IFormatDefinition::~IFormatDefinition() = default;

const boost::any* IFormatDefinition::getWert(const std::string&) const { return &leererWert; }

std::string IFormatDefinition::getNullwert(const IMetaDataValidierung*, const DarstellungsInformation*) const {
  return std::string();
}

std::string IFormatDefinition::konvertiere(const std::string& wert, const DarstellungsEinstellungen*, bool,
                                           IDefdatenSteuernummer*) const {
  return wert;
}

}  // namespace pellorrules_49_0
