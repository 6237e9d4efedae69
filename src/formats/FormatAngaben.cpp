// The answers of IFormatDefinition.h's format questions: the formats layer looks at its own kinds.
#include "formats/DarstellungsEinstellungen.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/FormatDefinitionString.h"
#include "formats/FormatDefinitionVordefiniert.h"
#include "formats/FormatDefinitionZahl.h"
#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

// A null format and a format of another kind both give nullopt, since dynamic_cast returns null
// for each; callers must keep that apart from a false answer.
std::optional<bool> nurMinusVorzeichen(const IFormatDefinition* format) {
  const auto* zahl = dynamic_cast<const FormatDefinitionZahl*>(format);
  if (zahl == nullptr) return std::nullopt;
  return zahl->isNurMinusVorzeichen();
}

// A date range derives from FormatDefinitionDatum and so gets an answer here too: the pattern of
// one of its two dates, and false for the optional part because its constructor passes BEKANNT.
std::optional<DatumsformatAngaben> datumsformatAngaben(const IFormatDefinition* format) {
  const auto* datum = dynamic_cast<const FormatDefinitionDatum*>(format);
  if (datum == nullptr) return std::nullopt;
  return DatumsformatAngaben{datum->getFormat(), datum->hatOptionalenTeil()};
}

// Only ranges answer here. The pattern is that of a single date, without the separator.
std::optional<DatumsbereichAngaben> datumsbereichAngaben(const IFormatDefinition* format) {
  const auto* bereich = dynamic_cast<const FormatDefinitionDatumBereich*>(format);
  if (bereich == nullptr) return std::nullopt;
  return DatumsbereichAngaben{bereich->getTrenner(), bereich->getFormat(), bereich->getJahresergaenzung()};
}

bool brauchtSchlusspunkt(char internerDezimalTrenner, const DarstellungsInformation& information, int jahr,
                         const std::string& muster) {
  return DarstellungsEinstellungen(internerDezimalTrenner, information, jahr).brauchtSchlusspunkt(muster);
}

// nullopt means the format is no FormatDefinitionString; an empty set means it is one but has no
// display table or no row with exactly these categories.
std::optional<std::set<std::string>> enumerationWerteZuKategorien(const IFormatDefinition* format,
                                                                  const std::vector<std::string>& kategorien) {
  const auto* text = dynamic_cast<const FormatDefinitionString*>(format);
  if (text == nullptr) return std::nullopt;
  return text->getEnumerationWerteZuKategorien(kategorien);
}

// Builds a temporary format for each call and passes the result of pruefeWert back unchanged.
int pruefeVordefiniertenWert(const std::string& typName, const std::string& wert, IDefdatenSteuernummer* defdaten) {
  return FormatDefinitionVordefiniert(-1, -1, typName).pruefeWert(wert, defdaten);
}

}  // namespace pellorrules_49_0
