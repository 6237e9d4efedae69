#pragma once
// German texts of formal errors: formal error numbers 1 to 86 and pairs of error key and
// verifier error id, read once per process from the built-in error-text document.
#include <cstdint>
#include <map>
#include <string>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

// A verifier error id that serves every id of its error key.
constexpr std::int32_t ERRORKEY_VERWENDET_KEINE_FEHLERIDS = -1;

using FehlerIdZuFehlertextMap = std::map<std::int32_t, std::string>;

class TESK_IFACE IFeldtypVordefiniertFehlerIds {
 public:
  virtual ~IFeldtypVordefiniertFehlerIds();
};

class TESK_IFACE IFormaleFehlerConstants {
 public:
  virtual ~IFormaleFehlerConstants();
};

class DefaultFehlerLookup : public IFeldtypVordefiniertFehlerIds, public IFormaleFehlerConstants {
 public:
  ~DefaultFehlerLookup() override;
  // Text of a predefined-type error; id 0 gives the empty text. Unknown pairs throw
  // std::runtime_error.
  virtual std::string getFehlertext(const std::string& errorKey, std::int32_t fehlerId) const;
  // Text of a formal error number; 0 gives the empty text. Unknown numbers throw
  // std::runtime_error.
  virtual std::string getFehlertext(std::int32_t formalErrorNumber) const;
};

// Like DefaultFehlerLookup, but texts beginning with "Feld" lose everything up to their first
// colon (and the white space after it).
class UtilFehlerLookup : public DefaultFehlerLookup {
 public:
  using DefaultFehlerLookup::getFehlertext;
  std::string getFehlertext(const std::string& errorKey, std::int32_t fehlerId) const override;
};

// Lookups through the process-wide DefaultFehlerLookup.
std::string formalErrorText(std::int32_t formalErrorNumber);
std::string verifierErrorText(const std::string& errorKey, std::int32_t fehlerId);

// Fills both tables from the document; throws std::runtime_error on a faulty document. Called
// by the lookups, once per process (again after a failed attempt).
void initErrorTexts();

// The built-in error-text document (JSON).
std::string buildErrorTextDocument();

// Converts the document's German placeholders into the runtime's forms.
std::string convertErrorTextPlaceholders(const std::string& text);

namespace fehlertexte_testing {
// Replaces the document source (null restores the built-in document) and forgets loaded
// tables, so that the next lookup loads again. For tests only; not for concurrent use.
using DocumentSource = std::string (*)();
void setDocumentSource(DocumentSource source);
}  // namespace fehlertexte_testing

}  // namespace pellorrules_49_0
