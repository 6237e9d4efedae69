#pragma once
// The formal format of one field: checks a value, converts it between internal and display
// form, exposes its properties by key and orders two values.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class FeldWertKontext;
class IMetaDataValidierung;
class DarstellungsInformation;
class DarstellungsEinstellungen;
class IDefdatenSteuernummer;
class MetaDatenartVZApp;
union FormatParameter;

class TESK_IFACE IFormatDefinition {
 public:
  // Type codes of getTypCode.
  static constexpr int TYP_ZAHL = 0;
  static constexpr int TYP_STRING = 1;
  static constexpr int TYP_DATUM = 2;
  static constexpr int TYP_DATUM_BEREICH = 3;
  static constexpr int TYP_JA = 4;
  static constexpr int TYP_JA_NEIN = 5;
  static constexpr int TYP_VORDEFINIERT = 6;

  virtual ~IFormatDefinition();
  // Formal check of the context's value. Reports its own errors and answers 0 valid, 1 error
  // (value left out of the rules' data) or 2 error counted (value kept).
  virtual int validate(FeldWertKontext& kontext, const IMetaDataValidierung* metaDaten) const = 0;
  // Property by key; never null (a key the format does not define gives an empty value).
  virtual const boost::any* getWert(const std::string& key) const;
  // Display text of the value zero; the empty text but for numbers.
  virtual std::string getNullwert(const IMetaDataValidierung* metaDaten,
                                  const DarstellungsInformation* darstellungsInformation) const;
  virtual int getTypCode() const = 0;
  // Internal -> display form when zurAnzeige, else display -> internal. Default: unchanged.
  virtual std::string konvertiere(const std::string& wert, const DarstellungsEinstellungen* darstellung,
                                  bool zurAnzeige, IDefdatenSteuernummer* defdaten) const;
  // -1 when a orders before b, 1 when after, 0 when equal.
  virtual int vergleiche(const std::string& a, const std::string& b) const = 0;

 protected:
  boost::any leererWert;
};

// Builds the format of a field from its type code and parameter block (owned by the caller);
// null for an unknown code. Code 9 reads its display table from the metadata's table cache.
IFormatDefinition* createFormatDefinition(int typCode, const FormatParameter* parameter,
                                          MetaDatenartVZApp* metaDatenart);

// The text order of formats without an order of their own: case-insensitive (upper-cased in the
// current locale), characters compared as signed 8-bit values, a text before its longer
// continuations. -1, 0 or 1.
int vergleicheOhneGrossKlein(const std::string& a, const std::string& b);

// What the runtime's values and controller ask of a field's format beyond its virtual operations.
// The formats layer answers for its own kinds, so callers above it need no concrete format class.

// For a number format, whether it allows only the minus sign; nothing for null and for every
// other format.
std::optional<bool> nurMinusVorzeichen(const IFormatDefinition* format);

// The pattern of a date format (date ranges included) and whether it has an optional part.
struct DatumsformatAngaben {
  const std::string& muster;
  bool optionalerTeil;
};
// Nothing for null and for every format that is not a date format.
std::optional<DatumsformatAngaben> datumsformatAngaben(const IFormatDefinition* format);

// The separator, pattern and year completion of a date-range format.
struct DatumsbereichAngaben {
  const std::string& trenner;
  const std::string& muster;
  int jahresergaenzung;
};
// Nothing for null and for every format that is not a date-range format.
std::optional<DatumsbereichAngaben> datumsbereichAngaben(const IFormatDefinition* format);

// Whether a date pattern needs its closing dot under the display settings made of the internal
// decimal separator, the caller's display information and the declaration's year.
bool brauchtSchlusspunkt(char internerDezimalTrenner, const DarstellungsInformation& information, int jahr,
                         const std::string& muster);

// The enumeration values of a text format that belong to the categories; nothing for null and for
// every format that is not a text format.
std::optional<std::set<std::string>> enumerationWerteZuKategorien(const IFormatDefinition* format,
                                                                  const std::vector<std::string>& kategorien);

// The result of the predefined type's check of the value (0 valid), as a field of that type
// without length limits would give it.
int pruefeVordefiniertenWert(const std::string& typName, const std::string& wert, IDefdatenSteuernummer* defdaten);

}  // namespace pellorrules_49_0
