#pragma once
// Small reporting functions with which formats and verifiers turn a text into a recorded formal
// error.
#include <string>

namespace pellorrules_49_0 {

class FeldWertKontext;
class IErgebnis;
class IIdentifier;

// The display path of the context's field occurrence (IDaten::getPfad).
std::string fieldDisplayPath(const FeldWertKontext& kontext);

// Every "<fieldName>" of the text replaced by the display path.
std::string insertFieldDisplayPath(const std::string& text, const FeldWertKontext& kontext);

// Records one formal error (unless suppressed) under the rule path "formalePruefung" with the
// error key as message id. Answers 2 for "testIDNummer" (the value stays in the run's data) and
// 1 for every other key.
int recordFormalError(IErgebnis* ergebnis, const std::string& errorKey, const IIdentifier* identifier,
                      const std::string& text, bool unterdruecken);

// insertFieldDisplayPath, then recordFormalError with the context's sink, identifier and flag.
int reportFieldFormalError(const std::string& errorKey, const std::string& text, const FeldWertKontext& kontext);

// Fills a format's own error text: "$Feld.Wert$" becomes the value, then "$Feld$" becomes
// "$" + display path + "$".
std::string resolvePatternErrorText(const std::string& text, const FeldWertKontext& kontext);

}  // namespace pellorrules_49_0
