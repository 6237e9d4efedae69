/*
 * Turns every reported finding into one record at the end of a list. The three public add methods
 * differ only in the art they hand to add, which swaps the repeating texts for pointers to kept
 * copies.
 */
#include "engine/ErgebnisFacade.h"

#include <limits>

namespace pellorrules_49_0 {

// When an equal text is already kept, insert answers the element that is there, so equal texts
// share one address and nothing is stored twice.
const std::string* ErgebnisFacade::behalte(const std::string& text) { return &*texte_.insert(text).first; }

void ErgebnisFacade::add(int art, const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                         const std::string& text) {
  eintraege_.push_back(
      Eintrag{art, id.getUsb(), behalte(regelPfad), behalte(meldungsId), behalte(id.getName()), id.getIndices(), text});
}

void ErgebnisFacade::addInfo(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                             const std::string& text) {
  add(INFO, regelPfad, meldungsId, id, text);
}

void ErgebnisFacade::addHinweis(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                                const std::string& text) {
  add(HINWEIS, regelPfad, meldungsId, id, text);
}

void ErgebnisFacade::addFehler(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                               const std::string& text) {
  add(FEHLER, regelPfad, meldungsId, id, text);
}

int ErgebnisFacade::getAnzahlFehler() { return getAnzahl(""); }

// The count stops at the largest int instead of wrapping to a negative number when there are more
// records.
int ErgebnisFacade::getAnzahl(const std::string& /*art*/) {
  return eintraege_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(eintraege_.size());
}

}  // namespace pellorrules_49_0
