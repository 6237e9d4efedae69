/*
 * Turns an error text and a field context into an entry in the context's result sink.
 * reportFieldFormalError is the full path: it puts the display path into the text and passes it on
 * to recordFormalError, which stores the error unless suppressed and answers a code.
 */
#include "formats/FehlerMeldung.h"

#include <boost/algorithm/string/replace.hpp>

#include "engine/iface/Interfaces.h"
#include "formats/FeldWertKontext.h"
#include "formats/Fehlerschluessel.h"

namespace pellorrules_49_0 {

std::string fieldDisplayPath(const FeldWertKontext& kontext) {
  const IIdentifier* id = kontext.getIdentifier();
  // Without an identifier there is no path to show; without the data object the bare name has to
  // do.
  if (id == nullptr) return std::string();
  if (kontext.getDaten() == nullptr) return id->getName();
  return kontext.getDaten()->getPfad(*id);
}

std::string insertFieldDisplayPath(const std::string& text, const FeldWertKontext& kontext) {
  std::string result = text;
  if (result.find("<fieldName>") != std::string::npos) {
    boost::algorithm::replace_all(result, "<fieldName>", fieldDisplayPath(kontext));
  }
  return result;
}

int recordFormalError(IErgebnis* ergebnis, const std::string& errorKey, const IIdentifier* identifier,
                      const std::string& text, bool unterdruecken) {
  if (!unterdruecken && ergebnis != nullptr && identifier != nullptr) {
    ergebnis->addFehler(REGELPFAD_FORMALE_PRUEFUNG, errorKey, *identifier, text);
  }
  // The answer depends on the key alone, so a suppressed error or a missing sink still yields 1 or
  // 2.
  return errorKey == fehlerschluessel::testIDNummer ? 2 : 1;
}

int reportFieldFormalError(const std::string& errorKey, const std::string& text, const FeldWertKontext& kontext) {
  return recordFormalError(kontext.getErgebnis(), errorKey, kontext.getIdentifier(),
                           insertFieldDisplayPath(text, kontext), kontext.isMeldungUnterdruecken());
}

std::string resolvePatternErrorText(const std::string& text, const FeldWertKontext& kontext) {
  std::string result = text;
  boost::algorithm::replace_all(result, "$Feld.Wert$", kontext.getWert());
  if (result.find("$Feld$") != std::string::npos) {
    // The dollar signs around the path stay: with path "A", "$Feld$" becomes "$A$", whereas
    // "$Feld.Wert$" is replaced whole by the value.
    boost::algorithm::replace_all(result, "$Feld$", "$" + fieldDisplayPath(kontext) + "$");
  }
  return result;
}

}  // namespace pellorrules_49_0
