/*
 * Maps field format names to shared formatter objects, all created in the constructor on first
 * access. Lookups afterwards only read the map, and an unregistered name gets the plain text
 * formatter.
 */
#include "print/formatter/FormatterRegistry.h"

#include <initializer_list>

#include "plugin/HostAccess.h"

namespace vemo::print2::businesslogic::formatter {

FormatterRegistry& FormatterRegistry::getInstance() {
  static FormatterRegistry registry;
  return registry;
}

FormatterRegistry::FormatterRegistry() : defaultFormatter_(new StringFormatter()) {
  // Each map entry holds its own reference, so an object passed as a bare new survives the
  // temporary pointer that carries it into this call.
  const auto add = [this](std::initializer_list<const char*> keys, const BaseIntrusivePtr<Formatter>& formatter) {
    for (const char* key : keys) formatters_[key] = formatter;
  };
  add({"String"}, defaultFormatter_);
  add({"Zahl"}, new ZahlFormatter());
  add({"Datum"}, new DatumFormatter());
  add({"DatumBereich"}, new DatumBereichFormatter());
  add({"GeldBetragMitCent"}, new GeldMitCentFormatter());
  add({"GeldBetragOhneCent"}, new GeldOhneCentFormatter());
  add({"Ja"}, new JaFormatter());
  add({"JaNein"}, new JaNeinFormatter());
  // One object serves all these names and tells them apart by the field's predefined type. Lookup
  // is exact, hence both spellings with and without umlauts.
  add({"EMail", "IDNr", "EinheitswertAktenzeichen", "IBAN", "BIC", "Steuernummer", "Bundesfinanzamtsnummer",
       "Länderkürzel", "Laenderkuerzel", "UStIdNr", "DATUM_MMJJ", "DATUM_TTMMJJ"},
      new VordefiniertFormatter());
  add({"Enumeration"}, new EnumerationFormatter());
  add({"NichtAbgeschlosseneEnumeration", "Bundessteuernummer"}, defaultFormatter_);
}

Formatter* FormatterRegistry::getFormatter(const std::string& feldformat) const {
  const auto found = formatters_.find(feldformat);
  // The pointer is borrowed: the registry's reference keeps the object alive, so callers must not
  // delete it.
  if (found != formatters_.end()) return found->second.get();
  vemo::jvd2::logLine(vemo::plugin2::iface::kLogError,
                      "Unbekanntes Feldformat: " + feldformat + ". Es wird das Feldformat 'String' verwendet.");
  return defaultFormatter_.get();
}

}  // namespace vemo::print2::businesslogic::formatter
