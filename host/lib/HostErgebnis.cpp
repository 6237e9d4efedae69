/*
 * Collects findings by funnelling the three reporting methods through add(), which appends one
 * record to a single list, so the kinds stay mixed in order of arrival. Errors alone also raise a
 * counter.
 */
#include "HostErgebnis.h"

namespace tesk::host {

const char* befundartText(Befundart art) {
  switch (art) {
    case Befundart::Fehler:
      return "error";
    case Befundart::Hinweis:
      return "hint";
    case Befundart::Info:
      return "info";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn about an enumerator left out.
  return "?";
}

void HostErgebnis::add(Befundart art, const std::string& regelPfad, const std::string& meldungsId,
                       const pellorrules_49_0::IIdentifier& id, const std::string& text) {
  // The identifier and the texts live only during the call: keep copies.
  befunde_.push_back(Befund{art, regelPfad, meldungsId, HostIdentifier::von(id), text});
}

void HostErgebnis::addInfo(const std::string& regelPfad, const std::string& meldungsId,
                           const pellorrules_49_0::IIdentifier& id, const std::string& text) {
  add(Befundart::Info, regelPfad, meldungsId, id, text);
}

void HostErgebnis::addHinweis(const std::string& regelPfad, const std::string& meldungsId,
                              const pellorrules_49_0::IIdentifier& id, const std::string& text) {
  add(Befundart::Hinweis, regelPfad, meldungsId, id, text);
}

void HostErgebnis::addFehler(const std::string& regelPfad, const std::string& meldungsId,
                             const pellorrules_49_0::IIdentifier& id, const std::string& text) {
  add(Befundart::Fehler, regelPfad, meldungsId, id, text);
  // Counted after the record is stored: if storing throws, the count still matches the list.
  ++anzahlFehler_;
}

}  // namespace tesk::host
